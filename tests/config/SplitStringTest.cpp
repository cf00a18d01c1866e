// CParaseCfgFile::SplitString.

#include "config/ParaseCfgFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const wchar_t* text;
  const wchar_t* separator;
  std::vector<std::wstring> pieces;
};

class SplitStringTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTest, Pieces) {
  const SplitCase& c = GetParam();
  CParaseCfgFile cfg(L"unused.ini");
  std::vector<std::wstring> pieces;
  for (const CString& piece : cfg.SplitString(c.text, c.separator)) pieces.push_back(piece.str());
  EXPECT_EQ(pieces, c.pieces) << "text '" << c.text << "' separator '" << c.separator << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStringTest,
    testing::Values(
        // Blanks before a separator stay with the piece; blanks after it and
        // at both ends go.
        SplitCase{L"  a , b ,c  ", L",", {L"a ", L"b ", L"c"}},
        SplitCase{L"a,,b", L",", {L"a", L"", L"b"}}, SplitCase{L"a, ,b", L",", {L"a", L"", L"b"}},
        SplitCase{L"a,", L",", {L"a", L""}}, SplitCase{L",a", L",", {L"", L"a"}},
        SplitCase{L"   ", L",", {}}, SplitCase{L"", L",", {}}, SplitCase{L"\t\r\n", L"|", {}},
        SplitCase{L"abc", L",", {L"abc"}}, SplitCase{L"k1|k2|k3", L"|", {L"k1", L"k2", L"k3"}},
        SplitCase{L"ab |cd", L"|", {L"ab ", L"cd"}}, SplitCase{L"a|", L"|", {L"a", L""}},
        SplitCase{L"卧室|主卧", L"|", {L"卧室", L"主卧"}},
        // The separator is case-sensitive.
        SplitCase{L"aXbxc", L"x", {L"aXb", L"c"}},
        // A longer separator is skipped whole.
        SplitCase{L"a::b:: c", L"::", {L"a", L"b", L"c"}},
        // An empty separator: the trimmed text is the one piece.
        SplitCase{L" a b ", L"", {L"a b"}}, SplitCase{L"  ", L"", {}}));

}  // namespace
