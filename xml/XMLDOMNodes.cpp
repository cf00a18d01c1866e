// CXMLDOMNodes: node lists.

#include "xml/XMLDOMFile.h"
#include "xml/XMLInternal.h"

using qob::xml::Catching;
using qob::xmldom::Node;
using qob::xmldom::NodeList;

namespace {

// The handle always holds an object, if need be one without a node, so callers can use a lookup's
// result without testing the pointer.
_auto_ptr<CXMLDOMNode> Handle(Node node) { return _auto_ptr<CXMLDOMNode>(new CXMLDOMNode(std::move(node))); }

}  // namespace

CXMLDOMNodes::CXMLDOMNodes() = default;
CXMLDOMNodes::CXMLDOMNodes(NodeList list) : m_pNodeList(std::move(list)) {}
CXMLDOMNodes::CXMLDOMNodes(const CXMLDOMNodes& other) = default;
CXMLDOMNodes::~CXMLDOMNodes() = default;

CXMLDOMNodes& CXMLDOMNodes::operator=(const CXMLDOMNodes& other) {
  // The member is left alone when both already refer to the same list, which also covers assigning
  // an object to itself.
  if (!(m_pNodeList == other.m_pNodeList)) m_pNodeList = other.m_pNodeList;
  return *this;
}

_auto_ptr<CXMLDOMNodes> CXMLDOMNodes::operator=(_auto_ptr<CXMLDOMNodes> other) {
  // A handle without an object empties this list instead of leaving the old one in place.
  m_pNodeList = other.get() != nullptr ? other->m_pNodeList : NodeList();
  return other;
}

bool CXMLDOMNodes::operator==(const CXMLDOMNodes& other) const { return m_pNodeList == other.m_pNodeList; }
bool CXMLDOMNodes::operator!=(const CXMLDOMNodes& other) const { return !(*this == other); }

NodeList CXMLDOMNodes::GetNodeListPtr() const { return m_pNodeList; }

int CXMLDOMNodes::GetCount() {
  return Catching(0, [&] { return m_pNodeList.ElementCount(); });
}

_auto_ptr<CXMLDOMNode> CXMLDOMNodes::GetItem(int index) {
  // Position counts elements only, matching GetCount, so text and comments between elements don't
  // shift the index. If no element is found, the handle refers to an empty node.
  return Handle(Catching(Node(), [&] { return m_pNodeList.ElementAt(index); }));
}

_auto_ptr<CXMLDOMNode> CXMLDOMNodes::operator[](int index) { return GetItem(index); }

_auto_ptr<CXMLDOMNode> CXMLDOMNodes::GetItem(const wchar_t* name) {
  if (name == nullptr) return Handle(Node());
  return Handle(Catching(Node(), [&] {
    // Length and Item cover every node, not just elements, so a position here is not an index for
    // GetItem(int). The first node with exactly this name wins; no match gives an empty node.
    const int length = m_pNodeList.Length();
    for (int i = 0; i < length; ++i) {
      Node node = m_pNodeList.Item(i);
      if (node.Name() == name) return node;
    }
    return Node();
  }));
}

_auto_ptr<CXMLDOMNode> CXMLDOMNodes::operator[](const wchar_t* name) { return GetItem(name); }
