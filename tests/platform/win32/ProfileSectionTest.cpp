// GetPrivateProfileSectionW: the entries of a section as one block.

#include "interfaces/win32/Profile.h"

#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/win32/TempDir.h"

namespace {

using qob::test::TempDir;

// Checks how GetPrivateProfileSectionW turns one section of an INI file into a block of
// zero-terminated entries closed by one more zero. The tests write a small file into a temporary
// folder, call the function on a buffer, and compare the returned length and the characters left
// in the buffer. SplitBlock turns a block back into a list, and BlockLength works out the length
// that list should have given. Buffers filled with '#' show which characters the call wrote.
std::vector<std::wstring> SplitBlock(const wchar_t* block) {
  std::vector<std::wstring> texts;
  // An empty text ends the walk, so the block must end in two zeros. A block that starts with a
  // zero gives an empty list.
  for (const wchar_t* p = block; *p != L'\0'; p += std::wcslen(p) + 1) texts.emplace_back(p);
  return texts;
}

// Counts each entry with its own zero but leaves out the block's final zero, as the call's result
// does: "A=1" and "B=2" give 8.
DWORD BlockLength(const std::vector<std::wstring>& texts) {
  DWORD length = 0;
  for (const std::wstring& text : texts) length += static_cast<DWORD>(text.size() + 1);
  return length;
}

TEST(ProfileSectionTest, EntriesAreTrimmedQuotesKeptCommentsSkipped) {
  TempDir dir;
  const std::wstring file = dir.Write(L"types.ini",
                                      "[Other]\n"
                                      "a=1\n"
                                      "[ Types ]\n"
                                      "  Bed  =  bedroom | sleeping  \n"
                                      "; comment\n"
                                      "   ;indented comment\n"
                                      "q=\"quoted\"\n"
                                      "  just a line  \n"
                                      "\n"
                                      "A=1\n"
                                      "B=2\n"
                                      "A=3\n"
                                      "x=y=z\n"
                                      "v=a;b\n"
                                      "=nokey\n"
                                      "[Next]\n"
                                      "n=1\n");
  std::vector<wchar_t> buffer(2048, L'\0');
  // Asking for "types" finds "[ Types ]", so section names are trimmed and compared without case.
  // Both A entries come back, and "=nokey" and the line without '=' count as entries too.
  const DWORD length = GetPrivateProfileSectionW(L"types", buffer.data(), 2048, file.c_str());
  const std::vector<std::wstring> expected = {L"Bed=bedroom | sleeping", L"q=\"quoted\"",
                                              L"just a line", L"A=1", L"B=2", L"A=3",
                                              L"x=y=z", L"v=a;b", L"=nokey"};
  EXPECT_EQ(SplitBlock(buffer.data()), expected);
  EXPECT_EQ(length, BlockLength(expected));
  EXPECT_EQ(buffer[length], L'\0');
}

TEST(ProfileSectionTest, MissingFileOrSectionGivesAnEmptyBlock) {
  TempDir dir;
  const std::wstring file = dir.Write(L"a.ini", "[A]\nk=v\n[Empty]\n; only a comment\n");
  // B is absent and Empty holds nothing but a comment. Both must give 0 and put two zeros over the
  // '#' marks.
  for (const wchar_t* section : {L"B", L"Empty"}) {
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(GetPrivateProfileSectionW(section, buffer, 4, file.c_str()), 0u) << section;
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(buffer[1], L'\0');
  }
  wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
  EXPECT_EQ(GetPrivateProfileSectionW(L"A", buffer, 4, dir.Wide(L"none.ini").c_str()), 0u);
  EXPECT_EQ(buffer[0], L'\0');
  EXPECT_EQ(GetPrivateProfileSectionW(nullptr, buffer, 4, file.c_str()), 0u);
}

struct SectionCutCase {
  DWORD size;
  // Characters kept, without the block's final zero.
  DWORD result;
  std::wstring block;  // the buffer's first size characters
};

class ProfileSectionCut : public testing::TestWithParam<SectionCutCase> {};

TEST_P(ProfileSectionCut, BlockIsCutAtTheBufferEndWithTwoZeros) {
  const SectionCutCase& c = GetParam();
  TempDir dir;
  // The whole block is "a=1\0b=2222\0\0": 11 characters and the final zero.
  const std::wstring file = dir.Write(L"cut.ini", "[S]\na=1\nb=2222\n");
  // The characters past size keep their '#' unless the call writes too far.
  std::vector<wchar_t> buffer(c.size + 2, L'#');
  EXPECT_EQ(GetPrivateProfileSectionW(L"S", buffer.data(), c.size, file.c_str()), c.result);
  EXPECT_EQ(std::wstring(buffer.data(), c.size), c.block);
  EXPECT_EQ(buffer[c.size], L'#') << "wrote past the buffer";
}

// A block that fits returns its length, 11 for size 12. A cut block gives up two places for zeros,
// so size 11 returns 9 and keeps "a=1\0b=222". With size 6 the four kept characters include the
// zero after "a=1", so three zeros follow the text.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ProfileSectionCut,
    testing::Values(SectionCutCase{12, 11, std::wstring(L"a=1\0b=2222\0\0", 12)},
                    SectionCutCase{11, 9, std::wstring(L"a=1\0b=222\0\0", 11)},
                    SectionCutCase{10, 8, std::wstring(L"a=1\0b=22\0\0", 10)},
                    SectionCutCase{6, 4, std::wstring(L"a=1\0\0\0", 6)},
                    SectionCutCase{5, 3, std::wstring(L"a=1\0\0", 5)},
                    SectionCutCase{2, 0, std::wstring(L"\0\0", 2)}));

TEST(ProfileSectionCut, SectionLargerThanTheBuffer) {
  TempDir dir;
  std::string text = "[Big]\n";
  std::vector<std::wstring> all;
  // The shortest entry, "key0=value number 0", takes 20 characters with its zero, so 200 entries
  // need at least 4000 and overflow the 2048 buffer.
  for (int i = 0; i < 200; ++i) {
    const std::string entry = "key" + std::to_string(i) + "=value number " + std::to_string(i);
    text += entry + "\n";
    all.emplace_back(entry.begin(), entry.end());
  }
  const std::wstring file = dir.Write(L"big.ini", text);
  std::wstring whole;
  for (const std::wstring& entry : all) whole += entry + L'\0';
  ASSERT_GT(whole.size(), 2048u);

  std::vector<wchar_t> buffer(2048, L'#');
  // The same rule as in the small cases: 2048 less the two closing zeros.
  EXPECT_EQ(GetPrivateProfileSectionW(L"Big", buffer.data(), 2048, file.c_str()), 2046u);
  EXPECT_EQ(std::wstring(buffer.data(), 2046), whole.substr(0, 2046));
  EXPECT_EQ(buffer[2046], L'\0');
  EXPECT_EQ(buffer[2047], L'\0');

  // With room for everything the whole block comes back.
  std::vector<wchar_t> large(whole.size() + 1, L'#');
  EXPECT_EQ(GetPrivateProfileSectionW(L"Big", large.data(), static_cast<DWORD>(large.size()),
                                      file.c_str()),
            whole.size());
  EXPECT_EQ(SplitBlock(large.data()), all);
}

}  // namespace
