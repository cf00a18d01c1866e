#pragma once
// Text in the package's XML: escaping for element text and attribute values,
// and the _xHHHH_ escapes that workbooks use for characters XML cannot carry.

#include <string>
#include <string_view>

namespace qob::spreadsheet {

// Appends text escaped for element content (& < >) or for a double-quoted
// attribute value (also " and line breaks).
void AppendXmlText(std::string& out, std::string_view text);
void AppendXmlAttribute(std::string& out, std::string_view text);

// Cell text as stored: control characters other than tab and line feed, and
// U+FFFE/U+FFFF, become _xHHHH_; a literal _xHHHH_ is guarded as _x005F_xHHHH_.
std::string EncodeCellText(std::string_view text);
// The reverse: _xHHHH_ becomes the character.
std::string DecodeCellText(std::string_view text);

// Shortest text that reads back as the same double ("42", "0.5", "1e+20").
void AppendNumber(std::string& out, double value);

}  // namespace qob::spreadsheet
