/*
 * Compares the text CrtFormat returns with what the old Windows runtime prints. The expected forms
 * differ from those of a C library on Linux: exponents have at least three digits, long is 32
 * bits, %s takes wide text, and infinities and NaNs have spellings of their own. Each call stands
 * alone, so rows can be added to the tables freely.
 */
#include <gtest/gtest.h>

#include "interfaces/win32/CrtFormat.h"

#include <climits>
#include <cmath>
#include <limits>

#include "interfaces/win32/WinTypes.h"

using qob::win32::CrtFormat;

TEST(CrtFormat, ExponentsHaveThreeDigits) {
  struct Case { const wchar_t* format; double value; const wchar_t* expected; };
  // Zero padding goes between the sign and the digits. "-1.000000e+000" is 14 characters, so %014e
  // adds nothing and %016e adds two zeros.
  for (const Case& c : {Case{L"%e", 1e20, L"1.000000e+020"}, Case{L"%E", 5e-2, L"5.000000E-002"},
                        Case{L"%g", 1e20, L"1e+020"}, Case{L"%g", 0.5, L"0.5"},
                        Case{L"%15e", 1e20, L"  1.000000e+020"}, Case{L"%.3e", 1e100, L"1.000e+100"},
                        Case{L"%g", 100.0, L"100"}, Case{L"%f", 2.5, L"2.500000"},
                        // The field width counts the three exponent digits.
                        Case{L"%-15e|", 1.0, L"1.000000e+000  |"}, Case{L"%-8g|", 1e20, L"1e+020  |"},
                        Case{L"%10g", 1e-5, L"    1e-005"}, Case{L"%014e", -1.0, L"-1.000000e+000"},
                        Case{L"%016e", -1.0, L"-001.000000e+000"},
                        Case{L"%+010.1e", 25.0, L"+02.5e+001"}, Case{L"%6e", 0.0, L"0.000000e+000"}}) {
    EXPECT_EQ(CrtFormat(c.format, c.value), c.expected) << c.format;
  }
}

TEST(CrtFormat, WindowsLengthAndTypeRules) {
  EXPECT_EQ(CrtFormat(L"%I64d", static_cast<long long>(1) << 40), L"1099511627776");
  EXPECT_EQ(CrtFormat(L"%I32d", -5), L"-5");
  // long is 32 bits on Windows: "%ld" and "%lu" take LONG and DWORD values.
  EXPECT_EQ(CrtFormat(L"%ld|%lu|%lx|%li|%5ld", static_cast<LONG>(-5), static_cast<DWORD>(0xFFFFFFFF),
                      static_cast<DWORD>(255), static_cast<LONG>(INT_MIN), static_cast<LONG>(42)),
            L"-5|4294967295|ff|-2147483648|   42");
  EXPECT_EQ(CrtFormat(L"%lld", -(static_cast<long long>(1) << 40)), L"-1099511627776");
  EXPECT_EQ(CrtFormat(L"%S|%C|%lc", "ab", 'c', L'd'), L"ab|c|d");
  EXPECT_EQ(CrtFormat(L"%-4s|%4s|%.1s", L"ab", L"cd", L"ef"), L"ab  |  cd|e");
  // Each '*' takes its width from the arguments ahead of the value: 4 then 7 gives "   7", and 3
  // then 8 with '-' gives "8  ".
  EXPECT_EQ(CrtFormat(L"%*d|%-*d|", 4, 7, 3, 8), L"   7|8  |");
  EXPECT_EQ(CrtFormat(L"100%%"), L"100%");
  EXPECT_EQ(CrtFormat(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
  EXPECT_EQ(CrtFormat(L"%05.1f|%x|%X|%o", 3.14159, 255u, 255u, 8u), L"003.1|ff|FF|10");
}

TEST(CrtFormat, InfinityAndNanInTheOldRuntimeForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double indefinite = -nan;  // the negative quiet NaN that 0/0 gives
  struct Case { const wchar_t* format; double value; const wchar_t* expected; };
  // The characters after the point are handled like decimals. They are filled up with zeros to the
  // precision, and when cut, a dropped character of at least '5' raises the one before it. So %.2f
  // keeps "#I", drops 'N' and turns 'I' into 'J', while %.0f drops '#', which is below '5', and
  // leaves "1".
  for (const Case& c : {Case{L"%f", inf, L"1.#INF00"}, Case{L"%e", inf, L"1.#INF00e+000"},
                        Case{L"%E", -inf, L"-1.#INF00E+000"}, Case{L"%g", inf, L"1.#INF"},
                        Case{L"%g", -inf, L"-1.#INF"}, Case{L"%f", nan, L"1.#QNAN0"},
                        Case{L"%e", nan, L"1.#QNAN0e+000"}, Case{L"%g", nan, L"1.#QNAN"},
                        Case{L"%g", indefinite, L"-1.#IND"}, Case{L"%f", indefinite, L"-1.#IND00"},
                        // Cut and rounded as digits are.
                        Case{L"%.0f", inf, L"1"}, Case{L"%.1f", inf, L"1.$"},
                        Case{L"%.2f", inf, L"1.#J"}, Case{L"%.3f", inf, L"1.#IO"},
                        Case{L"%.2g", inf, L"1.$"}, Case{L"%.9f", inf, L"1.#INF00000"},
                        // Signs and padding as for numbers.
                        Case{L"%+g", inf, L"+1.#INF"}, Case{L"%10g|", inf, L"    1.#INF|"},
                        Case{L"%-10g|", -inf, L"-1.#INF   |"}, Case{L"%09g", -inf, L"-001.#INF"}}) {
    EXPECT_EQ(CrtFormat(c.format, c.value), c.expected) << c.format << " " << c.value;
  }
}
