// Node handles: names, text, navigation and attributes.

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>

#include "interfaces/xmldom/XmlDom.h"
#include "platform/xmldom/Access.h"
#include "platform/xmldom/DocState.h"
#include "platform/xmldom/Tree.h"
#include "platform/xmldom/WideText.h"

namespace qob::xmldom {

using namespace detail;

Node::Node(_xmlNode* node) noexcept : m_node(node) {
  if (m_node != nullptr) {
    m_state = StateOf(m_node->doc);
    RetainNode(m_node, static_cast<DocState*>(m_state));
  }
}

// Takes the state from the caller and so skips the StateOf lookup. It must belong to the node's
// own document; navigation passes m_state on because relatives share the document.
Node::Node(_xmlNode* node, void* documentState) noexcept : m_node(node) {
  if (m_node != nullptr) {
    m_state = documentState;
    RetainNode(m_node, static_cast<DocState*>(m_state));
  }
}

Node::Node(const Node& other) noexcept : Node(other.m_node, other.m_state) {}

// The copy retains the new node first, and the swap then leaves the old one with the temporary, so
// the new node is held before the old hold ends. Equal nodes need no exchange, which covers
// self-assignment too.
Node& Node::operator=(const Node& other) noexcept {
  if (m_node != other.m_node) {
    Node copy(other);
    std::swap(m_node, copy.m_node);
    std::swap(m_state, copy.m_state);
  }
  return *this;
}

void Node::Release() noexcept {
  ReleaseNode(m_node, static_cast<DocState*>(m_state));
  m_node = nullptr;
  m_state = nullptr;
}

NodeType Node::Type() const {
  if (m_node == nullptr) return NodeType::Invalid;
  switch (m_node->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_ATTRIBUTE_NODE: return NodeType::Attribute;
    case XML_TEXT_NODE: return NodeType::Text;
    case XML_CDATA_SECTION_NODE: return NodeType::CData;
    case XML_ENTITY_REF_NODE: return NodeType::EntityReference;
    case XML_ENTITY_NODE: return NodeType::Entity;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return NodeType::Document;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE: return NodeType::DocumentType;
    case XML_DOCUMENT_FRAG_NODE: return NodeType::DocumentFragment;
    case XML_NOTATION_NODE: return NodeType::Notation;
    // Kinds such as element and attribute declarations give the same value as an empty handle, so
    // Invalid alone does not prove that the handle is empty.
    default: return NodeType::Invalid;
  }
}

std::wstring Node::Name() const {
  if (m_node == nullptr) return {};
  switch (m_node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return FromUtf8(QualifiedName(m_node));
    case XML_TEXT_NODE: return L"#text";
    case XML_CDATA_SECTION_NODE: return L"#cdata-section";
    case XML_COMMENT_NODE: return L"#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return L"#document";
    case XML_DOCUMENT_FRAG_NODE: return L"#document-fragment";
    default: return FromXmlChar(m_node->name);
  }
}

std::wstring Node::Text() const {
  if (m_node == nullptr) return {};
  return TakeXmlChar(xmlNodeGetContent(m_node));
}

bool Node::SetText(std::wstring_view text) {
  if (m_node == nullptr) return false;
  const std::string utf8 = ToUtf8(text);
  switch (m_node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: {
      // The old children are detached one by one instead of freed outright, so a handle to one of
      // them stays usable. With empty text the element then ends up with no child at all, not with
      // an empty text node.
      RemoveAllChildren(m_node);
      if (!utf8.empty()) {
        xmlNodePtr textNode = xmlNewDocTextLen(m_node->doc, Bad(utf8), static_cast<int>(utf8.size()));
        if (textNode == nullptr) return false;
        LinkChild(m_node, textNode, nullptr);
      }
      Touch(m_node->doc);
      return true;
    }
    case XML_ATTRIBUTE_NODE:
      SetAttributeText(reinterpret_cast<xmlAttrPtr>(m_node), utf8);
      return true;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      // For these four kinds libxml2 replaces the content string as it stands, without parsing
      // entities, and the node keeps its place among its siblings.
      xmlNodeSetContent(m_node, Bad(utf8));
      return true;
    default:
      return false;
  }
}

Node Node::Parent() const {
  // libxml2 stores the owning element in an attribute's parent field, but in the DOM an attribute
  // has no parent, so the answer is an empty handle.
  if (m_node == nullptr || m_node->type == XML_ATTRIBUTE_NODE) return {};
  return Node(m_node->parent, m_state);
}

Node Node::FirstChild() const {
  if (m_node == nullptr || !HasChildList(m_node)) return {};
  return Node(m_node->children, m_state);
}

Node Node::LastChild() const {
  if (m_node == nullptr || !HasChildList(m_node)) return {};
  return Node(m_node->last, m_state);
}

Node Node::NextSibling() const {
  // An attribute's next field leads to the element's next attribute, which is not a sibling in the
  // DOM.
  if (m_node == nullptr || m_node->type == XML_ATTRIBUTE_NODE) return {};
  return Node(m_node->next, m_state);
}

Node Node::PreviousSibling() const {
  if (m_node == nullptr || m_node->type == XML_ATTRIBUTE_NODE) return {};
  return Node(m_node->prev, m_state);
}

namespace {

// A walk of elements goes on to the children or the next sibling of the
// element found; asking for them early lets the memory latency of the
// next step overlap with the work of this one.
xmlNodePtr ElementFrom(xmlNodePtr node, bool forward) {
  while (node != nullptr && node->type != XML_ELEMENT_NODE) node = forward ? node->next : node->prev;
  // Both address expressions read the node, so the null check must stay. The prefetched pointers
  // may be null, as a prefetch does not fault.
  if (node != nullptr) {
    __builtin_prefetch(node->children);
    __builtin_prefetch(forward ? node->next : node->prev);
  }
  return node;
}

}  // namespace

Node Node::FirstElementChild() const {
  // HasChildList accepts attributes because of their text, so they are turned away separately
  // here. For the children text, comment, element the search passes two nodes and returns the
  // third.
  if (m_node == nullptr || !HasChildList(m_node) || m_node->type == XML_ATTRIBUTE_NODE) return {};
  return Node(ElementFrom(m_node->children, true), m_state);
}

Node Node::LastElementChild() const {
  if (m_node == nullptr || !HasChildList(m_node) || m_node->type == XML_ATTRIBUTE_NODE) return {};
  return Node(ElementFrom(m_node->last, false), m_state);
}

Node Node::NextElementSibling() const {
  if (m_node == nullptr || m_node->type == XML_ATTRIBUTE_NODE) return {};
  return Node(ElementFrom(m_node->next, true), m_state);
}

Node Node::PreviousElementSibling() const {
  if (m_node == nullptr || m_node->type == XML_ATTRIBUTE_NODE) return {};
  return Node(ElementFrom(m_node->prev, false), m_state);
}

bool Node::HasElementChild() const {
  if (m_node == nullptr || !HasChildList(m_node) || m_node->type == XML_ATTRIBUTE_NODE) return false;
  return ElementFrom(m_node->children, true) != nullptr;
}

Document Node::OwnerDocument() const {
  if (m_node == nullptr || IsDocument(m_node)) return {};
  return Document(m_node->doc);
}

int Node::AttributeCount() const {
  if (m_node == nullptr || m_node->type != XML_ELEMENT_NODE) return 0;
  int count = 0;
  // Namespace declarations that the parser read are kept in nsDef, not in this list, so they are
  // not counted.
  for (xmlAttrPtr attr = m_node->properties; attr != nullptr; attr = attr->next) ++count;
  return count;
}

Node Node::AttributeAt(int index) const {
  if (m_node == nullptr || m_node->type != XML_ELEMENT_NODE || index < 0) return {};
  xmlAttrPtr attr = m_node->properties;
  // Index 2 takes two steps along the list; past the end attr is null and the handle comes out
  // empty.
  for (; attr != nullptr && index > 0; attr = attr->next) --index;
  return Node(reinterpret_cast<xmlNodePtr>(attr));
}

std::optional<std::wstring> Node::GetAttribute(std::wstring_view name) const {
  if (m_node == nullptr || m_node->type != XML_ELEMENT_NODE) return std::nullopt;
  xmlAttrPtr attr = FindAttribute(m_node, ToUtf8(name));
  // No value means that the attribute is missing; one that is present but empty gives an empty
  // string.
  if (attr == nullptr) return std::nullopt;
  return TakeXmlChar(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr)));
}

Node Node::GetAttributeNode(std::wstring_view name) const {
  if (m_node == nullptr || m_node->type != XML_ELEMENT_NODE) return {};
  return Node(reinterpret_cast<xmlNodePtr>(FindAttribute(m_node, ToUtf8(name))));
}

bool Node::SetAttribute(std::wstring_view name, std::wstring_view value) {
  if (m_node == nullptr || m_node->type != XML_ELEMENT_NODE) return false;
  return SetAttributeOf(m_node, ToUtf8(name), ToUtf8(value));
}

Node Node::RemoveAttribute(std::wstring_view name) {
  if (m_node == nullptr || m_node->type != XML_ELEMENT_NODE) return {};
  xmlAttrPtr attr = FindAttribute(m_node, ToUtf8(name));
  if (attr == nullptr) return {};
  // The handle is made before the unlinking so that the attribute is held once the element no
  // longer owns it. FreeIfUnused is not called, unlike in Detach, because this handle goes back to
  // the caller.
  Node removed(reinterpret_cast<xmlNodePtr>(attr));
  xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(attr));
  MarkFloating(reinterpret_cast<xmlNodePtr>(attr));
  return removed;
}

}  // namespace qob::xmldom
