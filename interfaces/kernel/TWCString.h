/*
 * Wraps one std::wstring so that kernel text can pass to and from code that uses plain
 * wide-character pointers, with lengths and indexes as int.
 */
#pragma once
// TWCString: the kernel's wide string.

#include <compare>
#include <string>

class TWCString {
 public:
  TWCString() = default;
  // An empty string with room for nCapacity characters.
  explicit TWCString(int nCapacity);
  TWCString(const wchar_t* text);  // null gives the empty string
  TWCString(const wchar_t* text, int length);
  explicit TWCString(std::wstring text) : m_text(std::move(text)) {}

  TWCString& operator=(const wchar_t* text);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  int GetCapacity() const { return static_cast<int>(m_text.capacity()); }
  void Empty() { m_text.clear(); }
  const wchar_t* c_str() const { return m_text.c_str(); }
  const wchar_t* GetString() const { return m_text.c_str(); }
  // The pointer leads into m_text, so it holds only until the string is next changed or destroyed;
  // one taken from a temporary sum dies with that expression.
  operator const wchar_t*() const { return m_text.c_str(); }
  const std::wstring& str() const { return m_text; }
  // Character at index, L'\0' outside the string.
  wchar_t GetAt(int index) const;

  TWCString& operator+=(const wchar_t* text);
  TWCString& operator+=(wchar_t ch);
  friend TWCString operator+(const TWCString& a, const TWCString& b) { return TWCString(a.m_text + b.m_text); }

  int Compare(const wchar_t* text) const;
  friend bool operator==(const TWCString& a, const TWCString& b) { return a.m_text == b.m_text; }
  // Without this exact match, comparing with a literal would be ambiguous between converting the
  // literal to a string and comparing raw pointers.
  friend bool operator==(const TWCString& a, const wchar_t* b) { return a.Compare(b) == 0; }
  // Orders by character value, so case counts: L"Z" comes before L"a".
  friend std::strong_ordering operator<=>(const TWCString& a, const TWCString& b) { return a.m_text <=> b.m_text; }

 private:
  std::wstring m_text;
};
