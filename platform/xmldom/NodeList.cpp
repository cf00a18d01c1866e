// Node lists: live child lists and fixed selections.

#include <libxml/tree.h>

#include "interfaces/xmldom/XmlDom.h"
#include "platform/xmldom/Access.h"
#include "platform/xmldom/DocState.h"
#include "platform/xmldom/Tree.h"

namespace qob::xmldom {

using namespace detail;

// The last position read in a child list, valid while the document has not
// been edited since; sequential reading is then one step per item.
struct NodeList::Cursor {
  // Index -1 with a null node means that nothing has been read yet; Item then starts at the first
  // child.
  std::uint64_t generation = 0;
  int index = -1;
  xmlNodePtr node = nullptr;
};

NodeList Node::ChildNodes() const {
  if (m_node == nullptr || !HasChildList(m_node) || m_node->type == XML_ATTRIBUTE_NODE) return {};
  NodeList list;
  list.m_kind = NodeList::Kind::Children;
  list.m_parent = *this;
  // Copies of the list share this cursor, and its address is also the list's identity: two calls
  // on one node give lists that compare unequal, while a copy equals its source.
  list.m_cursor = std::make_shared<NodeList::Cursor>();
  return list;
}

bool operator==(const NodeList& a, const NodeList& b) {
  if (a.m_kind != b.m_kind) return false;
  switch (a.m_kind) {
    case NodeList::Kind::None: return true;
    case NodeList::Kind::Children: return a.m_cursor == b.m_cursor;
    case NodeList::Kind::Fixed: return a.m_fixed == b.m_fixed;
  }
  return false;
}

int NodeList::Length() const {
  switch (m_kind) {
    case Kind::None: return 0;
    case Kind::Fixed: return static_cast<int>(m_fixed->nodes.size());
    case Kind::Children: {
      int count = 0;
      for (xmlNodePtr c = m_parent.Raw()->children; c != nullptr; c = c->next) ++count;
      return count;
    }
  }
  return 0;
}

Node NodeList::Item(int index) const {
  if (index < 0) return {};
  switch (m_kind) {
    case Kind::None: return {};
    case Kind::Fixed:
      return static_cast<std::size_t>(index) < m_fixed->nodes.size() ? m_fixed->nodes[static_cast<std::size_t>(index)]
                                                                     : Node();
    case Kind::Children: {
      xmlNodePtr parent = m_parent.Raw();
      Cursor& cursor = *m_cursor;
      const std::uint64_t generation = StateOf(parent->doc)->generation;
      xmlNodePtr node = parent->children;
      int at = 0;
      // The walk only goes forward, so the cursor helps only when it is at or before the wanted
      // index. From 4, index 5 takes one step; index 3 starts again at the first child and takes
      // three.
      if (cursor.generation == generation && cursor.node != nullptr && cursor.index <= index) {
        node = cursor.node;
        at = cursor.index;
      }
      for (; node != nullptr && at < index; ++at) node = node->next;
      // Reading past the end leaves the cursor where it was.
      if (node == nullptr) return {};
      cursor = Cursor{generation, index, node};
      return Access::Wrap(node);
    }
  }
  return {};
}

namespace {

// Notes the positions of the elements once, on first use; the nodes text, element, text, element
// give 1 and 3. A later change to nodes would not be seen, since indexed stays true.
template <class FixedList>
void Index(FixedList& fixed) {
  if (fixed.indexed) return;
  for (std::size_t i = 0; i < fixed.nodes.size(); ++i) {
    if (fixed.nodes[i].Raw()->type == XML_ELEMENT_NODE) fixed.elements.push_back(static_cast<int>(i));
  }
  fixed.indexed = true;
}

}  // namespace

int NodeList::ElementCount() const {
  switch (m_kind) {
    case Kind::None: return 0;
    case Kind::Fixed: Index(*m_fixed); return static_cast<int>(m_fixed->elements.size());
    case Kind::Children: {
      int count = 0;
      for (xmlNodePtr c = m_parent.Raw()->children; c != nullptr; c = c->next) count += c->type == XML_ELEMENT_NODE;
      return count;
    }
  }
  return 0;
}

Node NodeList::ElementAt(int index) const {
  if (index < 0) return {};
  switch (m_kind) {
    case Kind::None: return {};
    case Kind::Fixed:
      Index(*m_fixed);
      if (static_cast<std::size_t>(index) >= m_fixed->elements.size()) return {};
      // Two lookups: the rank among the elements gives a position, and the position gives the
      // node.
      return m_fixed->nodes[static_cast<std::size_t>(m_fixed->elements[static_cast<std::size_t>(index)])];
    case Kind::Children:
      for (xmlNodePtr c = m_parent.Raw()->children; c != nullptr; c = c->next) {
        // The index drops only at elements, since the type is tested first. Index 1 over element,
        // text, element: the first lowers it to 0, the text is passed over and the last one
        // matches.
        if (c->type == XML_ELEMENT_NODE && index-- == 0) return Access::Wrap(c);
      }
      return {};
  }
  return {};
}

}  // namespace qob::xmldom
