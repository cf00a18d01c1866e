// A room table written into a new workbook through the cell-table writer,
// then read back.
#include <ostream>

#include "excel/ExcelDispatch.h"
#include "excel/ExcelOperatorMuster.h"
#include "interfaces/com/Com.h"
#include "interfaces/mfc/OleException.h"
#include "interfaces/mfc/OleVariant.h"
#include "tools/qob_report/Report.h"

namespace qob::report {
namespace {

// Creates an empty workbook at path through the automation wrappers.
bool CreateWorkbook(const std::wstring& path) {
  // COM must stay initialised for as long as the wrappers below live. The inner block ends their
  // lifetime, so they are destroyed before CoUninitialize.
  CoInitialize(nullptr);
  bool created = false;
  {
    Ex_Application excel;
    if (excel.CreateDispatch(L"excel.application")) {
      // Automation marks an omitted optional argument by an error variant with this code, so this
      // one value fills each parameter left at its default.
      const COleVariant missing(static_cast<long>(DISP_E_PARAMNOTFOUND), VT_ERROR);
      Ex_Workbooks books(excel.GetWorkbooks());
      Ex_Workbook book(books.Add(missing));
      book.SaveAs(COleVariant(path.c_str()), missing, missing, missing, missing, missing, 1, missing,
                  missing, missing, missing);
      // False for saving changes: SaveAs has already written the file.
      book.Close(COleVariant(static_cast<short>(0), VT_BOOL), missing, missing);
      excel.Quit();
      created = true;
    }
  }
  CoUninitialize();
  return created;
}

}  // namespace

// Creates the workbook, fills it through one table object, then reads it back through a second
// one, so that the values printed come from the saved file. False from CreateWorkbook means the
// application could not be started; automation errors arrive as exceptions and are reported below.
void ExcelSection(Context& context) {
  std::ostream& out = context.out;
  Heading(out, "Excel");
  const std::wstring path = (context.outputDir / "rooms.xlsx").wstring();
  try {
    if (!CreateWorkbook(path)) {
      out << "the spreadsheet application \"excel.application\" is not available\n";
      return;
    }
    TExcelOperatorMuster table;
    table.SetExcelFilePath(path.c_str());
    if (!table.OpenExcelSheet(1, 0)) {
      out << "could not open " << Utf8(path) << "\n";
      return;
    }
    table.WriteDataToXls(L"房间", L"A", 1);
    table.WriteDataToXls(L"面积 m2", L"B", 1);
    // Row 1 holds the headings, so the first room lands in row 2, which is the row read back as A2
    // and B2.
    int row = 2;
    for (const SampleRoom& room : context.plan.rooms) {
      table.WriteDataToXls(room.name.c_str(), L"A", row);
      // Square millimetres to square metres: 12,000,000 becomes 12.
      table.WriteDataToXls(room.outline.PathArea() / 1e6, L"B", row);
      ++row;
    }
    table.CloseExcelSheet();

    TExcelOperatorMuster reader;
    reader.SetExcelFilePath(path.c_str());
    if (!reader.OpenExcelSheet(1, 1)) {
      out << "could not reopen " << Utf8(path) << "\n";
      return;
    }
    CString name, area;
    reader.ReadDataFromXls(name, L"A", 2);
    reader.ReadDataFromXls(area, L"B", 2);
    out << "wrote " << Utf8(path) << ": used range " << reader.GetUserTableRowNum() << " rows x "
        << reader.GetUserTableColNum() << " columns; A2 = " << Utf8(name.str()) << ", B2 = "
        << Utf8(area.str()) << "\n";
    reader.CloseExcelSheet();
  } catch (const COleDispatchException& e) {
    out << "Excel raised an error: " << Utf8(e.m_strDescription.str()) << "\n";
  } catch (const COleException& e) {
    // The stream is shared with the other sections, so it is set back to decimal after the
    // hexadecimal code.
    out << "automation failed with code " << std::hex << e.m_sc << std::dec << "\n";
  }
}

}  // namespace qob::report
