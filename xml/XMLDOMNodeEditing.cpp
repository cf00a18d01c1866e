// CXMLDOMNode: moving, removing, copying and building nodes.

#include "interfaces/win32/Crt.h"
#include "xml/XMLDOMFile.h"
#include "xml/XMLInternal.h"

using qob::xml::Catching;
using qob::xmldom::Node;

namespace {

_auto_ptr<CXMLDOMNode> Handle(Node node) { return _auto_ptr<CXMLDOMNode>(new CXMLDOMNode(std::move(node))); }

// A handle without an object and a handle to an empty node both become an empty node, so callers
// need a single IsNull test.
Node NodeOf(const _auto_ptr<CXMLDOMNode>& handle) {
  return handle.get() != nullptr ? handle->GetNodePtr() : Node();
}

CString IntText(int value) {
  wchar_t buffer[40];
  return CString(_itow(value, buffer, 10));
}

const wchar_t* BoolText(bool value) { return value ? L"1" : L"0"; }

}  // namespace

bool CXMLDOMNode::AppendNode(const _auto_ptr<CXMLDOMNode>& node) {
  // The overload below needs somewhere to put the result; this handle is dropped on return, while
  // the appended node stays in the tree.
  _auto_ptr<CXMLDOMNode> ignored;
  return AppendNode(node, ignored);
}

bool CXMLDOMNode::AppendNode(const _auto_ptr<CXMLDOMNode>& node, _auto_ptr<CXMLDOMNode>& appended) {
  const Node given = NodeOf(node);
  if (m_pNode.IsNull() || given.IsNull()) return false;
  return Catching(false, [&] {
    Node result = m_pNode.AppendChild(given);
    if (result.IsNull()) return false;
    // The output handle changes only on success. It refers to the node AppendChild gave back, not
    // to the object passed in.
    appended.reset(new CXMLDOMNode(std::move(result)));
    return true;
  });
}

bool CXMLDOMNode::_Insert(const _auto_ptr<CXMLDOMNode>& node, bool after, _auto_ptr<CXMLDOMNode>* inserted) {
  const Node given = NodeOf(node);
  if (m_pNode.IsNull() || given.IsNull()) return false;
  return Catching(false, [&] {
    // The insertion is done by this node's parent, since the new node becomes a sibling. A node
    // without a parent therefore gives false.
    Node parent = m_pNode.Parent();
    if (parent.IsNull()) return false;
    // Inserting after a node means inserting before its next sibling. With children a and b,
    // "after a" passes b as the reference; "after b" passes an empty node, which in the DOM means
    // appending at the end.
    Node result = parent.InsertBefore(given, after ? m_pNode.NextSibling() : m_pNode);
    if (result.IsNull()) return false;
    if (inserted != nullptr) inserted->reset(new CXMLDOMNode(std::move(result)));
    return true;
  });
}

bool CXMLDOMNode::InsertBefore(const _auto_ptr<CXMLDOMNode>& node) { return _Insert(node, false, nullptr); }

bool CXMLDOMNode::InsertBefore(const _auto_ptr<CXMLDOMNode>& node, _auto_ptr<CXMLDOMNode>& inserted) {
  return _Insert(node, false, &inserted);
}

bool CXMLDOMNode::InsertAfter(const _auto_ptr<CXMLDOMNode>& node) { return _Insert(node, true, nullptr); }

bool CXMLDOMNode::InsertAfter(const _auto_ptr<CXMLDOMNode>& node, _auto_ptr<CXMLDOMNode>& inserted) {
  return _Insert(node, true, &inserted);
}

bool CXMLDOMNode::DeleteNode() {
  return Catching(false, [&] {
    // Removal also goes through the parent, so a node that hangs from nothing gives false. m_pNode
    // is not reset: after a successful call this object still refers to the detached node, which
    // can be inserted elsewhere.
    Node parent = m_pNode.Parent();
    return !parent.IsNull() && !parent.RemoveChild(m_pNode).IsNull();
  });
}

bool CXMLDOMNode::DeleteChildrenNodes() {
  // When HasChildNodes is false the result is false, not true: callers can't read false as a
  // failed removal alone.
  if (m_pNode.IsNull() || !HasChildNodes()) return false;
  return Catching(false, [&] {
    // The count is fixed before the loop because every removal shortens the list. Reading the
    // length again each time would stop halfway: with 4 children, i reaches 2 when 2 are still
    // left.
    const int count = m_pNode.ChildNodes().Length();
    for (int i = 0; i < count; ++i) {
      // Taking the first child each time avoids indexes that shift. A failure ends the loop at
      // once, and children already removed stay removed.
      if (m_pNode.RemoveChild(m_pNode.FirstChild()).IsNull()) return false;
    }
    return true;
  });
}

bool CXMLDOMNode::CloneNode(_auto_ptr<CXMLDOMNode>& copy, bool deep) {
  return Catching(false, [&] {
    // With deep set the copy includes the descendants. A DOM clone has no parent, so it must be
    // appended or inserted to become part of a tree; the caller's handle is untouched on failure.
    Node result = m_pNode.Clone(deep);
    if (result.IsNull()) return false;
    copy.reset(new CXMLDOMNode(std::move(result)));
    return true;
  });
}

// A new element with the tag, appended as the last child, with its value
// written when the text is not empty. Empty node on failure.
_auto_ptr<CXMLDOMNode> CXMLDOMNode::_AppendElement(const wchar_t* tag, const wchar_t* text) {
  // Failure is reported as a handle to an empty node, not as a handle without an object, so the
  // AppendNode overloads can call members on the result without testing the pointer.
  if (tag == nullptr || m_pNode.IsNull()) return Handle(Node());
  Node element = Catching(Node(), [&] {
    // The element is created by the document that owns this node and only then attached, since a
    // DOM node belongs to the document that made it.
    Node created = m_pNode.OwnerDocument().CreateElement(tag);
    return created.IsNull() ? Node() : m_pNode.AppendChild(created);
  });
  _auto_ptr<CXMLDOMNode> result = Handle(std::move(element));
  // If the element could not be made, this call lands on an empty node and _SetValue returns
  // false. The result is not checked, so a returned element does not prove that its value was
  // stored. Leading spaces are converted as in any written value.
  if (text != nullptr && text[0] != L'\0') result->SetNodeValue(text);
  return result;
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                               const wchar_t* value) {
  _auto_ptr<CXMLDOMNode> result = _AppendElement(tag, text);
  // A null or empty attribute name means "no attribute". A null value is different: the attribute
  // is written with an empty text.
  if (attribute != nullptr && attribute[0] != L'\0') result->SetAttributeValue(attribute, value != nullptr ? value : L"");
  return result;
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                               const double& value) {
  // Copied out of the storage shared by all _DoubleToString calls, so a later conversion can't
  // change the value while the element is built.
  const CString valueText(_DoubleToString(value));
  return AppendNode(tag, text, attribute, valueText.GetString());
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                               const int& value) {
  return AppendNode(tag, text, attribute, IntText(value).GetString());
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                               const bool& value) {
  return AppendNode(tag, text, attribute, BoolText(value));
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const double& text, const wchar_t* attribute,
                                               const wchar_t* value) {
  // Here the element's text is the number, and the attribute value is passed through as given.
  const CString valueText(_DoubleToString(text));
  return AppendNode(tag, valueText.GetString(), attribute, value);
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const int& text, const wchar_t* attribute,
                                               const wchar_t* value) {
  return AppendNode(tag, IntText(text).GetString(), attribute, value);
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const bool& text, const wchar_t* attribute,
                                               const wchar_t* value) {
  // The element text is never empty here: false is written as "0", so it is stored rather than
  // skipped by _AppendElement.
  return AppendNode(tag, BoolText(text), attribute, value);
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNode(const wchar_t* tag, const CStringArray& attributes,
                                               const CStringArray& values, const wchar_t* text) {
  _auto_ptr<CXMLDOMNode> result = _AppendElement(tag, text);
  // Without an element there is nothing to hold attributes, so the empty handle goes back before
  // the arrays are read.
  if (result->GetNodePtr().IsNull()) return result;
  // Names and values are paired by index. With 3 names and 2 values, two attributes are set and
  // the third step returns an empty node, though the element remains in the tree. Surplus values
  // are ignored.
  for (int i = 0; i < attributes.GetSize(); ++i) {
    // Every name needs its value; the element stays with what was set.
    if (i >= values.GetSize()) return Handle(Node());
    result->SetAttributeValue(attributes[i], values[i].GetString());
  }
  return result;
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::AppendNodeEx(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                                 const wchar_t* value) {
  return AppendNode(tag, text, attribute, value);
}
