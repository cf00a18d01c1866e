/*
 * Formats the report's section headings and converts its wide text to UTF-8 for the byte stream.
 */
#include <ostream>

#include "interfaces/win32/CodePage.h"
#include "tools/qob_report/Report.h"

namespace qob::report {

void Heading(std::ostream& out, std::string_view title) {
  // "Excel" has 5 characters and gets 65 signs. The comparison keeps the unsigned subtraction from
  // wrapping for titles over 70.
  out << "\n== " << title << " " << std::string(title.size() < 70 ? 70 - title.size() : 0, '=') << "\n";
}

std::string Utf8(std::wstring_view text) { return qob::win32::WideToUtf8(text); }

}  // namespace qob::report
