// GetChs1stLetter: the initial of one GB2312 character by its code.

#include <gtest/gtest.h>

#include "check/QobChkFuncExport.h"

namespace {

// Preset into the output before each call, so that a code without a letter can be told from one
// that writes an empty string.
constexpr const wchar_t* kUnchanged = L"unchanged";

struct LetterCase {
  // Zone * 100 + position, so 1601 is zone 16, position 1.
  int code;
  const wchar_t* letter;  // kUnchanged: no letter
};

class PinyinLetterTest : public testing::TestWithParam<LetterCase> {};

// A single comparison covers both outcomes: either the letter replaced the preset text, or the
// text is still there because the code has none.
TEST_P(PinyinLetterTest, LetterOfCode) {
  CString letter = kUnchanged;
  QobChkFuncExport::GetChs1stLetter(GetParam().code, letter);
  EXPECT_EQ(letter.str(), GetParam().letter) << "code " << GetParam().code;
}

// In level 1 a letter holds from its first code up to the code before the next letter's, so C
// covers 1833 to 2077 and D starts at 2078. The level-2 cases agree with the table index (zone -
// 56) * 94 + position - 1. Code 5594 gives -1 and no letter, 5595 gives 0 and so the same C as
// 5601, and 5600 gives -1 again. Code 8794 gives 3007, the last entry, and 8795 gives 3008, just
// past the end.
INSTANTIATE_TEST_SUITE_P(
    Codes, PinyinLetterTest,
    testing::Values(
        LetterCase{1600, kUnchanged}, LetterCase{0, kUnchanged}, LetterCase{-5, kUnchanged},
        LetterCase{1601, L"A"}, LetterCase{1636, L"A"}, LetterCase{1637, L"B"},
        // Each level-1 boundary and the code before it.
        LetterCase{1832, L"B"}, LetterCase{1833, L"C"}, LetterCase{2077, L"C"},
        LetterCase{2078, L"D"}, LetterCase{2273, L"D"}, LetterCase{2274, L"E"},
        LetterCase{2302, L"F"}, LetterCase{2433, L"G"}, LetterCase{2594, L"H"},
        LetterCase{2786, L"H"}, LetterCase{2787, L"J"}, LetterCase{3106, L"K"},
        LetterCase{3212, L"L"}, LetterCase{3472, L"M"}, LetterCase{3635, L"N"},
        LetterCase{3722, L"O"}, LetterCase{3729, L"O"}, LetterCase{3730, L"P"},
        LetterCase{3858, L"Q"}, LetterCase{4027, L"R"}, LetterCase{4086, L"S"},
        LetterCase{4390, L"T"}, LetterCase{4557, L"T"}, LetterCase{4558, L"W"},
        LetterCase{4684, L"X"}, LetterCase{4925, L"Y"}, LetterCase{5248, L"Y"},
        LetterCase{5249, L"Z"}, LetterCase{5589, L"Z"},
        // The level-2 boundary is 5590: 5590 to 5594 and 5600 give nothing,
        // 5595 to 5599 land on the first entries of zone 56.
        LetterCase{5590, kUnchanged}, LetterCase{5594, kUnchanged},
        LetterCase{5595, L"C"}, LetterCase{5599, L"N"}, LetterCase{5600, kUnchanged},
        // Level 2.
        LetterCase{5601, L"C"}, LetterCase{5602, L"J"}, LetterCase{5603, L"W"},
        LetterCase{5613, L"["}, LetterCase{5809, L"O"}, LetterCase{6661, L"X"},
        LetterCase{7727, L"D"}, LetterCase{8794, L"Z"},
        LetterCase{8795, kUnchanged}, LetterCase{8801, kUnchanged},
        LetterCase{9999, kUnchanged}));

}  // namespace
