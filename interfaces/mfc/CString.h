#pragma once
// CString: the class library's wide-character string.
// Holds wchar_t text; positions and lengths count characters (one per
// UTF-16 code unit for text of the Basic Multilingual Plane). Comparisons
// order as UTF-16 code units do.

#include <cstdarg>
#include <compare>
#include <string>
#include <string_view>

#include "interfaces/win32/WinTypes.h"

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(const wchar_t* text);                 // null gives the empty string
  CString(const wchar_t* text, int length);
  CString(wchar_t ch, int repeat = 1);
  CString(const char* text);                    // from the ANSI code page
  CString(std::wstring_view text) : m_text(text) {}
  explicit CString(std::wstring text) : m_text(std::move(text)) {}
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const wchar_t* text);
  CString& operator=(wchar_t ch);
  CString& operator=(const char* text);

  // Size and access.
  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  wchar_t GetAt(int index) const;
  void SetAt(int index, wchar_t ch);
  wchar_t operator[](int index) const { return GetAt(index); }
  operator const wchar_t*() const { return m_text.c_str(); }
  const wchar_t* GetString() const { return m_text.c_str(); }
  const std::wstring& str() const { return m_text; }

  // Concatenation.
  CString& operator+=(const CString& text);
  CString& operator+=(const wchar_t* text);
  CString& operator+=(wchar_t ch);
  void Append(const wchar_t* text);
  void AppendChar(wchar_t ch) { m_text.push_back(ch); }
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const wchar_t* b);
  friend CString operator+(const wchar_t* a, const CString& b);
  friend CString operator+(const CString& a, wchar_t b);
  friend CString operator+(wchar_t a, const CString& b);

  // Comparison: <0, 0, >0 as wcscmp (by UTF-16 code units) and _wcsicmp.
  int Compare(const wchar_t* text) const;
  int CompareNoCase(const wchar_t* text) const;
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const wchar_t* b);
  friend std::strong_ordering operator<=>(const CString& a, const CString& b);

  // Searching: positions from 0, -1 when not found.
  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* chars) const;

  // Extraction; counts are clamped to the string as the class library does.
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const wchar_t* chars) const;
  CString SpanExcluding(const wchar_t* chars) const;
  CString Tokenize(const wchar_t* tokens, int& start) const;

  // Changes in place; each returns *this.
  CString& Trim();
  CString& Trim(wchar_t target);
  CString& Trim(const wchar_t* targets);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t target);
  CString& TrimLeft(const wchar_t* targets);
  CString& TrimRight();
  CString& TrimRight(wchar_t target);
  CString& TrimRight(const wchar_t* targets);
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  int Replace(wchar_t oldChar, wchar_t newChar);
  int Replace(const wchar_t* oldText, const wchar_t* newText);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, const wchar_t* text);
  int Delete(int index, int count = 1);

  // Formatting with the C runtime's wide formats ("%s" takes a wide string).
  void Format(const wchar_t* format, ...);
  void FormatV(const wchar_t* format, std::va_list args);
  void AppendFormat(const wchar_t* format, ...);

  // Direct buffer access: GetBuffer gives room for at least minLength
  // characters and a terminator; ReleaseBuffer(-1) takes the text up to the
  // first zero, ReleaseBuffer(n) keeps n characters.
  wchar_t* GetBuffer(int minLength = 0);
  wchar_t* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::wstring m_text;
};

// Ordinal comparison by UTF-16 code units (characters above U+FFFF order as
// their surrogate pairs would).
int CompareUtf16(std::wstring_view a, std::wstring_view b);
