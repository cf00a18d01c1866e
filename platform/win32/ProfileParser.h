#pragma once
// The contents of a profile file, as the profile calls see them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qob::win32::profile {

struct Entry {
  std::wstring name;                  // trimmed; the whole line when it has no '='
  std::optional<std::wstring> value;  // trimmed; none for a line without '='
};

struct Section {
  std::wstring name;  // trimmed
  std::vector<Entry> entries;
};

struct File {
  std::vector<Section> sections;  // in file order; duplicates kept
};

// Decodes the bytes of a profile file (byte order marks, ANSI code page).
std::wstring DecodeText(std::string_view bytes);

// Splits decoded text into sections and entries; comments and blank lines
// are dropped.
File Parse(std::wstring_view text);

// Reads and parses the file; none when it cannot be read.
std::optional<File> Load(const wchar_t* fileName);

// Profile white space, and trimming by it.
bool IsProfileSpace(wchar_t ch);
std::wstring_view Trim(std::wstring_view text);

// Whether two names are equal without regard to case.
bool NamesEqual(std::wstring_view a, std::wstring_view b);

// The first section of that name (after trimming it), or null.
const Section* FindSection(const File& file, std::wstring_view name);

}  // namespace qob::win32::profile
