// The call sequence of the table reader and writer, against a fake Excel
// registered as "excel.application" in this test program.

#include <gtest/gtest.h>

#include "excel/ExcelOperatorMuster.h"
#include "interfaces/com/ComApi.h"
#include "tests/excel/FakeExcel.h"

using qob::test::Excel;

namespace {

using Log = std::vector<std::wstring>;

// The fixture runs the class under test against a fake Excel whose whole state, the call log,
// cells, open arguments and object counters, lives behind Excel(). SetUp replaces that state and
// demands a COM count of zero, so each test starts from the same point. A test then drives
// TExcelOperatorMuster and compares the log with the exact calls expected, which is why logs are
// cleared between steps. TearDown runs after the test's local objects are gone, so a nonzero live
// count there means a reference was kept too long.
class ExcelOperator : public ::testing::Test {
 protected:
  void SetUp() override {
    Excel() = qob::test::FakeExcelState{};
    // Registering on every SetUp matters because one test unregisters the class to imitate an
    // Excel that does not start.
    ASSERT_EQ(qob::com::RegisterClassFunction(L"excel.application", &qob::test::CreateFakeExcel), S_OK);
    ASSERT_EQ(qob::com::ThreadInitCount(), 0u);
  }
  void TearDown() override {
    // The loop after this check ends whatever COM use a test left open, so the zero count demanded
    // by the next SetUp still holds.
    EXPECT_EQ(Excel().live, 0) << "Excel objects still referenced";
    while (qob::com::ThreadInitCount()) CoUninitialize();
  }

  // An instance opened on sheet 1 of "book.xlsx", with the log cleared.
  void Open(TExcelOperatorMuster& excel, int readOnly = 0) {
    excel.SetExcelFilePath(L"book.xlsx");
    ASSERT_EQ(excel.OpenExcelSheet(1, readOnly), 1);
    Excel().log.clear();
  }
};

// The log of a successful opening of sheet 2. The sheet count is asked for before the item, and
// the item's position is part of the entry, so this list fits only openings at position 2.
const Log kOpening = {L"CreateDispatch", L"App.Workbooks", L"Books.Open", L"Book.Worksheets",
                      L"Sheets.Count", L"Sheets.Item(2)"};

}  // namespace

TEST_F(ExcelOperator, WithoutAPathNothingStarts) {
  TExcelOperatorMuster excel;
  EXPECT_EQ(excel.OpenExcelSheet(1, 1), 0);
  EXPECT_EQ(excel.m_bReadOnly, 0);  // not changed
  EXPECT_TRUE(Excel().log.empty());
  EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
  excel.SetExcelFilePath(L"a.xlsx");
  // A null path is ignored and the path set before it stays.
  excel.SetExcelFilePath(nullptr);
  EXPECT_EQ(excel.m_strFilePath, CString(L"a.xlsx"));
}

TEST_F(ExcelOperator, OpensWithTheMissingAndReadOnlyValues) {
  // 7 stands for any nonzero flag: it must reach Excel as 1, not as 7.
  for (int readOnly : {0, 7}) {
    SCOPED_TRACE(readOnly);
    // Both rounds share one fake, so the arguments of the first opening have to go before the size
    // check below can expect exactly one entry.
    Excel().openArgs.clear();
    Excel().log.clear();
    TExcelOperatorMuster excel;
    excel.SetExcelFilePath(L"book.xlsx");
    ASSERT_EQ(excel.OpenExcelSheet(2, readOnly), 1);
    EXPECT_EQ(Excel().log, kOpening);
    EXPECT_EQ(qob::com::ThreadInitCount(), 1u);
    ASSERT_EQ(Excel().openArgs.size(), 1u);
    const auto& args = Excel().openArgs[0];
    // Books.Open takes 13 arguments. Only the path at index 0 and the read-only flag at index 2
    // carry values; the rest are VT_ERROR with DISP_E_PARAMNOTFOUND, which is how Automation marks
    // an optional argument as left out.
    ASSERT_EQ(args.size(), 13u);
    EXPECT_STREQ(args[0].bstrVal, L"book.xlsx");
    EXPECT_EQ(args[2].vt, VT_I2);
    EXPECT_EQ(args[2].iVal, readOnly ? 1 : 0);
    for (std::size_t i : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
      EXPECT_EQ(args[i].vt, VT_ERROR) << i;
      EXPECT_EQ(args[i].scode, DISP_E_PARAMNOTFOUND) << i;
    }
    excel.CloseExcelSheet();
    EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
  }
}

TEST_F(ExcelOperator, ClosingSavesOnlyWhenNotReadOnly) {
  {
    TExcelOperatorMuster excel;
    Open(excel, 1);
    // The write gives the workbook an unsaved change, so the missing Book.Save in the log below
    // comes from the read-only flag and not from there being nothing to save.
    excel.WriteDataToXls(L"x", L"A", 1);
    Excel().log.clear();
    excel.CloseExcelSheet();
    EXPECT_EQ(Excel().log, (Log{L"Books.Close", L"App.Quit"}));
    EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
  }
  {
    TExcelOperatorMuster excel;
    Open(excel, 0);
    excel.CloseExcelSheet();
    EXPECT_EQ(Excel().log, (Log{L"Book.Save", L"Books.Close", L"App.Quit"}));
    // Closing again reaches nothing and ends no COM use.
    CoInitialize(nullptr);
    Excel().log.clear();
    excel.CloseExcelSheet();
    EXPECT_TRUE(Excel().log.empty());
    // The remaining 1 is the test's own CoInitialize. If the second close ended COM use once more,
    // the count would be 0 here.
    EXPECT_EQ(qob::com::ThreadInitCount(), 1u);
    CoUninitialize();
  }
}

TEST_F(ExcelOperator, FailedOpeningsUndoWhatTheyBegan) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; they change the fake
    // through Excel().
    void (*arrange)();
    Log expected;
  };
  const Case cases[] = {
      {"Excel does not start", [] { qob::com::UnregisterClass(L"excel.application"); }, Log{}},
      {"no workbook", [] { Excel().workbookComesBack = false; },
       Log{L"CreateDispatch", L"App.Workbooks", L"Books.Open", L"App.Quit"}},
      {"no sheet", [] { Excel().sheetComesBack = false; },
       Log{L"CreateDispatch", L"App.Workbooks", L"Books.Open", L"Book.Worksheets", L"Sheets.Count",
           L"Sheets.Item(1)", L"Books.Close", L"App.Quit"}},
  };
  // Each case stops the opening one stage later, and the expected log shows the matching undo:
  // nothing when Excel never started, App.Quit when no workbook came back, Books.Close and
  // App.Quit when the sheet was missing. Book.Save appears in none of them, although the openings
  // ask for write access.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called by hand to give every case a new fake and to register the class again after the first
    // case removed it.
    SetUp();
    c.arrange();
    TExcelOperatorMuster excel;
    excel.SetExcelFilePath(L"book.xlsx");
    EXPECT_EQ(excel.OpenExcelSheet(1, 0), 0);
    EXPECT_EQ(Excel().log, c.expected);
    EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
    // The instance is still in scope, so zero live objects shows that the failed opening itself
    // released them, not the destructor.
    EXPECT_EQ(Excel().live, 0);
    EXPECT_EQ(Excel().destroyedWithoutCom, 0);  // released before the COM use ended
    // Nothing to work on afterwards.
    Excel().log.clear();
    CString text(L"old");
    EXPECT_EQ(excel.ReadDataFromXls(text, L"A", 1), 0);
    EXPECT_EQ(excel.WriteDataToXls(1, L"A", 1), 0);
    EXPECT_EQ(excel.GetUserTableRowNum(), 0);
    excel.CloseExcelSheet();
    EXPECT_TRUE(Excel().log.empty());
    EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
  }
}

TEST_F(ExcelOperator, AnExcelErrorReachesTheCallerAndCloseCleansUp) {
  Excel().raiseOnOpen = true;
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(L"broken.xlsx");
  try {
    excel.OpenExcelSheet(1, 0);
    // Without this a plain return from the opening would let the test pass unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const COleDispatchException& e) {
    EXPECT_EQ(e.m_strDescription, CString(L"The file cannot be opened."));
  }
  EXPECT_EQ(qob::com::ThreadInitCount(), 1u);  // stays until the caller closes
  Excel().log.clear();
  excel.CloseExcelSheet();
  // The opening asked for write access, yet no Book.Save is expected: Books.Open raised before it
  // could hand back a workbook.
  EXPECT_EQ(Excel().log, (Log{L"Books.Close", L"App.Quit"}));
  EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
}

TEST_F(ExcelOperator, BadSheetPositionRaises) {
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(L"book.xlsx");
  // A position Excel rejects ends in an exception, unlike the missing sheet above, which makes the
  // opening return 0. COM use therefore lasts until the close below.
  EXPECT_THROW(excel.OpenExcelSheet(9, 0), COleDispatchException);
  excel.CloseExcelSheet();
  EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
}

TEST_F(ExcelOperator, AnEmptyWorksheetCollectionOpensWithoutSheet) {
  Excel().sheetCount = 0;
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(L"book.xlsx");
  EXPECT_EQ(excel.OpenExcelSheet(1, 0), 1);
  // The opening counts as successful with a null sheet pointer, so a result of 1 does not promise
  // a sheet. Writes then return 0 without a call, while closing still saves the workbook.
  EXPECT_EQ(excel.m_Sheet.m_lpDispatch, nullptr);
  Excel().log.clear();
  EXPECT_EQ(excel.WriteDataToExcelFile(L"x", L"A1", nullptr), 0);
  EXPECT_TRUE(Excel().log.empty());
  excel.CloseExcelSheet();
  EXPECT_EQ(Excel().log, (Log{L"Book.Save", L"Books.Close", L"App.Quit"}));
}

TEST_F(ExcelOperator, WritesGoToTheNamedCells) {
  TExcelOperatorMuster excel;
  Open(excel);
  EXPECT_EQ(excel.WriteDataToXls(L"x", L"B", 3), 1);
  // Column and row are joined into one address that serves as both corners: "B" and 3 become
  // B3:B3.
  EXPECT_EQ(Excel().log, (Log{L"Sheet.Range(B3:B3)", L"Range.SetValue(B3:B3)"}));
  EXPECT_STREQ(Excel().cells[L"B3:B3"].bstrVal, L"x");

  Excel().log.clear();
  EXPECT_EQ(excel.WriteDataToXls(L"x", L"B", -1), 0);
  // A valid second corner does not make up for a null first one.
  EXPECT_EQ(excel.WriteDataToExcelFile(L"x", nullptr, L"B2"), 0);
  EXPECT_TRUE(Excel().log.empty());

  EXPECT_EQ(excel.WriteDataToExcelFile(5.5, L"A1", L"B2"), 1);
  // The fake files a value under the text of its range, so a block of cells is one entry, A1:B2,
  // and not four.
  EXPECT_EQ(Excel().cells[L"A1:B2"].vt, VT_R8);
  EXPECT_EQ(Excel().cells[L"A1:B2"].dblVal, 5.5);

  // A null second corner repeats the first, giving C1:C1, and null text is written as an empty
  // string instead of being refused.
  EXPECT_EQ(excel.WriteDataToExcelFile(static_cast<const wchar_t*>(nullptr), L"C1", nullptr), 1);
  EXPECT_EQ(Excel().cells[L"C1:C1"].vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(Excel().cells[L"C1:C1"].bstrVal), 0u);

  // Row 0 and an empty column go to Excel as they are.
  EXPECT_EQ(excel.WriteDataToXls(1.0, L"", 0), 1);
  // The empty column and row 0 give "0:0". count() is used because operator[] would add the entry
  // it is looking for.
  EXPECT_EQ(Excel().cells.count(L"0:0"), 1u);
  excel.CloseExcelSheet();
}

TEST_F(ExcelOperator, IntegersKeepTheirValue) {
  TExcelOperatorMuster excel;
  Open(excel);
  // The values sit on both sides of the 16-bit limits: 32767 and -32768 still travel as VT_I2,
  // while 32768 is one too many and needs VT_I4.
  const struct {
    int value;
    VARTYPE vt;
  } cases[] = {{32767, VT_I2}, {-32768, VT_I2}, {0, VT_I2}, {32768, VT_I4}, {-40000, VT_I4},
               {2147483647, VT_I4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(excel.WriteDataToExcelFile(c.value, L"A1", nullptr), 1);
    const _variant_t& cell = Excel().cells[L"A1:A1"];
    EXPECT_EQ(cell.vt, c.vt);
    // The member read has to match the type tag, as iVal and lVal share storage in the VARIANT.
    EXPECT_EQ(c.vt == VT_I2 ? cell.iVal : cell.lVal, c.value);
  }
  excel.CloseExcelSheet();
}

TEST_F(ExcelOperator, ReadsByTheTypeOfTheValue) {
  TExcelOperatorMuster excel;
  Open(excel);
  VARIANT date;
  VariantInit(&date);
  date.vt = VT_DATE;
  date.date = 45000;
  CY money;
  // CY counts ten-thousandths, so 15000 is an amount of 1.5.
  money.int64 = 15000;
  wchar_t pointerText[] = L"wide";
  VARIANT pointer;
  VariantInit(&pointer);
  pointer.vt = VT_LPWSTR;
  pointer.pwszVal = pointerText;
  VARIANT big;
  VariantInit(&big);
  big.vt = VT_I8;
  // 2^32 + 5 is 4294967301; cut to 32 bits it would read as 5.
  big.llVal = (LONGLONG{1} << 32) + 5;
  VARIANT bigUnsigned;
  VariantInit(&bigUnsigned);
  bigUnsigned.vt = VT_UINT;
  // Read as a signed 32-bit number this would come out as -1.
  bigUnsigned.uintVal = 4294967295u;
  VARIANT array;
  VariantInit(&array);
  array.vt = VT_ARRAY | VT_VARIANT;
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {2, 1}};
  // Two dimensions of two elements, both counted from 1. The false passed with it in the table
  // makes the _variant_t take the array over instead of copying it.
  array.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);

  const struct {
    const char* name;
    _variant_t value;
    const wchar_t* text;
  } cases[] = {
      {"pi", _variant_t(3.14159265), L"3.14159"},
      {"42.0", _variant_t(42.0), L"42"},
      {"0.5", _variant_t(0.5), L"0.5"},
      {"a million", _variant_t(1000000.0), L"1e+006"},
      {"small", _variant_t(0.00001234), L"1.234e-005"},
      {"short", _variant_t(short{-7}), L"-7"},
      {"long", _variant_t(LONG{123456}), L"123456"},
      {"64-bit, whole", _variant_t(big), L"4294967301"},
      {"unsigned beyond 2^31", _variant_t(bigUnsigned), L"4294967295"},
      {"single", _variant_t(2.5f), L"2.5"},
      {"string", _variant_t(L"\u4E2D\u6587"), L"\u4E2D\u6587"},
      {"empty string", _variant_t(L""), L""},
      {"pointer string", _variant_t(pointer, false), L"wide"},
      {"logical", _variant_t(true), L""},
      {"date", _variant_t(date), L""},
      {"currency", _variant_t(money), L""},
      {"error", _variant_t(LONG{DISP_E_DIVBYZERO}, VT_ERROR), L""},
      {"empty", _variant_t(), L""},
      {"array", _variant_t(array, false), L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Excel().cells[L"D4:D4"] = c.value;
    // The earlier text shows that a value without a readable form empties the output and does not
    // leave it alone.
    CString text(L"previous");
    const int result = excel.ReadDataFromXls(text, L"D", 4);
    EXPECT_EQ(text, CString(c.text));
    // The result says whether any text came out, so a cell holding an empty string gives 0 just as
    // a date or an error does.
    EXPECT_EQ(result, *c.text ? 1 : 0);
  }
  // A pointer string that does not convert raises the COM error exception.
  char broken[] = "\xD6";
  VARIANT badText;
  VariantInit(&badText);
  badText.vt = VT_LPSTR;
  badText.pszVal = broken;
  Excel().cells[L"D4:D4"] = _variant_t(badText, false);
  CString ignored;
  EXPECT_THROW(excel.ReadDataFromXls(ignored, L"D", 4), _com_error);

  // A refused address differs from an unreadable value: both return 0, but here the caller's text
  // is kept.
  CString untouched(L"kept");
  EXPECT_EQ(excel.ReadDataFromExcelFile(untouched, nullptr, L"A1"), 0);
  EXPECT_EQ(untouched, CString(L"kept"));
  EXPECT_EQ(excel.ReadDataFromXls(untouched, L"A", -3), 0);
  excel.CloseExcelSheet();
}

TEST_F(ExcelOperator, CountsTheUsedRange) {
  Excel().usedRows = 12;
  Excel().usedColumns = 4;
  TExcelOperatorMuster excel;
  Open(excel);
  EXPECT_EQ(excel.GetUserTableRowNum(), 12);
  EXPECT_EQ(excel.GetUserTableColNum(), 4);
  // The used range is fetched anew for each count; nothing is remembered from the first call.
  EXPECT_EQ(Excel().log, (Log{L"Sheet.UsedRange", L"Range.Rows", L"Range.Count", L"Sheet.UsedRange",
                              L"Range.Columns", L"Range.Count"}));
  excel.CloseExcelSheet();
}

TEST_F(ExcelOperator, CopiesDriveTheSameExcel) {
  TExcelOperatorMuster excel;
  Open(excel);
  const ULONG before = static_cast<qob::com::DispatchObject*>(excel.m_App.m_lpDispatch)->RefCount();
  {
    TExcelOperatorMuster copy(excel);
    EXPECT_EQ(copy.m_App.m_lpDispatch, excel.m_App.m_lpDispatch);
    EXPECT_EQ(copy.m_strFilePath, excel.m_strFilePath);
    // The copy adds exactly one reference to the same application object; it starts no second
    // Excel.
    EXPECT_EQ(static_cast<qob::com::DispatchObject*>(excel.m_App.m_lpDispatch)->RefCount(), before + 1);
    EXPECT_EQ(copy.WriteDataToXls(L"from the copy", L"A", 1), 1);
    TExcelOperatorMuster assigned;
    assigned = copy;
    // Self-assignment must not drop the reference it is about to keep; the sheet pointer is
    // compared right after.
    assigned = assigned;
    EXPECT_EQ(assigned.m_Sheet.m_lpDispatch, excel.m_Sheet.m_lpDispatch);
  }
  // The copy and the assigned instance are gone without closing, so only their references went,
  // and the original can still save and quit.
  EXPECT_EQ(static_cast<qob::com::DispatchObject*>(excel.m_App.m_lpDispatch)->RefCount(), before);
  EXPECT_STREQ(Excel().cells[L"A1:A1"].bstrVal, L"from the copy");
  excel.CloseExcelSheet();
  EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
}

TEST_F(ExcelOperator, DestructionReleasesWithoutClosing) {
  {
    TExcelOperatorMuster excel;
    Open(excel);
    // Cleared while the objects are alive, so the list checked below holds only what the
    // destructor releases, in order.
    Excel().destroyed.clear();
  }
  EXPECT_TRUE(Excel().log.empty());  // no save, close or quit
  EXPECT_EQ(Excel().live, 0);
  // Sheet, sheet collection, workbook, workbook collection, application.
  EXPECT_EQ(Excel().destroyed, (Log{L"Sheet", L"Sheets", L"Book", L"Books", L"App"}));
}

TEST_F(ExcelOperator, ClosingReleasesInTheSameOrderBeforeEndingCom) {
  TExcelOperatorMuster excel;
  Open(excel);
  Excel().destroyed.clear();
  excel.CloseExcelSheet();
  EXPECT_EQ(Excel().destroyed, (Log{L"Sheet", L"Sheets", L"Book", L"Books", L"App"}));
  // Counts objects destroyed when COM use had already ended; zero means every wrapper let go
  // before CoUninitialize.
  EXPECT_EQ(Excel().destroyedWithoutCom, 0);
  EXPECT_EQ(Excel().live, 0);
  EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
}

// Every write and read overload: a null first corner and a negative row
// return 0 and reach nothing; the out text is left as it was.
TEST_F(ExcelOperator, NullCornersAndNegativeRowsReturnZeroInEveryOverload) {
  TExcelOperatorMuster excel;
  Open(excel);
  const struct {
    const char* name;
    // One signature serves reads and writes; the write cases ignore the text, which must then
    // still be "kept".
    int (*call)(TExcelOperatorMuster&, CString&);
  } cases[] = {
      {"text, null corner",
       [](TExcelOperatorMuster& e, CString&) { return e.WriteDataToExcelFile(L"x", nullptr, L"A1"); }},
      {"integer, null corner",
       [](TExcelOperatorMuster& e, CString&) { return e.WriteDataToExcelFile(7, nullptr, L"A1"); }},
      {"real, null corner",
       [](TExcelOperatorMuster& e, CString&) { return e.WriteDataToExcelFile(7.5, nullptr, nullptr); }},
      {"read, null corner",
       [](TExcelOperatorMuster& e, CString& t) { return e.ReadDataFromExcelFile(t, nullptr, nullptr); }},
      {"text, row -1", [](TExcelOperatorMuster& e, CString&) { return e.WriteDataToXls(L"x", L"A", -1); }},
      {"integer, row -1", [](TExcelOperatorMuster& e, CString&) { return e.WriteDataToXls(7, L"A", -1); }},
      {"real, row -1", [](TExcelOperatorMuster& e, CString&) { return e.WriteDataToXls(7.5, L"A", -1); }},
      {"read, row -2147483648",
       [](TExcelOperatorMuster& e, CString& t) { return e.ReadDataFromXls(t, L"A", INT32_MIN); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CString text(L"kept");
    EXPECT_EQ(c.call(excel, text), 0);
    EXPECT_EQ(text, CString(L"kept"));
    EXPECT_TRUE(Excel().log.empty());
    EXPECT_TRUE(Excel().cells.empty());
  }
  excel.CloseExcelSheet();
}
