/*
 * Walks a part's XML node by node with libxml2, which pulls its bytes from a ByteSource through
 * callbacks. The other calls describe the node that next() last reached, and readText() and
 * skipElement() are loops over next(). Failures inside the callbacks are stored in Impl and thrown
 * by next(), once control is back out of libxml2.
 */
#include "platform/spreadsheet/XmlReader.h"

#include <libxml/xmlreader.h>

#include "platform/spreadsheet/SheetError.h"

namespace qob::spreadsheet {

struct XmlReader::Impl {
  std::unique_ptr<ByteSource> source;
  std::string part;
  xmlTextReaderPtr reader = nullptr;
  std::exception_ptr sourceError;  // thrown by the source inside libxml2's callback
  std::string parseError;

  // An exception must not unwind through libxml2's C frames, so it is parked in sourceError and -1
  // tells the library that reading failed.
  static int Read(void* context, char* buffer, int size) {
    auto* self = static_cast<Impl*>(context);
    try {
      return static_cast<int>(self->source->read(buffer, static_cast<std::size_t>(size)));
    } catch (...) {
      self->sourceError = std::current_exception();
      return -1;
    }
  }
  static int Close(void*) { return 0; }
  static void OnError(void* context, xmlErrorPtr error) {
    auto* self = static_cast<Impl*>(context);
    // The first message is kept, since later ones are often mere consequences of it. Trailing line
    // breaks go, so that the line number can follow in the same sentence.
    if (self->parseError.empty() && error && error->message) {
      self->parseError = error->message;
      while (!self->parseError.empty() &&
             (self->parseError.back() == '\n' || self->parseError.back() == ' '))
        self->parseError.pop_back();
      self->parseError += " at line " + std::to_string(error->line);
    }
  }
};

namespace {
std::string_view View(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}
}  // namespace

XmlReader::XmlReader(std::unique_ptr<ByteSource> source, std::string partName)
    : impl_(std::make_unique<Impl>()) {
  impl_->source = std::move(source);
  impl_->part = std::move(partName);
  // The library keeps the raw Impl pointer as its callback context. Impl lives on the heap behind
  // impl_, and the destructor frees the reader before Impl goes.
  impl_->reader = xmlReaderForIO(&Impl::Read, &Impl::Close, impl_.get(), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!impl_->reader) fail("cannot start the XML reader");
  xmlTextReaderSetStructuredErrorHandler(impl_->reader, &Impl::OnError, impl_.get());
}

XmlReader::~XmlReader() {
  if (impl_->reader) xmlFreeTextReader(impl_->reader);
}

void XmlReader::fail(const std::string& what) const {
  throw SheetError(SheetErrorKind::NotAWorkbook,
                   "The file is damaged and cannot be opened: part " + impl_->part + ": " + what +
                       ".");
}

bool XmlReader::next() {
  int result = xmlTextReaderRead(impl_->reader);
  // Checked before result, because a failed source also makes the read fail and would otherwise be
  // reported as malformed XML.
  if (impl_->sourceError) std::rethrow_exception(impl_->sourceError);
  if (result < 0) fail(impl_->parseError.empty() ? "malformed XML" : impl_->parseError);
  if (result == 0) return false;
  if (xmlTextReaderNodeType(impl_->reader) == XML_READER_TYPE_DOCUMENT_TYPE)
    fail("a document type declaration is not allowed");
  return true;
}

int XmlReader::type() const { return xmlTextReaderNodeType(impl_->reader); }
int XmlReader::depth() const { return xmlTextReaderDepth(impl_->reader); }
bool XmlReader::isEmptyElement() const { return xmlTextReaderIsEmptyElement(impl_->reader) == 1; }
std::string_view XmlReader::localName() const { return View(xmlTextReaderConstLocalName(impl_->reader)); }
std::string_view XmlReader::prefix() const { return View(xmlTextReaderConstPrefix(impl_->reader)); }
// The view points into memory that libxml2 owns, so copy the text before the next call of next().
std::string_view XmlReader::value() const { return View(xmlTextReaderConstValue(impl_->reader)); }

void XmlReader::forEachAttribute(
    const std::function<void(std::string_view, std::string_view, std::string_view)>& f) {
  if (xmlTextReaderMoveToFirstAttribute(impl_->reader) != 1) return;
  do {
    // In a do-while loop, continue jumps to the condition, so the reader still moves to the next
    // attribute.
    if (xmlTextReaderIsNamespaceDecl(impl_->reader) == 1) continue;
    f(View(xmlTextReaderConstLocalName(impl_->reader)), View(xmlTextReaderConstName(impl_->reader)),
      View(xmlTextReaderConstValue(impl_->reader)));
  } while (xmlTextReaderMoveToNextAttribute(impl_->reader) == 1);
  // Puts the reader back on the element, so that type(), depth() and localName() describe it
  // again.
  xmlTextReaderMoveToElement(impl_->reader);
}

std::string XmlReader::readText() {
  std::string text;
  // For <t/> libxml2 reports no end node, so the loop would run on past this element.
  if (isEmptyElement()) return text;
  int startDepth = depth();
  while (next()) {
    int t = type();
    if (t == EndElement && depth() == startDepth) break;
    if (t == Text || t == CData || t == SignificantWhitespace || t == Whitespace)
      text.append(value());
  }
  return text;
}

// Ends of nested elements lie deeper than startDepth, so even a child of the same name does not
// stop the loop early.
void XmlReader::skipElement() {
  if (isEmptyElement()) return;
  int startDepth = depth();
  while (next())
    if (type() == EndElement && depth() == startDepth) return;
}

}  // namespace qob::spreadsheet
