// Document handles: creation, loading, serialization, transformation and
// saving.

#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "interfaces/xmldom/XmlDom.h"
#include "platform/xmldom/Access.h"
#include "platform/xmldom/DocState.h"
#include "platform/xmldom/Encoding.h"
#include "platform/xmldom/Parse.h"
#include "platform/xmldom/Tree.h"
#include "platform/xmldom/WideText.h"

namespace qob::xmldom {

using namespace detail;

namespace {

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  struct stat info {};
  // The size only spares reallocations. The loop below reads until fread gives nothing, so a file
  // that has grown, or a pipe without a size, is still read to its end.
  if (::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  // fread returns 0 both at the end and on an error. The error flag must be asked for before
  // fclose, so that a partly read file is not taken as a whole one.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

// Writes under a temporary name beside the target, then renames it over
// the target, so that a failure leaves the old file as it was. A target
// reached through a symbolic link is written where the link points; an
// existing file keeps its permissions.
bool WriteFileReplacing(const std::string& requested, const std::string& bytes) {
  std::string path = requested;
  char resolved[PATH_MAX];
  struct stat info {};
  const bool exists = ::stat(requested.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return false;
  // From here on the path is the link's target. The temporary file then lies in the target's own
  // directory, and rename stays within one file system.
  if (exists && ::realpath(requested.c_str(), resolved) != nullptr) path = resolved;
  static unsigned counter = 0;
  // The process id keeps processes apart, and the counter keeps apart the calls within one
  // process.
  const std::string temp = path + ".~" + std::to_string(getpid()) + "." + std::to_string(++counter);
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return false;
  // In this and the next steps the call stands before "&& ok", so it runs even after an earlier
  // failure. In particular the file is closed in every case.
  bool ok = !exists || ::fchmod(fileno(file), info.st_mode & 07777) == 0;
  ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && ok;
  ok = std::fflush(file) == 0 && ok;
  // The data must be on disk before the rename; otherwise a crash could leave the new name with
  // incomplete content.
  ok = fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// The document's content without libxml2's declaration, as UTF-8 with
// control characters written as references.
std::string Serialize(xmlDocPtr doc) {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) return {};
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
  if (save != nullptr) {
    xmlSaveDoc(save, doc);
    // Closing the context flushes its output, so the buffer may be read only after this.
    xmlSaveClose(save);
  }
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  EscapeControls(text);
  return text;
}

// Accepts null, so callers can pass the first child of an empty document. The name is compared
// with regard to case.
bool IsDeclarationPI(xmlNodePtr node) {
  return node != nullptr && node->type == XML_PI_NODE && xmlStrEqual(node->name, BAD_CAST "xml");
}

// XPath sorting keys that libxslt leaves in element nodes would be stale
// after the next edit.
void ClearOrderKeys(xmlNodePtr node) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    // The keys are negative numbers stored in the pointer field: the third element in document
    // order holds -3. Real pointers are positive here and are left alone.
    if (reinterpret_cast<std::ptrdiff_t>(node->content) < 0) node->content = nullptr;
    ClearOrderKeys(node->children);
  }
}

void IgnoreXsltError(void*, const char*, ...) {}

// Indented output adds whitespace to every element that holds no text;
// where xml:space="preserve" is in effect that whitespace would become
// content. An empty text node as first child keeps such an element as it
// is (the writer does not indent elements with text children). Gives the
// nodes added, for RemoveMarkers.
void MarkPreservedElements(xmlNodePtr node, bool preserve, std::vector<xmlNodePtr>& markers) {
  // Walks the siblings in a loop and the levels by recursion. The preserve argument is the setting
  // in effect for the siblings at this level.
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const int space = SpaceOf(node);
    // A negative result leaves the inherited setting in force, 1 turns preservation on, and any
    // other value turns it off for this element and those below it.
    const bool inner = space < 0 ? preserve : space == 1;
    if (inner && node->children != nullptr) {
      bool hasText = false;
      for (xmlNodePtr c = node->children; c != nullptr && !hasText; c = c->next) {
        hasText = c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE || c->type == XML_ENTITY_REF_NODE;
      }
      if (!hasText) {
        xmlNodePtr marker = xmlNewDocText(node->doc, BAD_CAST "");
        if (marker != nullptr) {
          // The marker is put in only after the scan of the children. The recursion below meets it
          // as a text node and passes over it.
          LinkChild(node, marker, node->children);
          markers.push_back(marker);
        }
      }
    }
    MarkPreservedElements(node->children, inner, markers);
  }
}

// Frees the nodes directly, without the counting in DocState. That is right only because no handle
// has been given out for a marker.
void RemoveMarkers(const std::vector<xmlNodePtr>& markers) {
  for (xmlNodePtr marker : markers) {
    xmlUnlinkNode(marker);
    xmlFreeNode(marker);
  }
}

}  // namespace

// Counts one handle on the document. The DocState must already be there, so Adopt has to come
// before the first handle is made. A null document gives an empty handle.
Document::Document(_xmlDoc* doc) noexcept : m_doc(doc) {
  if (m_doc != nullptr) RetainDoc(m_doc);
}
Document::Document(const Document& other) noexcept : Document(other.m_doc) {}
// The count moves along with the pointer, so it does not change.
Document::Document(Document&& other) noexcept : m_doc(other.m_doc) { other.m_doc = nullptr; }
Document& Document::operator=(const Document& other) noexcept {
  if (m_doc != other.m_doc) {
    // The new document is retained before the old one is released, which happens when the copy
    // goes out of scope holding the old pointer.
    Document copy(other);
    std::swap(m_doc, copy.m_doc);
  }
  return *this;
}
Document& Document::operator=(Document&& other) noexcept {
  if (this != &other) {
    // Takes over the old document and releases it at the end of the block, after this handle has
    // its new value.
    Document old(std::move(*this));
    m_doc = other.m_doc;
    other.m_doc = nullptr;
  }
  return *this;
}
// The last handle frees the whole document. Node handles count as well, so a node can outlive the
// Document it was taken from.
Document::~Document() {
  if (m_doc != nullptr) ReleaseDoc(m_doc);
}

Document Document::Create() {
  InitLibrary();
  xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
  if (doc == nullptr) return {};
  // RetainDoc in the constructor below writes to the state that this call creates.
  Adopt(doc);
  return Document(doc);
}

// Reads, decodes and parses in turn. A failure to read or to decode gives an empty handle, which
// the caller has to check for.
Document Document::LoadFile(const std::wstring& path, bool preserveWhiteSpace) {
  const auto bytes = ReadFileBytes(ToUtf8(path));
  if (!bytes) return {};
  auto text = DecodeToUtf8(*bytes);
  if (!text) return {};
  return Document(ParseUtf8(std::move(*text), preserveWhiteSpace));
}

Document Document::LoadXml(std::wstring_view text, bool preserveWhiteSpace) {
  // A leading byte order mark is not part of the XML and would stand before the declaration. One
  // mark at most is removed.
  if (!text.empty() && text.front() == L'\xFEFF') text.remove_prefix(1);
  return Document(ParseUtf8(ToUtf8(text), preserveWhiteSpace));
}

void Document::DropWhitespaceText() {
  if (m_doc == nullptr) return;
  // Whitespace nodes may be held by handles: detach them the counted way.
  std::vector<xmlNodePtr> blanks;
  struct Walker {
    // Collects the nodes without changing the tree, because detaching one during the walk would
    // break the chain of next pointers.
    static void Run(xmlNodePtr node, bool preserve, std::vector<xmlNodePtr>& out) {
      for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_TEXT_NODE && !preserve && xmlIsBlankNode(c)) out.push_back(c);
        if (c->type != XML_ELEMENT_NODE) continue;
        xmlChar* space = xmlGetNsProp(c, BAD_CAST "space", XML_XML_NAMESPACE);
        bool inner = preserve;
        // The nearest xml:space decides. Any value other than "preserve" switches dropping on
        // again below this element.
        if (space != nullptr) inner = xmlStrEqual(space, BAD_CAST "preserve");
        xmlFree(space);
        Run(c, inner, out);
      }
    }
  };
  Walker::Run(reinterpret_cast<xmlNodePtr>(m_doc), false, blanks);
  for (xmlNodePtr node : blanks) Detach(node);
  // Live child lists notice the edit by the generation counter. Without a blank node the tree is
  // unchanged and the counter stays.
  if (!blanks.empty()) Touch(m_doc);
}

Node Document::AsNode() const {
  if (m_doc == nullptr) return {};
  // xmlDoc begins with the same fields as xmlNode, so the cast is valid for those. Code that gets
  // such a node must test its type before it uses _private as a count.
  return Access::Wrap(reinterpret_cast<xmlNodePtr>(m_doc));
}

Node Document::DocumentElement() const {
  if (m_doc == nullptr) return {};
  return Access::Wrap(xmlDocGetRootElement(m_doc));
}

// Gives an empty handle for a name that is not valid in XML. The element starts outside the tree
// and without a namespace.
Node Document::CreateElement(std::wstring_view name) const {
  if (m_doc == nullptr) return {};
  const std::string utf8 = ToUtf8(name);
  if (utf8.empty() || xmlValidateName(Bad(utf8), 0) != 0) return {};
  xmlNodePtr node = xmlNewDocNode(m_doc, nullptr, Bad(utf8), nullptr);
  if (node == nullptr) return {};
  // Must come before the handle goes: ReleaseNode frees an unused node only if its top is in the
  // floating set. Otherwise a node that is never inserted would leak.
  MarkFloating(node);
  return Access::Wrap(node);
}

// The text is stored as it is, so "&" means the character itself and is escaped when the document
// is written.
Node Document::CreateTextNode(std::wstring_view text) const {
  if (m_doc == nullptr) return {};
  const std::string utf8 = ToUtf8(text);
  xmlNodePtr node = xmlNewDocTextLen(m_doc, Bad(utf8), static_cast<int>(utf8.size()));
  if (node == nullptr) return {};
  MarkFloating(node);
  return Access::Wrap(node);
}

Node Document::CreateProcessingInstruction(std::wstring_view target, std::wstring_view data) const {
  if (m_doc == nullptr) return {};
  const std::string name = ToUtf8(target);
  const std::string content = ToUtf8(data);
  // "?>" within the data would end the instruction early when the output is read back.
  if (name.empty() || xmlValidateName(Bad(name), 0) != 0 || content.find("?>") != std::string::npos) return {};
  // A declaration must be one that a parser reads back.
  if (name == "xml" && !IsDeclarationData(content)) return {};
  xmlNodePtr node = xmlNewDocPI(m_doc, Bad(name), Bad(content));
  if (node == nullptr) return {};
  MarkFloating(node);
  return Access::Wrap(node);
}

// The text has a declaration only if the document holds one as a processing instruction, since
// Serialize leaves out libxml2's own.
std::wstring Document::Xml() const {
  if (m_doc == nullptr) return {};
  return FromUtf8(Serialize(m_doc));
}

// Works on the source tree itself, changes it for the run and then puts it back. None means that
// the sheet did not compile, or that the run or the output failed; an empty result is a valid one.
std::optional<std::wstring> Document::TransformNode(const Document& stylesheet) const {
  if (m_doc == nullptr || stylesheet.m_doc == nullptr) return std::nullopt;
  xmlDocPtr styleDoc = xmlCopyDoc(stylesheet.m_doc, 1);  // the compiled sheet owns its copy
  if (styleDoc == nullptr) return std::nullopt;
  // The copy must not point to the DocState of the original, which belongs to that document alone.
  styleDoc->_private = nullptr;
  // This handler is global to libxslt; the one set on the context below covers the messages of
  // this run.
  xsltSetGenericErrorFunc(nullptr, IgnoreXsltError);
  std::unique_ptr<xsltStylesheet, decltype(&xsltFreeStylesheet)> style(xsltParseStylesheetDoc(styleDoc),
                                                                       xsltFreeStylesheet);
  if (!style) {
    // libxslt takes over the document only when compiling succeeds, so on failure it has to be
    // freed here.
    xmlFreeDoc(styleDoc);
    return std::nullopt;
  }
  std::unique_ptr<xsltSecurityPrefs, decltype(&xsltFreeSecurityPrefs)> prefs(xsltNewSecurityPrefs(),
                                                                             xsltFreeSecurityPrefs);
  // Declared last so that it is destroyed first, while the stylesheet and the preferences it
  // refers to still exist.
  std::unique_ptr<xsltTransformContext, decltype(&xsltFreeTransformContext)> context(
      xsltNewTransformContext(style.get(), m_doc), xsltFreeTransformContext);
  if (!prefs || !context) return std::nullopt;
  for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                    XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    // During the run, document() and the elements that write files are refused access to files and
    // network.
    xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
  }
  if (xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0) return std::nullopt;
  xsltSetTransformErrorFunc(context.get(), nullptr, IgnoreXsltError);
  // A declaration held as an "xml" processing instruction is not content:
  // it stays out of the transformation.
  xmlNodePtr declaration = IsDeclarationPI(m_doc->children) ? m_doc->children : nullptr;
  if (declaration != nullptr) xmlUnlinkNode(declaration);
  std::vector<xmlNodePtr> markers;
  MarkPreservedElements(m_doc->children, false, markers);
  xmlDocPtr result = xsltApplyStylesheetUser(style.get(), m_doc, nullptr, nullptr, nullptr, context.get());
  // This and the next two steps come before the result is checked, so a failed run restores the
  // source as well. The declaration returns to first place, where Save looks for it.
  RemoveMarkers(markers);
  if (declaration != nullptr) LinkChild(reinterpret_cast<xmlNodePtr>(m_doc), declaration, m_doc->children);
  ClearOrderKeys(m_doc->children);
  // A stopped run, for example by a terminating xsl:message, can still hand back a partial tree.
  // It is freed and not used.
  if (result == nullptr || context->state != XSLT_STATE_OK) {
    if (result != nullptr) xmlFreeDoc(result);
    return std::nullopt;
  }
  xmlChar* out = nullptr;
  int length = 0;
  // The stylesheet is needed once more, because its xsl:output settings decide how the result is
  // written.
  const int rc = xsltSaveResultToString(&out, &length, result, style.get());
  xmlFreeDoc(result);
  if (rc != 0) return std::nullopt;
  // A result without content leaves the pointer null with a return code of 0, which becomes an
  // empty string.
  std::string text = out != nullptr ? std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length))
                                    : std::string();
  xmlFree(out);
  EscapeControls(text);
  return FromUtf8(text);
}

bool Document::Save(const std::wstring& path) const {
  if (m_doc == nullptr || path.empty()) return false;
  std::string declaration;
  std::string encoding;
  if (IsDeclarationPI(m_doc->children)) {
    // The instruction is written by Serialize as part of the content, so here just its encoding is
    // needed and no second declaration is built.
    encoding = EncodingOfDeclaration(reinterpret_cast<const char*>(m_doc->children->content));
  } else {
    const char* version = m_doc->version != nullptr ? reinterpret_cast<const char*>(m_doc->version) : "1.0";
    // A document with version 1.0 and the encoding GBK gets both in its declaration. Without a
    // known encoding the attribute is left out and the bytes are UTF-8.
    declaration = std::string("<?xml version=\"") + version + "\"";
    if (m_doc->encoding != nullptr) {
      encoding = reinterpret_cast<const char*>(m_doc->encoding);
      declaration += " encoding=\"" + encoding + "\"";
    }
    declaration += "?>\n";
  }
  // All of the bytes are ready before the file is touched, so an encoding that iconv does not know
  // leaves the old file alone.
  const auto bytes = EncodeFromUtf8(declaration + Serialize(m_doc), encoding);
  if (!bytes) return false;
  return WriteFileReplacing(ToUtf8(path), *bytes);
}

}  // namespace qob::xmldom
