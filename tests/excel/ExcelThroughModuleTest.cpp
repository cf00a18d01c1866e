// A caller that links only the module reaches the spreadsheet application
// by its ProgID: the COM layer finds the server library beside itself.

#include <gtest/gtest.h>

#include "excel/ExcelOperatorMuster.h"
#include "tests/excel/PythonWorkbook.h"

TEST(ExcelThroughTheModule, OpensReadsAndWritesAWorkbook) {
  qob::test::ScratchFolder folder;
  const auto file = folder / "book.xlsx";
  ASSERT_EQ(qob::test::RunPython(folder, R"(
wb = openpyxl.Workbook()
wb.active["A1"] = "hello"
wb.save(sys.argv[1])
)", file), "");
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(qob::test::Wide(file).c_str());
  ASSERT_EQ(excel.OpenExcelSheet(1, 0), 1);
  CString text;
  EXPECT_EQ(excel.ReadDataFromXls(text, L"A", 1), 1);
  EXPECT_EQ(text, CString(L"hello"));
  EXPECT_EQ(excel.WriteDataToXls(3.5, L"B", 1), 1);
  excel.CloseExcelSheet();
  EXPECT_EQ(qob::test::RunPython(folder, "print(openpyxl.load_workbook(sys.argv[1]).active['B1'].value)", file),
            "3.5\n");
}
