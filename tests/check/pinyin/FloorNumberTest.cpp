// GetFloorRectNum: the floor number of a floor frame's text.

#include <climits>

#include <gtest/gtest.h>

#include "check/QobChkFuncExport.h"

namespace {

struct FloorCase {
  const wchar_t* text;
  int floor;
};

class FloorNumberTest : public testing::TestWithParam<FloorCase> {};

TEST_P(FloorNumberTest, HighestNamedFloor) {
  EXPECT_EQ(QobChkFuncExport::GetFloorRectNum(GetParam().text), GetParam().floor)
      << "text '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FloorNumberTest,
    testing::Values(
        FloorCase{L"3", 3}, FloorCase{L"-2", -2}, FloorCase{L"1-5", 5}, FloorCase{L"B2", 2},
        FloorCase{L"", -999}, FloorCase{L"abc", -999}, FloorCase{L"-", -999},
        FloorCase{L"12F", 12}, FloorCase{L"05", 5}, FloorCase{L"2,4,6", 6},
        FloorCase{L"-3,-1", -1}, FloorCase{L"-12", -12},
        // The minus counts only as the very first character.
        FloorCase{L" -2", 2}, FloorCase{L"3,-5", 5}, FloorCase{L"-2~-4", -2},
        FloorCase{L"6,2,9,1", 9}, FloorCase{L"-0", 0}, FloorCase{L"0", 0},
        // Only ASCII digits: full-width digits are not numbers.
        FloorCase{L"\xFF13", -999}, FloorCase{L"\x4E09\x5C42 7", 7},
        // A basement number beyond 999 is still its own number.
        FloorCase{L"-1500", -1500}, FloorCase{L"-1200,-1100", -1100},
        // A digit run beyond the int range counts as INT_MAX.
        FloorCase{L"99999999999", INT_MAX}, FloorCase{L"-99999999999", -INT_MAX},
        FloorCase{L"5,99999999999999999999", INT_MAX}));

}  // namespace
