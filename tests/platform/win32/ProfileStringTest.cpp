// GetPrivateProfileStringW: name matching, trimming, quotes, comments,
// duplicates, defaults and truncation.

#include "interfaces/win32/Profile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/win32/TempDir.h"

namespace {

using qob::test::TempDir;

// Checks what GetPrivateProfileStringW returns for one key, for lists of names and for buffers
// that are too small. kRooms is the shared sample file: ReadsValue asks it for one name at a time
// from a table of cases, and the list test asks it for its key and section names. The remaining
// tests write tiny files of their own or do without one. Where a length is checked, it leaves out
// the closing zeros.
constexpr const char* kRooms =
    "; a comment before the first section\n"
    "orphan=before any section\n"
    "[Rooms]\n"
    "  Key1  =  value one  \n"
    "quoted=\"in quotes\"\n"
    "single='in single'\n"
    "spaced=  \"  keeps inner blanks  \"  \n"
    "mismatch=\"abc'\n"
    "lonequote=\"\n"
    "twoquotes=\"\"\n"
    "inner=a;b ; c\n"
    "   ; indented comment=not a key\n"
    ";hidden=1\n"
    "dup=first\n"
    "DUP=second\n"
    "novalue line\n"
    "empty=\n"
    "x=y=z\n"
    "\n"
    "[ Spaced Name ]\n"
    "k = v\n"
    "[rooms]\n"
    "late=1\n"
    "[Tail] trailing text\n"
    "t=1\n";

struct StringCase {
  const wchar_t* section;
  const wchar_t* key;
  // A case whose key must not be found has "<default>" here, the text ReadsValue passes as the
  // default.
  const wchar_t* expected;
};

class ProfileStringTest : public testing::TestWithParam<StringCase> {
 protected:
  TempDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and Write needs
  // the folder to exist.
  std::wstring file = dir.Write(L"rooms.ini", kRooms);
};

TEST_P(ProfileStringTest, ReadsValue) {
  const StringCase& c = GetParam();
  wchar_t buffer[260];
  const DWORD length =
      GetPrivateProfileStringW(c.section, c.key, L"<default>", buffer, 260, file.c_str());
  EXPECT_EQ(std::wstring(buffer), c.expected) << "[" << c.section << "] " << c.key;
  // The result does not count the closing zero: "value one" gives 9.
  EXPECT_EQ(length, std::wstring(c.expected).size());
}

// Double and single quotes both count as a pair, so 'in single' loses its quotes while a lone
// quote mark is kept. Blanks outside the quotes go first and those inside stay, which is why
// "spaced" still has two on each side. The second section, "[rooms]", matches the same name but is
// never reached, so "late" gives the default.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileStringTest,
    testing::Values(
        // Names match without regard to case and are trimmed, also as asked.
        StringCase{L"Rooms", L"Key1", L"value one"}, StringCase{L"ROOMS", L"key1", L"value one"},
        StringCase{L"  rooms ", L" KEY1\t", L"value one"},
        StringCase{L"Spaced Name", L"k", L"v"}, StringCase{L"spaced name", L"K", L"v"},
        // One pair of matching quotes goes; mismatched or single quotes stay.
        StringCase{L"Rooms", L"quoted", L"in quotes"},
        StringCase{L"Rooms", L"single", L"in single"},
        StringCase{L"Rooms", L"spaced", L"  keeps inner blanks  "},
        StringCase{L"Rooms", L"mismatch", L"\"abc'"}, StringCase{L"Rooms", L"lonequote", L"\""},
        StringCase{L"Rooms", L"twoquotes", L""},
        // A ';' inside a value stays; comment lines are no keys.
        StringCase{L"Rooms", L"inner", L"a;b ; c"},
        StringCase{L"Rooms", L"; indented comment", L"<default>"},
        StringCase{L"Rooms", L";hidden", L"<default>"},
        // First of two equal keys wins; a line without '=' is no key.
        StringCase{L"Rooms", L"dup", L"first"}, StringCase{L"Rooms", L"Dup", L"first"},
        StringCase{L"Rooms", L"novalue line", L"<default>"},
        // An empty value is found (not the default); x=y=z splits at the first '='.
        StringCase{L"Rooms", L"empty", L""}, StringCase{L"Rooms", L"x", L"y=z"},
        // The first of two sections of one name is the one read.
        StringCase{L"Rooms", L"late", L"<default>"},
        // Text after the closing bracket is ignored.
        StringCase{L"Tail", L"t", L"1"},
        // Missing sections and keys, and entries before any section.
        StringCase{L"Nowhere", L"Key1", L"<default>"}, StringCase{L"Rooms", L"none", L"<default>"},
        StringCase{L"", L"orphan", L"<default>"}));

TEST(ProfileStringDefaults, MissingFileGivesTheDefaultWithoutTrailingBlanks) {
  TempDir dir;
  const std::wstring missing = dir.Wide(L"missing.ini");
  wchar_t buffer[32];
  // The two blanks at the end of the default are dropped, leaving 8 characters.
  EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"fallback  ", buffer, 32, missing.c_str()), 8u);
  EXPECT_STREQ(buffer, L"fallback");
  // A null default acts as an empty text.
  EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", nullptr, buffer, 32, missing.c_str()), 0u);
  EXPECT_STREQ(buffer, L"");
  // Without a file name the call still hands back the default.
  EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"x", buffer, 32, nullptr), 1u);
  EXPECT_STREQ(buffer, L"x");
}

TEST(ProfileStringDefaults, DefaultIsCutToTheBuffer) {
  wchar_t buffer[4];
  // The default obeys the same limit as a value: size 4 holds three characters and the zero.
  EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"abcdef", buffer, 4, L"/nonexistent/x.ini"), 3u);
  EXPECT_STREQ(buffer, L"abc");
}

struct CutCase {
  // The whole line put under [S]. Its key must be v, the name the test asks for.
  const char* line;
  DWORD size;
  const wchar_t* expected;
};

class ProfileStringCut : public testing::TestWithParam<CutCase> {};

TEST_P(ProfileStringCut, ValueIsCutToSizeMinusOne) {
  const CutCase& c = GetParam();
  TempDir dir;
  const std::wstring file = dir.Write(L"cut.ini", std::string("[S]\n") + c.line + "\n");
  // One character more than the call is told about, to catch a write past the end.
  std::vector<wchar_t> buffer(c.size + 1, L'#');
  const DWORD length = GetPrivateProfileStringW(L"S", L"v", L"", buffer.data(), c.size, file.c_str());
  EXPECT_EQ(std::wstring(buffer.data()), c.expected);
  EXPECT_EQ(length, std::wstring(c.expected).size());
  EXPECT_EQ(buffer[c.size], L'#') << "wrote past the buffer";
}

// The quotes come off before the cut, so "abc" in quotes fits whole into size 4 and becomes "ab"
// in size 3. Size 1 has room for the closing zero alone.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ProfileStringCut,
    testing::Values(CutCase{"v=abcde", 6, L"abcde"}, CutCase{"v=abcde", 5, L"abcd"},
                    CutCase{"v=abcde", 1, L""}, CutCase{"v=\"abcdef\"", 4, L"abc"},
                    CutCase{"v=\"abc\"", 4, L"abc"}, CutCase{"v=\"abc\"", 3, L"ab"}));

TEST(ProfileStringCut, ThreeHundredCharactersComeBackAsTwoHundredFiftyNine) {
  TempDir dir;
  const std::string value(300, 'q');
  const std::wstring file = dir.Write(L"long.ini", "[S]\nlong=" + value + "\n");
  wchar_t buffer[260];
  EXPECT_EQ(GetPrivateProfileStringW(L"S", L"long", L"", buffer, 260, file.c_str()), 259u);
  EXPECT_EQ(std::wstring(buffer), std::wstring(259, L'q'));
}

// With size 0 not even a closing zero may be written.
TEST(ProfileStringCut, ZeroSizeWritesNothing) {
  wchar_t buffer[2] = {L'#', L'#'};
  EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"x", buffer, 0, nullptr), 0u);
  EXPECT_EQ(buffer[0], L'#');
}

// Lists of names, as a block of zero-terminated texts.
std::vector<std::wstring> SplitBlock(const wchar_t* block) {
  std::vector<std::wstring> texts;
  // Each step passes one text and its zero; the empty text at the end stops the loop.
  for (const wchar_t* p = block; *p != L'\0'; p += std::wcslen(p) + 1) texts.emplace_back(p);
  return texts;
}

// A null key lists the keys of the first section that matches, trimmed but in the case the file
// uses. Repeated keys stay, so both "dup" and "DUP" appear, while comments and the line without
// '=' are left out. "late" is missing because it belongs to the second "[rooms]".
TEST(ProfileStringLists, NullKeyListsKeysAndNullSectionListsSections) {
  TempDir dir;
  const std::wstring file = dir.Write(L"rooms.ini", kRooms);
  wchar_t buffer[1024];
  const DWORD keys = GetPrivateProfileStringW(L"rooms", nullptr, L"", buffer, 1024, file.c_str());
  const std::vector<std::wstring> expectedKeys = {L"Key1",  L"quoted", L"single", L"spaced",
                                                  L"mismatch", L"lonequote", L"twoquotes",
                                                  L"inner", L"dup", L"DUP", L"empty", L"x"};
  EXPECT_EQ(SplitBlock(buffer), expectedKeys);
  DWORD total = 0;
  // Each name counts with its own zero; the zero that ends the list is not part of the result.
  for (const std::wstring& key : expectedKeys) total += static_cast<DWORD>(key.size() + 1);
  EXPECT_EQ(keys, total);

  // Both "Rooms" and "rooms" are listed, although a lookup by name reaches just the first.
  GetPrivateProfileStringW(nullptr, nullptr, L"", buffer, 1024, file.c_str());
  EXPECT_EQ(SplitBlock(buffer),
            (std::vector<std::wstring>{L"Rooms", L"Spaced Name", L"rooms", L"Tail"}));

  // Cut at the buffer's end, ended by two zeros.
  wchar_t small[9];
  // Two of the nine places go to the closing zeros. The other seven hold "Rooms", its zero and the
  // first letter of "Spaced Name".
  EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, L"", small, 9, file.c_str()), 7u);
  EXPECT_EQ(std::wstring(small, 9), std::wstring(L"Rooms\0S\0\0", 9));
}

TEST(ProfileStringReads, EveryCallReadsTheFileAnew) {
  TempDir dir;
  const std::wstring file = dir.Write(L"live.ini", "[S]\nv=old\n");
  wchar_t buffer[16];
  GetPrivateProfileStringW(L"S", L"v", L"", buffer, 16, file.c_str());
  EXPECT_STREQ(buffer, L"old");
  // Write truncates the file, so the same path now holds the new value. A result kept from the
  // call before would still say "old".
  dir.Write(L"live.ini", "[S]\nv=new\n");
  GetPrivateProfileStringW(L"S", L"v", L"", buffer, 16, file.c_str());
  EXPECT_STREQ(buffer, L"new");
  std::filesystem::remove(dir.path() / "live.ini");
  GetPrivateProfileStringW(L"S", L"v", L"gone", buffer, 16, file.c_str());
  EXPECT_STREQ(buffer, L"gone");
}

}  // namespace
