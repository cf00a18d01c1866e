// CXMLDOMNode: node values, attributes and their text forms.

#include <cwchar>
#include <optional>
#include <string>

#include "interfaces/com/OleAuto.h"
#include "interfaces/win32/Crt.h"
#include "interfaces/win32/CrtFormat.h"
#include "xml/XMLDOMFile.h"
#include "xml/XMLInternal.h"

using qob::xml::Catching;
using qob::xml::TextBuffer;
using qob::xmldom::Node;

namespace {

CString IntText(int value) {
  wchar_t buffer[40];
  return CString(_itow(value, buffer, 10));
}

// A long is written whole: where it is wider than 32 bits, cutting it to
// 32 bits would store another number.
CString LongText(long value) { return CString(std::to_wstring(value).c_str()); }

// The bool getters compare with 1 after an integer conversion, so "1" and "0" read back as
// written; "true" would read back as false.
const wchar_t* BoolText(bool value) { return value ? L"1" : L"0"; }

// The attribute's value as the DOM gives it: a text variant, or null when
// the attribute is missing.
_variant_t AttributeVariant(const std::optional<std::wstring>& value) {
  // VT_NULL falls into the default case of _VariantToString and becomes an empty text. A present
  // attribute becomes a VT_BSTR, which passes through unchanged.
  if (!value) {
    _variant_t null;
    null.vt = VT_NULL;
    return null;
  }
  return _variant_t(value->c_str());
}

// Copies the terminator too, so a text of 5 characters writes 6. No buffer size is passed: the
// caller must provide room for the whole text and its terminator.
void CopyText(wchar_t* buffer, const std::wstring& text) { std::wmemcpy(buffer, text.c_str(), text.size() + 1); }

}  // namespace

// ---------------------------------------------------------------- text forms

wchar_t* CXMLDOMNode::_DoubleToString(const double& value) {
  // One buffer serves every node, so the returned pointer holds its text only until the next
  // conversion. The callers in these files copy it into a CString first.
  static TextBuffer buffer;
  char digits[64];
  // Up to 16 significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, not
  // 0.30000000000000004. The cost is that a double needing 17 digits does not read back exactly.
  _gcvt(value, 16, digits);
  std::wstring wide;
  // The digits are plain ASCII, so each char widens to one wchar_t; going through unsigned char
  // rules out sign extension.
  for (const char* p = digits; *p != '\0'; ++p) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
  return buffer.Store(wide);
}

CString CXMLDOMNode::_VariantToString(const _variant_t& value) {
  using qob::win32::CrtFormat;
  // The forms differ from those the setters write: a VT_BOOL gives "true" or "false" instead of
  // "1" or "0", and floating types use %e with six decimals instead of up to 16 digits. A byte of
  // 10 gives 0x0A. Other types, VT_NULL among them, give an empty text.
  switch (value.vt) {
    case VT_I2: return CString(CrtFormat(L"%hd", value.iVal));
    case VT_I4: return CString(CrtFormat(L"%d", static_cast<int>(value.lVal)));
    case VT_R4: return CString(CrtFormat(L"%e", static_cast<double>(value.fltVal)));
    case VT_R8: return CString(CrtFormat(L"%e", value.dblVal));
    case VT_BSTR: return CString(value.bstrVal != nullptr ? value.bstrVal : L"");
    case VT_BOOL: return CString(CrtFormat(L"%s", value.boolVal != 0 ? L"true" : L"false"));
    case VT_UI1: return CString(CrtFormat(L"0x%02hX", static_cast<unsigned short>(value.bVal)));
    default: return CString();
  }
}

CString CXMLDOMNode::_AttributeText(const wchar_t* name) {
  // A null name, a node that is not an element and a missing attribute all give the same empty
  // text, so callers can't tell them apart.
  if (name == nullptr || !m_pNode.IsElement()) return CString();
  return _VariantToString(AttributeVariant(m_pNode.GetAttribute(name)));
}

// ---------------------------------------------------------------- values

bool CXMLDOMNode::_ValueText(std::wstring& text) {
  // A node for which HasChildNodes is true has no value of its own. Stopping here keeps the joined
  // text of its descendants from being taken for one.
  if (m_pNode.IsNull() || HasChildNodes()) return false;
  return Catching(false, [&] {
    text = m_pNode.Text();
    return true;
  });
}

bool CXMLDOMNode::_GetValue(wchar_t* buffer) {
  std::wstring text;
  // On failure the caller's buffer is left as it was, unlike in the attribute getters, which empty
  // it first.
  if (buffer == nullptr || !_ValueText(text)) return false;
  CopyText(buffer, text);
  return true;
}

wchar_t* CXMLDOMNode::_GetValue() {
  // This buffer is separate from those for attribute names and values, so a node value stays valid
  // while attributes are read. Reading another node's value overwrites it.
  static TextBuffer buffer;
  std::wstring text;
  if (!_ValueText(text)) return nullptr;
  return Catching<wchar_t*>(nullptr, [&] { return buffer.Store(text); });
}

bool CXMLDOMNode::_SetValue(const wchar_t* text) {
  // Setting the text of a DOM node replaces its children, so a node with children is refused
  // rather than losing them.
  if (m_pNode.IsNull() || HasChildNodes()) return false;
  return Catching(false, [&] {
    std::wstring value(qob::xml::View(text));
    // Leading spaces are kept as U+001F, one for each.
    for (wchar_t& c : value) {
      // Only the leading run is changed: two spaces before "a b" become two U+001F, and the space
      // between a and b stays. A text of spaces alone is converted completely.
      if (c != L' ') break;
      c = L'\x1F';
    }
    return m_pNode.SetText(value);
  });
}

wchar_t* CXMLDOMNode::GetNodeValue() { return _GetValue(); }

double CXMLDOMNode::GetNodeValueToDouble() {
  std::wstring text;
  // A value that can't be read and a text that doesn't start with a number both give 0.0, the same
  // as a stored 0.
  return _ValueText(text) ? _wtof(text.c_str()) : 0.0;
}

int CXMLDOMNode::GetNodeValueToInt() {
  std::wstring text;
  return _ValueText(text) ? _wtoi(text.c_str()) : 0;
}

// Only 1 counts as true: "2" and "true" both give false, the latter because it converts to 0.
bool CXMLDOMNode::GetNodeValueToBool() { return GetNodeValueToInt() == 1; }

bool CXMLDOMNode::SetNodeValue(const wchar_t* text) { return _SetValue(text); }

bool CXMLDOMNode::SetNodeValue(const double& value) {
  const CString text(_DoubleToString(value));
  return _SetValue(text);
}

bool CXMLDOMNode::SetNodeValue(const int& value) { return _SetValue(IntText(value)); }

bool CXMLDOMNode::SetNodeValue(const bool& value) { return _SetValue(BoolText(value)); }

// Writes an empty text through _SetValue, so it fails on a node with children just as setting a
// value does.
bool CXMLDOMNode::DeleteNodeValue() { return SetNodeValue(L""); }

bool CXMLDOMNode::SetNodeTabValue(const wchar_t* text) {
  if (m_pNode.IsNull() || text == nullptr) return false;
  return Catching(false, [&] {
    // Adds a text node instead of replacing the text, and leaves leading spaces as they are.
    // Repeated calls therefore accumulate text, and nodes that already have children are accepted.
    const Node textNode = m_pNode.OwnerDocument().CreateTextNode(text);
    return !textNode.IsNull() && !m_pNode.AppendChild(textNode).IsNull();
  });
}

// ---------------------------------------------------------------- attributes

long CXMLDOMNode::GetAttributeNum() { return m_pNode.AttributeCount(); }

wchar_t* CXMLDOMNode::GetAttributeName(int index) {
  // Its own buffer, so a name from here and a value from GetAttributeValue can be used together;
  // the next name overwrites this one.
  static TextBuffer buffer;
  const Node attribute = m_pNode.AttributeAt(index);
  if (attribute.IsNull()) return nullptr;
  return Catching<wchar_t*>(nullptr, [&] { return buffer.Store(attribute.Name()); });
}

bool CXMLDOMNode::GetAttributeName(wchar_t* buffer, int index) {
  if (buffer == nullptr) return false;
  // Emptied before the lookup, so the caller holds a terminated text even when the result is
  // false.
  buffer[0] = L'\0';
  const Node attribute = m_pNode.AttributeAt(index);
  if (attribute.IsNull()) return false;
  return Catching(false, [&] {
    CopyText(buffer, attribute.Name());
    return true;
  });
}

wchar_t* CXMLDOMNode::GetAttributeValue(const wchar_t* name) {
  static TextBuffer buffer;
  if (name == nullptr) return nullptr;
  return Catching<wchar_t*>(nullptr, [&]() -> wchar_t* {
    const Node attribute = m_pNode.GetAttributeNode(name);
    // A missing attribute gives null, while one that is present but empty gives a pointer to an
    // empty text. IsAttributeExist does not make that distinction.
    if (attribute.IsNull()) return nullptr;
    return buffer.Store(attribute.Text());  // attribute values are text: no conversion
  });
}

bool CXMLDOMNode::GetAttributeValue(const wchar_t* name, wchar_t* buffer) {
  if (buffer == nullptr) return false;
  // Emptied before the name is tested, so even a null name leaves a terminated text behind.
  buffer[0] = L'\0';
  if (name == nullptr) return false;
  return Catching(false, [&] {
    const Node attribute = m_pNode.GetAttributeNode(name);
    if (attribute.IsNull()) return false;
    CopyText(buffer, attribute.Text());
    return true;
  });
}

double CXMLDOMNode::GetAttributeValueToDouble(const wchar_t* name) {
  if (name == nullptr) return 0.0;
  const auto value = m_pNode.GetAttribute(name);
  // A missing attribute gives 0.0 just like a stored "0"; callers that must tell them apart need
  // GetAttributeValue.
  return value ? _wtof(value->c_str()) : 0.0;
}

int CXMLDOMNode::GetAttributeValueToInt(const wchar_t* name) {
  if (name == nullptr) return 0;
  const auto value = m_pNode.GetAttribute(name);
  return value ? _wtoi(value->c_str()) : 0;
}

bool CXMLDOMNode::GetAttributeValueToBool(const wchar_t* name) { return GetAttributeValueToInt(name) == 1; }

bool CXMLDOMNode::SetAttributeValue(const wchar_t* name, const wchar_t* value) {
  if (name == nullptr || !m_pNode.IsElement()) return false;
  return Catching(false, [&] { return m_pNode.SetAttribute(name, qob::xml::View(value)); });
}

bool CXMLDOMNode::SetAttributeValue(const wchar_t* name, const double& value) {
  // The number is stored as text, and the double search converts its argument the same way, so the
  // same number finds the attribute again.
  const CString text(_DoubleToString(value));
  return SetAttributeValue(name, text.GetString());
}

bool CXMLDOMNode::SetAttributeValue(const wchar_t* name, const int& value) {
  return SetAttributeValue(name, IntText(value).GetString());
}

bool CXMLDOMNode::SetAttributeValue(const wchar_t* name, const long& value) {
  return SetAttributeValue(name, LongText(value).GetString());
}

bool CXMLDOMNode::SetAttributeValue(const wchar_t* name, const bool& value) {
  return SetAttributeValue(name, BoolText(value));
}

bool CXMLDOMNode::DelAttributeNode(const wchar_t* name) {
  if (name == nullptr) return false;
  // RemoveAttribute hands back what it removed; an empty node means nothing was removed and gives
  // false.
  return Catching(false, [&] { return !m_pNode.RemoveAttribute(name).IsNull(); });
}

bool CXMLDOMNode::IsAttributeExist(const wchar_t* name, const wchar_t* value) {
  if (name == nullptr || !m_pNode.IsElement()) return false;
  return Catching(false, [&] {
    const CString text = _AttributeText(name);
    // An attribute with an empty text counts as not existing, whatever value is asked for.
    if (text.IsEmpty()) return false;
    // A null value asks only whether the attribute has some non-empty text; otherwise the texts
    // must be equal.
    return value == nullptr || text == value;
  });
}

bool CXMLDOMNode::IsAttributeExist(const wchar_t* name, const double& value) {
  const CString text(_DoubleToString(value));
  return name != nullptr && IsAttributeExist(name, text.GetString());
}

bool CXMLDOMNode::IsAttributeExist(const wchar_t* name, const int& value) {
  return name != nullptr && IsAttributeExist(name, IntText(value).GetString());
}

bool CXMLDOMNode::IsAttributeExist(const wchar_t* name, const bool& value) {
  return name != nullptr && IsAttributeExist(name, BoolText(value));
}
