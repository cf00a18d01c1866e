// The application's automation objects, driven through IDispatch::Invoke
// as an automation client drives them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "interfaces/com/Com.h"
#include "interfaces/com/ComServer.h"
#include "platform/spreadsheet/Workbook.h"
#include "tests/platform/spreadsheet/ZipFixture.h"

namespace qob::spreadsheet {
namespace {

using test::FileBytes;
using test::SampleWorkbook;
using test::WriteZip;

// Invoke looks at these flags as well as at the member id: any property put there gets the named
// argument that Automation asks for, and no result slot.
constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;
constexpr WORD kMethod = DISPATCH_METHOD;
// SCODE is signed and the constant lies above its positive range, hence the cast. It is compared
// with the scode inside the exception record, while the HRESULT of the same call is
// DISP_E_EXCEPTION.
constexpr SCODE kAppError = static_cast<SCODE>(0x800A03ECu);

// Automation marks an omitted optional argument with a VT_ERROR variant holding this code. Passing
// it keeps the later arguments at their positions.
_variant_t Missing() { return _variant_t(static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR); }
_variant_t Text(const wchar_t* s) { return _variant_t(s); }
_variant_t Short(short n) { return _variant_t(n); }

// One counted reference.
class Object {
 public:
  Object() = default;
  // Takes over the caller's reference without AddRef, so the pointer must come with a reference
  // that nobody else will release.
  explicit Object(IDispatch* p) : p_(p) {}
  Object(const Object&) = delete;
  // The source is emptied, otherwise both destructors would release the same reference.
  Object(Object&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  // Swapping hands the old pointer to the expiring right-hand object, whose destructor releases
  // it.
  Object& operator=(Object&& o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Object() {
    if (p_) p_->Release();
  }
  // The pointer is borrowed and lasts as long as this Object. In a call such as
  // Invoke(Range(...).get(), ...) the temporary lives to the end of the full expression, which
  // covers the call.
  IDispatch* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  IDispatch* p_ = nullptr;
};

// The scode, source and description are filled only when hr is DISP_E_EXCEPTION. A test that finds
// DISP_E_BADINDEX in scode has therefore also shown that an exception was raised.
struct Outcome {
  HRESULT hr = S_OK;
  _variant_t result;
  SCODE scode = 0;
  std::wstring source, description;
};

// Takes the arguments in the order a caller would write them and turns one IDispatch call into an
// Outcome that owns everything it holds.
Outcome Invoke(IDispatch* object, DISPID id, WORD flags, std::vector<_variant_t> args = {}) {
  std::vector<VARIANT> reversed;
  // IDispatch wants the last argument first, so {7, "D"} is sent as {"D", 7}. These are shallow
  // VARIANT copies: strings and objects still belong to args, which outlives the call, so the
  // copies must not be cleared.
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it);
  DISPPARAMS params;
  params.rgvarg = reversed.data();
  params.cArgs = static_cast<UINT>(reversed.size());
  DISPID put = DISPID_PROPERTYPUT;
  // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in
  // rgvarg, and the reversal has put the value, written last by the caller, at index 0.
  if (flags & (kPut | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &put;
    params.cNamedArgs = 1;
  }
  Outcome out;
  EXCEPINFO info;
  VARIANT result;
  VariantInit(&result);
  out.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                          (flags & (kPut | DISPATCH_PROPERTYPUTREF)) ? nullptr : &result, &info, nullptr);
  // Attach moves ownership without a copy, so the raw result must not be cleared afterwards. After
  // a put it is still the empty variant from VariantInit.
  out.result.Attach(result);
  if (out.hr == DISP_E_EXCEPTION) {
    // With DISP_E_EXCEPTION the caller owns the strings of the record. They are copied before
    // being freed, and a null one becomes empty text because a wstring cannot be built from a null
    // pointer.
    out.scode = info.scode;
    out.source = info.bstrSource ? info.bstrSource : L"";
    out.description = info.bstrDescription ? info.bstrDescription : L"";
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  return out;
}

// Fetches a member whose value is another object. A failed call records a test failure and yields
// an empty Object; a successful call with some other result type yields an empty Object without a
// failure, so tests that depend on it check the Object itself.
Object GetObject(IDispatch* object, DISPID id, std::vector<_variant_t> args = {}, WORD flags = kGet) {
  Outcome out = Invoke(object, id, flags, std::move(args));
  EXPECT_EQ(out.hr, S_OK) << std::hex << id << " " << std::string(out.description.begin(), out.description.end());
  if (out.hr != S_OK || out.result.vt != VT_DISPATCH) return Object();
  // Detach takes the reference out of the variant. Without it the variant's destructor would
  // release the reference that the returned Object also releases.
  VARIANT v = out.result.Detach();
  return Object(v.pdispVal);
}

LONG GetLong(IDispatch* object, DISPID id) {
  Outcome out = Invoke(object, id, kGet);
  EXPECT_EQ(out.hr, S_OK);
  EXPECT_EQ(out.result.vt, VT_I4);
  return out.result.lVal;
}

// A null BSTR is a valid empty string in Automation and is returned as empty text. A VT_NULL
// result fails the type check, so mixed text has to be read with Invoke instead.
std::wstring GetText(IDispatch* object, DISPID id) {
  Outcome out = Invoke(object, id, kGet);
  EXPECT_EQ(out.hr, S_OK);
  EXPECT_EQ(out.result.vt, VT_BSTR);
  return out.result.vt == VT_BSTR && out.result.bstrVal ? out.result.bstrVal : L"";
}

// Builds the full positional list for opening a file: the path, one omitted argument, the
// read-only flag, then ten more omitted ones to reach 13. The path is widened byte by byte, which
// suits ASCII paths.
std::vector<_variant_t> OpenArgs(const std::string& path, short readOnly) {
  std::vector<_variant_t> args{_variant_t(std::wstring(path.begin(), path.end()).c_str()), Missing(),
                               Short(readOnly)};
  while (args.size() < 13) args.push_back(Missing());
  return args;
}

// Each test gets a new fixture with its own folder, workbook file and application object. Open,
// Sheet and Range walk down from app_ through the members a client would use; the collections they
// pass through are released on return, while the object handed back keeps its own reference.
class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::TempFolder();
    path_ = folder_ + "/book.xlsx";
    // The rows cover one cell of each kind: shared string, number, boolean, error, and two numbers
    // whose styles 1 and 2 make them a date and a currency amount. Later tests rely on these
    // positions and values.
    WriteZip(path_, SampleWorkbook(
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>3.14159265</v></c></row>)"
        R"(<row r="2"><c r="A2" t="b"><v>1</v></c><c r="B2" t="e"><v>#N/A</v></c></row>)"
        R"(<row r="3"><c r="A3" s="1"><v>45000</v></c><c r="B3" s="2"><v>12.5</v></c></row>)"));
    void* app = nullptr;
    ASSERT_EQ(QobComCreateObject(L"excel.application", IID_IDispatch, &app), S_OK);
    app_ = Object(static_cast<IDispatch*>(app));
  }
  // This runs after the test body's own objects are gone but before app_ is released, which
  // happens when the fixture is destroyed.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  Object Open(short readOnly = 0) {
    Object books = GetObject(app_.get(), 0x23C);
    return GetObject(books.get(), 0x2AA, OpenArgs(path_, readOnly), kMethod);
  }
  // The index is a variant because the collection accepts both a position counted from 1 and a
  // sheet name.
  Object Sheet(const Object& book, _variant_t index) {
    Object sheets = GetObject(book.get(), 0x1EE);
    return GetObject(sheets.get(), 0xAA, {index});
  }
  // Sends two arguments in either case. With one reference the second is marked as omitted; with
  // two they are opposite corners of the block.
  Object Range(const Object& sheet, const wchar_t* first, const wchar_t* second = nullptr) {
    return GetObject(sheet.get(), 0xC5, {Text(first), second ? Text(second) : Missing()});
  }

  std::string folder_, path_;
  Object app_;
};

TEST_F(DispatchTest, CreationEntry) {
  // The pointer starts out non-null so that the check below proves the failed call overwrote it
  // with null.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(QobComCreateObject(L"word.application", IID_IDispatch, &p), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(p, nullptr);
  // The program name is matched without regard to case: the other creations use lower case.
  EXPECT_EQ(QobComCreateObject(L"Excel.Application", IID_IUnknown, &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  IID other{1, 2, 3, {4}};
  EXPECT_EQ(QobComCreateObject(L"excel.application", other, &p), E_NOINTERFACE);
}

TEST_F(DispatchTest, ReachedThroughTheClassRegistry) {
  CoInitialize(nullptr);
  CLSID clsid;
  // Here the object comes from the name lookup and CoCreateInstance rather than from the direct
  // entry point. ASSERT stops the test, since the class id would be unusable after a failure.
  ASSERT_EQ(CLSIDFromProgID(L"excel.application", &clsid), S_OK);
  void* p = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &p);
  ASSERT_EQ(hr, S_OK);
  Object app(static_cast<IDispatch*>(p));
  EXPECT_EQ(GetText(app.get(), 0x6E), L"Excel");
  CoUninitialize();
}

TEST_F(DispatchTest, ReadsValuesAsTheApplicationGivesThem) {
  Object book = Open();
  ASSERT_TRUE(book);
  EXPECT_EQ(GetText(book.get(), 0x6E), L"book.xlsx");
  Object sheets = GetObject(book.get(), 0x1EE);
  EXPECT_EQ(GetLong(sheets.get(), 0x76), 2);
  Object sheet = Sheet(book, Short(1));
  EXPECT_EQ(GetText(sheet.get(), 0x6E), L"Data");
  // Sheet names are found regardless of case, and the object reports the name as stored.
  Object byName = Sheet(book, Text(L"other"));
  EXPECT_EQ(GetText(byName.get(), 0x6E), L"Other");
  EXPECT_EQ(GetLong(byName.get(), 0x1E6), 2);

  // The variant type follows the cell's kind and number format, not just the stored text. B1, A3
  // and B3 all store plain numbers but come back as double, date and currency; C9 is not in the
  // file and reads as empty.
  struct Case { const wchar_t* cell; VARTYPE vt; };
  for (const Case& c : {Case{L"A1", VT_BSTR}, Case{L"B1", VT_R8}, Case{L"A2", VT_BOOL},
                        Case{L"B2", VT_ERROR}, Case{L"A3", VT_DATE}, Case{L"B3", VT_CY},
                        Case{L"C9", VT_EMPTY}}) {
    Outcome value = Invoke(Range(sheet, c.cell).get(), 0x6, kGet);
    EXPECT_EQ(value.hr, S_OK);
    EXPECT_EQ(value.result.vt, c.vt) << std::wstring(c.cell).size();
  }
  EXPECT_STREQ(Invoke(Range(sheet, L"A1").get(), 0x6, kGet).result.bstrVal, L"alpha");
  EXPECT_EQ(Invoke(Range(sheet, L"B2").get(), 0x6, kGet).result.scode, static_cast<SCODE>(0x800A07FAu));
  EXPECT_EQ(Invoke(Range(sheet, L"A3").get(), 0x6, kGet).result.date, 45000);
  // A currency variant is an integer scaled by 10,000, so 12.5 is held as 125000.
  EXPECT_EQ(Invoke(Range(sheet, L"B3").get(), 0x6, kGet).result.cyVal.int64, 125000);
  // Member 0x56C skips the date conversion: the cell that gave VT_DATE through 0x6 gives a plain
  // double here.
  Outcome plain = Invoke(Range(sheet, L"A3").get(), 0x56C, kGet);
  EXPECT_EQ(plain.result.vt, VT_R8);
  // Member 0x8A returns what the cell shows, with its number format applied: the stored 1 of a
  // boolean reads TRUE and 12.5 reads $12.50.
  EXPECT_EQ(GetText(Range(sheet, L"A2").get(), 0x8A), L"TRUE");
  EXPECT_EQ(GetText(Range(sheet, L"B1").get(), 0x8A), L"3.14159265");
  EXPECT_EQ(GetText(Range(sheet, L"A3").get(), 0x8A), L"2023-03-15");  // yyyy\-mm\-dd
  EXPECT_EQ(GetText(Range(sheet, L"B3").get(), 0x8A), L"$12.50");      // "$"#,##0.00
  EXPECT_EQ(GetText(Range(sheet, L"B2").get(), 0x8A), L"#N/A");

  // Several cells: a 2-D array from 1.
  Outcome block = Invoke(Range(sheet, L"A1", L"B3").get(), 0x6, kGet);
  ASSERT_EQ(block.result.vt, VT_ARRAY | VT_VARIANT);
  SAFEARRAY* array = block.result.parray;
  ASSERT_EQ(SafeArrayGetDim(array), 2u);
  LONG lo = 0, hi = 0;
  // Dimension 1 is the rows, 1 to 3 for A1:B3, and dimension 2 the columns, up to 2. SafeArray
  // calls count dimensions from 1 as well.
  SafeArrayGetLBound(array, 1, &lo);
  SafeArrayGetUBound(array, 1, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  SafeArrayGetUBound(array, 2, &hi);
  EXPECT_EQ(hi, 2);
  // Indexes are given as row, then column, so {1, 2} is B1 and {3, 1} below is A3. Elements keep
  // the type the single cell would have, so A3 is still a date.
  LONG at[2] = {1, 2};
  _variant_t element;
  ASSERT_EQ(SafeArrayGetElement(array, at, element.GetAddress()), S_OK);
  EXPECT_EQ(element.vt, VT_R8);
  EXPECT_DOUBLE_EQ(element.dblVal, 3.14159265);
  at[0] = 3, at[1] = 1;
  ASSERT_EQ(SafeArrayGetElement(array, at, element.GetAddress()), S_OK);
  EXPECT_EQ(element.vt, VT_DATE);

  // The used range need not begin at A1.
  Object used = GetObject(byName.get(), 0x19C);
  // The data of this sheet starts at row 2, column 2, and the range is one row high instead of
  // stretching back to row 1.
  EXPECT_EQ(GetLong(used.get(), 0x101), 2);
  EXPECT_EQ(GetLong(used.get(), 0xF0), 2);
  EXPECT_EQ(GetLong(GetObject(used.get(), 0x102).get(), 0x76), 1);
  Object usedData = GetObject(sheet.get(), 0x19C);
  EXPECT_EQ(GetLong(GetObject(usedData.get(), 0x102).get(), 0x76), 3);
  EXPECT_EQ(GetLong(GetObject(usedData.get(), 0xF1).get(), 0x76), 2);
  EXPECT_EQ(GetText(usedData.get(), 0xEC), L"$A$1:$B$3");
}

TEST_F(DispatchTest, WritesAndSaves) {
  {
    // The inner block releases these objects before the file is read again further down.
    Object book = Open();
    Object sheet = Sheet(book, Short(1));
    EXPECT_EQ(Invoke(Range(sheet, L"B3").get(), 0x6, kPut, {Text(L"x")}).hr, S_OK);
    // A single value put into a block goes to each of its cells, here the four cells A5 to B6.
    EXPECT_EQ(Invoke(Range(sheet, L"A5", L"B6").get(), 0x6, kPut, {_variant_t(5.5)}).hr, S_OK);
    // The two ends of the 16-bit range show that short arguments keep their value and sign on the
    // way to the file.
    EXPECT_EQ(Invoke(Range(sheet, L"C1").get(), 0x6, kPut, {Short(32767)}).hr, S_OK);
    EXPECT_EQ(Invoke(Range(sheet, L"C2").get(), 0x6, kPut, {Short(-32768)}).hr, S_OK);
    EXPECT_EQ(Invoke(Range(sheet, L"C3").get(), 0x6, kPut, {_variant_t(true)}).hr, S_OK);
    // E1 has no style in the file, yet it reads back as VT_DATE, so writing a date must also give
    // the cell a date format.
    EXPECT_EQ(Invoke(Range(sheet, L"E1").get(), 0x6, kPut, {_variant_t(45000.0, VT_DATE)}).hr, S_OK);
    Outcome date = Invoke(Range(sheet, L"E1").get(), 0x6, kGet);
    EXPECT_EQ(date.result.vt, VT_DATE);
    EXPECT_EQ(date.result.date, 45000.0);
    // Cells(row, column), then a value through the default member.
    Object cells = GetObject(sheet.get(), 0xEE);
    // The column may be given as letters: row 7 with "D" is the same cell as row 7, column 4.
    Object cell = GetObject(cells.get(), 0xAA, {_variant_t(LONG{7}), Text(L"D")});
    EXPECT_EQ(GetText(cell.get(), 0xEC), L"$D$7");
    EXPECT_EQ(Invoke(cell.get(), 0x0, kPut, {_variant_t(2.0)}).hr, S_OK);
    EXPECT_EQ(Invoke(Range(sheet, L"A1").get(), 0x71, kMethod).hr, S_OK);  // ClearContents
    // The edits above have left the workbook unsaved, so this flag is false. The save must come
    // before the workbooks are closed and the application quits, as the second half reads the
    // result from disk.
    Outcome saved = Invoke(book.get(), 0x12A, kGet);
    EXPECT_EQ(saved.result.boolVal, VARIANT_FALSE);
    EXPECT_EQ(Invoke(book.get(), 0x11B, kMethod).hr, S_OK);
    Object books = GetObject(app_.get(), 0x23C);
    EXPECT_EQ(Invoke(books.get(), 0x115, kMethod).hr, S_OK);
    EXPECT_EQ(Invoke(app_.get(), 0x12E, kMethod).hr, S_OK);
    // Objects still held after the application quit answer with an error.
    Outcome late = Invoke(sheet.get(), 0x6E, kGet);
    EXPECT_EQ(late.hr, DISP_E_EXCEPTION);
  }
  // The file is reopened with the engine itself, so these checks see what was stored and not what
  // the automation objects remember. Sheets count from 0 here, unlike the 1 used above, and
  // addresses are {row, column}: {3, 2} is B3.
  auto book = Workbook::Open(path_);
  Worksheet& data = book->sheet(0);
  EXPECT_EQ(book->value(data, {3, 2}).text, "x");
  for (CellAddress a : {CellAddress{5, 1}, CellAddress{5, 2}, CellAddress{6, 1}, CellAddress{6, 2}})
    EXPECT_EQ(book->value(data, a).number, 5.5);
  EXPECT_EQ(book->value(data, {1, 3}).number, 32767);
  EXPECT_EQ(book->value(data, {2, 3}).number, -32768);
  EXPECT_EQ(book->value(data, {3, 3}).type, CellValue::Type::Boolean);
  EXPECT_EQ(book->value(data, {7, 4}).number, 2);
  EXPECT_EQ(book->value(data, {1, 1}).type, CellValue::Type::Empty);
  // The second sheet was not touched and must come through the save unchanged.
  EXPECT_EQ(book->value(book->sheet(1), {2, 2}).number, 7);
}

TEST_F(DispatchTest, ArraysFillRanges) {
  Object book = Open();
  Object sheet = Sheet(book, Short(2));
  // Each bound is {element count, lower bound}, so this is a 2 by 2 array with indexes from 1.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {2, 1}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  const _variant_t values[4] = {_variant_t(1.0), Text(L"two"), _variant_t(true), _variant_t(4.0)};
  int k = 0;
  for (LONG r = 1; r <= 2; ++r)
    for (LONG c = 1; c <= 2; ++c) {
      LONG at[2] = {r, c};
      // The array stores its own copy of each element, so values stays the owner of its strings.
      // Filling runs along each row first: 1.0 and "two" go to D1 and E1, true and 4.0 to D2 and
      // E2.
      SafeArrayPutElement(array, at, const_cast<_variant_t*>(&values[k++]));
    }
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_ARRAY | VT_VARIANT;
  arg.parray = array;
  // Passing false takes the array over without copying. From here owned destroys it, and neither
  // arg nor array may be freed.
  _variant_t owned(arg, false);
  // A range larger than the array: the cells beyond it get #N/A.
  EXPECT_EQ(Invoke(Range(sheet, L"D1", L"F2").get(), 0x6, kPut, {owned}).hr, S_OK);
  EXPECT_EQ(Invoke(Range(sheet, L"D1").get(), 0x6, kGet).result.dblVal, 1.0);
  EXPECT_STREQ(Invoke(Range(sheet, L"E1").get(), 0x6, kGet).result.bstrVal, L"two");
  EXPECT_EQ(Invoke(Range(sheet, L"D2").get(), 0x6, kGet).result.vt, VT_BOOL);
  EXPECT_EQ(Invoke(Range(sheet, L"E2").get(), 0x6, kGet).result.dblVal, 4.0);
  Outcome beyond = Invoke(Range(sheet, L"F1").get(), 0x6, kGet);
  EXPECT_EQ(beyond.result.vt, VT_ERROR);
  EXPECT_EQ(beyond.result.scode, static_cast<SCODE>(0x800A07FAu));

  // A range as the value: its values.
  Object source = Range(sheet, L"D1", L"E2");
  // Wrapping the pointer in a variant adds a reference of its own, so source can still release the
  // one it holds. I2 takes the value of E2 because cells are matched by position within the two
  // blocks.
  EXPECT_EQ(Invoke(Range(sheet, L"H1", L"I2").get(), 0x6, kPut, {_variant_t(source.get())}).hr, S_OK);
  EXPECT_STREQ(Invoke(Range(sheet, L"I1").get(), 0x6, kGet).result.bstrVal, L"two");
  EXPECT_EQ(Invoke(Range(sheet, L"I2").get(), 0x6, kGet).result.dblVal, 4.0);
}

TEST_F(DispatchTest, ErrorsAsTheApplicationRaisesThem) {
  Object books = GetObject(app_.get(), 0x23C);
  Outcome missing = Invoke(books.get(), 0x2AA, kMethod, OpenArgs(folder_ + "/none.xlsx", 0));
  EXPECT_EQ(missing.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(missing.source, L"Excel");
  EXPECT_EQ(missing.scode, kAppError);
  EXPECT_NE(missing.description.find(L"none.xlsx"), std::wstring::npos);

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is opened.
  std::ofstream(folder_ + "/text.xlsx") << "not a workbook";
  Outcome foreign = Invoke(books.get(), 0x2AA, kMethod, OpenArgs(folder_ + "/text.xlsx", 0));
  EXPECT_EQ(foreign.hr, DISP_E_EXCEPTION);
  EXPECT_FALSE(foreign.description.empty());

  Object book = Open();
  Object sheets = GetObject(book.get(), 0x1EE);
  // With two worksheets the valid positions are 1 and 2. Zero, three, a negative number and an
  // unknown name give the same bad-index code, not the general application error.
  for (_variant_t index : {Short(0), Short(3), Short(-1), Text(L"Nope")}) {
    Outcome bad = Invoke(sheets.get(), 0xAA, kGet, {index});
    EXPECT_EQ(bad.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(bad.scode, DISP_E_BADINDEX);
  }
  Object sheet = Sheet(book, Short(1));
  // Each reference breaks one rule. Rows start at 1, so A0 fails; XFE is column 24*676 + 6*26 + 5
  // = 16385, one past the last; row 1048577 is also one too far; B has no row number.
  for (const wchar_t* reference : {L"ZZZZ1", L"A0", L"", L"XFE1", L"A1048577", L"B"}) {
    Outcome bad = Invoke(sheet.get(), 0xC5, kGet, {Text(reference), Missing()});
    EXPECT_EQ(bad.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(bad.source, L"Excel");
    EXPECT_EQ(bad.scode, kAppError);
    // The message must quote the rejected reference, even the empty one, which appears as two
    // quote marks.
    EXPECT_NE(bad.description.find(L"'" + std::wstring(reference) + L"'"), std::wstring::npos);
  }
  Object cells = GetObject(sheet.get(), 0xEE);
  EXPECT_EQ(Invoke(cells.get(), 0xAA, kGet, {_variant_t(LONG{0}), _variant_t(LONG{1})}).hr, DISP_E_EXCEPTION);

  // No member pretends to work.
  EXPECT_EQ(Invoke(app_.get(), 0x117, kMethod).hr, DISP_E_MEMBERNOTFOUND);       // Calculate
  EXPECT_EQ(Invoke(Range(sheet, L"A1").get(), 0x92, kGet).hr, DISP_E_MEMBERNOTFOUND);  // Font
  EXPECT_EQ(Invoke(book.get(), 0x11A, kMethod, {Missing(), Missing(), Missing()}).hr,
            DISP_E_MEMBERNOTFOUND);  // Protect
  // Support depends on the kind of access too: 0x101 can be read but not written, and 0x6 takes a
  // put but not a put by reference.
  EXPECT_EQ(Invoke(Range(sheet, L"A1").get(), 0x101, kPut, {Short(1)}).hr, DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Invoke(Range(sheet, L"A1").get(), 0x6, DISPATCH_PROPERTYPUTREF, {_variant_t(sheet.get())}).hr,
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTest, SaveCopyAsLeavesTheWorkbookAsItIs) {
  // The file's bytes are kept to compare later: neither the edit nor the copy may change the
  // workbook's own file.
  std::string bytes = FileBytes(path_);
  Object book = Open();
  EXPECT_EQ(Invoke(Range(Sheet(book, Short(1)), L"A1").get(), 0x6, kPut, {Text(L"copied")}).hr, S_OK);
  std::string copy = folder_ + "/copy.xlsx";
  EXPECT_EQ(Invoke(book.get(), 0xAF, kMethod, {_variant_t(std::wstring(copy.begin(), copy.end()).c_str())}).hr, S_OK);
  EXPECT_EQ(FileBytes(path_), bytes);
  EXPECT_EQ(GetText(book.get(), 0x6E), L"book.xlsx");
  EXPECT_EQ(Invoke(book.get(), 0x12A, kGet).result.boolVal, VARIANT_FALSE);  // still unsaved
  auto saved = Workbook::Open(copy);
  EXPECT_EQ(saved->value(saved->sheet(0), {1, 1}).text, "copied");
  // Copying onto the workbook's own path is refused, and the bytes there must still be the ones
  // from before.
  Outcome self = Invoke(book.get(), 0xAF, kMethod, {_variant_t(std::wstring(path_.begin(), path_.end()).c_str())});
  EXPECT_EQ(self.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(FileBytes(path_), bytes);
}

TEST_F(DispatchTest, ReadOnlyWorkbookRefusesSave) {
  std::string bytes = FileBytes(path_);
  Object book = Open(1);
  EXPECT_EQ(Invoke(book.get(), 0x128, kGet).result.boolVal, VARIANT_TRUE);
  Object sheet = Sheet(book, Short(1));
  // Editing a read-only workbook works in memory. Only the save is refused, with a message that
  // says why.
  EXPECT_EQ(Invoke(Range(sheet, L"A1").get(), 0x6, kPut, {Text(L"changed")}).hr, S_OK);
  Outcome save = Invoke(book.get(), 0x11B, kMethod);
  EXPECT_EQ(save.hr, DISP_E_EXCEPTION);
  EXPECT_NE(save.description.find(L"read-only"), std::wstring::npos);
  EXPECT_EQ(FileBytes(path_), bytes);
}

TEST_F(DispatchTest, NewWorkbookSaveAs) {
  Object books = GetObject(app_.get(), 0x23C);
  Object book = GetObject(books.get(), 0xB5, {Missing()}, kMethod);
  ASSERT_TRUE(book);
  // A workbook with no file yet has a made-up name without an extension; saving under a path
  // replaces it with the file name.
  EXPECT_EQ(GetText(book.get(), 0x6E), L"Book1");
  EXPECT_EQ(GetLong(books.get(), 0x76), 1);
  Object sheet = Sheet(book, Short(1));
  EXPECT_EQ(GetText(sheet.get(), 0x6E), L"Sheet1");
  EXPECT_EQ(Invoke(Range(sheet, L"B2").get(), 0x6, kPut, {Text(L"新")}).hr, S_OK);
  std::string target = folder_ + "/made.xlsx";
  std::vector<_variant_t> args{_variant_t(std::wstring(target.begin(), target.end()).c_str())};
  EXPECT_EQ(Invoke(book.get(), 0x11C, kMethod, args).hr, S_OK);
  EXPECT_EQ(GetText(book.get(), 0x6E), L"made.xlsx");
  EXPECT_EQ(GetText(book.get(), 0x121), std::wstring(target.begin(), target.end()));
  // The collection finds the workbook under its new name at once, and ignores case.
  Object byName = GetObject(books.get(), 0xAA, {Text(L"MADE.xlsx")});
  EXPECT_TRUE(byName);
  auto reread = Workbook::Open(target);
  EXPECT_EQ(reread->value(reread->sheet(0), {2, 2}).text, "新");
}

TEST_F(DispatchTest, ClosedWorkbookDisconnectsItsObjects) {
  Object book = Open();
  Object sheet = Sheet(book, Short(1));
  Object range = Range(sheet, L"A1");
  // The argument false closes without saving. The range and sheet objects are still held here, so
  // they must stay callable and answer with an exception, while the count of open workbooks drops
  // to 0.
  EXPECT_EQ(Invoke(book.get(), 0x115, kMethod, {_variant_t(false)}).hr, S_OK);
  EXPECT_EQ(Invoke(range.get(), 0x6, kGet).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Invoke(sheet.get(), 0xC5, kGet, {Text(L"A1"), Missing()}).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(GetLong(GetObject(app_.get(), 0x23C).get(), 0x76), 0);

  // Close with SaveChanges saves first; without it the changes are dropped.
  Object again = Open();
  Object cell = Range(Sheet(again, Short(1)), L"F6");
  // F6 is set to 6 and closed with true, so the next opening sees 6. It is then set to 7 and
  // closed with no argument, and the file must still hold 6.
  EXPECT_EQ(Invoke(cell.get(), 0x6, kPut, {_variant_t(6.0)}).hr, S_OK);
  EXPECT_EQ(Invoke(again.get(), 0x115, kMethod, {_variant_t(true)}).hr, S_OK);
  Object third = Open();
  Object other = Range(Sheet(third, Short(1)), L"F6");
  EXPECT_EQ(Invoke(other.get(), 0x6, kGet).result.dblVal, 6.0);
  EXPECT_EQ(Invoke(other.get(), 0x6, kPut, {_variant_t(7.0)}).hr, S_OK);
  EXPECT_EQ(Invoke(third.get(), 0x115, kMethod).hr, S_OK);
  auto saved = Workbook::Open(path_);
  EXPECT_EQ(saved->value(saved->sheet(0), {6, 6}).number, 6.0);
}

TEST_F(DispatchTest, RangeNavigation) {
  Object book = Open();
  Object sheet = Sheet(book, Short(1));
  Object range = Range(sheet, L"B2:C4");
  EXPECT_EQ(GetLong(range.get(), 0x101), 2);
  EXPECT_EQ(GetLong(range.get(), 0xF0), 2);
  EXPECT_EQ(GetLong(range.get(), 0x76), 6);
  EXPECT_EQ(GetLong(GetObject(range.get(), 0x102).get(), 0x76), 3);
  EXPECT_EQ(GetLong(GetObject(range.get(), 0xF1).get(), 0x76), 2);
  // Called without arguments the address is absolute, with dollar signs and without the sheet. The
  // first two arguments switch off the dollar signs for the two coordinates.
  auto address = [](IDispatch* r, std::vector<_variant_t> args = {}) {
    Outcome out = Invoke(r, 0xEC, kGet, std::move(args));
    EXPECT_EQ(out.hr, S_OK);
    return std::wstring(out.result.vt == VT_BSTR && out.result.bstrVal ? out.result.bstrVal : L"");
  };
  EXPECT_EQ(address(range.get(), {_variant_t(false), _variant_t(false)}), L"B2:C4");
  EXPECT_EQ(address(range.get(), {Missing(), Missing(), _variant_t(LONG{1}), _variant_t(true)}),
            L"[book.xlsx]Data!$B$2:$C$4");
  // A single index counts along the row before moving down. In B2:C4, two columns wide, 1 is B2, 2
  // is C2 and 3 is B3.
  EXPECT_EQ(address(GetObject(range.get(), 0xAA, {_variant_t(LONG{3})}).get()), L"$B$3");
  EXPECT_EQ(address(GetObject(range.get(), 0xAA, {_variant_t(LONG{2}), _variant_t(LONG{2})}).get()), L"$C$3");
  Object rows = GetObject(range.get(), 0x102);
  // Indexing the rows object selects a whole row of the range, where the same index on the range
  // itself would select one cell.
  EXPECT_EQ(address(GetObject(rows.get(), 0xAA, {_variant_t(LONG{2})}).get()), L"$B$3:$C$3");
  // An offset moves the block and keeps its size: one down and one right turns B2:C4 into C3:D5.
  // The next member, 0x100, keeps the corner and changes the size.
  EXPECT_EQ(address(GetObject(range.get(), 0xFE, {_variant_t(LONG{1}), _variant_t(LONG{1})}).get()), L"$C$3:$D$5");
  EXPECT_EQ(address(GetObject(range.get(), 0x100, {_variant_t(LONG{1}), _variant_t(LONG{1})}).get()), L"$B$2");
  // Five rows up from row 2 would be row -3, which is off the sheet.
  EXPECT_EQ(Invoke(range.get(), 0xFE, kGet, {_variant_t(LONG{-5}), Missing()}).hr, DISP_E_EXCEPTION);
  // A reference taken from a range is relative to its top left cell, so A1 within B2:C4 is B2 of
  // the sheet.
  EXPECT_EQ(address(GetObject(range.get(), 0xC5, {Text(L"A1"), Missing()}).get()), L"$B$2");

  // Range(Cells(1, 1), Cells(3, 2)) and a reference naming the sheet.
  Object cells = GetObject(sheet.get(), 0xEE);
  Object a1 = GetObject(cells.get(), 0xAA, {_variant_t(LONG{1}), _variant_t(LONG{1})});
  Object b3 = GetObject(cells.get(), 0xAA, {_variant_t(LONG{3}), _variant_t(LONG{2})});
  Object corners = GetObject(sheet.get(), 0xC5, {_variant_t(a1.get()), _variant_t(b3.get())});
  EXPECT_EQ(address(corners.get()), L"$A$1:$B$3");
  // A reference may name the sheet it is asked of; naming a different sheet raises an exception.
  EXPECT_EQ(address(Range(sheet, L"Data!C5").get()), L"$C$5");
  EXPECT_EQ(Invoke(sheet.get(), 0xC5, kGet, {Text(L"Other!C5"), Missing()}).hr, DISP_E_EXCEPTION);

  // Text of several cells: one text when all show it, else Null.
  EXPECT_EQ(Invoke(Range(sheet, L"A1:B1").get(), 0x8A, kGet).result.vt, VT_NULL);
  // Four empty cells all show the same empty text, so the answer is an empty string and not Null.
  EXPECT_EQ(GetText(Range(sheet, L"F1:G2").get(), 0x8A), L"");
  EXPECT_EQ(Invoke(Range(sheet, L"A1").get(), 0x10B, kGet).result.boolVal, VARIANT_FALSE);
  // Whole-sheet ranges cost what the sheet stores, not what it could hold.
  EXPECT_EQ(Invoke(cells.get(), 0x10B, kGet).result.boolVal, VARIANT_FALSE);
  EXPECT_EQ(Invoke(cells.get(), 0x8A, kGet).result.vt, VT_NULL);
  EXPECT_EQ(Invoke(cells.get(), 0x6, kGet).hr, DISP_E_EXCEPTION);  // too many cells for one array
  // The whole sheet has 1,048,576 rows times 16,384 columns, 17,179,869,184 cells, while a 32-bit
  // long ends at 2,147,483,647.
  EXPECT_EQ(Invoke(cells.get(), 0x76, kGet).hr, DISP_E_EXCEPTION);  // more than a long counts
  EXPECT_EQ(Invoke(cells.get(), 0x71, kMethod).hr, S_OK);

  Object active = GetObject(app_.get(), 0x134);
  EXPECT_EQ(GetText(active.get(), 0x6E), L"book.xlsx");
  EXPECT_EQ(GetText(GetObject(active.get(), 0x133).get(), 0x6E), L"Data");
  Object books = GetObject(app_.get(), 0x23C);
  EXPECT_TRUE(GetObject(books.get(), 0xAA, {Short(1)}));
  EXPECT_EQ(Invoke(books.get(), 0xAA, kGet, {Short(2)}).scode, DISP_E_BADINDEX);
}

TEST_F(DispatchTest, ChartSheetsAreSheetsButNotWorksheets) {
  test::Parts parts = SampleWorkbook("");
  std::string& workbook = parts["xl/workbook.xml"];
  // The three edits must agree: the sheet entry points to rId7, the relationship with that id
  // gives the target, and the part is stored under the target's path. SetUp already wrote a file
  // here, so the package is replaced before it is opened.
  workbook.insert(workbook.find("</sheets>"), R"(<sheet name="Chart1" sheetId="3" r:id="rId7"/>)");
  std::string& rels = parts["xl/_rels/workbook.xml.rels"];
  rels.insert(rels.find("</Relationships>"),
              R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)");
  parts["xl/chartsheets/sheet1.xml"] = R"(<chartsheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)";
  WriteZip(path_, parts);
  Object book = Open();
  // Member 0x1E5 counts the chart sheet and 0x1EE leaves it out. The chart is found by position in
  // the first and not by name in the second.
  EXPECT_EQ(GetLong(GetObject(book.get(), 0x1E5).get(), 0x76), 3);
  EXPECT_EQ(GetLong(GetObject(book.get(), 0x1EE).get(), 0x76), 2);
  Object chart = GetObject(GetObject(book.get(), 0x1E5).get(), 0xAA, {Short(3)});
  EXPECT_EQ(GetText(chart.get(), 0x6E), L"Chart1");
  Object cell = Range(chart, L"A1");
  // A range object can be obtained from the chart sheet, but writing through it must raise an
  // exception.
  Outcome write = Invoke(cell.get(), 0x6, kPut, {_variant_t(1.0)});
  EXPECT_EQ(write.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Invoke(GetObject(book.get(), 0x1EE).get(), 0xAA, kGet, {Text(L"Chart1")}).scode, DISP_E_BADINDEX);
}

TEST_F(DispatchTest, WorkbookWithoutWorksheets) {
  test::Parts parts = SampleWorkbook("");
  std::string& workbook = parts["xl/workbook.xml"];
  // The 9 is the length of the closing tag, so the replacement swaps out the whole element with
  // both its tags.
  auto begin = workbook.find("<sheets>"), end = workbook.find("</sheets>") + 9;
  workbook.replace(begin, end - begin, "<sheets/>");
  WriteZip(path_, parts);
  Object book = Open();
  ASSERT_TRUE(book);
  Object sheets = GetObject(book.get(), 0x1EE);
  EXPECT_EQ(GetLong(sheets.get(), 0x76), 0);
  EXPECT_EQ(Invoke(sheets.get(), 0xAA, kGet, {Short(1)}).scode, DISP_E_BADINDEX);
  EXPECT_EQ(Invoke(book.get(), 0x11B, kMethod).hr, S_OK);
}

TEST_F(DispatchTest, FormulasAsTheyWouldBeTyped) {
  WriteZip(path_, SampleWorkbook(
      R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c>)"
      R"(<c r="C1"><v>0.1</v></c><c r="D1" t="s"><v>0</v></c><c r="E1" t="b"><v>1</v></c></row>)"
      R"(<row r="2"><c r="B2"><f t="shared" si="0"/><v>4</v></c></row>)"
      R"(<row r="3"><c r="B3"><f t="shared" si="0"/><v>6</v></c><c r="C3"><f>SUM(A1:A3)&amp;"x"</f><v>1</v></c></row>)"));
  Object book = Open();
  Object sheet = Sheet(book, Short(1));
  // Reads the formula member of one cell. Cells without a formula give their value as it would be
  // typed, and an empty cell gives empty text.
  auto formula = [&](const wchar_t* cell) { return GetText(Range(sheet, cell).get(), 0x105); };
  EXPECT_EQ(formula(L"B1"), L"=A1*2");
  // B2 and B3 store just the group number 0; the text stands in B1. It is shifted by the distance
  // from there, so A1 becomes A3 two rows down.
  EXPECT_EQ(formula(L"B3"), L"=A3*2");
  EXPECT_EQ(formula(L"C3"), L"=SUM(A1:A3)&\"x\"");
  EXPECT_EQ(formula(L"C1"), L"0.1");
  EXPECT_EQ(formula(L"D1"), L"alpha");
  EXPECT_EQ(formula(L"E1"), L"TRUE");
  EXPECT_EQ(formula(L"F9"), L"");
  Outcome block = Invoke(Range(sheet, L"A1", L"B2").get(), 0x105, kGet);
  ASSERT_EQ(block.result.vt, VT_ARRAY | VT_VARIANT);
  LONG at[2] = {2, 2};
  _variant_t element;
  ASSERT_EQ(SafeArrayGetElement(block.result.parray, at, element.GetAddress()), S_OK);
  EXPECT_STREQ(element.bstrVal, L"=A2*2");
  // The first cell of the group gets a value: the others keep their formulas.
  EXPECT_EQ(Invoke(Range(sheet, L"B1").get(), 0x6, kPut, {_variant_t(9.0)}).hr, S_OK);
  EXPECT_EQ(formula(L"B1"), L"9");
  EXPECT_EQ(formula(L"B2"), L"=A2*2");
  // Formulas are read here, not written: there is no calculation to give them values.
  EXPECT_EQ(Invoke(Range(sheet, L"B1").get(), 0x105, kPut, {Text(L"=A1")}).hr, DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchTest, ActiveSheetIsTheOneShownFirst) {
  test::Parts parts = SampleWorkbook("");
  std::string& workbook = parts["xl/workbook.xml"];
  // The tab index counts from 0, so 1 means the second sheet. Both the workbook and the
  // application must report it.
  workbook.insert(workbook.find("<sheets>"), R"(<bookViews><workbookView activeTab="1"/></bookViews>)");
  WriteZip(path_, parts);
  Object book = Open();
  EXPECT_EQ(GetText(GetObject(book.get(), 0x133).get(), 0x6E), L"Other");
  EXPECT_EQ(GetText(GetObject(app_.get(), 0x133).get(), 0x6E), L"Other");
}

TEST_F(DispatchTest, DatesOfThe1904System) {
  test::Parts parts = SampleWorkbook(R"(<row r="1"><c r="A1" s="1"><v>100</v></c></row>)");
  std::string& workbook = parts["xl/workbook.xml"];
  workbook.insert(workbook.find("<sheets>"), R"(<workbookPr date1904="1"/>)");
  WriteZip(path_, parts);
  Object book = Open();
  Object sheet = Sheet(book, Short(1));
  Outcome value = Invoke(Range(sheet, L"A1").get(), 0x6, kGet);
  EXPECT_EQ(value.result.vt, VT_DATE);
  // The 1904 system starts 1462 days later than the date variant's count, so the stored 100
  // becomes 100 + 1462 = 1562. Writing takes the same step back, and 0x56C shows the stored 100
  // both times.
  EXPECT_EQ(value.result.date, 1562);  // 1904-04-10
  EXPECT_EQ(Invoke(Range(sheet, L"A1").get(), 0x56C, kGet).result.dblVal, 100);
  EXPECT_EQ(Invoke(Range(sheet, L"A2").get(), 0x6, kPut, {_variant_t(1562.0, VT_DATE)}).hr, S_OK);
  EXPECT_EQ(Invoke(Range(sheet, L"A2").get(), 0x56C, kGet).result.dblVal, 100);
}

TEST_F(DispatchTest, NamesResolveToTheirIds) {
  Object book = Open();
  Object range = Range(Sheet(book, Short(1)), L"A1");
  const wchar_t* names[] = {L"value"};
  DISPID id = 0;
  // Names are matched regardless of case. The const_cast is there because the interface takes
  // non-const strings.
  EXPECT_EQ(range.get()->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(names), 1, 0, &id), S_OK);
  EXPECT_EQ(id, 0x6);
  const wchar_t* unknown[] = {L"Font"};
  EXPECT_EQ(range.get()->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(unknown), 1, 0, &id),
            DISP_E_UNKNOWNNAME);
}

}  // namespace
}  // namespace qob::spreadsheet
