/*
 * Exercises reading and writing of text files through CStdioFile, with the bytes on disk as the
 * reference. Input is laid down raw by WriteBytes and output is read back through a binary
 * ifstream, so line end and code page conversions show up in the comparison. The files have fixed
 * names in the system temp folder, so two runs at the same time would disturb each other.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "interfaces/mfc/CStdioFile.h"

namespace {

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before the path is returned.
std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(CStdioFile, ReadsLinesOfTheAnsiCodePage) {
  // "第一行" in GBK, a CRLF line, an LF line, a last line without an end.
  auto path = WriteBytes("qob_stdio_lines.txt", "\xB5\xDA\xD2\xBB\xD0\xD0\r\nsecond\nlast");
  CStdioFile file(path.wstring().c_str(), CStdioFile::modeRead | CStdioFile::typeText);
  ASSERT_NE(file.m_pStream, nullptr);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_STREQ(line, L"第一行");
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_STREQ(line, L"second");
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_STREQ(line, L"last");
  // The unterminated "last" still counted as a line; only the read after it fails, and that read
  // also empties the string.
  EXPECT_FALSE(file.ReadString(line));
  EXPECT_TRUE(line.IsEmpty());
  std::filesystem::remove(path);
}

TEST(CStdioFile, BufferReadKeepsTheLineEndAndLeavesTheRest) {
  auto path = WriteBytes("qob_stdio_buffer.txt", "abcdef\r\nxy\n");
  CStdioFile file(path.wstring().c_str(), CStdioFile::modeRead);
  // Room for three characters and the terminator, so "abcdef" CRLF takes three reads: "abc",
  // "def", then the line end alone as a single LF.
  wchar_t buffer[4];
  ASSERT_NE(file.ReadString(buffer, 4), nullptr);
  EXPECT_STREQ(buffer, L"abc");
  ASSERT_NE(file.ReadString(buffer, 4), nullptr);
  EXPECT_STREQ(buffer, L"def");
  ASSERT_NE(file.ReadString(buffer, 4), nullptr);
  EXPECT_STREQ(buffer, L"\n");
  ASSERT_NE(file.ReadString(buffer, 4), nullptr);
  EXPECT_STREQ(buffer, L"xy\n");
  EXPECT_EQ(file.ReadString(buffer, 4), nullptr);
  std::filesystem::remove(path);
}

TEST(CStdioFile, WriteThenReadBack) {
  auto path = std::filesystem::temp_directory_path() / "qob_stdio_write.txt";
  {
    // The inner scope destroys the file object, and so closes the file, before the bytes are read
    // back.
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.wstring().c_str(), CStdioFile::modeCreate | CStdioFile::modeWrite));
    file.WriteString(L"房间\nroom\n");
  }
  std::ifstream raw(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(raw)), {});
  EXPECT_EQ(bytes, "\xB7\xBF\xBC\xE4\r\nroom\r\n");
  CStdioFile missing;
  EXPECT_FALSE(missing.Open(L"/nonexistent/folder/file.txt", CStdioFile::modeRead));
  CString line;
  EXPECT_FALSE(missing.ReadString(line));
  std::filesystem::remove(path);
}

TEST(CStdioFile, NoTruncateKeepsTheFileAndWritesFromItsStart) {
  auto path = WriteBytes("qob_stdio_notruncate.txt", "abcdef");
  {
    CStdioFile file;
    // modeNoTruncate keeps the six old bytes and writing starts at offset 0, so "XY" replaces "ab"
    // and "cdef" stays.
    ASSERT_TRUE(file.Open(path.wstring().c_str(), CStdioFile::modeCreate |
                                                      CStdioFile::modeNoTruncate |
                                                      CStdioFile::modeWrite));
    file.WriteString(L"XY");
  }
  std::ifstream raw(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(raw)), {}), "XYcdef");
  std::filesystem::remove(path);

  // A file that is not there yet is created.
  CStdioFile created;
  ASSERT_TRUE(created.Open(path.wstring().c_str(),
                           CStdioFile::modeCreate | CStdioFile::modeNoTruncate |
                               CStdioFile::modeReadWrite));
  created.WriteString(L"new");
  created.Close();
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "new");
  std::filesystem::remove(path);
}
