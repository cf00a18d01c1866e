/*
 * Turns UTF-8 text into libxml2 trees while refusing document type declarations and external
 * entities. ParseUtf8 notes the declared encoding, swaps references to control characters for
 * markers, parses under a ParseGuard, drops blank text if asked, turns the markers back and hands
 * the tree to Adopt. IsDeclarationData uses the same guard and doctype callback to test a
 * declaration by parsing a tiny document around it. Both call InitLibrary before they touch the
 * parser. The entity loader is shared by the whole process, while the flag that makes it refuse
 * belongs to one thread.
 */
#include "platform/xmldom/Parse.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <mutex>

#include "platform/xmldom/DocState.h"
#include "platform/xmldom/Encoding.h"

namespace qob::xmldom::detail {
namespace {

// The loader is installed process-wide, so this flag confines the refusal to the thread that is
// parsing. Guards must not nest on one thread: the end of the inner one would clear the flag for
// the outer.
thread_local bool t_parsing = false;
xmlExternalEntityLoader g_previousLoader = nullptr;

xmlParserInputPtr RefusingLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (t_parsing) return nullptr;
  return g_previousLoader != nullptr ? g_previousLoader(url, id, ctxt) : nullptr;
}

struct ParseGuard {
  ParseGuard() {
    // Checked on every parse because other code may have installed a loader since. Without the
    // check RefusingLoader would be stored as its own predecessor and call itself without end.
    if (xmlGetExternalEntityLoader() != RefusingLoader) {
      g_previousLoader = xmlGetExternalEntityLoader();
      xmlSetExternalEntityLoader(RefusingLoader);
    }
    t_parsing = true;
  }
  ~ParseGuard() { t_parsing = false; }
  ParseGuard(const ParseGuard&) = delete;
  ParseGuard& operator=(const ParseGuard&) = delete;
};

// A document type declaration ends the parse at once: its internal subset
// (and any entity expansion it could set up) is never read.
void RefuseDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

struct ParserContext {
  ParserContext() : ctxt(xmlNewParserCtxt()) {}
  ~ParserContext() {
    if (ctxt != nullptr) xmlFreeParserCtxt(ctxt);
  }
  ParserContext(const ParserContext&) = delete;
  ParserContext& operator=(const ParserContext&) = delete;
  xmlParserCtxtPtr ctxt;
};

bool IsBlank(const xmlChar* text) {
  if (text == nullptr) return true;
  for (; *text != 0; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  }
  return true;
}

}  // namespace

// Any value other than preserve counts as 0, not as missing, so it also ends an inherited preserve
// in DropWhitespace.
int SpaceOf(xmlNodePtr element) {
  for (xmlAttrPtr attr = element->properties; attr != nullptr; attr = attr->next) {
    if (attr->ns != nullptr && attr->ns->prefix != nullptr &&
        xmlStrEqual(attr->ns->prefix, BAD_CAST "xml") && xmlStrEqual(attr->name, BAD_CAST "space")) {
      xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
      const int result = xmlStrEqual(value, BAD_CAST "preserve") ? 1 : 0;
      xmlFree(value);
      return result;
    }
  }
  return -1;
}

namespace {

// The text with the marker characters turned back into control characters;
// false when it holds none.
bool Unmark(const xmlChar* text, char32_t base, std::string& out) {
  if (text == nullptr) return false;
  std::string first;
  AppendUtf8(first, base);
  const std::string_view view(reinterpret_cast<const char*>(text));
  // A quick way out for text without markers: the 32 characters share their first two bytes as
  // long as the block does not cross a multiple of 64. U+E000 is EE 80 80 and U+E01F is EE 80 9F.
  if (view.find(first.substr(0, 2)) == std::string_view::npos) return false;
  out.clear();
  bool changed = false;
  for (std::size_t i = 0; i < view.size(); ++i) {
    const auto b = static_cast<unsigned char>(view[i]);
    if ((b == 0xEE || b == 0xEF) && i + 2 < view.size()) {
      const char32_t c = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(view[i + 1]) & 0x3F) << 6) |
                         (static_cast<unsigned char>(view[i + 2]) & 0x3F);
      // With base U+E000 the bytes EE 80 81 decode to U+E001, and the output gets the single byte
      // 01. Two bytes are skipped here and the third by the loop's own step.
      if (c >= base && c < base + 32) {
        out.push_back(static_cast<char>(c - base));
        i += 2;
        changed = true;
        continue;
      }
    }
    out.push_back(view[i]);
  }
  return changed;
}

void RestoreControls(xmlNodePtr node, char32_t base) {
  std::string text;
  for (xmlNodePtr cur = node; cur != nullptr; cur = cur->next) {
    if (cur->type == XML_TEXT_NODE) {
      if (Unmark(cur->content, base, text)) xmlNodeSetContent(cur, BAD_CAST text.c_str());
      continue;
    }
    if (cur->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr attr = cur->properties; attr != nullptr; attr = attr->next) {
      xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
      // Changes the value of the existing attribute in place, so the walk along the attribute list
      // goes on undisturbed.
      if (Unmark(value, base, text)) xmlSetNsProp(cur, attr->ns, attr->name, BAD_CAST text.c_str());
      xmlFree(value);
    }
    RestoreControls(cur->children, base);
  }
}

}  // namespace

void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlAddEncodingAlias("GBK", "GB2312");
  });
}

// Frees blank text nodes outright, so no handle may hold one of them; ParseUtf8 calls this before
// Adopt.
void DropWhitespace(xmlNodePtr node, bool preserve) {
  xmlNodePtr child = node->children;
  while (child != nullptr) {
    xmlNodePtr next = child->next;
    if (child->type == XML_TEXT_NODE) {
      if (!preserve && IsBlank(child->content)) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      }
    } else if (child->type == XML_ELEMENT_NODE) {
      const int space = SpaceOf(child);
      // An element without xml:space passes on what it inherited; a value of its own replaces that
      // for its subtree.
      DropWhitespace(child, space < 0 ? preserve : space == 1);
    }
    child = next;
  }
}

bool IsDeclarationData(const std::string& data) {
  InitLibrary();
  // A "?>" inside the data would end the declaration early, and the rest would be parsed as
  // document content.
  if (data.find("?>") != std::string::npos) return false;
  const std::string probe = "<?xml " + data + "?><r/>";
  ParserContext parser;
  if (parser.ctxt == nullptr) return false;
  bool refused = false;
  parser.ctxt->_private = &refused;
  parser.ctxt->sax->internalSubset = RefuseDoctype;
  xmlDocPtr doc = nullptr;
  {
    ParseGuard guard;
    doc = xmlCtxtReadMemory(parser.ctxt, probe.data(), static_cast<int>(probe.size()), nullptr, "UTF-8",
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
  }
  const bool ok = doc != nullptr && !refused && parser.ctxt->wellFormed;
  if (doc != nullptr) xmlFreeDoc(doc);
  return ok;
}

xmlDocPtr ParseUtf8(std::string text, bool preserveWhiteSpace) {
  InitLibrary();
  // The declared encoding is kept: saving writes the document in it.
  std::string declared;
  {
    std::string_view head(text);
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    if (head.substr(0, 5) == "<?xml") {
      const std::size_t end = head.find("?>");
      if (end != std::string_view::npos) declared = EncodingOfDeclaration(head.substr(0, end));
    }
  }
  // Must come before the parse, because a reference to a character such as U+0001 is not
  // well-formed in XML 1.0.
  const ControlMarkers markers = ReplaceControlReferences(text);
  ParserContext parser;
  if (parser.ctxt == nullptr) return nullptr;
  bool refused = false;
  parser.ctxt->_private = &refused;
  parser.ctxt->sax->internalSubset = RefuseDoctype;
  // NOBLANKS skips most whitespace-only text while parsing (it keeps it
  // under xml:space="preserve"); DropWhitespace removes the rest.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
  if (!preserveWhiteSpace) options |= XML_PARSE_NOBLANKS;
  xmlDocPtr doc = nullptr;
  {
    ParseGuard guard;
    doc = xmlCtxtReadMemory(parser.ctxt, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options);
  }
  if (doc != nullptr && (refused || !parser.ctxt->wellFormed || doc->intSubset != nullptr)) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (doc == nullptr) return nullptr;
  // The parser was told UTF-8, so its own entry gives way to the declared name, or to null if
  // there was none. The name is copied with xmlStrdup because xmlFreeDoc frees it later.
  if (doc->encoding != nullptr) xmlFree(const_cast<xmlChar*>(doc->encoding));
  doc->encoding = declared.empty() ? nullptr : xmlStrdup(BAD_CAST declared.c_str());
  if (!preserveWhiteSpace) DropWhitespace(reinterpret_cast<xmlNodePtr>(doc), false);
  if (markers.base != 0) RestoreControls(doc->children, markers.base);
  Adopt(doc);
  return doc;
}

}  // namespace qob::xmldom::detail
