// Decoding and parsing of profile files.

#include "platform/win32/ProfileParser.h"

#include <fstream>
#include <iterator>

#include "interfaces/win32/CodePage.h"

namespace qob::win32::profile {
namespace {

// Upper-case form of a character for name comparison: the scripts with case
// that names are written in (Latin, Greek, Cyrillic, full-width Latin).
wchar_t FoldCase(wchar_t ch) {
  if (ch < 0x80) return (ch >= L'a' && ch <= L'z') ? ch - 0x20 : ch;
  // Latin-1 small letters lie 0x20 above their capitals, so 0xE9 gives 0xC9. 0xF7 is the division
  // sign in the middle of that range and has no other case.
  if ((ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)) return ch - 0x20;
  // This capital lies outside Latin-1. An input of 0x178 passes the next block unchanged, so both
  // forms fold to the same code.
  if (ch == 0xFF) return 0x178;
  if (ch >= 0x100 && ch <= 0x17F) {
    // Latin Extended-A: mostly pairs of upper (even) and lower (odd) case,
    // shifted by one in 0x139-0x148 and 0x179-0x17E.
    if ((ch >= 0x139 && ch <= 0x148) || (ch >= 0x179 && ch <= 0x17E)) {
      // Here the capital has the odd code: 0x13A becomes 0x139, and 0x139 stays.
      return (ch % 2 == 0) ? ch - 1 : ch;
    }
    // Codes without a partner beside them. The odd ones would otherwise fold into a neighbour,
    // such as 0x131 into 0x130.
    if (ch == 0x131 || ch == 0x138 || ch == 0x149 || ch == 0x17F) return ch;
    return (ch % 2 == 1) ? ch - 1 : ch;
  }
  if (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2) return ch - 0x20;  // Greek
  // Final sigma shares its capital with 0x3C3. Subtracting 0x20 would give 0x3A2, which is no
  // letter.
  if (ch == 0x3C2) return 0x3A3;
  if (ch >= 0x430 && ch <= 0x44F) return ch - 0x20;  // Cyrillic
  if (ch >= 0x450 && ch <= 0x45F) return ch - 0x50;
  if (ch >= 0xFF41 && ch <= 0xFF5A) return ch - 0x20;  // full-width Latin
  return ch;
}

// Joins bytes into 16-bit units and surrogate pairs into one character, which needs a wchar_t
// wider than 16 bits. An odd last byte is dropped, and a surrogate without its partner is kept as
// it stands.
std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::wstring text;
  text.reserve(bytes.size() / 2);
  auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? static_cast<unsigned>(first << 8 | second)
                     : static_cast<unsigned>(second << 8 | first);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned unit = unitAt(i);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const unsigned low = unitAt(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // The units 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        i += 2;
        continue;
      }
    }
    text.push_back(static_cast<wchar_t>(unit));
  }
  return text;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

bool IsProfileSpace(wchar_t ch) {
  // 0x1A is the end-of-file mark that old editors leave at the end.
  return ch == L' ' || (ch >= L'\t' && ch <= L'\r') || ch == 0x1A;
}

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && IsProfileSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool NamesEqual(std::wstring_view a, std::wstring_view b) {
  // FoldCase maps one character to one, so names of different length cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// The mark is cut off before decoding. Left in, it would stand before a '[' on the first line and
// hide that section header. Bytes without a mark go to the ANSI conversion, even when they hold
// UTF-8.
std::wstring DecodeText(std::string_view bytes) {
  if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return Utf8ToWide(bytes.substr(3));
  return MultiByteToWide(bytes, CP_ACP);
}

// Makes one pass over the lines. The pointer to the current section is set again after each
// push_back, because growth of the vector can move the sections.
File Parse(std::wstring_view text) {
  File file;
  Section* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(L"\r\n", start);
    std::size_t next = end;
    if (end == std::wstring_view::npos) {
      end = next = text.size();
    } else {
      // CR LF counts as one line end; a lone CR or a lone LF ends a line too.
      next = (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ? end + 2
                                                                                      : end + 1;
    }
    const std::wstring_view line = Trim(text.substr(start, end - start));
    start = next;
    if (line.empty() || line.front() == L';') continue;
    if (line.front() == L'[') {
      // The last ']' closes the name, so "[a]b] x" names the section "a]b" and the rest is
      // ignored. A line without ']' falls through and is read as an entry.
      const std::size_t close = line.rfind(L']');
      if (close != std::wstring_view::npos) {
        file.sections.push_back(Section{std::wstring(Trim(line.substr(1, close - 1))), {}});
        current = &file.sections.back();
        continue;
      }
    }
    if (current == nullptr) continue;  // entries before the first section
    // The first '=' divides the line: "a=b=c" has the value "b=c". "a=" has an empty value, which
    // is not the same as none.
    const std::size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos) {
      current->entries.push_back(Entry{std::wstring(line), std::nullopt});
    } else {
      current->entries.push_back(Entry{std::wstring(Trim(line.substr(0, equals))),
                                       std::wstring(Trim(line.substr(equals + 1)))});
    }
  }
  return file;
}

std::optional<File> Load(const wchar_t* fileName) {
  if (fileName == nullptr || *fileName == L'\0') return std::nullopt;
  // Binary mode keeps line ends and byte order marks as they are in the file for DecodeText and
  // Parse.
  std::ifstream stream(WideToUtf8(fileName), std::ios::binary);
  if (!stream) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (stream.bad()) return std::nullopt;
  return Parse(DecodeText(bytes));
}

// Later sections with the same name are not reached. The pointer leads into the file's vector, so
// it holds only while that File lives and its sections are not changed.
const Section* FindSection(const File& file, std::wstring_view name) {
  name = Trim(name);
  for (const Section& section : file.sections) {
    if (NamesEqual(section.name, name)) return &section;
  }
  return nullptr;
}

}  // namespace qob::win32::profile
