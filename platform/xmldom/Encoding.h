#pragma once
// Byte encodings of XML files: detection on load, conversion both ways, and
// the character references that carry control characters.

#include <optional>
#include <string>
#include <string_view>

namespace qob::xmldom::detail {

// The file's text as UTF-8: a byte-order mark, the UTF-16 form of "<?xml"
// or the declared encoding tells how the bytes are read (UTF-8 without any
// of them). GB2312 is read as GBK, its superset. No value when the encoding
// is unknown or the bytes are not valid in it.
std::optional<std::string> DecodeToUtf8(std::string_view bytes);

// UTF-8 text in another encoding; characters the encoding lacks become
// character references. No value for an unknown encoding.
std::optional<std::string> EncodeFromUtf8(std::string_view text, const std::string& encoding);

// Appends the character (below U+10000) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Whether the name stands for UTF-8.
bool IsUtf8Name(std::string_view encoding);

// The value of the encoding pseudo-attribute in a declaration's data or
// text ("" when there is none).
std::string EncodingOfDeclaration(std::string_view declaration);

// Control characters (U+0001 to U+001F but tab, line feed and carriage
// return) cannot stand in XML 1.0 text. They are written as character
// references, and such references are accepted on load: before parsing they
// are replaced by characters of a private-use block that the text does not
// hold otherwise (ControlMarkers), which RestoreControls turns back after.
void EscapeControls(std::string& utf8);
struct ControlMarkers {
  char32_t base = 0;  // 0: the text had no such references
};
ControlMarkers ReplaceControlReferences(std::string& utf8);

}  // namespace qob::xmldom::detail
