/*
 * Wide string over std::wstring with int positions, where failed searches give -1. Substrings are
 * cut through Mid, which clamps its range, so callers need not check theirs. Ordering goes through
 * CompareUtf16 and stays that of UTF-16 even where one wchar_t holds a whole code point. GetBuffer
 * and GetBufferSetLength expose the storage for direct writing; after GetBuffer, ReleaseBuffer
 * sets the length to match what was written.
 */
#include "interfaces/mfc/CString.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "interfaces/win32/CodePage.h"
#include "interfaces/win32/Crt.h"
#include "interfaces/win32/CrtFormat.h"

namespace {

// The first UTF-16 code unit of a character, for ordering.
std::uint32_t LeadUnit(wchar_t ch) {
  auto c = static_cast<std::uint32_t>(ch);
  // U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D give the lead unit 0xD83D.
  if (c >= 0x10000) return 0xD800 + ((c - 0x10000) >> 10);
  return c;
}

// The low ten bits make the second unit, 0xDE00 for U+1F600; a character of one unit has none and
// gives 0.
std::uint32_t TrailUnit(wchar_t ch) {
  auto c = static_cast<std::uint32_t>(ch);
  return c >= 0x10000 ? 0xDC00 + ((c - 0x10000) & 0x3FF) : 0;
}

// The class library's whitespace for the argument-less trims: what the
// Windows runtime's iswspace counts, the ideographic space U+3000 included.
bool IsSpace(wchar_t ch) { return qob::win32::IsWideSpace(ch); }

// wcschr also finds the terminator when asked for 0, hence the last test. A null set matches
// nothing.
bool InSet(wchar_t ch, const wchar_t* set) { return set && std::wcschr(set, ch) && ch != 0; }

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

// Compares unit by unit as UTF-16 would. U+1F600 sorts before U+FFFD because its lead unit 0xD83D
// is smaller, although its code point is larger.
int CompareUtf16(std::wstring_view a, std::wstring_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    std::uint32_t la = LeadUnit(a[i]), lb = LeadUnit(b[i]);
    if (la != lb) return la < lb ? -1 : 1;
    // The characters differ but share a lead unit, so the trail units decide.
    return TrailUnit(a[i]) < TrailUnit(b[i]) ? -1 : 1;
  }
  // One string is the beginning of the other here, and the shorter comes first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

CString::CString(const wchar_t* text) : m_text(text ? text : L"") {}

// Takes exactly length characters, embedded nulls included; a null text or a length of zero or
// less gives an empty string.
CString::CString(const wchar_t* text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(wchar_t ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(const char* text) {
  if (text) m_text = qob::win32::MultiByteToWide(text);
}

CString& CString::operator=(const wchar_t* text) {
  m_text = text ? text : L"";
  return *this;
}

CString& CString::operator=(wchar_t ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator=(const char* text) {
  m_text = text ? qob::win32::MultiByteToWide(text) : std::wstring();
  return *this;
}

wchar_t CString::GetAt(int index) const {
  // An index equal to the length is allowed and reads the terminator.
  if (index < 0 || index > GetLength()) return 0;
  return m_text.c_str()[index];
}

void CString::SetAt(int index, wchar_t ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(const wchar_t* text) {
  if (text) m_text += text;
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  m_text.push_back(ch);
  return *this;
}

void CString::Append(const wchar_t* text) { *this += text; }

CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
CString operator+(const CString& a, const wchar_t* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const wchar_t* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, wchar_t b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(wchar_t a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

int CString::Compare(const wchar_t* text) const {
  return CompareUtf16(m_text, text ? std::wstring_view(text) : std::wstring_view());
}

// Lowers copies one character at a time with towlower, so the outcome depends on the C locale.
int CString::CompareNoCase(const wchar_t* text) const {
  std::wstring a = m_text, b = text ? text : L"";
  for (auto& c : a) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  for (auto& c : b) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return CompareUtf16(a, b);
}

bool operator==(const CString& a, const wchar_t* b) { return a.m_text == (b ? b : L""); }

// Uses the same order as Compare, so sorting and explicit comparison agree.
std::strong_ordering operator<=>(const CString& a, const CString& b) {
  int c = CompareUtf16(a.m_text, b.m_text);
  return c < 0 ? std::strong_ordering::less
               : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t pos = m_text.find(ch, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* sub, int start) const {
  // Here start may equal the length, where only an empty sub is found; the character overload
  // refuses that position.
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t pos = m_text.find(sub, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const {
  size_t pos = m_text.rfind(ch);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const wchar_t* chars) const {
  if (!chars || !*chars) return -1;
  size_t pos = m_text.find_first_of(chars);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first is clamped before count because the room left depends on it, and substr throws if it
  // starts beyond the end. On five characters, Mid(3, 10) becomes first 3, count 2.
  first = Clamp(first, 0, GetLength());
  count = Clamp(count, 0, GetLength() - first);
  return CString(std::wstring_view(m_text).substr(static_cast<size_t>(first),
                                                  static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  count = Clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

// Length of the leading run found in chars; npos means that the whole string belongs to it. A null
// set gives an empty string, whereas SpanExcluding then returns everything.
CString CString::SpanIncluding(const wchar_t* chars) const {
  if (!chars) return CString();
  size_t n = m_text.find_first_not_of(chars);
  return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const wchar_t* chars) const {
  if (!chars) return *this;
  size_t n = m_text.find_first_of(chars);
  return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

// Call repeatedly with the same start until it becomes -1. For "a,,b" split at ",", start 0 gives
// "a" and moves to 2, then "b" and moves to 5, and the third call sets -1. Runs of separators are
// skipped, so no empty token comes between them.
CString CString::Tokenize(const wchar_t* tokens, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  if (!tokens || !*tokens) return Mid(start);
  size_t begin = m_text.find_first_not_of(tokens, static_cast<size_t>(start));
  if (begin == std::wstring::npos) {
    start = -1;
    return CString();
  }
  size_t end = m_text.find_first_of(tokens, begin);
  if (end == std::wstring::npos) end = m_text.size();
  // Steps over the separator. After the last token this may lie past the end, which makes the next
  // call finish.
  start = static_cast<int>(std::min(end + 1, m_text.size() + 1));
  return Mid(static_cast<int>(begin), static_cast<int>(end - begin));
}

// The result does not depend on the order, but trimming the right end first leaves fewer
// characters to shift when the left is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const wchar_t* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() {
  auto it = std::find_if_not(m_text.begin(), m_text.end(), IsSpace);
  m_text.erase(m_text.begin(), it);
  return *this;
}

CString& CString::TrimLeft(wchar_t target) {
  auto it = std::find_if_not(m_text.begin(), m_text.end(), [&](wchar_t c) { return c == target; });
  m_text.erase(m_text.begin(), it);
  return *this;
}

CString& CString::TrimLeft(const wchar_t* targets) {
  auto it = std::find_if_not(m_text.begin(), m_text.end(), [&](wchar_t c) { return InSet(c, targets); });
  m_text.erase(m_text.begin(), it);
  return *this;
}

CString& CString::TrimRight() {
  auto it = std::find_if_not(m_text.rbegin(), m_text.rend(), IsSpace);
  // base() of a reverse iterator points just behind the last kept character. If all are whitespace
  // it is begin(), and the string becomes empty.
  m_text.erase(it.base(), m_text.end());
  return *this;
}

CString& CString::TrimRight(wchar_t target) {
  auto it = std::find_if_not(m_text.rbegin(), m_text.rend(), [&](wchar_t c) { return c == target; });
  m_text.erase(it.base(), m_text.end());
  return *this;
}

CString& CString::TrimRight(const wchar_t* targets) {
  auto it = std::find_if_not(m_text.rbegin(), m_text.rend(), [&](wchar_t c) { return InSet(c, targets); });
  m_text.erase(it.base(), m_text.end());
  return *this;
}

// Maps one character to one character by the C locale, so the length cannot change.
CString& CString::MakeUpper() {
  for (auto& c : m_text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_text.begin(), m_text.end());
  return *this;
}

int CString::Replace(wchar_t oldChar, wchar_t newChar) {
  int count = 0;
  if (oldChar == newChar) return count;  // the class library counts no replacement then
  for (auto& c : m_text) {
    if (c == oldChar) {
      c = newChar;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const wchar_t* oldText, const wchar_t* newText) {
  if (!oldText || !*oldText) return 0;
  std::wstring_view from(oldText);
  std::wstring_view to(newText ? newText : L"");
  int count = 0;
  std::wstring result;
  size_t pos = 0;
  // Searches only the original text and builds the result apart, so a replacement containing
  // oldText is not replaced again. Matches do not overlap: "aa" to "b" in "aaa" gives "ba" and a
  // count of 1.
  while (true) {
    size_t hit = m_text.find(from, pos);
    if (hit == std::wstring::npos) break;
    result.append(m_text, pos, hit - pos);
    result.append(to);
    pos = hit + from.size();
    ++count;
  }
  if (count) {
    result.append(m_text, pos, std::wstring::npos);
    m_text = std::move(result);
  }
  return count;
}

int CString::Remove(wchar_t ch) {
  // std::remove moves the kept characters to the front; what remains behind end is the number
  // removed.
  auto end = std::remove(m_text.begin(), m_text.end(), ch);
  int count = static_cast<int>(m_text.end() - end);
  m_text.erase(end, m_text.end());
  return count;
}

// Returns the new length, not the position; an index outside the string is moved to the nearer
// end.
int CString::Insert(int index, wchar_t ch) {
  index = Clamp(index, 0, GetLength());
  m_text.insert(m_text.begin() + index, ch);
  return GetLength();
}

int CString::Insert(int index, const wchar_t* text) {
  index = Clamp(index, 0, GetLength());
  if (text) m_text.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  // count is not shortened for a negative index: Delete(-2, 3) removes the first three characters.
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    count = std::min(count, GetLength() - index);
    m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  }
  return GetLength();
}

void CString::Format(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The caller started args and remains responsible for va_end, as Format shows.
void CString::FormatV(const wchar_t* format, std::va_list args) {
  m_text = qob::win32::CrtFormatV(format, args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  // Formatting finishes before the text is appended.
  m_text += qob::win32::CrtFormatV(format, args);
  va_end(args);
}

// Growing changes the length itself, so GetLength reports the padding until ReleaseBuffer. The
// pointer holds only until the string next reallocates.
wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) {
    size_t old = m_text.size();
    m_text.resize(static_cast<size_t>(minLength));
    std::fill(m_text.begin() + static_cast<std::ptrdiff_t>(old), m_text.end(), L'\0');
  }
  return m_text.data();
}

// Sets the length exactly, cutting or padding with nulls; a negative length counts as 0.
wchar_t* CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<size_t>(std::max(length, 0)));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // A negative length means up to the first null: after GetBuffer(10) and writing "hello", ten
    // characters become five.
    newLength = static_cast<int>(std::wcslen(m_text.c_str()));
  }
  // Only shortens; a newLength above the current length is limited to it.
  m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
