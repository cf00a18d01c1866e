#pragma once
// What a cell's number format makes of its number when it is read as
// Range.Value: a date, a currency amount, or a plain number.

#include <cstdint>
#include <string>
#include <string_view>

namespace qob::spreadsheet {

enum class FormatKind : std::uint8_t { General, Date, Currency };

// A cell format's number format: its code and what it makes of numbers.
struct CellFormat {
  FormatKind kind = FormatKind::General;
  std::string code = "General";
};

// The built-in formats (numFmtId without a numFmt element).
FormatKind ClassifyBuiltinFormat(std::uint32_t id);
// A format code such as "yyyy-mm-dd", "[$-409]h:mm AM/PM" or "#,##0.00 [$EUR]".
FormatKind ClassifyFormatCode(std::string_view code);

}  // namespace qob::spreadsheet
