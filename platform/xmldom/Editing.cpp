// Node handles: inserting, removing and copying nodes.

#include <libxml/tree.h>

#include "interfaces/xmldom/XmlDom.h"
#include "platform/xmldom/DocState.h"
#include "platform/xmldom/Tree.h"

namespace qob::xmldom {

using namespace detail;

namespace {

bool CanHoldChildren(xmlNodePtr node) {
  return node->type == XML_ELEMENT_NODE || IsDocument(node) || node->type == XML_DOCUMENT_FRAG_NODE;
}

// Attributes, fragments, entity references and documents are refused.
bool CanBeChild(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE: return true;
    default: return false;
  }
}

bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
  for (; node != nullptr; node = node->parent) {
    if (node == candidate) return true;
  }
  return false;
}

// Whether child may be put below parent (before reference).
bool MayInsert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference) {
  if (child->doc != parent->doc) return false;  // nodes do not move between documents
  if (!CanHoldChildren(parent) || !CanBeChild(child)) return false;
  // Putting a node below itself or its own descendant would close a loop in the tree, and walks
  // along parent would not end.
  if (IsAncestorOrSelf(child, parent)) return false;
  if (reference != nullptr && reference->parent != parent) return false;
  if (IsDocument(parent)) {
    // Character data is not allowed beside the root element; this refuses blank text too.
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) return false;
    if (child->type == XML_ELEMENT_NODE) {
      for (xmlNodePtr c = parent->children; c != nullptr; c = c->next) {
        // The child itself is left out of the count, so the present root can be moved among its
        // siblings.
        if (c->type == XML_ELEMENT_NODE && c != child) return false;  // one root element
      }
    }
  }
  return true;
}

}  // namespace

Node Node::AppendChild(const Node& child) { return InsertBefore(child, Node()); }

// Moves or attaches the node and gives back the same handle; an empty handle means it was refused
// and nothing changed. An empty reference appends.
Node Node::InsertBefore(const Node& child, const Node& reference) {
  if (m_node == nullptr || child.m_node == nullptr) return {};
  xmlNodePtr node = child.m_node;
  xmlNodePtr ref = reference.m_node;
  if (!MayInsert(m_node, node, ref)) return {};
  // The node is already in its place. Going on would unlink the very node that serves as the
  // reference.
  if (ref == node) return child;
  if (node->parent != nullptr) {
    xmlUnlinkNode(node);
  } else {
    // A node without a parent is in the floating set, which must hold only roots of detached
    // subtrees.
    MarkAttached(node);
  }
  LinkChild(m_node, node, ref);
  Touch(m_node->doc);
  return child;
}

Node Node::RemoveChild(const Node& child) {
  if (m_node == nullptr || child.m_node == nullptr || child.m_node->parent != m_node) return {};
  // An attribute also has the element as its parent and would pass the test above.
  if (child.m_node->type == XML_ATTRIBUTE_NODE) return {};
  // This handle is taken before the node is detached, so the node is counted as in use when it
  // leaves the tree.
  Node removed(child);
  Detach(child.m_node);
  Touch(m_node->doc);
  return removed;
}

Node Node::Clone(bool deep) const {
  if (m_node == nullptr || IsDocument(m_node)) return {};
  xmlNodePtr copy = nullptr;
  if (m_node->type == XML_ATTRIBUTE_NODE) {
    copy = reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(m_node)));
  } else {
    // With 2 libxml2 copies the attributes and namespaces but no children; with 1 it copies the
    // whole subtree.
    copy = xmlDocCopyNode(m_node, m_node->doc, deep ? 1 : 2);
  }
  if (copy == nullptr) return {};
  // The copy has no parent, so its handles alone keep it until it is inserted.
  MarkFloating(copy);
  return Node(copy);
}

}  // namespace qob::xmldom
