#pragma once
// Text forms of automation values, used by VariantChangeType: numbers in
// the "C" notation, logical values and dates.

#include <optional>
#include <string>
#include <string_view>

#include "interfaces/com/ComTypes.h"

namespace qob::com::detail {

std::wstring FormatReal(double value, int significantDigits);  // 15 for R8, 7 for R4
std::wstring FormatCurrency(LONGLONG scaled);                 // up to 4 decimals
std::wstring FormatDate(DATE value);                          // "YYYY-MM-DD[ HH:MM:SS]"

// A decimal number: optional sign, digits with at most one ".", optional
// exponent; spaces around are allowed. Nothing else (no "inf", no hex).
std::optional<double> ParseReal(std::wstring_view text);
// Whole decimal integers only, exactly (for 64-bit values).
std::optional<__int128> ParseInteger(std::wstring_view text);
// "True"/"False" in any case (surrounding spaces allowed).
std::optional<bool> ParseBoolWord(std::wstring_view text);
// "YYYY-MM-DD", "YYYY/MM/DD", either followed by " HH:MM[:SS]", or a time
// alone "HH:MM[:SS]".
std::optional<DATE> ParseDate(std::wstring_view text);

}  // namespace qob::com::detail
