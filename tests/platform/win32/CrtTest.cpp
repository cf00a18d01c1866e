// The C runtime's number conversions.

#include "interfaces/win32/Crt.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// One conversion: the value, the number of significant digits asked for and the exact text
// expected.
struct GcvtCase {
  double value;
  int digits;
  const char* text;
};

// The plain TESTs that also use this name don't belong to the fixture: GoogleTest lists the
// parameterised ones as "Forms/GcvtTest" and the plain ones as "GcvtTest", which matters for test
// filters.
class GcvtTest : public testing::TestWithParam<GcvtCase> {};

TEST_P(GcvtTest, GivesTheOldRuntimeForm) {
  const GcvtCase& c = GetParam();
  char buffer[400] = {};
  EXPECT_EQ(_gcvt(c.value, c.digits, buffer), buffer);
  EXPECT_STREQ(buffer, c.text) << "value " << c.value << " digits " << c.digits;
}

// The value is rounded first and the form chosen afterwards: 0.09999999999999998 at 15 digits
// becomes 0.1 and stays fixed, while 0.05 takes an exponent. A number with more integer digits
// than asked for takes one too, as 1234 at 3 digits gives "1.23e+003". The point stays even with
// no decimals, as in "100.", but goes when the integer part uses up all the digits, as in "123" at
// 3.
INSTANTIATE_TEST_SUITE_P(
    Forms, GcvtTest,
    testing::Values(
        // The forms the XML values rely on (16 significant digits).
        GcvtCase{2.5, 16, "2.5"}, GcvtCase{100.0, 16, "100."}, GcvtCase{0.0, 16, "0."},
        GcvtCase{0.5, 16, "0.5"}, GcvtCase{1.0 / 3.0, 16, "0.3333333333333333"},
        GcvtCase{0.05, 16, "5.e-002"}, GcvtCase{1e20, 16, "1.e+020"},
        GcvtCase{1.25e-5, 16, "1.25e-005"}, GcvtCase{-3.0, 16, "-3."},
        GcvtCase{-0.05, 16, "-5.e-002"}, GcvtCase{0.1, 16, "0.1"},
        GcvtCase{123.456, 16, "123.456"}, GcvtCase{-2.5, 16, "-2.5"},
        // The fixed form up to 16 digits before the point, then the exponent.
        GcvtCase{1234567890123456.0, 16, "1234567890123456"},
        GcvtCase{1e15, 16, "1000000000000000"}, GcvtCase{1e16, 16, "1.e+016"},
        GcvtCase{0.01, 16, "1.e-002"}, GcvtCase{1e-300, 16, "1.e-300"},
        GcvtCase{1.7976931348623157e308, 16, "1.797693134862316e+308"},
        // Rounding to the digits can carry into a new exponent.
        GcvtCase{9.999999999999998, 15, "10."}, GcvtCase{0.09999999999999998, 15, "0.1"},
        GcvtCase{9999999999999998.0, 15, "1.e+016"},
        GcvtCase{9999999999999998.0, 16, "9999999999999998"},
        // Other digit counts.
        GcvtCase{100.0, 15, "100."}, GcvtCase{1e20, 15, "1.e+020"},
        GcvtCase{0.05, 15, "5.e-002"}, GcvtCase{3.14159, 3, "3.14"},
        GcvtCase{1234.0, 3, "1.23e+003"}, GcvtCase{123.0, 3, "123"}, GcvtCase{5.0, 1, "5"}));

TEST(GcvtTest, NonFiniteValues) {
  char buffer[32];
  EXPECT_STREQ(_gcvt(std::numeric_limits<double>::infinity(), 16, buffer), "1.#INF");
  EXPECT_STREQ(_gcvt(-std::numeric_limits<double>::infinity(), 16, buffer), "-1.#INF");
  EXPECT_STREQ(_gcvt(std::numeric_limits<double>::quiet_NaN(), 16, buffer), "1.#QNAN");
  // The sign bit alone separates this from the line above: a negative quiet NaN is written as IND.
  EXPECT_STREQ(_gcvt(-std::numeric_limits<double>::quiet_NaN(), 16, buffer), "-1.#IND");
}

struct ItowCase {
  int value;
  int radix;
  const wchar_t* text;
};

class ItowTest : public testing::TestWithParam<ItowCase> {};

TEST_P(ItowTest, WritesDigits) {
  const ItowCase& c = GetParam();
  // The longest result is 32 binary digits and a terminator, so 33 elements are the least that
  // will do.
  wchar_t buffer[40] = {};
  EXPECT_EQ(_itow(c.value, buffer, c.radix), buffer);
  EXPECT_STREQ(buffer, c.text);
}

// Only radix 10 writes a minus sign; in the others -1 appears as its 32-bit pattern, "ffffffff" in
// hex. A radix of 1 or 37 gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Radixes, ItowTest,
    testing::Values(ItowCase{0, 10, L"0"}, ItowCase{7, 10, L"7"}, ItowCase{-123, 10, L"-123"},
                    ItowCase{INT_MAX, 10, L"2147483647"}, ItowCase{INT_MIN, 10, L"-2147483648"},
                    ItowCase{255, 16, L"ff"}, ItowCase{-1, 16, L"ffffffff"},
                    ItowCase{-1, 2, L"11111111111111111111111111111111"},
                    ItowCase{35, 36, L"z"}, ItowCase{5, 37, L""}, ItowCase{5, 1, L""}));

TEST(ItowTest, LongIsThirtyTwoBits) {
  wchar_t buffer[40];
  EXPECT_STREQ(_ltow(-42L, buffer, 10), L"-42");
  // A 64-bit long must still give eight hex digits here and not sixteen.
  EXPECT_STREQ(_ltow(-1L, buffer, 16), L"ffffffff");
}

struct WtoiCase {
  const wchar_t* text;
  int value;
};

class WtoiTest : public testing::TestWithParam<WtoiCase> {};

TEST_P(WtoiTest, ReadsLeadingDecimal) {
  EXPECT_EQ(_wtoi(GetParam().text), GetParam().value) << "text '" << GetParam().text << "'";
  // The same table holds for the long variant, which is limited to the 32-bit range as well.
  EXPECT_EQ(_wtol(GetParam().text), GetParam().value);
}

// Reading skips white space, takes one sign and stops at the first character that is not a digit,
// so "2.9" gives 2 and "- 5" gives 0. Values out of range stop at INT_MAX or INT_MIN. The
// full-width digit U+FF15 doesn't count as a digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, WtoiTest,
    testing::Values(WtoiCase{L"42", 42}, WtoiCase{L"  42abc", 42}, WtoiCase{L"-17", -17},
                    WtoiCase{L"+5", 5}, WtoiCase{L"01", 1}, WtoiCase{L"abc", 0}, WtoiCase{L"", 0},
                    WtoiCase{L"\t\n\v\f\r 7", 7}, WtoiCase{L"- 5", 0}, WtoiCase{L"--5", 0},
                    WtoiCase{L"2.9", 2}, WtoiCase{L"true", 0},
                    WtoiCase{L"2147483647", INT_MAX}, WtoiCase{L"-2147483648", INT_MIN},
                    WtoiCase{L"99999999999", INT_MAX}, WtoiCase{L"-99999999999", INT_MIN},
                    // The runtime's wide white space, the ideographic space included.
                    WtoiCase{L"\x3000" L"5", 5}, WtoiCase{L"\xA0\x2003-6", -6},
                    WtoiCase{L"\x1F" L"5", 0}, WtoiCase{L"\xFF15", 0}));

TEST(WtoiTest, NullGivesZero) {
  EXPECT_EQ(_wtoi(nullptr), 0);
  EXPECT_EQ(_wtof(nullptr), 0.0);
}

struct WtofCase {
  const wchar_t* text;
  double value;
};

class WtofTest : public testing::TestWithParam<WtofCase> {};

TEST_P(WtofTest, ReadsLeadingNumber) {
  EXPECT_DOUBLE_EQ(_wtof(GetParam().text), GetParam().value) << "text '" << GetParam().text << "'";
}

// Texts in the form _gcvt writes, such as "5.e-002", must be read in full. An exponent letter
// without digits is ignored, so "3e+x" gives 3. "1.#INF" stops at '#' and gives 1, so an infinity
// does not survive the way through text.
INSTANTIATE_TEST_SUITE_P(
    Texts, WtofTest,
    testing::Values(WtofCase{L"2.5", 2.5}, WtofCase{L" -1e3x", -1000.0}, WtofCase{L".5", 0.5},
                    WtofCase{L"abc", 0.0}, WtofCase{L"", 0.0}, WtofCase{L"1,5", 1.0},
                    WtofCase{L"100.", 100.0}, WtofCase{L"5.e-002", 0.05},
                    WtofCase{L"1.e+020", 1e20}, WtofCase{L"0.3333333333333333", 0.3333333333333333},
                    WtofCase{L"+7.25\x4E2D", 7.25},
                    // The old runtime's exponent letters; no "inf", "nan" or hex forms.
                    WtofCase{L"1.5d2", 150.0}, WtofCase{L"-2D-1", -0.2}, WtofCase{L"3e", 3.0},
                    WtofCase{L"3e+x", 3.0}, WtofCase{L"4E+02", 400.0}, WtofCase{L"inf", 0.0},
                    WtofCase{L"-INFINITY", 0.0}, WtofCase{L"nan", 0.0}, WtofCase{L"0x10", 0.0},
                    WtofCase{L"1.#INF", 1.0}, WtofCase{L".", 0.0}, WtofCase{L"-.e5", 0.0},
                    WtofCase{L"\x3000" L"2.5", 2.5}));

TEST(WtofTest, OverflowGivesInfinity) {
  EXPECT_TRUE(std::isinf(_wtof(L"1e400")));
  EXPECT_LT(_wtof(L"-1e400"), 0.0);
}

TEST(GcvtTest, TextReadsBackToTheSameDouble) {
  for (double value : {0.1, 1.0 / 3.0, 2.0 / 3.0, 123456.789, 1e-7, 6.02214076e23, -0.000123}) {
    char narrow[40];
    // 17 significant digits are enough to identify any double, which is why the comparison below
    // can be exact; 16 are not always enough.
    _gcvt(value, 17, narrow);
    std::wstring wide(narrow, narrow + std::char_traits<char>::length(narrow));
    EXPECT_EQ(_wtof(wide.c_str()), value) << narrow;
  }
}

}  // namespace
