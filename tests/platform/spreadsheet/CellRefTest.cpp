/*
 * Checks the text helpers of the spreadsheet engine: cell references, number format codes,
 * formulas moved to another cell, and the escapes of cell text. Most tests run a table of inputs
 * through one function and print the input on failure. The helpers work on their arguments alone,
 * so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/FormulaShift.h"
#include "platform/spreadsheet/NumberFormat.h"
#include "platform/spreadsheet/XmlText.h"

namespace qob::spreadsheet {
namespace {

TEST(CellRef, ColumnLettersBothWays) {
  struct Case { const char* letters; std::uint32_t column; };
  // Letters count in base 26 without a zero: AA is 1 * 26 + 1 = 27 and XFD is 24 * 676 + 6 * 26 +
  // 4 = 16384, the last column.
  for (const Case& c : {Case{"A", 1}, Case{"Z", 26}, Case{"AA", 27}, Case{"AZ", 52},
                        Case{"ZZ", 702}, Case{"AAA", 703}, Case{"XFD", 16384}}) {
    EXPECT_EQ(ParseColumnLetters(c.letters), c.column) << c.letters;
    EXPECT_EQ(ColumnLetters(c.column), c.letters);
  }
  EXPECT_EQ(ParseColumnLetters("xfd"), 16384u);
  // XFE would be 16385, one past the last column.
  for (const char* bad : {"", "XFE", "ZZZZ", "A1", "-"}) EXPECT_FALSE(ParseColumnLetters(bad)) << bad;
}

TEST(CellRef, ParsesRangesWithinTheSheet) {
  // A rectangle is {row, column} of its first and last cell, counted from 1 with both included, so
  // b7 is {7, 2}.
  struct Case { const char* text; CellRect rect; };
  const Case cases[] = {
      {"A1", {{1, 1}, {1, 1}}},
      {"b7", {{7, 2}, {7, 2}}},
      {"$C$12", {{12, 3}, {12, 3}}},
      {"XFD1048576", {{1048576, 16384}, {1048576, 16384}}},
      {"A1:C3", {{1, 1}, {3, 3}}},
      {"C3:A1", {{1, 1}, {3, 3}}},
      {"C1:A3", {{1, 1}, {3, 3}}},
      {"B:D", {{1, 2}, {kMaxRows, 4}}},
      {"2:5", {{2, 1}, {5, kMaxColumns}}},
  };
  // Corners may come in any order and are sorted by row and column separately, so C1:A3 equals
  // A1:C3. Whole columns or rows run to the sheet's limits.
  for (const Case& c : cases) {
    auto rect = ParseRangeReference(c.text);
    ASSERT_TRUE(rect) << c.text;
    EXPECT_EQ(*rect, c.rect) << c.text;
  }
  // A lone column or row is no range, both sides must be of one kind, and a row number too long
  // for 32 bits must be refused, not wrapped round.
  for (const char* bad : {"", "A0", "A", "1", "ZZZZ1", "XFE1", "A1048577", "A01", "A1:", ":A1",
                          "A1:B", "A1 ", " A1", "A-1", "1A", "A1:B2:C3", "A99999999999"})
    EXPECT_FALSE(ParseRangeReference(bad)) << bad;
}

TEST(CellRef, FormatsAddresses) {
  EXPECT_EQ(FormatAddress({{1, 1}, {1, 1}}), "$A$1");
  EXPECT_EQ(FormatAddress({{2, 1}, {5, 28}}), "$A$2:$AB$5");
  EXPECT_EQ(FormatAddress({{2, 1}, {5, 28}}, false, false), "A2:AB5");
  // The first flag fixes the row and the second the column.
  EXPECT_EQ(FormatAddress({{2, 3}, {2, 3}}, true, false), "C$2");
}

TEST(NumberFormat, DatesAndCurrencies) {
  struct Case { const char* code; FormatKind kind; };
  const Case cases[] = {
      {"General", FormatKind::General},     {"0.00", FormatKind::General},
      {"0.00E+00", FormatKind::General},    {"#,##0.00;[Red]-#,##0.00", FormatKind::General},
      {"yyyy-mm-dd", FormatKind::Date},     {"[$-409]h:mm AM/PM", FormatKind::Date},
      {"[h]:mm:ss", FormatKind::Date},      {"d/m/yy", FormatKind::Date},
      {"\"$\"#,##0.00", FormatKind::Currency}, {"$#,##0", FormatKind::Currency},
      {"#,##0.00 [$EUR]", FormatKind::Currency}, {"[$\xE2\x82\xAC-407] #,##0", FormatKind::Currency},
      {"\xC2\xA5#,##0", FormatKind::Currency}, {"\"Day\" 0", FormatKind::General},
      {"@", FormatKind::General},
  };
  // Letters in quotes or in a colour such as [Red] must not count as date parts, while [h] does.
  // [$-409] names just a locale, but [$EUR] a currency.
  for (const Case& c : cases) EXPECT_EQ(ClassifyFormatCode(c.code), c.kind) << c.code;
  // Built-in formats are known by number alone, with no code text to read.
  EXPECT_EQ(ClassifyBuiltinFormat(14), FormatKind::Date);
  EXPECT_EQ(ClassifyBuiltinFormat(22), FormatKind::Date);
  EXPECT_EQ(ClassifyBuiltinFormat(7), FormatKind::Currency);
  EXPECT_EQ(ClassifyBuiltinFormat(10), FormatKind::General);
}

TEST(FormulaShift, MovesRelativeReferences) {
  struct Case {
    const char* formula;
    // How far the formula moves; negative is up or left.
    long rows, columns;
    const char* moved;
  };
  const Case cases[] = {
      {"A1*2", 1, 0, "A2*2"},
      {"SUM(A1:B2)+$C$3+C$3+$C3", 2, 1, "SUM(B3:C4)+$C$3+D$3+$C5"},
      {"Sheet1!A1+'My sheet'!B2", 1, 1, "Sheet1!B2+'My sheet'!C3"},
      {"\"A1 stays\"&A1", 0, 1, "\"A1 stays\"&B1"},
      {"LOG10(A1)+ATAN2(B1,1)", 1, 0, "LOG10(A2)+ATAN2(B2,1)"},
      {"SUM(A:A)+SUM(2:3)+SUM($B:C)", 1, 1, "SUM(B:B)+SUM(3:4)+SUM($B:D)"},
      {"A1-1.5E+3*2+TRUE", 0, 0, "A1-1.5E+3*2+TRUE"},
      {"A1", -1, 0, "#REF!"},
      {"XFD1+1", 0, 1, "#REF!+1"},
      {"Table1[[#This Row],[A1]]*B1", 1, 0, "Table1[[#This Row],[A1]]*B2"},
      {"[1]Other!A1", 1, 0, "[1]Other!A2"},
      {"IF(A1=\"\",0,A1)", 3, 0, "IF(A4=\"\",0,A4)"},
      {"#REF!+A1", 1, 0, "#REF!+A2"},
  };
  // Parts marked with $ stay: two rows down and one column right, C$3 becomes D$3 and $C3 becomes
  // $C5. LOG10 before a bracket is a function, not a cell, and a reference pushed off the sheet
  // becomes #REF!.
  for (const Case& c : cases) EXPECT_EQ(ShiftFormula(c.formula, c.rows, c.columns), c.moved) << c.formula;
}

TEST(XmlText, CellTextEscapesRoundTrip) {
  for (std::string text : {std::string("plain"), std::string("tab\tline\ncr\r"), std::string("\x01\x1f"),
                           std::string("_x0041_ literal"), std::string("\xEF\xBF\xBE"),
                           std::string("中文")}) {
    std::string stored = EncodeCellText(text);
    // An XML reader turns a raw carriage return into a line feed, so it has to be stored as an
    // escape.
    EXPECT_EQ(stored.find('\r'), std::string::npos);
    EXPECT_EQ(DecodeCellText(stored), text);
  }
  EXPECT_EQ(DecodeCellText("a_x000D_b"), "a\rb");
  // Text that already looks like an escape would be read back as "A", so its first underscore is
  // escaped itself.
  EXPECT_EQ(EncodeCellText("_x0041_"), "_x005F_x0041_");
}

}  // namespace
}  // namespace qob::spreadsheet
