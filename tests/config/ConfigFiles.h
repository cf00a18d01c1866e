#pragma once
// Configuration files written by a test into a folder of its own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "interfaces/mfc/CString.h"
#include "interfaces/win32/CodePage.h"

namespace qob::test {

class ConfigFolder {
 public:
  ConfigFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qob-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~ConfigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ConfigFolder(const ConfigFolder&) = delete;
  ConfigFolder& operator=(const ConfigFolder&) = delete;

  // Writes the bytes as the file name and gives its path.
  CString Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = m_path / std::string(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file");
    return Path(name);
  }

  CString Path(std::string_view name) const {
    return CString(win32::Utf8ToWide((m_path / std::string(name)).string()));
  }

 private:
  std::filesystem::path m_path;
};

// UTF-16 little endian with its byte order mark, for text of the BMP.
inline std::string Utf16Le(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t ch : text) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
  }
  return bytes;
}

}  // namespace qob::test
