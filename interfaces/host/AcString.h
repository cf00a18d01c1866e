/*
 * Wraps a std::wstring so that text can be owned yet still be read as a plain wide pointer. A null
 * pointer counts as empty text when constructing, appending and comparing.
 */
#pragma once
// AcString: the host's own wide string, used where the host's interface
// takes or returns owned text.

#include <compare>
#include <string>
#include <string_view>

class AcString {
 public:
  AcString() = default;
  AcString(const wchar_t* text) : m_text(text ? text : L"") {}
  AcString(std::wstring_view text) : m_text(text) {}
  // Takes the string by value and moves it in, so a caller can hand over its buffer without a
  // copy.
  explicit AcString(std::wstring text) : m_text(std::move(text)) {}

  // The pointer belongs to this object and is valid only until the string changes or is destroyed,
  // so do not keep one taken from a temporary.
  operator const wchar_t*() const { return m_text.c_str(); }
  const wchar_t* kwszPtr() const { return m_text.c_str(); }
  const wchar_t* kACharPtr() const { return m_text.c_str(); }
  const wchar_t* constPtr() const { return m_text.c_str(); }
  const std::wstring& str() const { return m_text; }

  int length() const { return static_cast<int>(m_text.size()); }
  bool isEmpty() const { return m_text.empty(); }
  AcString& setEmpty() { m_text.clear(); return *this; }
  AcString& operator+=(const wchar_t* text) { m_text += text ? text : L""; return *this; }
  AcString& operator+=(wchar_t ch) { m_text += ch; return *this; }
  AcString& operator+=(const AcString& other) { m_text += other.m_text; return *this; }

  // <0, 0, >0 as wcscmp; compareNoCase ignores the case of ASCII letters.
  int compare(const wchar_t* other) const { return m_text.compare(other ? other : L""); }
  int compareNoCase(const wchar_t* other) const;
  bool operator==(const AcString& other) const { return m_text == other.m_text; }
  bool operator==(const wchar_t* other) const { return compare(other) == 0; }
  auto operator<=>(const AcString& other) const { return m_text <=> other.m_text; }

 private:
  std::wstring m_text;
};

// Stops at the first difference or at a shared terminator: "Ab" against "aC" folds to B < C and
// gives -1.
inline int AcString::compareNoCase(const wchar_t* other) const {
  auto fold = [](wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
  const wchar_t* a = m_text.c_str();
  const wchar_t* b = other ? other : L"";
  for (;; ++a, ++b) {
    wchar_t ca = fold(*a), cb = fold(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}
