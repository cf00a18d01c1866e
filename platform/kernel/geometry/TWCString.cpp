/*
 * Wide string over std::wstring that takes null text as empty and reads L'\0' outside its range.
 */
#include "interfaces/kernel/TWCString.h"

#include <cwchar>

TWCString::TWCString(int nCapacity) {
  if (nCapacity > 0) m_text.reserve(static_cast<std::size_t>(nCapacity));
}

TWCString::TWCString(const wchar_t* text) {
  if (text) m_text = text;
}

// Copies exactly length characters without looking for a terminator, so text must hold that many.
TWCString::TWCString(const wchar_t* text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<std::size_t>(length));
}

TWCString& TWCString::operator=(const wchar_t* text) {
  if (text) {
    m_text = text;
  } else {
    m_text.clear();
  }
  return *this;
}

wchar_t TWCString::GetAt(int index) const {
  return index >= 0 && index < GetLength() ? m_text[static_cast<std::size_t>(index)] : L'\0';
}

TWCString& TWCString::operator+=(const wchar_t* text) {
  if (text) m_text += text;
  return *this;
}

TWCString& TWCString::operator+=(wchar_t ch) {
  m_text.push_back(ch);
  return *this;
}

// Reduces the result to -1, 0 or 1, because std::wstring promises only its sign.
int TWCString::Compare(const wchar_t* text) const {
  const std::wstring other = text ? text : L"";
  const int c = m_text.compare(other);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
