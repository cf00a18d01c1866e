#pragma once
// TExcelOperatorMuster: one worksheet of one Excel workbook as a table of
// cells, reached through Excel automation ("excel.application").
//
// Calling order: SetExcelFilePath, OpenExcelSheet; when it returns 1 any
// number of reads, writes and counts; then CloseExcelSheet. Results of
// type int are 1 for success and 0 for failure. Errors that Excel or the
// automation layer raise reach the caller as COleDispatchException (Excel
// raised the error) or COleException (any other failing call); a failed
// string conversion while reading raises _com_error.
//
// Without an object to work on (before opening, after a failed opening,
// after closing, or when the workbook has no worksheet) the cell and count
// operations reach nothing and return 0 (a read empties its out text), and
// closing does nothing.

#include "excel/ExcelDispatch.h"
#include "interfaces/mfc/CString.h"

class TExcelOperatorMuster {
 public:
  TExcelOperatorMuster();
  // The copy drives the same Excel instance (one more reference on each of
  // the five objects); closing through either quits Excel for both.
  TExcelOperatorMuster(const TExcelOperatorMuster& other);
  TExcelOperatorMuster& operator=(const TExcelOperatorMuster& other);
  // Releases the references; does not save, close or quit anything.
  virtual ~TExcelOperatorMuster();

  // A null pointer leaves the stored path unchanged.
  void SetExcelFilePath(const wchar_t* path);
  // Starts Excel, opens the workbook (read-only when bReadOnly is non-zero)
  // and selects the worksheet at position nSheet (from 1). Returns 0 for an
  // empty path or when Excel, the workbook or the sheet does not come back.
  int OpenExcelSheet(short nSheet, int bReadOnly);
  // Does nothing: Excel stays as it is (the class never changes its visibility).
  void Show();

  // Writes one value into every cell from the first to the second corner
  // (A1 references; a null second corner means the first cell alone).
  // Returns 0 when the first corner is null, else 1.
  int WriteDataToExcelFile(const wchar_t* value, const wchar_t* corner1, const wchar_t* corner2);
  // Values from -32768 to 32767 go as 16-bit integers; others as 32-bit
  // integers, so that the cell always receives exactly the given number.
  int WriteDataToExcelFile(int value, const wchar_t* corner1, const wchar_t* corner2);
  int WriteDataToExcelFile(double value, const wchar_t* corner1, const wchar_t* corner2);
  // The cell named by column letters and row number (column C, row 12: C12).
  // Returns 0 for a negative row before Excel is touched.
  int WriteDataToXls(const wchar_t* value, CString column, int row);
  int WriteDataToXls(int value, CString column, int row);
  int WriteDataToXls(double value, CString column, int row);

  // Reads a cell as text: integers in decimal ("%d"; 64-bit and unsigned
  // ones whole, never cut to 32 bits), reals with "%g", strings as they
  // are; other values (logical, date, currency, error, empty, arrays) give
  // the empty text. Returns 1 when the text is not empty, else 0; a
  // null first corner returns 0 and leaves the text untouched.
  int ReadDataFromExcelFile(CString& text, const wchar_t* corner1, const wchar_t* corner2);
  int ReadDataFromXls(CString& text, CString column, int row);

  // Rows and columns of the sheet's used range.
  long GetUserTableRowNum();
  long GetUserTableColNum();

  // Saves unless opened read-only, closes the workbooks, quits Excel,
  // releases the references and ends the COM use begun by OpenExcelSheet.
  void CloseExcelSheet();

  CString m_strFilePath;
  Ex_Application m_App;
  Ex_Workbooks m_Books;
  Ex_Workbook m_Book;
  Ex_Worksheets m_Sheets;
  Ex_Worksheet m_Sheet;
  int m_bReadOnly;

 private:
  int WriteValue(const VARIANT& value, const wchar_t* corner1, const wchar_t* corner2);
  LPDISPATCH TakeRange(const wchar_t* corner1, const wchar_t* corner2);
  void ReleaseObjects();
  void BeginComUse();
  void EndComUse();

  // Whether this instance initialised COM on its thread and has not yet
  // ended that use (copies do not inherit it).
  bool m_bComInitialised;
};
