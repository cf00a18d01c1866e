// Node handles: XPath selection, elements by tag name and serialization.

#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

#include "interfaces/xmldom/XmlDom.h"
#include "platform/xmldom/Access.h"
#include "platform/xmldom/Encoding.h"
#include "platform/xmldom/Tree.h"
#include "platform/xmldom/WideText.h"

namespace qob::xmldom {

using namespace detail;

namespace {

// Runs XPath expressions and tree walks that hand out nodes as Node handles, and serializes a node
// back to text. Both select methods go through Evaluate, which rewrites the expression, runs it in
// a context of its own and sorts the node set; they then skip entries that are not Selectable.
// Lists are snapshots, gathered during the call into a Fixed list.
void IgnoreError(void*, xmlErrorPtr) {}

struct XPathContextDeleter {
  void operator()(xmlXPathContextPtr ctx) const { xmlXPathFreeContext(ctx); }
};
struct XPathObjectDeleter {
  void operator()(xmlXPathObjectPtr obj) const { xmlXPathFreeObject(obj); }
};

std::string WithExplicitChildAxis(const std::string& expr);

// The nodes the expression selects from the context node, in document
// order; null for an expression that is rejected or selects no node set.
std::unique_ptr<xmlXPathObject, XPathObjectDeleter> Evaluate(xmlNodePtr context, std::wstring_view expression) {
  std::unique_ptr<xmlXPathContext, XPathContextDeleter> ctx(xmlXPathNewContext(context->doc));
  if (!ctx) return nullptr;
  ctx->node = context;
  ctx->error = IgnoreError;
  const std::string expr = WithExplicitChildAxis(ToUtf8(expression));
  std::unique_ptr<xmlXPathObject, XPathObjectDeleter> result(xmlXPathEvalExpression(Bad(expr), ctx.get()));
  // An expression such as count(a) evaluates to a number and ends like a rejected one. A node set
  // without matches may have a null nodesetval, so callers test that too.
  if (!result || result->type != XPATH_NODESET) return nullptr;
  if (result->nodesetval != nullptr) xmlXPathNodeSetSort(result->nodesetval);
  return result;
}

// libxml2 (2.9) does not read a step whose name begins with a non-ASCII
// character right after "/" when a predicate follows ("/词库/词[@id='1']" is
// rejected). Such steps are written with their axis: "/child::词库".
std::string WithExplicitChildAxis(const std::string& expr) {
  std::string out;
  out.reserve(expr.size() + 16);
  // Holds the open quote inside a literal, so the slash in [@p='a/词'] is copied unchanged. XPath
  // 1.0 has no escape there: the next same quote ends the literal.
  char quote = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const char c = expr[i];
    out.push_back(c);
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '/' && i + 1 < expr.size() && static_cast<unsigned char>(expr[i + 1]) >= 0x80) {
      // //词 becomes //child::词, since only the second slash stands before a byte of 0x80 or more.
      out += "child::";
    }
  }
  return out;
}

// Namespace entries are xmlNs copies owned by the node set and freed with it; a Node made from one
// would dangle.
bool Selectable(xmlNodePtr node) { return node->type != XML_NAMESPACE_DECL; }

// Walks in preorder, which is document order, without testing the start node itself. Matching
// elements are searched further, so nested matches are found too.
void CollectElements(xmlNodePtr node, const std::string& name, bool all, std::vector<Node>& out) {
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (all || QualifiedName(child) == name) out.push_back(Access::Wrap(child));
    CollectElements(child, name, all, out);
  }
}

}  // namespace

Node Node::SelectSingleNode(std::wstring_view expression) const {
  if (m_node == nullptr) return {};
  auto result = Evaluate(m_node, expression);
  if (!result || result->nodesetval == nullptr) return {};
  for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
    xmlNodePtr node = result->nodesetval->nodeTab[i];
    if (Selectable(node)) return Node(node);
  }
  return {};
}

NodeList Node::SelectNodes(std::wstring_view expression) const {
  if (m_node == nullptr) return {};
  auto result = Evaluate(m_node, expression);
  // A rejected expression gives a default-constructed list, a valid one without matches a Fixed
  // list with no nodes.
  if (!result) return {};
  NodeList list;
  list.m_kind = NodeList::Kind::Fixed;
  list.m_fixed = std::make_shared<NodeList::Fixed>();
  if (result->nodesetval != nullptr) {
    list.m_fixed->nodes.reserve(static_cast<std::size_t>(result->nodesetval->nodeNr));
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlNodePtr node = result->nodesetval->nodeTab[i];
      if (Selectable(node)) list.m_fixed->nodes.push_back(Node(node));
    }
  }
  return list;
}

NodeList Node::GetElementsByTagName(std::wstring_view name) const {
  if (m_node == nullptr || !HasChildList(m_node) || m_node->type == XML_ATTRIBUTE_NODE) return {};
  NodeList list;
  list.m_kind = NodeList::Kind::Fixed;
  list.m_fixed = std::make_shared<NodeList::Fixed>();
  CollectElements(m_node, ToUtf8(name), name == L"*", list.m_fixed->nodes);
  return list;
}

std::wstring Node::Xml() const {
  if (m_node == nullptr) return {};
  if (IsDocument(m_node)) return Document(m_node->doc).Xml();
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) return {};
  // Level 0 and format 0 add no indentation.
  xmlNodeDump(buffer, m_node->doc, m_node, 0, 0);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  EscapeControls(text);
  return FromUtf8(text);
}

}  // namespace qob::xmldom
