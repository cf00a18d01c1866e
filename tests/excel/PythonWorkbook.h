#pragma once
// Helpers for the workbook tests: a scratch folder and openpyxl scripts run
// with the system's Python (which has openpyxl).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "interfaces/win32/CodePage.h"

namespace qob::test {

inline constexpr const char kPython[] = "/usr/bin/python3";

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qob-excel-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Runs a Python script (openpyxl imported as openpyxl) with the file path as
// sys.argv[1]; returns what it printed, or "<exit N>" with its error text
// when it failed.
inline std::string RunPython(const ScratchFolder& folder, const std::string& script,
                             const std::filesystem::path& file) {
  const auto scriptPath = folder / "script.py";
  {
    std::ofstream out(scriptPath);
    out << "import sys, datetime\nimport openpyxl\n" << script << "\n";
  }
  const std::string command = std::string(kPython) + " '" + scriptPath.string() + "' '" +
                              file.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "<popen failed>";
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  if (status != 0) return "<exit " + std::to_string(status) + "> " + output;
  return output;
}

inline std::wstring Wide(const std::filesystem::path& path) {
  return qob::win32::Utf8ToWide(path.string());
}

}  // namespace qob::test
