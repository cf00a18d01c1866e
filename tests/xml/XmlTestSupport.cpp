/*
 * Gives tests a folder of their own on disk and loads XML text by way of it: Load writes the text
 * to doc.xml there and opens that path as the document. The folder exists from the construction of
 * a TempDir to its destruction, which removes it with its contents.
 */
#include "tests/xml/XmlTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace xmltest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running side by side, and the counter separates
  // folders within one process.
  m_path = fs::temp_directory_path() /
           ("qob_xml_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::create_directories(m_path);
}

TempDir::~TempDir() {
  // With an error_code, remove_all reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

std::wstring TempDir::Write(const std::string& name, const std::string& bytes) const {
  const fs::path path = m_path / name;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.wstring();
}

std::wstring TempDir::Path(const std::string& name) const { return (m_path / name).wstring(); }

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void XmlTest::Load(const std::string& text) {
  ASSERT_TRUE(CXMLDOMFile::Open(dir.Write("doc.xml", text).c_str())) << text;
}

}  // namespace xmltest
