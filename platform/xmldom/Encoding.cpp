/*
 * Converts XML text between its stored encoding and UTF-8 with iconv, and carries control
 * characters that XML 1.0 forbids through parsing and writing. On the way in, the encoding is
 * taken from a byte order mark, the byte pattern or the declaration, and references to such
 * characters can be replaced by private-use characters before parsing. On the way out, raw control
 * characters become references, and characters the target encoding lacks do too. The functions
 * share no state; the base of the private-use block is returned to the caller, who needs it to
 * recognise the replaced characters.
 */
#include "platform/xmldom/Encoding.h"

#include <iconv.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qob::xmldom::detail {
namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is defined only for values of unsigned char, so a negative char must be converted
  // first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The name iconv knows the encoding by.
std::string IconvName(std::string_view declared) {
  const std::string name = Upper(declared);
  if (name == "GB2312" || name == "GBK" || name == "CP936" || name == "X-GBK" ||
      name == "GB_2312-80" || name == "EUC-CN" || name == "WINDOWS-936") {
    // GBK contains all of GB2312, so text declared by the narrower name decodes the same, and
    // characters beyond it are accepted too.
    return "GBK";
  }
  return name;
}

// Owns one iconv descriptor and cannot be copied, since two owners would close it twice. ok() must
// be asked before get() is used.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// Converts all of the input; false at an invalid or incomplete sequence.
bool ConvertAll(const Converter& conv, std::string_view in, std::string& out) {
  out.clear();
  // A first guess: 10 bytes of input get 36 bytes of room.
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  std::size_t done = 0;
  while (true) {
    char* dst = out.data() + done;
    std::size_t dstLeft = out.size() - done;
    const std::size_t rc = iconv(conv.get(), srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
    // Taken before the result is looked at, because iconv also writes output and advances the
    // source before it fails with E2BIG. The next round then goes on from there.
    done = out.size() - dstLeft;
    if (rc != static_cast<std::size_t>(-1)) {
      if (srcLeft == 0) break;
      continue;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    return false;
  }
  out.resize(done);
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Length of the UTF-8 sequence that starts with the byte.
int SequenceLength(unsigned char b) { return b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1; }

// XML 1.0 allows just tab, line feed and carriage return below 0x20. Zero is not included here.
bool IsRestrictedControl(unsigned long c) {
  return c >= 0x01 && c <= 0x1F && c != 0x09 && c != 0x0A && c != 0x0D;
}

}  // namespace

// Writes at most three bytes, so the character must be below 0x10000. The markers made below reach
// 0xF8FF at most.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// No declared name means UTF-8, the default of XML.
bool IsUtf8Name(std::string_view encoding) {
  const std::string name = Upper(encoding);
  return name.empty() || name == "UTF-8" || name == "UTF8";
}

// Gives the quoted value after "encoding", with either kind of quote and with spaces around '='.
// Any other form gives an empty name, which IsUtf8Name takes as UTF-8.
std::string EncodingOfDeclaration(std::string_view decl) {
  const std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  std::size_t i = at + 8;
  while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) ++i;
  if (i >= decl.size() || decl[i] != '=') return {};
  ++i;
  while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) ++i;
  if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
  const char quote = decl[i++];
  const std::size_t end = decl.find(quote, i);
  if (end == std::string_view::npos) return {};
  return std::string(decl.substr(i, end - i));
}

// A mark or the byte pattern decides before the declaration is looked at, so text with a UTF-8
// mark is UTF-8 whatever it declares. UTF-8 input is passed on without being checked.
std::optional<std::string> DecodeToUtf8(std::string_view bytes) {
  std::string from;
  if (StartsWith(bytes, "\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
    from = "UTF-8";
  } else if (StartsWith(bytes, "\xFF\xFE")) {
    bytes.remove_prefix(2);
    from = "UTF-16LE";
  } else if (StartsWith(bytes, "\xFE\xFF")) {
    bytes.remove_prefix(2);
    from = "UTF-16BE";
  } else if (StartsWith(bytes, std::string_view("<\0?\0", 4))) {
    // UTF-16 without a mark shows itself by the zero byte beside each of the first two ASCII
    // characters.
    from = "UTF-16LE";
  } else if (StartsWith(bytes, std::string_view("\0<\0?", 4))) {
    from = "UTF-16BE";
  } else if (StartsWith(bytes, "<?xml")) {
    const std::size_t end = bytes.find("?>");
    if (end != std::string_view::npos) from = EncodingOfDeclaration(bytes.substr(0, end));
  }
  if (IsUtf8Name(from)) return std::string(bytes);
  const Converter conv("UTF-8", IconvName(from).c_str());
  if (!conv.ok()) return std::nullopt;
  std::string out;
  if (!ConvertAll(conv, bytes, out)) return std::nullopt;
  return out;
}

// Tries the whole text at once and goes to the slower way only if that fails. None means that the
// encoding is unknown or that even ASCII text cannot be converted.
std::optional<std::string> EncodeFromUtf8(std::string_view text, const std::string& encoding) {
  if (IsUtf8Name(encoding)) return std::string(text);
  const Converter conv(IconvName(encoding).c_str(), "UTF-8");
  if (!conv.ok()) return std::nullopt;
  std::string out;
  if (ConvertAll(conv, text, out)) return out;
  // Some character is missing from the encoding: go piece by piece.
  out.clear();
  std::string piece;
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of ASCII go through unchanged in every encoding we write;
    // the rest one character at a time, so that a character the encoding
    // lacks becomes a reference.
    std::size_t j = i;
    while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x80) {
      // Steps by whole characters, so that no sequence is cut in two.
      j += static_cast<std::size_t>(SequenceLength(static_cast<unsigned char>(text[j])));
    }
    if (j == i) {
      while (j < text.size() && static_cast<unsigned char>(text[j]) < 0x80) ++j;
      if (!ConvertAll(conv, text.substr(i, j - i), piece)) return std::nullopt;
      out += piece;
      i = j;
      continue;
    }
    // A sequence cut short at the end of the text would carry j past it.
    j = std::min(j, text.size());
    if (ConvertAll(conv, text.substr(i, j - i), piece)) {
      out += piece;
      i = j;
      continue;
    }
    while (i < j) {
      const auto len = static_cast<std::size_t>(SequenceLength(static_cast<unsigned char>(text[i])));
      const std::string_view one = text.substr(i, len);
      if (ConvertAll(conv, one, piece)) {
        out += piece;
      } else {
        // The mask keeps the payload of the first byte: 0x1F, 0x0F or 0x07 for a length of 2, 3 or
        // 4. The bytes E2 82 AC give 2, then 0x82, then 0x20AC, written as the decimal reference
        // 8364.
        char32_t c = static_cast<unsigned char>(one[0]) & (0x3F >> (len - 1));
        for (std::size_t k = 1; k < one.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(one[k]) & 0x3F);
        char ref[16];
        std::snprintf(ref, sizeof ref, "&#%u;", static_cast<unsigned>(c));
        if (!ConvertAll(conv, ref, piece)) return std::nullopt;
        out += piece;
      }
      i += len;
    }
  }
  return out;
}

// Meant for finished markup, where a raw 0x1B becomes the reference &#x1B;. Running it before
// serialization would get the '&' escaped again.
void EscapeControls(std::string& utf8) {
  const auto isControl = [](char c) { return IsRestrictedControl(static_cast<unsigned char>(c)); };
  if (std::none_of(utf8.begin(), utf8.end(), isControl)) return;
  std::string out;
  out.reserve(utf8.size() + 32);
  for (char c : utf8) {
    if (isControl(c)) {
      char ref[8];
      std::snprintf(ref, sizeof ref, "&#x%02X;", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += ref;
    } else {
      out.push_back(c);
    }
  }
  utf8.swap(out);
}

// Returns the base of the block used, or an empty result with the text unchanged when nothing was
// replaced.
ControlMarkers ReplaceControlReferences(std::string& text) {
  if (text.find("&#") == std::string::npos) return {};
  // Blocks of 32 private-use characters from U+E000 that the text holds.
  std::bitset<200> used;
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b != 0xEE && b != 0xEF) continue;
    // Characters from U+E000 to U+FFFF begin with 0xEE or 0xEF. The bytes EE 80 A1 give 0xE021,
    // which marks block 1 as used.
    const char32_t c = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                       (static_cast<unsigned char>(text[i + 2]) & 0x3F);
    if (c >= 0xE000 && c < 0xE000 + 200 * 32) used.set((c - 0xE000) / 32);
  }
  std::size_t block = 0;
  while (block < used.size() && used.test(block)) ++block;
  if (block == used.size()) return {};  // leave the references to the parser
  // The first free block is taken: with block 0 in use the base is 0xE020. A block of 32 has a
  // place for every value up to 0x1F.
  const char32_t base = 0xE000 + static_cast<char32_t>(block) * 32;

  std::string out;
  out.reserve(text.size());
  bool replaced = false;
  std::size_t i = 0;
  // Copies up to and including the end mark, or the rest of the text if there is none. In
  // comments, CDATA and processing instructions "&#" is plain text and must stay.
  const auto copyThrough = [&](std::string_view end) {
    const std::size_t at = text.find(end, i);
    const std::size_t stop = at == std::string::npos ? text.size() : at + end.size();
    out.append(text, i, stop - i);
    i = stop;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '<') {
      const std::string_view rest(text.data() + i, text.size() - i);
      if (StartsWith(rest, "<!--")) {
        copyThrough("-->");
      } else if (StartsWith(rest, "<![CDATA[")) {
        copyThrough("]]>");
      } else if (StartsWith(rest, "<?")) {
        copyThrough("?>");
      } else {
        // Ordinary tags are copied one character at a time, so references in attribute values are
        // replaced as well.
        out.push_back(c);
        ++i;
      }
      continue;
    }
    if (c == '&' && i + 2 < text.size() && text[i + 1] == '#') {
      const std::size_t semi = text.find(';', i);
      if (semi != std::string::npos && semi - i <= 12) {
        const bool hex = text[i + 2] == 'x';
        const std::string digits = text.substr(i + (hex ? 3 : 2), semi - i - (hex ? 3 : 2));
        char* end = nullptr;
        const unsigned long value = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // strtoul would accept a sign or leading space, so the first character must be a digit.
        // For &#x1F; the value is 31 and the marker is base + 31; a reference to 0 or to a
        // permitted character is left to the parser.
        if (!digits.empty() && end != nullptr && *end == '\0' && std::isxdigit(static_cast<unsigned char>(digits[0])) &&
            IsRestrictedControl(value)) {
          AppendUtf8(out, base + static_cast<char32_t>(value));
          replaced = true;
          i = semi + 1;
          continue;
        }
      }
    }
    out.push_back(c);
    ++i;
  }
  if (!replaced) return {};
  text.swap(out);
  return ControlMarkers{base};
}

}  // namespace qob::xmldom::detail
