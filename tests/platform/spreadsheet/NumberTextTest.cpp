/*
 * Checks how a number and a format code become the text a cell displays. Each row of a table goes
 * through FormatNumberText with the 1900 date system, and two further checks use the 1904 one. A
 * second test feeds codes from BuiltinFormatCode into the same function, so the code lookup and
 * the formatting are tested together.
 */
#include <gtest/gtest.h>

#include "platform/spreadsheet/NumberText.h"

namespace qob::spreadsheet {
namespace {

TEST(NumberText, FormatsAsCellsShowThem) {
  struct Case {
    const char* code;
    double value;
    const char* text;
  };
  // Dates are day counts with the time as the fraction: 45352.5 is noon on 2024-03-01. The
  // trailing comma in "0.0," divides by a thousand, so 12345 becomes 12.345 and shows as 12.3.
  // Serial 60 is a leap day that 1900 did not have, so 61 must give 3/1/1900.
  const Case cases[] = {
      {"General", 0.1, "0.1"},
      {"General", 12345678901.0, "12345678901"},
      {"General", 123456789012.0, "1.23457E+11"},
      {"General", -3.14159265358979, "-3.141592654"},
      {"0", 2.5, "3"},
      {"0.00", 1.5, "1.50"},
      {"0.00", -0.001, "0.00"},
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"#.##", 0.5, ".5"},
      {"000", 7, "007"},
      {"0.0,", 12345, "12.3"},
      {"0%", 0.256, "26%"},
      {"0.00%", 0.5, "50.00%"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"##0.0E+0", 12345, "12.3E+3"},
      {"\"$\"#,##0.00", 12.5, "$12.50"},
      {"$#,##0_);($#,##0)", -5, "($5)"},
      {"$#,##0_);($#,##0)", 5, "$5 "},
      {"#,##0;[Red]-#,##0", -5, "-5"},
      {"0;-0;\"zero\"", 0, "zero"},
      {"[$\xE2\x82\xAC-407] #,##0", 1234, "\xE2\x82\xAC 1,234"},
      {"0 \"pcs\"", 3, "3 pcs"},
      {"yyyy-mm-dd", 45352.5, "2024-03-01"},
      {"m/d/yyyy", 45352, "3/1/2024"},
      {"d-mmm-yy", 45352, "1-Mar-24"},
      {"dddd, mmmm d", 45352, "Friday, March 1"},
      {"h:mm AM/PM", 0.75, "6:00 PM"},
      {"hh:mm:ss", 0.5 + 1.0 / 86400, "12:00:01"},
      {"[h]:mm", 1.5, "36:00"},
      {"mm:ss.0", 1.0 / 86400 * 61.25, "01:01.3"},
      {"yyyy-mm-dd hh:mm", 45352.99999, "2024-03-01 23:59"},  // seconds round, minutes do not
      {"yyyy-mm-dd hh:mm", 45352.999999999, "2024-03-02 00:00"},
      {"0.00", 1.005, "1.01"},
      {"0.00", 999.995, "1000.00"},
      {"#,##0.0", 0.04, "0.0"},
      {"0.000", 123456789.1234, "123456789.123"},
      {"m/d/yyyy", 1, "1/1/1900"},
      {"m/d/yyyy", 60, "2/29/1900"},
      {"m/d/yyyy", 61, "3/1/1900"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumberText(c.value, c.code, false), c.text) << c.code << " " << c.value;
  EXPECT_EQ(FormatNumberText(0, "yyyy-mm-dd", true), "1904-01-01");
  // Day zero of the 1904 system lies 1462 days later, so 43890 there names the same day as 45352
  // here.
  EXPECT_EQ(FormatNumberText(45352 - 1462, "yyyy-mm-dd", true), "2024-03-01");
}

TEST(NumberText, BuiltinCodes) {
  EXPECT_EQ(FormatNumberText(0.75, BuiltinFormatCode(18), false), "6:00 PM");
  EXPECT_EQ(FormatNumberText(1234.5, BuiltinFormatCode(4), false), "1,234.50");
  EXPECT_EQ(FormatNumberText(-1234.5, BuiltinFormatCode(7), false), "($1,234.50)");
  EXPECT_EQ(FormatNumberText(0, BuiltinFormatCode(44), false), " $-   ");
  EXPECT_EQ(BuiltinFormatCode(200), "General");
}

}  // namespace
}  // namespace qob::spreadsheet
