// The table reader and writer on real .xlsx workbooks through the
// spreadsheet application ("excel.application"), checked with openpyxl.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "excel/ExcelOperatorMuster.h"
#include "interfaces/com/ComApi.h"
#include "interfaces/mfc/OleVariant.h"
#include "tests/excel/PythonWorkbook.h"

using qob::test::RunPython;
using qob::test::ScratchFolder;
using qob::test::Wide;

namespace {

// A workbook as a user would have made it: two sheets, styles, a date, a
// merged range, a column width.
const char kMakeStyledBook[] = R"(
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Rooms"
ws["A1"] = "Name"
ws["A1"].font = openpyxl.styles.Font(bold=True, color="FF0000")
ws["A1"].fill = openpyxl.styles.PatternFill("solid", fgColor="FFFF00")
ws["B1"] = "Area"
ws["A2"] = "Kitchen"
ws["B2"] = 12.5
ws["A3"] = "Hall"
ws["B3"] = 7
ws["C2"] = datetime.datetime(2024, 1, 15, 9, 30)
ws["D2"] = True
ws["G2"] = 9.99
ws["G2"].number_format = '"$"#,##0.00'
ws["H2"] = "#DIV/0!"
ws["A5"] = "\u4e2d\u6587"
ws.merge_cells("E1:F1")
ws.column_dimensions["A"].width = 30
other = wb.create_sheet("Doors")
other["A1"] = "Door"
other["B1"] = 900
wb.save(sys.argv[1])
)";

// Tests here work on files in a scratch folder that belongs to the fixture object, and GoogleTest
// builds a new fixture for each test, so no workbook carries over. Typically a Python script makes
// the workbook, the class opens and changes it, and after the close a second script or a byte
// comparison inspects the file. TearDown requires a COM count of zero, so every instance that was
// opened has to be closed within its test.
class ExcelWorkbook : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(qob::com::ThreadInitCount(), 0u); }
  ScratchFolder folder;
};

// Binary mode keeps line-end bytes untranslated, so two results are equal only if the files are
// identical.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(ExcelWorkbook, WritesThroughTheClassAreInTheFile) {
  const auto file = folder / "new.xlsx";
  // Scripts that print nothing return an empty string, so comparing with "" also catches error
  // output before the workbook is used.
  ASSERT_EQ(RunPython(folder, "openpyxl.Workbook().save(sys.argv[1])", file), "");
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(Wide(file).c_str());
  ASSERT_EQ(excel.OpenExcelSheet(1, 0), 1);
  EXPECT_EQ(excel.WriteDataToXls(L"\u95E8 x", L"B", 3), 1);
  EXPECT_EQ(excel.WriteDataToXls(32767, L"C", 1), 1);
  EXPECT_EQ(excel.WriteDataToXls(-32768, L"C", 2), 1);
  EXPECT_EQ(excel.WriteDataToXls(100000, L"C", 3), 1);
  // One value fills all four cells of the block. Column C and B3 lie outside it, so the values
  // written earlier survive.
  EXPECT_EQ(excel.WriteDataToExcelFile(5.5, L"A1", L"B2"), 1);
  // The refused write leaves D1 alone, which the check sees as None.
  EXPECT_EQ(excel.WriteDataToXls(L"never", L"D", -1), 0);
  // Closing is what saves, so the Python check has to come after it.
  excel.CloseExcelSheet();

  const std::string check = R"(
ws = openpyxl.load_workbook(sys.argv[1]).active
for ref in ["B3", "C1", "C2", "C3", "A1", "B1", "A2", "B2", "D1"]:
    v = ws[ref].value
    # Whole numbers may come back as int or float; the number must be exact.
    if isinstance(v, float) and v.is_integer() and ref.startswith("C"):
        v = int(v)
    print(ref, type(v).__name__, v)
)";
  EXPECT_EQ(RunPython(folder, check, file),
            "B3 str \u95E8 x\nC1 int 32767\nC2 int -32768\nC3 int 100000\n"
            "A1 float 5.5\nB1 float 5.5\nA2 float 5.5\nB2 float 5.5\nD1 NoneType None\n");
}

TEST_F(ExcelWorkbook, ReadsAndModifiesAUsersWorkbookKeepingTheRest) {
  const auto file = folder / "styled.xlsx";
  ASSERT_EQ(RunPython(folder, kMakeStyledBook, file), "");
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(Wide(file).c_str());
  ASSERT_EQ(excel.OpenExcelSheet(1, 0), 1);
  CString text;
  EXPECT_EQ(excel.ReadDataFromXls(text, L"A", 2), 1);
  EXPECT_EQ(text, CString(L"Kitchen"));
  EXPECT_EQ(excel.ReadDataFromXls(text, L"B", 2), 1);
  EXPECT_EQ(text, CString(L"12.5"));
  EXPECT_EQ(excel.ReadDataFromXls(text, L"B", 3), 1);
  EXPECT_EQ(text, CString(L"7"));
  // Dates, logical values, currency and errors have no text form in the reader: each gives 0 and
  // empties the text.
  EXPECT_EQ(excel.ReadDataFromXls(text, L"C", 2), 0);  // a date reads as empty text
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(excel.ReadDataFromXls(text, L"D", 2), 0);  // a logical value too
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(excel.ReadDataFromXls(text, L"G", 2), 0);  // currency
  EXPECT_TRUE(text.IsEmpty());
  // The text is already empty from the reads above; filling it again lets the next read prove that
  // an error value empties it.
  text = L"previous";
  EXPECT_EQ(excel.ReadDataFromXls(text, L"H", 2), 0);  // an error value
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(excel.ReadDataFromXls(text, L"A", 4), 0);  // an empty cell
  // A null second corner means the single cell A5.
  EXPECT_EQ(excel.ReadDataFromExcelFile(text, L"A5", nullptr), 1);
  EXPECT_EQ(text, CString(L"\u4E2D\u6587"));
  // A range of several cells comes back as an array, which has no text form either, even though A1
  // alone would read as "Name".
  EXPECT_EQ(excel.ReadDataFromExcelFile(text, L"A1", L"B2"), 0);  // an array of values

  // Only A2 and B2 are changed. The script below prints those two along with the neighbouring
  // cells, styles, merged range, column width and second sheet, which must all have survived the
  // save.
  EXPECT_EQ(excel.WriteDataToXls(L"Living", L"A", 2), 1);
  EXPECT_EQ(excel.WriteDataToXls(30.25, L"B", 2), 1);
  excel.CloseExcelSheet();

  const std::string check = R"(
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Rooms"]
print(wb.sheetnames)
print(ws["A2"].value, ws["B2"].value, ws["A3"].value, ws["B3"].value)
print(ws["C2"].value, ws["D2"].value, ws["A5"].value, ws["G2"].value, ws["G2"].number_format, ws["H2"].value, ws["H2"].data_type)
print(ws["A1"].font.b, ws["A1"].font.color.rgb, ws["A1"].fill.fgColor.rgb)
print([str(r) for r in ws.merged_cells.ranges], ws.column_dimensions["A"].width)
print(wb["Doors"]["A1"].value, wb["Doors"]["B1"].value)
)";
  // In the expected output the "e" after #DIV/0! is openpyxl's type code for an error cell, so the
  // value has not turned into plain text. The colours gain a leading 00 because openpyxl stores a
  // six-digit colour with an alpha part in front.
  EXPECT_EQ(RunPython(folder, check, file),
            "['Rooms', 'Doors']\n"
            "Living 30.25 Hall 7\n"
            "2024-01-15 09:30:00 True \u4E2D\u6587 9.99 \"$\"#,##0.00 #DIV/0! e\n"
            "True 00FF0000 00FFFF00\n"
            "['E1:F1'] 30.0\n"
            "Door 900\n");
}

TEST_F(ExcelWorkbook, OpensTheSheetAtAPosition) {
  const auto file = folder / "styled.xlsx";
  ASSERT_EQ(RunPython(folder, kMakeStyledBook, file), "");
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(Wide(file).c_str());
  // Position 2 is "Doors", as positions count from 1. Its used range is A1:B1, hence one row and
  // two columns below.
  ASSERT_EQ(excel.OpenExcelSheet(2, 1), 1);
  CString text;
  EXPECT_EQ(excel.ReadDataFromXls(text, L"B", 1), 1);
  EXPECT_EQ(text, CString(L"900"));
  EXPECT_EQ(excel.GetUserTableRowNum(), 1);
  EXPECT_EQ(excel.GetUserTableColNum(), 2);
  excel.CloseExcelSheet();
}

TEST_F(ExcelWorkbook, CountsTheUsedRangeWhereverItBegins) {
  const auto file = folder / "table.xlsx";
  // Python ranges leave out their end, so rows 2 to 5 and columns 2 to 4 are filled, and each cell
  // holds row * 10 + column: D5 gets 5 * 10 + 4 = 54.
  const std::string make = R"(
wb = openpyxl.Workbook()
ws = wb.active
for row in range(2, 6):
    for col in range(2, 5):
        ws.cell(row=row, column=col, value=row * 10 + col)
wb.save(sys.argv[1])
)";
  ASSERT_EQ(RunPython(folder, make, file), "");
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(Wide(file).c_str());
  ASSERT_EQ(excel.OpenExcelSheet(1, 1), 1);
  // The result is the height of the used range, not the number of its last row, which would be 5.
  // Code that loops over rows needs the starting row as well.
  EXPECT_EQ(excel.GetUserTableRowNum(), 4);  // B2:D5
  EXPECT_EQ(excel.GetUserTableColNum(), 3);
  CString text;
  EXPECT_EQ(excel.ReadDataFromXls(text, L"D", 5), 1);
  EXPECT_EQ(text, CString(L"54"));
  excel.CloseExcelSheet();
}

TEST_F(ExcelWorkbook, ReadOnlyLeavesTheFileAsItWas) {
  const auto file = folder / "styled.xlsx";
  ASSERT_EQ(RunPython(folder, kMakeStyledBook, file), "");
  const std::string before = Bytes(file);
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(Wide(file).c_str());
  ASSERT_EQ(excel.OpenExcelSheet(1, 1), 1);
  // The write succeeds on the open workbook even in read-only mode; the change is lost at closing,
  // as the byte comparison shows.
  EXPECT_EQ(excel.WriteDataToXls(L"changed", L"A", 2), 1);
  excel.CloseExcelSheet();
  EXPECT_EQ(Bytes(file), before);
}

TEST_F(ExcelWorkbook, ExcelsErrorsReachTheCaller) {
  const auto file = folder / "styled.xlsx";
  ASSERT_EQ(RunPython(folder, kMakeStyledBook, file), "");
  const auto text = folder / "notes.xlsx";
  // The temporary stream is destroyed at the end of this statement, so the text is on disk before
  // Excel tries to open it.
  std::ofstream(text) << "not a workbook\n";
  // Openings that Excel refuses: the dispatch exception with Excel's source
  // and description; closing ends what the opening began, and the file
  // stays as it was (a workbook that did open is saved by closing unless
  // it was opened read-only).
  const struct {
    const char* name;
    std::filesystem::path path;
    short sheet;
    int readOnly;
  } openings[] = {
      {"missing file", folder / "missing.xlsx", 1, 0},
      {"not a workbook", text, 1, 0},
      {"no third sheet", file, 3, 1},
  };
  for (const auto& o : openings) {
    SCOPED_TRACE(o.name);
    // Taken before the opening so that the comparison after the close covers the failed opening
    // and the clean-up together.
    const std::string before = std::filesystem::exists(o.path) ? Bytes(o.path) : "";
    TExcelOperatorMuster excel;
    excel.SetExcelFilePath(Wide(o.path).c_str());
    try {
      excel.OpenExcelSheet(o.sheet, o.readOnly);
      ADD_FAILURE() << "no exception";
    } catch (const COleDispatchException& e) {
      EXPECT_FALSE(e.m_strSource.IsEmpty());
      EXPECT_FALSE(e.m_strDescription.IsEmpty());
    }
    // An opening that throws leaves its COM use in place; the caller has to call CloseExcelSheet
    // even though it never got a sheet.
    EXPECT_EQ(qob::com::ThreadInitCount(), 1u);
    excel.CloseExcelSheet();
    EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
    EXPECT_EQ(std::filesystem::exists(o.path) ? Bytes(o.path) : "", before);
  }
  {
    TExcelOperatorMuster excel;
    excel.SetExcelFilePath(Wide(file).c_str());
    // Here the opening succeeds and single calls fail. Read-only mode keeps the close at the end
    // from saving the shared workbook.
    ASSERT_EQ(excel.OpenExcelSheet(1, 1), 1);
    CString text;
    // Address errors are found by Excel, not by the class: only a null corner or a negative row
    // returns 0, while an empty column with row 0 is passed on and raises.
    EXPECT_THROW(excel.ReadDataFromXls(text, L"", 0), COleDispatchException);  // not a reference
    EXPECT_THROW(excel.ReadDataFromXls(text, L"ZZZZ", 1), COleDispatchException);  // beyond the columns
    EXPECT_THROW(excel.WriteDataToXls(1, L"A", 0), COleDispatchException);
    // The second corner lacks a row number, so the pair does not form a range.
    EXPECT_THROW(excel.WriteDataToExcelFile(L"x", L"A1", L"B"), COleDispatchException);
    excel.CloseExcelSheet();
  }
}

TEST_F(ExcelWorkbook, TheWrappersOpenWithExcelsDefaults) {
  const auto file = folder / "styled.xlsx";
  ASSERT_EQ(RunPython(folder, kMakeStyledBook, file), "");
  // The wrappers are used directly, without the class that otherwise starts COM. The inner block
  // makes them release their objects before CoUninitialize.
  CoInitialize(nullptr);
  {
    Ex_Application app;
    ASSERT_TRUE(app.CreateDispatch(L"Excel.Application"));
    Ex_Workbooks books(app.GetWorkbooks());
    // The Automation marker for an omitted argument, passed twelve times so that only the path is
    // given.
    COleVariant missing(LONG{DISP_E_PARAMNOTFOUND}, VT_ERROR);
    Ex_Workbook book(books.Open(Wide(file).c_str(), missing, missing, missing, missing, missing,
                                missing, missing, missing, missing, missing, missing, missing));
    ASSERT_NE(book.m_lpDispatch, nullptr);
    Ex_Worksheets sheets(book.GetWorksheets());
    EXPECT_EQ(sheets.GetCount(), 2);
    // The position travels as a VT_I2 variant; 2 selects "Doors", whose B1 holds 900.
    Ex_Worksheet sheet(sheets.GetItem(COleVariant(short{2})));
    Ex_Range range(sheet.GetRange(COleVariant(L"B1"), COleVariant(L"B1")));
    VARIANT value = range.GetValue();
    // Excel hands out a cell's number as a double even when it is whole, so 900 does not arrive as
    // an integer.
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_EQ(value.dblVal, 900.0);
    // GetValue returns a plain VARIANT, which does not clear itself the way COleVariant does.
    VariantClear(&value);
    books.Close();
    app.Quit();
  }
  CoUninitialize();
}

TEST_F(ExcelWorkbook, RealsReadBackWithSixSignificantDigits) {
  const auto file = folder / "reals.xlsx";
  ASSERT_EQ(RunPython(folder, "openpyxl.Workbook().save(sys.argv[1])", file), "");
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(Wide(file).c_str());
  ASSERT_EQ(excel.OpenExcelSheet(1, 0), 1);
  const struct {
    double value;
    const wchar_t* text;
  } cases[] = {{3.14159265, L"3.14159"}, {42.0, L"42"}, {0.5, L"0.5"}, {1000000.0, L"1e+006"},
               {-0.000012345, L"-1.2345e-005"}};
  int row = 1;
  // Each value gets its own row, and the reading loop below walks the same table from row 1, so
  // rows and expected texts stay paired.
  for (const auto& c : cases) ASSERT_EQ(excel.WriteDataToXls(c.value, L"A", row++), 1);
  excel.CloseExcelSheet();
  // The same instance opens again without a new path: closing keeps the path that was set.
  ASSERT_EQ(excel.OpenExcelSheet(1, 1), 1);  // read back from the saved file
  row = 1;
  for (const auto& c : cases) {
    CString text;
    EXPECT_EQ(excel.ReadDataFromXls(text, L"A", row++), 1);
    // Rounding belongs to reading: 3.14159265 comes back as 3.14159. 1000000 needs seven digits,
    // more than the six kept, so it turns into 1e+006 with a three-digit exponent.
    EXPECT_EQ(text, CString(c.text));
  }
  excel.CloseExcelSheet();
}

TEST_F(ExcelWorkbook, AWorkbookWithoutWorksheetsOpensWithoutSheet) {
  const auto file = folder / "chart-only.xlsx";
  // The chart needs cells to refer to, so the data sheet is removed only after the chart sheet
  // exists. What remains is a workbook with a chart sheet and no worksheet.
  const std::string make = R"(
from openpyxl.chart import BarChart, Reference
wb = openpyxl.Workbook()
data = wb.active
data["A1"] = 1
chart = BarChart()
chart.add_data(Reference(data, min_col=1, min_row=1, max_row=1))
wb.create_chartsheet("Chart").add_chart(chart)
wb.remove(data)
wb.save(sys.argv[1])
)";
  ASSERT_EQ(RunPython(folder, make, file), "");
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(Wide(file).c_str());
  ASSERT_EQ(excel.OpenExcelSheet(1, 0), 1);
  // The opening reports success with a workbook but no sheet. Reads, writes and counts must then
  // return 0 and not call through the null pointer.
  EXPECT_EQ(excel.m_Sheet.m_lpDispatch, nullptr);
  EXPECT_NE(excel.m_Book.m_lpDispatch, nullptr);
  CString text(L"old");
  EXPECT_EQ(excel.WriteDataToXls(L"x", L"A", 1), 0);
  EXPECT_EQ(excel.ReadDataFromXls(text, L"A", 1), 0);
  EXPECT_EQ(excel.GetUserTableRowNum(), 0);
  excel.CloseExcelSheet();  // saves: the workbook opened writable
  // Reading the file again shows that the save at closing left a valid workbook with its chart
  // sheet.
  EXPECT_EQ(RunPython(folder, "print(openpyxl.load_workbook(sys.argv[1]).sheetnames)", file),
            "['Chart']\n");
}
