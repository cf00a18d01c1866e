// TExcelOperatorMuster: lifetime, opening, counting and closing.

#include "excel/ExcelOperatorMuster.h"

#include "interfaces/com/ComApi.h"
#include "interfaces/mfc/OleVariant.h"

TExcelOperatorMuster::TExcelOperatorMuster() : m_bReadOnly(0), m_bComInitialised(false) {}

TExcelOperatorMuster::TExcelOperatorMuster(const TExcelOperatorMuster& other)
    : m_strFilePath(other.m_strFilePath),
      m_App(other.m_App),
      m_Books(other.m_Books),
      m_Book(other.m_Book),
      m_Sheets(other.m_Sheets),
      m_Sheet(other.m_Sheet),
      m_bReadOnly(other.m_bReadOnly),
      m_bComInitialised(false) {}

TExcelOperatorMuster& TExcelOperatorMuster::operator=(const TExcelOperatorMuster& other) {
  if (this != &other) {
    m_strFilePath = other.m_strFilePath;
    m_App = other.m_App;
    m_Books = other.m_Books;
    m_Book = other.m_Book;
    m_Sheets = other.m_Sheets;
    m_Sheet = other.m_Sheet;
    m_bReadOnly = other.m_bReadOnly;
  }
  return *this;
}

// The members go in reverse order: sheet, sheet collection, workbook,
// workbook collection, application, then the path.
TExcelOperatorMuster::~TExcelOperatorMuster() = default;

void TExcelOperatorMuster::SetExcelFilePath(const wchar_t* path) {
  if (path) m_strFilePath = path;
}

int TExcelOperatorMuster::OpenExcelSheet(short nSheet, int bReadOnly) {
  if (m_strFilePath.IsEmpty()) return 0;
  m_bReadOnly = bReadOnly;
  ReleaseObjects();  // opening again replaces what an earlier opening left
  BeginComUse();

  // Excel's default for an optional argument, and the read-only argument.
  const COleVariant missing(LONG{DISP_E_PARAMNOTFOUND}, VT_ERROR);
  const COleVariant readOnly(static_cast<short>(bReadOnly ? 1 : 0));

  if (!m_App.CreateDispatch(L"excel.application")) {
    EndComUse();
    return 0;
  }
  m_Books.AttachDispatch(m_App.GetWorkbooks());
  // The file name, update links, read-only, then ten optional arguments.
  LPDISPATCH book = m_Books.Open(m_strFilePath, missing, readOnly, missing, missing, missing,
                                 missing, missing, missing, missing, missing, missing, missing);
  if (!book) {
    m_App.Quit();
    ReleaseObjects();
    EndComUse();
    return 0;
  }
  m_Book.AttachDispatch(book);
  m_Sheets.AttachDispatch(m_Book.GetWorksheets());
  if (m_Sheets.GetCount() > 0) {
    const COleVariant position(nSheet);  // VT_I2
    LPDISPATCH sheet = m_Sheets.GetItem(position);
    if (!sheet) {
      m_Books.Close();
      m_App.Quit();
      ReleaseObjects();
      EndComUse();
      return 0;
    }
    m_Sheet.AttachDispatch(sheet);
  }
  return 1;
}

void TExcelOperatorMuster::Show() {}

long TExcelOperatorMuster::GetUserTableRowNum() {
  if (!m_Sheet.m_lpDispatch) return 0;
  Ex_Range used(m_Sheet.GetUsedRange());
  Ex_Range rows(used.GetRows());
  return rows.GetCount();
}

long TExcelOperatorMuster::GetUserTableColNum() {
  if (!m_Sheet.m_lpDispatch) return 0;
  Ex_Range used(m_Sheet.GetUsedRange());
  Ex_Range columns(used.GetColumns());
  return columns.GetCount();
}

void TExcelOperatorMuster::CloseExcelSheet() {
  if (!m_bReadOnly && m_Book.m_lpDispatch) m_Book.Save();
  if (m_Books.m_lpDispatch) m_Books.Close();
  if (m_App.m_lpDispatch) m_App.Quit();
  // The references go before the thread's COM use ends.
  ReleaseObjects();
  EndComUse();
}

void TExcelOperatorMuster::ReleaseObjects() {
  m_Sheet.ReleaseDispatch();
  m_Sheets.ReleaseDispatch();
  m_Book.ReleaseDispatch();
  m_Books.ReleaseDispatch();
  m_App.ReleaseDispatch();
}

void TExcelOperatorMuster::BeginComUse() {
  if (m_bComInitialised) return;  // one use per instance at a time
  // A thread in the other apartment kind is not counted, so nothing to end.
  m_bComInitialised = SUCCEEDED(CoInitialize(nullptr));
}

void TExcelOperatorMuster::EndComUse() {
  if (!m_bComInitialised) return;
  m_bComInitialised = false;
  CoUninitialize();
}
