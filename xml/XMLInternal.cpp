/*
 * Keeps texts alive for callers that receive bare pointers, and quotes arbitrary text as an XPath
 * string expression.
 */
#include "xml/XMLInternal.h"

#include <algorithm>

namespace qob::xml {

wchar_t* TextBuffer::Store(std::wstring_view text) {
  const std::size_t needed = text.size() + 1;
  if (m_current.size() < needed) {
    // The outgrown storage is kept, not freed, so pointers handed out earlier don't dangle.
    // Doubling keeps this rare: a text of 299 characters gets room for 600.
    if (!m_current.empty()) m_retired.push_back(std::move(m_current));
    m_current.assign(std::max<std::size_t>(256, needed * 2), L'\0');
  }
  std::copy(text.begin(), text.end(), m_current.begin());
  m_current[text.size()] = L'\0';
  return m_current.data();
}

// XPath 1.0 literals have no escape character, so the quote is chosen by content: it's becomes
// "it's", and a'b"c becomes concat('a', "'", 'b"c').
std::wstring XPathLiteral(std::wstring_view text) {
  if (text.find(L'\'') == std::wstring_view::npos) return L"'" + std::wstring(text) + L"'";
  if (text.find(L'"') == std::wstring_view::npos) return L"\"" + std::wstring(text) + L"\"";
  // Both kinds of quote: apostrophes go in "'" pieces, the rest in '...'.
  std::wstring out = L"concat(";
  bool first = true;
  const auto add = [&](const std::wstring& piece) {
    if (!first) out += L", ";
    out += piece;
    first = false;
  };
  std::size_t start = 0;
  // After a final apostrophe start equals the size; that last pass adds no piece and ends the
  // loop.
  while (start <= text.size()) {
    const std::size_t quote = text.find(L'\'', start);
    const std::size_t end = quote == std::wstring_view::npos ? text.size() : quote;
    if (end > start) add(L"'" + std::wstring(text.substr(start, end - start)) + L"'");
    if (quote == std::wstring_view::npos) break;
    add(L"\"'\"");
    start = quote + 1;
  }
  out += L")";
  return out;
}

}  // namespace qob::xml
