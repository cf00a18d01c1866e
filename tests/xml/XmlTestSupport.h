#pragma once
// A temporary folder and a fixture that keeps one CXMLDOMFile alive.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "xml/XMLDOMFile.h"

namespace xmltest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Writes the bytes to a file of that name and gives its path.
  std::wstring Write(const std::string& name, const std::string& bytes) const;
  std::wstring Path(const std::string& name) const;

 private:
  std::filesystem::path m_path;
};

std::string ReadFile(const std::wstring& path);

class XmlTest : public ::testing::Test {
 protected:
  // Opens the text as the process-wide document.
  void Load(const std::string& text);

  TempDir dir;
  CXMLDOMFile file;
};

}  // namespace xmltest
