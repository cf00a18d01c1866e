// File existence and opening.

#include "interfaces/win32/FileSystem.h"

#include <gtest/gtest.h>

#include "tests/platform/win32/TempDir.h"

namespace {

using qob::test::TempDir;

TEST(FileSystemTest, AttributesTellFilesFoldersAndMissingPaths) {
  TempDir dir;
  const std::wstring file = dir.Write(L"plain.ini", "[a]\n");
  // A plain file must report exactly this value, whereas the folder check below looks at one bit
  // and allows others beside it.
  EXPECT_EQ(GetFileAttributesW(file.c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(PathFileExistsW(file.c_str()));

  const std::wstring folder = dir.Wide(L"");
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it is the
  // PathFileExistsW check after this that rules out a missing folder.
  EXPECT_NE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(PathFileExistsW(folder.c_str()));

  const std::wstring missing = dir.Wide(L"missing.ini");
  EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
  // The error code is read straight after the failing call, before another call can replace it.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(PathFileExistsW(missing.c_str()));
  EXPECT_FALSE(PathFileExistsW(nullptr));
  EXPECT_FALSE(PathFileExistsW(L""));
  EXPECT_EQ(GetFileAttributesW(dir.Wide(L"missing/inner.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FileSystemTest, ChinesePathsAreUtf8OnDisk) {
  TempDir dir;
  const std::wstring file = dir.Write(L"房间类型.ini", "x");
  EXPECT_TRUE(PathFileExistsW(file.c_str()));
  // Looks for the name by its raw UTF-8 bytes, three for each of the four characters. The check
  // above would also pass if writing and looking up shared some other encoding.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "\xE6\x88\xBF\xE9\x97\xB4\xE7\xB1\xBB\xE5\x9E\x8B.ini"));
}

TEST(FileSystemTest, OpenExistingForReadingOnlyWhenTheFileIsThere) {
  TempDir dir;
  const std::wstring file = dir.Write(L"doc.xml", "<a/>");
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // Stops the test here on failure, so CloseHandle is not given an invalid handle.
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(handle));

  const std::wstring missing = dir.Wide(L"none.xml");
  EXPECT_EQ(CreateFileW(missing.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // The failed open must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.xml"));

  // A folder can't be opened as a file, and the null path below fails in the same way.
  EXPECT_EQ(CreateFileW(dir.Wide(L"").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST(FileSystemTest, CreateDispositions) {
  TempDir dir;
  const std::wstring path = dir.Wide(L"new.txt");
  HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  // Closed before the second attempt, so that one fails because the file exists and not because of
  // the share mode of 0.
  EXPECT_TRUE(CloseHandle(created));
  EXPECT_TRUE(PathFileExistsW(path.c_str()));
  EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

}  // namespace
