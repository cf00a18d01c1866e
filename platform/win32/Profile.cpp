// The profile calls over the parsed file.

#include "interfaces/win32/Profile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/ProfileParser.h"

namespace {

namespace profile = qob::win32::profile;

// Copies text cut to size - 1 characters, as lstrcpyn does; returns the
// number of characters stored.
DWORD CopyCut(std::wstring_view text, LPWSTR buffer, DWORD size) {
  const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = L'\0';
  return static_cast<DWORD>(count);
}

// Writes texts as a block of zero-terminated texts ended by an empty one.
// A block that does not fit is cut at the buffer's end and ended by two
// zeros; the result is then size - 2.
DWORD CopyBlock(const std::vector<std::wstring>& texts, LPWSTR buffer, DWORD size) {
  std::wstring block;
  for (const std::wstring& text : texts) {
    block += text;
    block.push_back(L'\0');
  }
  if (block.size() + 1 <= size) {
    std::copy(block.begin(), block.end(), buffer);
    buffer[block.size()] = L'\0';
    if (block.empty() && size >= 2) buffer[1] = L'\0';
    return static_cast<DWORD>(block.size());
  }
  if (size < 2) {
    buffer[0] = L'\0';
    return 0;
  }
  std::copy_n(block.begin(), size - 2, buffer);
  buffer[size - 2] = L'\0';
  buffer[size - 1] = L'\0';
  return size - 2;
}

// The text of a value with one pair of matching quotes around it removed.
std::wstring_view Unquoted(std::wstring_view value) {
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::wstring_view DefaultText(LPCWSTR defaultValue) {
  std::wstring_view text = defaultValue == nullptr ? L"" : defaultValue;
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
  return text;
}

const profile::Entry* FindEntry(const profile::Section& section, std::wstring_view key) {
  key = profile::Trim(key);
  for (const profile::Entry& entry : section.entries) {
    if (entry.value && profile::NamesEqual(entry.name, key)) return &entry;
  }
  return nullptr;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                               LPWSTR buffer, DWORD size, LPCWSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  const std::optional<profile::File> file = profile::Load(fileName);
  if (file && section == nullptr) {
    std::vector<std::wstring> names;
    for (const profile::Section& each : file->sections) {
      if (!each.name.empty()) names.push_back(each.name);
    }
    return CopyBlock(names, buffer, size);
  }
  const profile::Section* found =
      file && section != nullptr ? profile::FindSection(*file, section) : nullptr;
  if (found != nullptr && key == nullptr) {
    std::vector<std::wstring> names;
    for (const profile::Entry& entry : found->entries) {
      if (entry.value && !entry.name.empty()) names.push_back(entry.name);
    }
    if (!names.empty()) return CopyBlock(names, buffer, size);
  }
  if (found != nullptr && key != nullptr) {
    if (const profile::Entry* entry = FindEntry(*found, key)) {
      return CopyCut(Unquoted(*entry->value), buffer, size);
    }
  }
  return CopyCut(DefaultText(defaultValue), buffer, size);
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) {
  if (buffer == nullptr || size == 0) return 0;
  std::vector<std::wstring> lines;
  const std::optional<profile::File> file = profile::Load(fileName);
  const profile::Section* found =
      file && section != nullptr ? profile::FindSection(*file, section) : nullptr;
  if (found != nullptr) {
    for (const profile::Entry& entry : found->entries) {
      lines.push_back(entry.value ? entry.name + L'=' + *entry.value : entry.name);
    }
  }
  return CopyBlock(lines, buffer, size);
}
