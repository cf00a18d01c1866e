/*
 * Turns text into the forms the package's XML needs, and cell text back again. Two layers are kept
 * apart: EncodeCellText replaces characters that XML cannot carry, while the Append functions
 * escape markup. Cell text that goes into an element therefore needs encoding first and XML
 * escaping after that.
 */
#include "platform/spreadsheet/XmlText.h"

#include <charconv>
#include <cstdint>

namespace qob::spreadsheet {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether text at pos starts an escape _xHHHH_; gives its code.
bool EscapeAt(std::string_view text, std::size_t pos, std::uint32_t& code) {
  // An escape is exactly 7 characters long, and the length test comes first so that the indexing
  // stays in range. code may be half filled when the result is false.
  if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_')
    return false;
  code = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    int h = HexValue(text[i]);
    if (h < 0) return false;
    code = code * 16 + static_cast<std::uint32_t>(h);
  }
  return true;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    // Four hex digits reach at most 0xFFFF, so AppendUtf8 needs no four-byte form.
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendEscape(std::string& out, std::uint32_t code) {
  static const char* hex = "0123456789ABCDEF";
  out += "_x";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(code >> shift) & 0xF];
  out += '_';
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

void AppendXmlAttribute(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // An XML parser turns literal line breaks and tabs in attribute values into spaces;
      // character references survive.
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default: out += c;
    }
  }
}

std::string EncodeCellText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t code = 0;
    // Carriage return is escaped too, as _x000D_, because an XML parser would turn a bare one into
    // a line feed.
    if (c < 0x20 && c != '\t' && c != '\n') {
      AppendEscape(out, c);
    } else if (c == '_' && EscapeAt(text, i, code)) {
      // "_x0041_" is stored as "_x005F_x0041_". Decoding turns the first seven characters into "_"
      // and copies "x0041_", which no longer starts with an underscore.
      out += "_x005F_";  // the underscore itself; the rest stays literal
    } else if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(text[i + 2]) == 0xBE ||
                static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
      AppendEscape(out, static_cast<unsigned char>(text[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF);
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string DecodeCellText(std::string_view text) {
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t code = 0;
    if (text[i] == '_' && EscapeAt(text, i, code)) {
      AppendUtf8(out, code);
      // Together with the loop's ++i this passes all 7 characters.
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

void AppendNumber(std::string& out, double value) {
  // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
  // the buffer suffices. to_chars ignores the locale, so the decimal separator is always a point.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace qob::spreadsheet
