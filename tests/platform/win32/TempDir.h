#pragma once
// A folder of its own for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "interfaces/win32/CodePage.h"

namespace qob::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qob-win32-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }

  // Writes the bytes to name (UTF-8 on disk) and gives the file's wide path.
  std::wstring Write(std::wstring_view name, std::string_view bytes) const {
    const std::wstring full = Wide(name);
    std::ofstream out(win32::WideToUtf8(full), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file");
    return full;
  }

  // The wide path of name inside the folder.
  std::wstring Wide(std::wstring_view name) const {
    return win32::Utf8ToWide(m_path.string()) + L"/" + std::wstring(name);
  }

 private:
  std::filesystem::path m_path;
};

// Encodes BMP text as UTF-16 little endian with its byte order mark.
inline std::string Utf16LeWithMark(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t ch : text) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
  }
  return bytes;
}

inline std::string Utf16BeWithMark(std::wstring_view text) {
  std::string bytes = "\xFE\xFF";
  for (wchar_t ch : text) {
    bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(ch & 0xFF));
  }
  return bytes;
}

}  // namespace qob::test
