// Workbooks exchanged with openpyxl: what this engine writes opens there
// with the values where they were put, and what openpyxl writes reads back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/spreadsheet/Workbook.h"
#include "tests/platform/spreadsheet/ZipFixture.h"

namespace qob::spreadsheet {
namespace {

// One fixed interpreter serves both the check for openpyxl and the scripts, so the check holds for
// the Python that later runs them.
constexpr const char* kPython = "/usr/bin/python3";

bool HaveOpenpyxl() {
  std::string command = std::string(kPython) + " -c 'import openpyxl' 2>/dev/null";
  // The file is looked for first, so no shell starts when Python is absent. Otherwise the exit
  // status tells whether the import worked.
  return std::filesystem::exists(kPython) && std::system(command.c_str()) == 0;
}

// Runs a Python script with the arguments; its standard output.
std::string RunPython(const std::string& folder, const std::string& script, const std::string& args) {
  std::string file = folder + "/script.py";
  // The temporary stream closes with the statement, so the script is completely written before
  // Python reads it.
  std::ofstream(file) << script;
  // Error output joins standard output, so a Python traceback appears in the failed comparison.
  std::string command = std::string(kPython) + " " + file + " " + args + " 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run python";
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // The pipe is read to its end before it is closed, and closing gives the exit status. A failing
  // script gets a prefix, so its output cannot pass for an expected result, not even for the empty
  // one.
  int status = pclose(pipe);
  if (status != 0) out = "python failed: " + out;
  return out;
}

// Every value of every sheet, one line each: sheet!cell type value.
const char* kDumpScript = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                print("%s!%s %s %r" % (ws.title, c.coordinate, type(c.value).__name__, c.value))
)";

class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, but TearDown still runs. folder_ is then
    // empty, which is why TearDown checks it.
    if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
    folder_ = test::TempFolder();
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(InteropTest, OpenpyxlReadsWhatWasWritten) {
  auto book = Workbook::CreateNew("Book1");
  Worksheet& sheet = book->sheet(0);
  // Values are set on a rectangle given by its first and last {row, column}; one cell has both
  // corners equal. {5, 3} to {6, 4} below fills C5 to D6.
  book->setValue(sheet, {{1, 1}, {1, 1}}, CellValue::Text("name"));
  // The outer spaces, the markup characters and the quotes must all survive being stored as XML.
  book->setValue(sheet, {{1, 2}, {1, 2}}, CellValue::Text("  spaced <&> \"q\" "));
  book->setValue(sheet, {{2, 1}, {2, 1}}, CellValue::Number(42));
  book->setValue(sheet, {{2, 2}, {2, 2}}, CellValue::Number(-0.125));
  book->setValue(sheet, {{3, 1}, {3, 1}}, CellValue::Boolean(true));
  book->setValue(sheet, {{3, 2}, {3, 2}}, CellValue::Text("中文"));
  book->setValue(sheet, {{5, 3}, {6, 4}}, CellValue::Number(5.5));
  // Column 28 is AB, 26 + 2, which tests a column name of two letters.
  book->setValue(sheet, {{7, 28}, {7, 28}}, CellValue::Text("line\nbreak"));
  CellValue date = CellValue::Number(45352.5);
  // Without the date format openpyxl would return the plain number. With it, 45352.5 reads as 1
  // March 2024, and the half day as 12:00.
  date.format = FormatKind::Date;
  book->setValue(sheet, {{9, 5}, {9, 5}}, date);
  std::string path = folder_ + "/engine.xlsx";
  book->saveAs(path);

  std::string dump = RunPython(folder_, kDumpScript, path);
  // The dump goes row by row and skips empty cells, so the order of the lines matters. The type
  // names matter too: 42 must arrive as int and 5.5 as float.
  EXPECT_EQ(dump,
            "Sheet1!A1 str 'name'\n"
            "Sheet1!B1 str '  spaced <&> \"q\" '\n"
            "Sheet1!A2 int 42\n"
            "Sheet1!B2 float -0.125\n"
            "Sheet1!A3 bool True\n"
            "Sheet1!B3 str '中文'\n"
            "Sheet1!C5 float 5.5\n"
            "Sheet1!D5 float 5.5\n"
            "Sheet1!C6 float 5.5\n"
            "Sheet1!D6 float 5.5\n"
            "Sheet1!AB7 str 'line\\nbreak'\n"
            "Sheet1!E9 datetime datetime.datetime(2024, 3, 1, 12, 0)\n");
}

TEST_F(InteropTest, ReadsWhatOpenpyxlWroteAndKeepsItsParts) {
  const char* write = R"(
import sys, datetime, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "First"
ws["A1"] = "text"
ws["A1"].font = Font(bold=True)
ws["B1"] = 12
ws["C1"] = 2.5
ws["D1"] = False
ws["E1"] = datetime.datetime(2024, 3, 1, 12, 0)
ws["F1"] = "=B1*2"
ws["B4"] = "中文"
ws.column_dimensions["A"].width = 30
second = wb.create_sheet("Second")
second["C3"] = "other"
wb.save(sys.argv[1])
)";
  std::string path = folder_ + "/openpyxl.xlsx";
  // The script prints nothing when it succeeds, so any output, including a Python error, stops the
  // test here.
  ASSERT_EQ(RunPython(folder_, write, path), "");
  {
    auto book = Workbook::Open(path);
    ASSERT_EQ(book->sheetCount(), 2u);
    Worksheet& first = *book->findSheet("First");
    EXPECT_EQ(book->value(first, {1, 1}).text, "text");
    EXPECT_EQ(book->value(first, {1, 2}).number, 12);
    EXPECT_EQ(book->value(first, {1, 3}).number, 2.5);
    EXPECT_EQ(book->value(first, {1, 4}).type, CellValue::Type::Boolean);
    CellValue date = book->value(first, {1, 5});
    EXPECT_EQ(date.format, FormatKind::Date);
    EXPECT_DOUBLE_EQ(date.number, 45352.5);  // 2024-03-01 12:00
    EXPECT_TRUE(book->value(first, {1, 6}).hasFormula);
    EXPECT_EQ(book->value(first, {4, 2}).text, "中文");
    EXPECT_EQ(book->value(*book->findSheet("Second"), {3, 3}).text, "other");
    // The bounds enclose all stored cells: row 4 comes from B4 and column 6 from F1, though F4
    // itself is empty.
    EXPECT_EQ(*first.cells().bounds(), (CellRect{{1, 1}, {4, 6}}));

    // One new cell and one changed cell are saved over the file from openpyxl; the scope then
    // ends, before Python opens it again.
    book->setValue(first, {{2, 1}, {2, 1}}, CellValue::Text("added"));
    book->setValue(first, {{1, 2}, {1, 2}}, CellValue::Number(13));
    book->save();
  }
  const char* check = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["First"]
print(ws["A1"].value, ws["A1"].font.b, ws["B1"].value, ws["A2"].value, ws["F1"].value,
      ws["E1"].value, ws["B4"].value, ws.column_dimensions["A"].width, wb["Second"]["C3"].value)
)";
  // Just 13 and "added" are new. The bold font, column width, formula text, date and second sheet
  // must have come through the save as openpyxl wrote them.
  EXPECT_EQ(RunPython(folder_, check, path),
            "text True 13 added =B1*2 2024-03-01 12:00:00 中文 30.0 other\n");
}

}  // namespace
}  // namespace qob::spreadsheet
