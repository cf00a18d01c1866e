#pragma once
// Helpers shared by the XML library's sources (not part of its interface).

#include <string>
#include <string_view>
#include <vector>

#include "interfaces/mfc/CString.h"

namespace qob::xml {

// Storage for the texts an operation returns as wchar_t*: the next Store
// overwrites the text in place while it fits. Larger texts move to a new
// area; the old ones are kept, so earlier pointers never dangle.
class TextBuffer {
 public:
  wchar_t* Store(std::wstring_view text);

 private:
  std::vector<wchar_t> m_current;
  std::vector<std::vector<wchar_t>> m_retired;
};

// An XPath string literal that denotes the text exactly: '...' or "..."
// when possible, else a concat() of such literals.
std::wstring XPathLiteral(std::wstring_view text);

// Runs the body; any exception gives the failure result instead.
template <class Result, class Body>
Result Catching(Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

inline std::wstring_view View(const wchar_t* text) { return text != nullptr ? std::wstring_view(text) : std::wstring_view(); }

}  // namespace qob::xml
