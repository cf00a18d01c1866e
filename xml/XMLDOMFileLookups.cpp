// CXMLDOMFile: lookups by attribute and the paths of nodes.

#include "xml/XMLDOMFile.h"
#include "xml/XMLInternal.h"

using qob::xml::XPathLiteral;
using qob::xmldom::Node;

namespace {

// Stands for "not found": the handle is not null, so callers can use the object without checking
// the handle first.
_auto_ptr<CXMLDOMNode> EmptyNode() { return _auto_ptr<CXMLDOMNode>(new CXMLDOMNode()); }

CString Text(const wchar_t* text) { return CString(text); }  // null gives ""

}  // namespace

_auto_ptr<CXMLDOMNode> CXMLDOMFile::SelectNodeByAttribute(const wchar_t* path, const wchar_t* attribute,
                                                          const wchar_t* value) {
  // The attribute name enters the expression as it is, so it has to be a valid name; the value
  // goes through XPathLiteral instead.
  if (path == nullptr || attribute == nullptr || value == nullptr || path[0] == L'\0' ||
      !qob::xmldom::IsValidName(attribute)) {
    return EmptyNode();
  }
  return qob::xml::Catching(EmptyNode(), [&] {
    std::wstring expression(path);
    if (expression.back() == L'/') expression += L'*';
    expression += L"[@";
    expression += attribute;
    expression += L'=';
    expression += XPathLiteral(value);
    expression += L']';
    return SelectSingleNode(expression.c_str());
  });
}

bool CXMLDOMFile::IsRootNode(const _auto_ptr<CXMLDOMNode>& node) {
  const CXMLDOMNode empty;
  return *GetRoot() == (node.get() != nullptr ? *node : empty);
}

void CXMLDOMFile::GetCurNodeXPath(const _auto_ptr<CXMLDOMNode>& node, CString& path) {
  if (node.get() == nullptr) return;
  // Ancestors are written first, so the path reads from the root down, as in /Floor/Room.
  if (!IsRootNode(node)) {
    _auto_ptr<CXMLDOMNode> parent = node->GetParentNode();
    if (!parent->GetNodePtr().IsNull()) GetCurNodeXPath(parent, path);
  }
  path += L'/';
  // GetNodeName returns a buffer shared by all node objects; Text copies it at once.
  path += Text(node->GetNodeName());
  // Only the first attribute qualifies a step, so siblings with the same name and first attribute
  // get equal paths.
  if (node->GetAttributeNum() > 0) {
    const CString name = Text(node->GetAttributeName(0));
    const CString value = Text(node->GetAttributeValue(name));
    path += L"[@";
    path += name;
    path += L'=';
    path += XPathLiteral(value.str()).c_str();
    path += L']';
  }
}

void CXMLDOMFile::GetNoteAttriPath(const _auto_ptr<CXMLDOMNode>& node, const CString& attribute, CString& path) {
  if (node.get() == nullptr) return;
  if (!IsRootNode(node)) {
    _auto_ptr<CXMLDOMNode> parent = node->GetParentNode();
    if (!parent->GetNodePtr().IsNull()) GetNoteAttriPath(parent, attribute, path);
  }
  // Each step is an attribute value instead of an element name; a null value adds just the slash.
  path += L'/';
  path += Text(node->GetAttributeValue(attribute));
}

_auto_ptr<CXMLDOMNode> CXMLDOMFile::GetAssignNode(const wchar_t* tag, const wchar_t* value) {
  if (m_pXMLDOMDocument.IsNull() || tag == nullptr) return EmptyNode();
  _auto_ptr<CXMLDOMNodes> elements = GetNodesByTagName(tag);
  const int count = elements->GetCount();
  if (count == 0) return EmptyNode();
  // A single element is returned without comparing its value.
  if (count == 1) return elements->GetItem(0);
  const CString wanted = Text(value);
  _auto_ptr<CXMLDOMNode> element;
  for (int i = 0; i < count; ++i) {
    // The assignment deletes the previous element's object, so one is held at a time.
    element = elements->GetItem(i);
    // The comparison uses whichever attribute comes first, whatever its name.
    const CString name = Text(element->GetAttributeName(0));
    if (Text(element->GetAttributeValue(name)) == wanted) return element;
  }
  return element;  // none matched: the last one
}
