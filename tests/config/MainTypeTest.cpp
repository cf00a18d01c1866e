// CParaseCfgFile::GetMainType: keyword lists in key order.

#include "config/ParaseCfgFile.h"

#include <gtest/gtest.h>

#include "tests/config/ConfigFiles.h"

namespace {

constexpr const char* kTypes =
    "[Doors]\n"
    "Z=door\n"
    "A=door\n"
    "[Types]\n"
    "T=Door\n"
    "[TrailingBar]\n"
    "T=a|\n"
    "[Blank]\n"
    "T=ab |cd\n"
    "[Several]\n"
    "Kitchen=kitchen|pantry\n"
    "Bath=bath|toilet\n"
    "Bed=bed|sleep\n";

struct MainTypeCase {
  const wchar_t* section;
  const wchar_t* text;
  bool exact;
  const wchar_t* type;  // null: no match
};

class GetMainTypeTest : public testing::TestWithParam<MainTypeCase> {
 protected:
  qob::test::ConfigFolder folder;
  CParaseCfgFile cfg{folder.Write("types.ini", kTypes)};
};

TEST_P(GetMainTypeTest, ChoosesTheFirstTypeInKeyOrder) {
  const MainTypeCase& c = GetParam();
  CString type = L"unchanged";
  const bool found = cfg.GetMainType(c.section, c.text, type, c.exact);
  if (c.type == nullptr) {
    EXPECT_FALSE(found);
    EXPECT_EQ(type, L"unchanged");
  } else {
    EXPECT_TRUE(found);
    EXPECT_EQ(type, c.type);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetMainTypeTest,
    testing::Values(
        // Key order, not line order.
        MainTypeCase{L"Doors", L"door", false, L"A"}, MainTypeCase{L"Doors", L"door", true, L"A"},
        // Substring against whole text, both case-sensitive.
        MainTypeCase{L"Types", L"FrontDoor1", false, L"T"},
        MainTypeCase{L"Types", L"FrontDoor1", true, nullptr},
        MainTypeCase{L"Types", L"door", false, nullptr},
        MainTypeCase{L"Types", L"door", true, nullptr},
        MainTypeCase{L"Types", L"Door", true, L"T"},
        // An empty keyword occurs in every text, and equals only the empty text.
        MainTypeCase{L"TrailingBar", L"anything", false, L"T"},
        MainTypeCase{L"TrailingBar", L"", false, L"T"},
        MainTypeCase{L"TrailingBar", L"anything", true, nullptr},
        MainTypeCase{L"TrailingBar", L"", true, L"T"},
        // The blank before a separator is part of the keyword.
        MainTypeCase{L"Blank", L"xab y", false, L"T"}, MainTypeCase{L"Blank", L"xaby", false, nullptr},
        MainTypeCase{L"Blank", L"ab", true, nullptr}, MainTypeCase{L"Blank", L"cd", true, L"T"},
        // Bath < Bed < Kitchen: "bedside toilet" holds keywords of Bath and Bed.
        MainTypeCase{L"Several", L"bedside toilet", false, L"Bath"},
        MainTypeCase{L"Several", L"pantry", true, L"Kitchen"},
        MainTypeCase{L"Several", L"garage", false, nullptr},
        MainTypeCase{L"Missing", L"door", false, nullptr}));

}  // namespace
