#pragma once
// The text a cell shows for a number under its number format, as Range.Text
// gives it: sections for positive, negative and zero values, digit
// placeholders (0 # ?), thousands separators and scaling, percent,
// scientific notation, literal text, currency symbols, and dates and times.
// Fractions and conditions are shown as General. Month and day names are
// English.

#include <string>
#include <string_view>

namespace qob::spreadsheet {

std::string FormatNumberText(double value, std::string_view formatCode, bool date1904);

// The General format: up to eleven characters, exponent form for very large
// or small magnitudes ("0.1", "12345678901", "1.23457E+11").
std::string GeneralNumberText(double value);

// The format code of a built-in format (numFmtId without a numFmt
// element), in the en-US forms; "General" for unknown ids.
std::string_view BuiltinFormatCode(unsigned id);

}  // namespace qob::spreadsheet
