/*
 * Tests reading, editing and saving of workbook packages on real files. Each test gets a folder of
 * its own with a fresh sample package, opens it with Workbook::Open, changes cells in memory
 * through setValue and writes them with save or saveAs. The outcome is then checked from the disk,
 * either by opening the workbook again or by comparing the raw package parts. Other tests build
 * damaged or oversized packages and expect a SheetError, mostly of a given kind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "tests/platform/spreadsheet/ZipFixture.h"

namespace qob::spreadsheet {
namespace {

using test::FileBytes;
using test::Parts;
using test::ReadZip;
using test::SampleWorkbook;
using test::WriteZip;

// Rows for the first sheet. With t="s" the value is an index into the shared strings of
// SampleWorkbook, and the s attribute is an index into its cellXfs list, so the expectations below
// depend on the order of both. Row 4 is absent and E3 has a style but no value, which gives two
// different ways for a cell to be empty.
const char* kSampleCells =
    R"(<row r="1" spans="1:5" ht="20" customHeight="1">)"
    R"(<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="D1"><v>3.5</v></c></row>)"
    R"(<row r="2"><c r="A2" t="b"><v>1</v></c><c r="B2" t="e"><v>#DIV/0!</v></c>)"
    R"(<c r="C2" t="inlineStr"><is><t>inline</t></is></c><c r="D2"><f>D1*2</f><v>7</v></c>)"
    R"(<c r="E2" t="str"><f>"x"&amp;"y"</f><v>xy</v></c></row>)"
    R"(<row r="3"><c r="A3" s="1"><v>45000</v></c><c r="B3" s="2"><v>12.5</v></c>)"
    R"(<c r="C3" s="3"><v>45000.5</v></c><c r="D3" s="4"><v>0.25</v></c><c r="E3" s="1"/></row>)"
    R"(<row r="5"><c r="B5"><v>-1e-3</v></c></row>)";

// The sample is written anew for each test, so a test may overwrite or damage the file at path_
// without affecting the others.
class WorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::TempFolder();
    path_ = folder_ + "/sample.xlsx";
    WriteZip(path_, SampleWorkbook(kSampleCells));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Rows and columns count from 1, so {1, 4} is D1. The sheet must exist, because the result of
  // findSheet is dereferenced without a check. The const is cast away so that tests can pass any
  // workbook they hold.
  static CellValue At(const Workbook& book, const char* sheet, std::uint32_t row, std::uint32_t column) {
    auto& b = const_cast<Workbook&>(book);
    return book.value(*b.findSheet(sheet), {row, column});
  }

  std::string folder_;
  std::string path_;
};

TEST_F(WorkbookTest, ReadsEveryKindOfCell) {
  auto book = Workbook::Open(path_);
  ASSERT_EQ(book->sheetCount(), 2u);
  EXPECT_EQ(book->sheet(0).name(), "Data");
  EXPECT_EQ(book->sheet(1).name(), "Other");
  EXPECT_EQ(book->name(), "sample.xlsx");

  EXPECT_EQ(At(*book, "Data", 1, 1).text, "alpha");
  EXPECT_EQ(At(*book, "Data", 1, 2).text, "beta");  // rich runs joined
  EXPECT_EQ(At(*book, "Data", 1, 3).text, " gamma\r");  // phonetic run left out, escape decoded
  EXPECT_EQ(At(*book, "Data", 1, 4).number, 3.5);
  auto boolean = At(*book, "Data", 2, 1);
  EXPECT_EQ(boolean.type, CellValue::Type::Boolean);
  EXPECT_EQ(boolean.number, 1);
  auto error = At(*book, "Data", 2, 2);
  EXPECT_EQ(error.type, CellValue::Type::Error);
  EXPECT_EQ(error.error, CellError::Div0);
  EXPECT_EQ(At(*book, "Data", 2, 3).text, "inline");
  auto formula = At(*book, "Data", 2, 4);
  EXPECT_TRUE(formula.hasFormula);
  EXPECT_EQ(formula.number, 7);
  EXPECT_EQ(At(*book, "Data", 2, 5).text, "xy");
  // The format comes from the cell's style. A3 has s="1", the second cellXfs entry, whose number
  // format 164 is yyyy\-mm\-dd, hence a date. B3 leads to 165 with a dollar sign, C3 to the
  // built-in date format 14, and D3 to the percent format 10, which counts as General.
  EXPECT_EQ(At(*book, "Data", 3, 1).format, FormatKind::Date);
  EXPECT_EQ(At(*book, "Data", 3, 2).format, FormatKind::Currency);
  EXPECT_EQ(At(*book, "Data", 3, 3).format, FormatKind::Date);
  EXPECT_EQ(At(*book, "Data", 3, 4).format, FormatKind::General);
  // E3 is present in the file with only a style, while A4 further down belongs to a row that is
  // not there at all; both must read as Empty.
  EXPECT_EQ(At(*book, "Data", 3, 5).type, CellValue::Type::Empty);
  EXPECT_EQ(At(*book, "Data", 5, 2).number, -0.001);
  EXPECT_EQ(At(*book, "Data", 4, 1).type, CellValue::Type::Empty);
  // The second sheet writes its elements with a namespace prefix, so this also shows that the
  // reader goes by namespace and not by the literal tag text.
  EXPECT_EQ(At(*book, "Other", 2, 2).number, 7);

  auto bounds = book->sheet(0).cells().bounds();
  ASSERT_TRUE(bounds);
  // The rectangle comes from the cells themselves: E2 reaches the last column and B5 the last row.
  // The sample declares A1:Z99 as its dimension, which must not show here.
  EXPECT_EQ(*bounds, (CellRect{{1, 1}, {5, 5}}));
  EXPECT_EQ(*book->sheet(1).cells().bounds(), (CellRect{{2, 2}, {2, 2}}));
}

TEST_F(WorkbookTest, SaveRewritesOnlyWhatChanged) {
  // Taken before the save, which replaces the file at the same path.
  Parts before = ReadZip(path_);
  {
    auto book = Workbook::Open(path_);
    // The sheet is called "Data"; the lookup ignores case.
    Worksheet& data = *book->findSheet("data");
    book->setValue(data, {{1, 4}, {1, 4}}, CellValue::Number(42));
    // Four cells, A7 to B8, receive the same text, which must be stored only once in the shared
    // strings.
    book->setValue(data, {{7, 1}, {8, 2}}, CellValue::Text("new text"));
    book->setValue(data, {{2, 4}, {2, 4}}, CellValue::Text("alpha"));  // reuses the shared string
    book->setValue(data, {{2, 1}, {2, 1}}, CellValue::Empty());
    EXPECT_TRUE(book->changed());
    book->save();
    EXPECT_FALSE(book->changed());
  }
  Parts after = ReadZip(path_);
  // The edited sheet, the shared strings and the workbook part may differ; all other parts must
  // match byte for byte. The size check after the loop catches parts that were added.
  for (const auto& [name, bytes] : before) {
    ASSERT_TRUE(after.count(name)) << name;
    if (name != "xl/worksheets/sheet1.xml" && name != "xl/sharedStrings.xml" &&
        name != "xl/workbook.xml") {
      EXPECT_EQ(after[name], bytes) << name << " should be carried over unchanged";
    }
  }
  EXPECT_EQ(after.size(), before.size());
  // The sheet has formulas whose cached results may be stale now.
  EXPECT_NE(after["xl/workbook.xml"].find("</sheets><calcPr fullCalcOnLoad=\"1\"/></workbook>"),
            std::string::npos);
  const std::string& sheet = after["xl/worksheets/sheet1.xml"];
  // What is outside the cells stays as it was.
  EXPECT_NE(sheet.find(R"(<mergeCells count="1"><mergeCell ref="D1:E1"/></mergeCells><drawing r:id="rId1"/></worksheet>)"), std::string::npos);
  // The dimension is worked out again on saving: column E is still the widest, and the text
  // written to A7:B8 makes row 8 the last. The declared A1:Z99 is gone.
  EXPECT_NE(sheet.find(R"(<dimension ref="A1:E8"/>)"), std::string::npos);
  // The row height survives, but the spans="1:5" attribute of the original row is dropped.
  EXPECT_NE(sheet.find(R"(<row r="1" ht="20" customHeight="1">)"), std::string::npos);
  EXPECT_NE(sheet.find(R"(<c r="E2" t="str"><f>"x"&amp;"y"</f><v>xy</v></c>)"), std::string::npos)
      << "an untouched formula stays";
  EXPECT_EQ(sheet.find("D1*2"), std::string::npos) << "an overwritten formula goes";
  EXPECT_NE(sheet.find(R"(<c r="A3" s="1"><v>45000</v></c>)"), std::string::npos);
  const std::string& sst = after["xl/sharedStrings.xml"];
  // Rich text that no edit touched keeps its markup, although the reader hands it out as plain
  // "beta".
  EXPECT_NE(sst.find(R"(<si><r><rPr><b/></rPr><t>be</t></r><r><t>ta</t></r></si>)"), std::string::npos);
  EXPECT_NE(sst.find("<si><t>new text</t></si></sst>"), std::string::npos);
  // Three strings from the sample plus "new text" make four. The "alpha" put into D2 finds the
  // existing entry and adds none.
  EXPECT_NE(sst.find(R"(uniqueCount="4")"), std::string::npos);

  auto book = Workbook::Open(path_);
  EXPECT_EQ(At(*book, "Data", 1, 4).number, 42);
  EXPECT_EQ(At(*book, "Data", 8, 2).text, "new text");
  EXPECT_EQ(At(*book, "Data", 2, 4).text, "alpha");
  EXPECT_FALSE(At(*book, "Data", 2, 4).hasFormula);
  EXPECT_EQ(At(*book, "Data", 2, 1).type, CellValue::Type::Empty);
  EXPECT_EQ(At(*book, "Data", 1, 2).text, "beta");
  EXPECT_EQ(At(*book, "Data", 2, 5).text, "xy");
  EXPECT_EQ(At(*book, "Data", 1, 3).text, " gamma\r");
  EXPECT_EQ(At(*book, "Other", 2, 2).number, 7);
}

TEST_F(WorkbookTest, UnchangedPartsAreCopiedAsStored) {
  {
    auto book = Workbook::Open(path_);
    // This first save brings the workbook part into its final state, so that the second save has
    // no reason to rewrite it. Without it the comparison below would also find that part changed.
    book->setValue(book->sheet(0), {{1, 4}, {1, 4}}, CellValue::Number(1));
    book->save();  // sets fullCalcOnLoad in the workbook part
  }
  auto before = test::StoredEntries(path_);
  // The stored entries include the modification time. A part compressed again to the same bytes
  // would differ only there, and without the pause both times could fall into the same two-second
  // step and hide it.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // zip times count in 2 s
  {
    auto book = Workbook::Open(path_);
    // A number leaves the shared strings alone, so the second sheet is the one part that should be
    // written anew.
    book->setValue(book->sheet(1), {{1, 1}, {1, 1}}, CellValue::Number(2));
    book->save();
  }
  auto after = test::StoredEntries(path_);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, stored] : before) {
    if (name == "xl/worksheets/sheet2.xml") {
      EXPECT_NE(after[name], stored);
    } else {
      EXPECT_EQ(after[name], stored) << name;
    }
  }
}

TEST_F(WorkbookTest, ReplacedFormulasKeepThePackageConsistent) {
  // Two groups of shared formulas. B1 holds the text for B1:B3, while B2 and B3 only name group 0,
  // so overwriting B1 would take their formula away. Group 1 in C3:C4 is not edited and shows that
  // the change stays within one group.
  Parts parts = SampleWorkbook(
      R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c></row>)"
      R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>4</v></c></row>)"
      R"(<row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>6</v></c>)"
      R"(<c r="C3"><f t="shared" ref="C3:C4" si="1">A3</f><v>3</v></c></row>)"
      R"(<row r="4"><c r="C4"><f t="shared" si="1"/><v>0</v></c><c r="D4" vm="1"><v>9</v></c></row>)");
  parts["xl/calcChain.xml"] = R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B1" i="1"/></calcChain>)";
  std::string& rels = parts["xl/_rels/workbook.xml.rels"];
  // The calculation chain is known to the package in three places: the part itself, this
  // relationship and the content type below. When the chain is dropped all three must go, or the
  // package would refer to a part it lacks.
  rels.insert(rels.find("</Relationships>"),
              R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)");
  std::string& types = parts["[Content_Types].xml"];
  types.insert(types.find("</Types>"),
               R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)");
  WriteZip(path_, parts);

  // A value without a formula changes nothing about the chain.
  {
    auto book = Workbook::Open(path_);
    book->setValue(book->sheet(0), {{1, 1}, {1, 1}}, CellValue::Number(5));
    book->save();
  }
  EXPECT_TRUE(ReadZip(path_).count("xl/calcChain.xml"));

  // Replacing the first cell of a shared formula: the chain goes, the other
  // cells of the group get formulas of their own, other groups and
  // attributes stay.
  {
    auto book = Workbook::Open(path_);
    book->setValue(book->sheet(0), {{1, 2}, {1, 2}}, CellValue::Number(10));
    book->save();
  }
  Parts after = ReadZip(path_);
  EXPECT_FALSE(after.count("xl/calcChain.xml"));
  EXPECT_EQ(after["xl/_rels/workbook.xml.rels"].find("calcChain"), std::string::npos);
  EXPECT_EQ(after["[Content_Types].xml"].find("calcChain"), std::string::npos);
  const std::string& sheet = after["xl/worksheets/sheet1.xml"];
  // The text of B1 is moved along with the cell: A1*2 becomes A2*2 one row down and A3*2 two rows
  // down. The cached results 4 and 6 are kept as they were.
  EXPECT_NE(sheet.find(R"(<c r="B2"><f>A2*2</f><v>4</v></c>)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<c r="B3"><f>A3*2</f><v>6</v></c>)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<c r="C4"><f t="shared" si="1"/><v>0</v></c>)"), std::string::npos);
  EXPECT_NE(sheet.find(R"(<c r="D4" vm="1"><v>9</v></c>)"), std::string::npos);
  auto book = Workbook::Open(path_);
  EXPECT_EQ(At(*book, "Data", 1, 2).number, 10);
  EXPECT_TRUE(At(*book, "Data", 3, 2).hasFormula);
  EXPECT_EQ(At(*book, "Data", 3, 2).number, 6);
  EXPECT_TRUE(At(*book, "Data", 3, 3).hasFormula);
}

TEST_F(WorkbookTest, DatesAndAmountsGetAFormatThatShowsThem) {
  Parts before = ReadZip(path_);
  {
    auto book = Workbook::Open(path_);
    Worksheet& sheet = book->sheet(1);
    // The fraction .5 is noon, so the value needs a format that shows a time as well as a date;
    // number format 22 in the styles below does that.
    CellValue date = CellValue::Number(45352.5);
    date.format = FormatKind::Date;
    CellValue amount = CellValue::Number(12.25);
    amount.format = FormatKind::Currency;
    book->setValue(sheet, {{1, 1}, {1, 2}}, date);
    book->setValue(sheet, {{2, 1}, {2, 1}}, amount);
    book->setValue(sheet, {{3, 1}, {3, 1}}, date);
    // Style 2 of the sample leads to number format 165, the one with the dollar sign. Since it
    // already shows an amount, writing one must not swap it for the new currency style.
    book->sheet(1).cells().at(4, 1).style = 2;  // already a currency format: kept
    book->setValue(sheet, {{4, 1}, {4, 1}}, amount);
    book->save();
  }
  auto book = Workbook::Open(path_);
  EXPECT_EQ(At(*book, "Other", 1, 1).format, FormatKind::Date);
  EXPECT_EQ(At(*book, "Other", 1, 2).format, FormatKind::Date);
  EXPECT_EQ(At(*book, "Other", 2, 1).format, FormatKind::Currency);
  EXPECT_EQ(book->sheet(1).cells().find(1, 1)->style, 5u);  // one new format serves both cells
  EXPECT_EQ(book->sheet(1).cells().find(3, 1)->style, 5u);
  EXPECT_EQ(book->sheet(1).cells().find(4, 1)->style, 2u);
  std::string styles = ReadZip(path_)["xl/styles.xml"];
  // New styles are appended to the five the sample has, as 5 for the dates and 6 for the amount,
  // which gives the count of 7. Putting them anywhere else would shift the numbers that existing
  // cells refer to.
  EXPECT_NE(styles.find(R"(<xf numFmtId="22" applyNumberFormat="1"/><xf numFmtId="7" applyNumberFormat="1"/></cellXfs>)"),
            std::string::npos) << styles;
  EXPECT_NE(styles.find(R"(<cellXfs count="7">)"), std::string::npos);
}

TEST_F(WorkbookTest, PrefixedSheetAndMissingSharedStringsPart) {
  Parts parts = SampleWorkbook("");
  parts.erase("xl/sharedStrings.xml");
  std::string& rels = parts["xl/_rels/workbook.xml.rels"];
  // The relationship has to go together with the part, or the package would point to a part that
  // does not exist. The erased range runs from the start of rId3 to the start of rId4.
  rels.erase(rels.find("<Relationship Id=\"rId3\""), rels.find("<Relationship Id=\"rId4\"") - rels.find("<Relationship Id=\"rId3\""));
  WriteZip(path_, parts);
  {
    auto book = Workbook::Open(path_);
    book->setValue(*book->findSheet("Other"), {{1, 1}, {1, 1}}, CellValue::Text("<&>"));
    book->setValue(*book->findSheet("Other"), {{2, 2}, {2, 2}}, CellValue::Boolean(false));
    book->save();
  }
  Parts after = ReadZip(path_);
  ASSERT_TRUE(after.count("xl/sharedStrings.xml"));
  EXPECT_NE(after["[Content_Types].xml"].find("/xl/sharedStrings.xml"), std::string::npos);
  EXPECT_NE(after["xl/_rels/workbook.xml.rels"].find("Target=\"sharedStrings.xml\""), std::string::npos);
  // New cells take over the sheet's own prefix, because elements without it would fall outside the
  // spreadsheet namespace. The index is 0 as the new string table starts out empty.
  EXPECT_NE(after["xl/worksheets/sheet2.xml"].find("<x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>"), std::string::npos);
  auto book = Workbook::Open(path_);
  // These characters have a meaning in XML, so they come back unchanged only if writing escapes
  // them and reading undoes that.
  EXPECT_EQ(At(*book, "Other", 1, 1).text, "<&>");
  EXPECT_EQ(At(*book, "Other", 2, 2).type, CellValue::Type::Boolean);
}

TEST_F(WorkbookTest, ReadOnlyRefusesSave) {
  std::string bytes = FileBytes(path_);
  auto book = Workbook::Open(path_, {.readOnly = true});
  // Edits in memory are accepted even when the workbook is read-only; the refusal comes from save.
  book->setValue(book->sheet(0), {{1, 1}, {1, 1}}, CellValue::Number(1));
  try {
    book->save();
    FAIL() << "saved a read-only workbook";
  } catch (const SheetError& e) {
    EXPECT_EQ(e.kind(), SheetErrorKind::ReadOnly);
  }
  EXPECT_EQ(FileBytes(path_), bytes);
  // A copy under another name is allowed.
  book->saveAs(folder_ + "/copy.xlsx");
  EXPECT_EQ(FileBytes(path_), bytes);
  // The copy contains the edit made above, so saveAs writes the current state and not just the
  // bytes of the source file.
  EXPECT_EQ(At(*Workbook::Open(folder_ + "/copy.xlsx"), "Data", 1, 1).number, 1);
}

TEST_F(WorkbookTest, NewWorkbookSavesAsMinimalPackage) {
  auto book = Workbook::CreateNew("Book1");
  EXPECT_EQ(book->name(), "Book1");
  EXPECT_THROW(book->save(), SheetError);  // no file yet
  book->setValue(book->sheet(0), {{2, 2}, {2, 2}}, CellValue::Text("hello"));
  book->setValue(book->sheet(0), {{3, 3}, {3, 3}}, CellValue::Number(2.5));
  book->saveAs(folder_ + "/new.xlsx");
  EXPECT_EQ(book->name(), "new.xlsx");
  auto parts = ReadZip(folder_ + "/new.xlsx");
  EXPECT_EQ(parts.begin()->first, "[Content_Types].xml");
  auto again = Workbook::Open(folder_ + "/new.xlsx");
  EXPECT_EQ(again->sheet(0).name(), "Sheet1");
  EXPECT_EQ(At(*again, "Sheet1", 2, 2).text, "hello");
  EXPECT_EQ(At(*again, "Sheet1", 3, 3).number, 2.5);
}

TEST_F(WorkbookTest, RectangleWritesAndClears) {
  auto book = Workbook::Open(path_);
  Worksheet& sheet = book->sheet(1);
  // One call fills the whole rectangle, here the four cells A10 to B11.
  book->setValue(sheet, {{10, 1}, {11, 2}}, CellValue::Number(5.5));
  for (std::uint32_t r : {10u, 11u})
    for (std::uint32_t c : {1u, 2u}) EXPECT_EQ(At(*book, "Other", r, c).number, 5.5);
  book->setValue(sheet, {{1, 1}, {kMaxRows, 1}}, CellValue::Empty());  // a whole column, cheaply
  EXPECT_EQ(At(*book, "Other", 10, 1).type, CellValue::Type::Empty);
  EXPECT_EQ(At(*book, "Other", 10, 2).number, 5.5);
  // Filling the entire sheet would need 1048576 × 16384 cells, about 17 billion, so it has to be
  // refused before they are created. Clearing a full column above is fine, since it creates
  // nothing.
  EXPECT_THROW(book->setValue(sheet, {{1, 1}, {kMaxRows, kMaxColumns}}, CellValue::Number(1)), SheetError);
  // A cell holds at most 32767 characters: one more is refused, and exactly that many is accepted
  // on the next line.
  EXPECT_THROW(book->setValue(sheet, {{1, 1}, {1, 1}}, CellValue::Text(std::string(32768, 'x'))), SheetError);
  book->setValue(sheet, {{1, 1}, {1, 1}}, CellValue::Text(std::string(32767, 'x')));
  // Invalid UTF-8 of five kinds: a byte that never occurs, a sequence cut short, an encoded
  // surrogate, an overlong zero and a code point beyond U+10FFFF. The valid text after the loop
  // has a four-byte and a three-byte character, so long sequences as such are not refused.
  for (const char* bad : {"\xFF", "a\xC3", "\xED\xA0\x80", "\xC0\x80", "\xF4\x90\x80\x80"})
    EXPECT_THROW(book->setValue(sheet, {{1, 1}, {1, 1}}, CellValue::Text(bad)), SheetError) << bad;
  book->setValue(sheet, {{1, 1}, {1, 1}}, CellValue::Text("\xF0\x9F\x98\x80 \xE4\xB8\xAD"));
}

// Damaged, hostile or foreign files: each gives its error and leaves the file as it was.
TEST_F(WorkbookTest, RefusesBadFiles) {
  struct Case {
    const char* name;
    // Creates the file at the given path, or does nothing when the case is about a missing file.
    std::function<void(const std::string&)> make;
    SheetErrorKind kind;
  };
  // Both helpers return functions that run later, in the loop, so they capture their arguments by
  // value.
  auto withSheet = [](std::string cells) {
    return [cells](const std::string& p) { WriteZip(p, SampleWorkbook(cells)); };
  };
  auto withPart = [](std::string part, std::string bytes) {
    return [part, bytes](const std::string& p) {
      Parts parts = SampleWorkbook("");
      parts[part] = bytes;
      WriteZip(p, parts);
    };
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, SheetErrorKind::FileNotFound},
      {"not a zip", [](const std::string& p) { std::ofstream(p) << "just text, not a package"; },
       SheetErrorKind::NotAWorkbook},
      {"empty file", [](const std::string& p) { std::ofstream{p}; }, SheetErrorKind::NotAWorkbook},
      {"zip without workbook", [](const std::string& p) { WriteZip(p, {{"word/document.xml", "<w/>"}}); },
       SheetErrorKind::NotAWorkbook},
      {"truncated zip",
       [](const std::string& p) {
         WriteZip(p, SampleWorkbook(kSampleCells));
         std::string bytes = FileBytes(p);
         // A zip keeps its directory at the end, so cutting off the second half removes the list
         // of entries.
         std::ofstream(p, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
       },
       SheetErrorKind::NotAWorkbook},
      {"corrupted data",
       [](const std::string& p) {
         Parts parts = SampleWorkbook(std::string(kSampleCells) + std::string(2000, ' '));
         WriteZip(p, parts);
         std::string bytes = FileBytes(p);
         // Flips bits in every 97th byte but leaves the first and last 200 bytes alone, so the
         // file still begins and ends like a zip and the damage lies in between. The XOR with a
         // nonzero value changes each byte it hits.
         for (std::size_t i = 200; i < bytes.size() - 200; i += 97) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
         std::ofstream(p, std::ios::binary) << bytes;
       },
       SheetErrorKind::NotAWorkbook},
      {"malformed sheet XML", withSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"), SheetErrorKind::NotAWorkbook},
      {"row zero", withSheet("<row r=\"0\"/>"), SheetErrorKind::NotAWorkbook},
      {"cell beyond XFD", withSheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), SheetErrorKind::NotAWorkbook},
      {"row beyond the last", withSheet("<row r=\"1048577\"/>"), SheetErrorKind::NotAWorkbook},
      {"shared string out of range", withSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>"),
       SheetErrorKind::NotAWorkbook},
      {"number that is none", withSheet("<row r=\"1\"><c r=\"A1\"><v>12abc</v></c></row>"),
       SheetErrorKind::NotAWorkbook},
      {"document type", withPart("xl/workbook.xml",
                                 "<?xml version=\"1.0\"?><!DOCTYPE workbook [<!ENTITY a \"aaaa\">]><workbook/>"),
       SheetErrorKind::NotAWorkbook},
      {"missing sheet part", [](const std::string& p) {
         Parts parts = SampleWorkbook("");
         // The workbook part and its relationships still name the second sheet.
         parts.erase("xl/worksheets/sheet2.xml");
         WriteZip(p, parts);
       }, SheetErrorKind::NotAWorkbook},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = folder_ + "/bad.xlsx";
    // Each case starts without a file, so nothing of the previous case is left over.
    std::filesystem::remove(p);
    c.make(p);
    // The placeholder stands for "no file", so the comparison at the end also notices when opening
    // creates one.
    std::string bytes = std::filesystem::exists(p) ? FileBytes(p) : std::string("<none>");
    try {
      Workbook::Open(p);
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "opened";
    } catch (const SheetError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_NE(std::string(e.what()), "");
    }
    EXPECT_EQ(std::filesystem::exists(p) ? FileBytes(p) : std::string("<none>"), bytes);
  }
}

TEST_F(WorkbookTest, HugeDeclaredDimensionCostsNothing) {
  Parts parts = SampleWorkbook("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");
  std::string& sheet = parts["xl/worksheets/sheet1.xml"];
  sheet.replace(sheet.find("A1:Z99"), 6, "A1:XFD1048576");
  WriteZip(path_, parts);
  auto book = Workbook::Open(path_);
  // Storage follows the cells that exist, not the declared range: the sheet claims every cell up
  // to XFD1048576 but has just the last one.
  EXPECT_EQ(book->sheet(0).cells().cellCount(), 1u);
  EXPECT_EQ(At(*book, "Data", kMaxRows, kMaxColumns).number, 1);
}

TEST_F(WorkbookTest, ZipBombStopsAtTheCap) {
  // 64 MB of blanks inside the sheet data inflate from a few hundred kB.
  Parts parts = SampleWorkbook(std::string(64 << 20, ' '));
  WriteZip(path_, parts);
  // The packed file stays under 1 MiB, so it must be the inflated size that exceeds the 8 MiB cap
  // below, not the size on disk.
  EXPECT_LT(std::filesystem::file_size(path_), 1u << 20);
  try {
    Workbook::Open(path_, {.maxInflatedBytes = 8 << 20});
    FAIL() << "opened";
  } catch (const SheetError& e) {
    EXPECT_EQ(e.kind(), SheetErrorKind::TooLarge);
  }
}

TEST_F(WorkbookTest, EmptyCellsStopAtTheCellLimit) {
  // Empty cells cost four bytes each before compression.
  std::string cells = "<row r=\"1\">";
  // The cells have no reference, so the reader places them one after another. 16000 still fit into
  // one row of 16384 columns.
  for (int i = 0; i < 16000; ++i) cells += "<c/>";
  cells += "</row>";
  WriteZip(path_, SampleWorkbook(cells));
  // The same file opens under the default limits with every empty cell counted, which shows that
  // the later refusal is due to the limit of 10000 alone.
  EXPECT_EQ(Workbook::Open(path_)->sheet(0).cells().cellCount(), 16000u);
  try {
    Workbook::Open(path_, {.maxCells = 10000});
    FAIL() << "opened";
  } catch (const SheetError& e) {
    EXPECT_EQ(e.kind(), SheetErrorKind::TooLarge);
  }
  Parts parts = SampleWorkbook("");
  std::string items;
  // The limit covers shared strings too: these 20000 empty items exceed it while the sheets have
  // hardly any cells.
  for (int i = 0; i < 20000; ++i) items += "<si/>";
  std::string& sst = parts["xl/sharedStrings.xml"];
  sst.insert(sst.find("</sst>"), items);
  WriteZip(path_, parts);
  EXPECT_THROW(Workbook::Open(path_, {.maxCells = 10000}), SheetError);
}

TEST_F(WorkbookTest, SaveThroughALinkReplacesTheFileItNames) {
  std::string link = folder_ + "/link.xlsx";
  std::filesystem::create_symlink(path_, link);
  auto book = Workbook::Open(link);
  book->setValue(book->sheet(0), {{1, 1}, {1, 1}}, CellValue::Number(3));
  book->save();
  // A save that put the new file in place of the link would leave an ordinary file here and the
  // old values at path_. Opening path_ directly below checks the second half of that.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  auto again = Workbook::Open(path_);
  EXPECT_EQ(again->value(again->sheet(0), {1, 1}).number, 3);
}

TEST_F(WorkbookTest, FailedSaveLeavesTheFile) {
  auto book = Workbook::Open(path_);
  book->setValue(book->sheet(0), {{1, 1}, {1, 1}}, CellValue::Number(9));
  std::string bytes = FileBytes(path_);
  // The target folder does not exist, so the save fails. The source file must keep its bytes, and
  // no temporary file may stay in the test's folder.
  EXPECT_THROW(book->saveAs(folder_ + "/no/such/folder/x.xlsx"), SheetError);
  EXPECT_EQ(FileBytes(path_), bytes);
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(entry.path().filename().string().find(".saving"), std::string::npos) << "temporary file left";
}

}  // namespace
}  // namespace qob::spreadsheet
