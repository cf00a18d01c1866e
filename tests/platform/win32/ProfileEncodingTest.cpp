// Profile files in the encodings and line ends they are written with.

#include "interfaces/win32/Profile.h"

#include <string>

#include <gtest/gtest.h>

#include "interfaces/win32/CodePage.h"
#include "tests/platform/win32/TempDir.h"

namespace {

using qob::test::TempDir;

// [房间类型] / 卧室=卧室|主卧 / 厨房=厨房;餐厅, in three encodings.
const std::wstring kChineseText =
    L"[房间类型]\r\n卧室 = 卧室|主卧\r\n厨房=厨房;餐厅\r\n";
// The same text as kChineseText in GBK bytes without a mark. Both are held to the same expected
// values, so they have to be changed together.
const std::string kChineseGbk =
    "[\xB7\xBF\xBC\xE4\xC0\xE0\xD0\xCD]\r\n"
    "\xCE\xD4\xCA\xD2 = \xCE\xD4\xCA\xD2|\xD6\xF7\xCE\xD4\r\n"
    "\xB3\xF8\xB7\xBF=\xB3\xF8\xB7\xBF;\xB2\xCD\xCC\xFC\r\n";

std::wstring ReadValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  wchar_t buffer[260];
  GetPrivateProfileStringW(section, key, L"<none>", buffer, 260, file.c_str());
  return buffer;
}

std::wstring ReadSection(const std::wstring& file, const wchar_t* section) {
  wchar_t buffer[512] = {};
  const DWORD length = GetPrivateProfileSectionW(section, buffer, 512, file.c_str());
  // Each entry ends with a NUL, so the string is built from the returned length; without it the
  // text would stop after the first entry.
  return std::wstring(buffer, length);
}

// GoogleTest uses the name as part of the test name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct EncodingCase {
  const char* name;
  std::string bytes;
};

class ProfileEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(ProfileEncodingTest, ChineseKeysAndValues) {
  TempDir dir;
  const std::wstring file = dir.Write(L"chinese.ini", GetParam().bytes);
  EXPECT_EQ(ReadValue(file, L"房间类型", L"卧室"), L"卧室|主卧");
  EXPECT_EQ(ReadValue(file, L"房间类型", L"厨房"), L"厨房;餐厅");
  EXPECT_EQ(ReadValue(file, L"房间类型", L"门"), L"<none>");
  // Two entries of eight characters, each with its NUL, make 18. The blanks around '=' in the
  // first entry are gone, and ';' inside a value does not start a comment.
  EXPECT_EQ(ReadSection(file, L"房间类型"), std::wstring(L"卧室=卧室|主卧\0厨房=厨房;餐厅\0", 18));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ProfileEncodingTest,
    testing::Values(EncodingCase{"Gbk", kChineseGbk},
                    EncodingCase{"Utf16Le", qob::test::Utf16LeWithMark(kChineseText)},
                    EncodingCase{"Utf16Be", qob::test::Utf16BeWithMark(kChineseText)},
                    EncodingCase{"Utf8WithMark", "\xEF\xBB\xBF" + qob::win32::WideToUtf8(kChineseText)}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

TEST(ProfileEncoding, Utf16SurrogatePairsBecomeOneCharacter) {
  TempDir dir;
  const std::wstring text = L"[S]\nv=a\xD840\xDC00z\n";  // U+20000 as a surrogate pair
  const std::wstring file = dir.Write(L"pair.ini", qob::test::Utf16LeWithMark(text));
  // The file holds two UTF-16 units, D840 and DC00, which must arrive as one wchar_t, so the value
  // is three characters long.
  EXPECT_EQ(ReadValue(file, L"S", L"v"), std::wstring(L"a") + wchar_t(0x20000) + L"z");
}

TEST(ProfileEncoding, UnmarkedTextFollowsTheAnsiCodePage) {
  TempDir dir;
  const std::wstring file =
      dir.Write(L"utf8.ini", qob::win32::WideToUtf8(L"[S]\nk=卧室\n"));
  EXPECT_NE(ReadValue(file, L"S", L"k"), L"卧室");  // read as GBK by default
  const UINT previous = qob::win32::SetAnsiCodePage(CP_UTF8);
  // The file is unchanged since the first read, so the new result shows that its bytes are decoded
  // again under the new code page.
  EXPECT_EQ(ReadValue(file, L"S", L"k"), L"卧室");
  // Put back because unmarked files in other tests, such as the Gbk case, are read with this
  // setting.
  qob::win32::SetAnsiCodePage(previous);
}

struct LineEndCase {
  const char* name;
  const char* bytes;
};

class ProfileLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(ProfileLineEnds, SplitLines) {
  TempDir dir;
  const std::wstring file = dir.Write(L"ends.ini", GetParam().bytes);
  EXPECT_EQ(ReadValue(file, L"A", L"one"), L"1");
  EXPECT_EQ(ReadValue(file, L"A", L"two"), L"2");
  EXPECT_EQ(ReadValue(file, L"B", L"three"), L"3");
  EXPECT_EQ(ReadSection(file, L"A"), std::wstring(L"one=1\0two=2\0", 12));
}

// CRLF counts as one line end and blank lines add no entries, as the Mixed case shows. In Lf and
// Mixed the last entry has no line end and must still be found.
INSTANTIATE_TEST_SUITE_P(
    Ends, ProfileLineEnds,
    testing::Values(LineEndCase{"Lf", "[A]\none=1\ntwo=2\n[B]\nthree=3"},
                    LineEndCase{"CrLf", "[A]\r\none=1\r\ntwo=2\r\n[B]\r\nthree=3\r\n"},
                    LineEndCase{"Cr", "[A]\rone=1\rtwo=2\r[B]\rthree=3\r"},
                    LineEndCase{"Mixed", "[A]\r\none=1\rtwo=2\n\n\r\n[B]\rthree=3"}),
    [](const testing::TestParamInfo<LineEndCase>& info) { return info.param.name; });

}  // namespace
