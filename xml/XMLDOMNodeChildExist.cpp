// CXMLDOMNode::IsChildNodeExist: whether a child with a name (and a text or
// an attribute value) exists, optionally handing it out.

#include "interfaces/win32/Crt.h"
#include "xml/XMLDOMFile.h"
#include "xml/XMLInternal.h"

using qob::xml::Catching;
using qob::xmldom::Node;

namespace {

// Decimal text of the number; the longest int, -2147483648, needs 11 characters and the
// terminator, so 40 is ample.
CString IntText(int value) {
  wchar_t buffer[40];
  return CString(_itow(value, buffer, 10));
}

// Searches use the same "1" and "0" that the bool setters write, so a stored "true" is not found
// by a search for true.
const wchar_t* BoolText(bool value) { return value ? L"1" : L"0"; }

}  // namespace

// The walk behind every member: a child whose name equals the name and,
// when text is given, whose text equals it, or, when attribute is given,
// which is an element whose attribute has the (non-empty) value.
bool CXMLDOMNode::_FindChild(const wchar_t* name, const wchar_t* text, const wchar_t* attribute,
                             const wchar_t* value, _auto_ptr<CXMLDOMNode>* child) {
  if (m_pNode.IsNull() || name == nullptr || !HasChildNodes()) return false;
  return Catching(false, [&] {
    // Only direct children are visited, in order, and the first one that meets every given
    // condition wins.
    for (Node node = m_pNode.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
      if (node.Name() != name) continue;
      if (text != nullptr && node.Text() != text) continue;
      if (attribute != nullptr) {
        if (!node.IsElement()) continue;
        // A temporary object around the child lets _AttributeText read the attribute through the
        // same conversion as IsAttributeExist.
        CXMLDOMNode element(node);
        const CString actual = element._AttributeText(attribute);
        // A missing attribute and an empty one both arrive here as an empty text, so neither can
        // match, not even when the value looked for is empty.
        if (actual.IsEmpty() || actual != value) continue;
      }
      // The caller's handle is replaced only on a match; after a false result it still refers to
      // whatever it did before.
      if (child != nullptr) child->reset(new CXMLDOMNode(node));
      return true;
    }
    return false;
  });
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name) { return _FindChild(name, nullptr, nullptr, nullptr, nullptr); }

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* text) {
  // _FindChild reads a null text as "no condition on the text". Without this test a null text
  // would match on the name alone.
  return text != nullptr && _FindChild(name, text, nullptr, nullptr, nullptr);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, _auto_ptr<CXMLDOMNode>& child) {
  return _FindChild(name, nullptr, nullptr, nullptr, &child);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* text, _auto_ptr<CXMLDOMNode>& child) {
  return text != nullptr && _FindChild(name, text, nullptr, nullptr, &child);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const int& text, _auto_ptr<CXMLDOMNode>& child) {
  // The temporary text lives until the end of the full expression, so the pointer stays valid for
  // the whole walk.
  return _FindChild(name, IntText(text), nullptr, nullptr, &child);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const wchar_t* value) {
  // Both must be given: a null attribute would drop the condition in _FindChild, and a null value
  // would reach its comparison.
  return attribute != nullptr && value != nullptr && _FindChild(name, nullptr, attribute, value, nullptr);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const wchar_t* value,
                                   _auto_ptr<CXMLDOMNode>& child) {
  return attribute != nullptr && value != nullptr && _FindChild(name, nullptr, attribute, value, &child);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const double& value) {
  // _DoubleToString returns storage shared by all its callers, so the text is copied before the
  // walk starts.
  const CString text(_DoubleToString(value));
  return IsChildNodeExist(name, attribute, text.GetString());
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const double& value,
                                   _auto_ptr<CXMLDOMNode>& child) {
  const CString text(_DoubleToString(value));
  return IsChildNodeExist(name, attribute, text.GetString(), child);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const int& value) {
  // Numbers are compared as text: 7 finds "7" but not "007" or "7.0".
  return IsChildNodeExist(name, attribute, IntText(value).GetString());
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const int& value,
                                   _auto_ptr<CXMLDOMNode>& child) {
  return IsChildNodeExist(name, attribute, IntText(value).GetString(), child);
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const bool& value) {
  return IsChildNodeExist(name, attribute, BoolText(value));
}

bool CXMLDOMNode::IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const bool& value,
                                   _auto_ptr<CXMLDOMNode>& child) {
  return IsChildNodeExist(name, attribute, BoolText(value), child);
}
