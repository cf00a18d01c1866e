/*
 * Answers automation calls on the collection of open workbooks and on a single workbook. A member
 * name is looked up in a table that gives its dispatch id, and Call switches on that id, checks
 * that the member is used as a property read or as a method, and hands the longer work to a helper
 * such as Open or Close. The objects share the application state, app_, whose books list and
 * active entry change when a workbook is opened or added. Failures come back as an HRESULT or
 * through Raise, while errors thrown by the workbook itself pass through uncaught.
 */
#include "platform/spreadsheet/DispatchSupport.h"
#include "platform/spreadsheet/NameCompare.h"
#include "platform/spreadsheet/ServerObjects.h"

namespace qob::spreadsheet {

using qob::com::DispArgs;
using qob::com::SetResult;
using qob::com::SetResultBool;

namespace {

// Each id here needs a case in WorkbooksObject::Call; without one the name resolves but the call
// ends in DISP_E_MEMBERNOTFOUND. Id 0 is the automation default member, which lets a script write
// Workbooks(1) for Workbooks.Item(1).
constexpr MemberName kWorkbooksNames[] = {
    {L"Application", 0x94}, {L"Creator", 0x95}, {L"Parent", 0x96}, {L"Count", 0x76},
    {L"Item", 0xAA},        {L"_Default", 0x0}, {L"Open", 0x2AA},  {L"Add", 0xB5},
    {L"Close", 0x115},
};

constexpr MemberName kWorkbookNames[] = {
    {L"Application", 0x94}, {L"Creator", 0x95},  {L"Parent", 0x96},     {L"Name", 0x6E},
    {L"FullName", 0x121},   {L"Path", 0x123},    {L"ReadOnly", 0x128},  {L"Saved", 0x12A},
    {L"Worksheets", 0x1EE}, {L"Sheets", 0x1E5},  {L"ActiveSheet", 0x133}, {L"Save", 0x11B},
    {L"SaveAs", 0x11C},     {L"SaveCopyAs", 0xAF}, {L"Close", 0x115},
};


// A text argument (a file name); false when it is missing or no text.
bool TextArgument(const DispArgs& args, UINT index, std::string& out) {
  // On a false return out keeps its old value, so callers start with an empty string and test for
  // both cases.
  if (args.IsMissing(index)) return false;
  VARIANT text;
  VariantInit(&text);
  if (FAILED(args.Get(index, VT_BSTR, text))) return false;
  out = ToUtf8(text.bstrVal);
  // The converted text belongs to this local VARIANT, so it is freed once the UTF-8 copy is made.
  VariantClear(&text);
  return true;
}

// The slash itself is dropped: "/data/a.xlsx" gives "/data". A workbook without a file has the
// path "", which gives "".
std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// ---------------------------------------------------------------- Workbooks
std::span<const MemberName> WorkbooksObject::Names() const { return kWorkbooksNames; }

HRESULT WorkbooksObject::Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                              EXCEPINFO* info) {
  switch (id) {
    case 0x94:
    case 0x95: return CommonMember(id, flags, result);
    case 0x96:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return ReturnObject(result, new ApplicationObject(app_));
    case 0x76:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      // LONG matches the 32-bit integer type that automation clients expect, hence the cast from
      // size_t.
      return SetResult(result, static_cast<LONG>(app_->books.size()));
    case 0x0:
    case 0xAA:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return Item(args, result, info);
    case 0x2AA:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      return Open(args, result, info);
    case 0xB5: {
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      // A template argument is refused before the counter or the list is touched, so a failed Add
      // uses up no name.
      if (!args.IsMissing(0)) return Raise(info, L"Workbooks.Add from a template is not supported.");
      auto entry = std::make_shared<OpenBook>();
      // The number comes from a running counter and not from the length of the list: with the
      // counter at 2 the new workbook is "Book3", however many are open.
      entry->book = Workbook::CreateNew("Book" + std::to_string(++app_->newBookCounter));
      app_->books.push_back(entry);
      app_->active = entry;
      return ReturnObject(result, new WorkbookObject(app_, entry));
    }
    case 0x115:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      app_->closeAll();
      return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// Finds a workbook by name or by position. Text is compared with the names without regard to case,
// and the first match wins; anything else has to convert to a number counted from 1.
HRESULT WorkbooksObject::Item(const DispArgs& args, VARIANT* result, EXCEPINFO* info) {
  const VARIANT* index = args.At(0);
  if (!index || args.IsMissing(0)) return DISP_E_PARAMNOTFOUND;
  // Text is taken as a name even when it looks like a number, so "2" looks for a workbook called 2
  // and not for the second one.
  if (index->vt == VT_BSTR) {
    std::string name = ToUtf8(index->bstrVal);
    for (const auto& entry : app_->books)
      if (EqualNoCase(entry->book->name(), name))
        return ReturnObject(result, new WorkbookObject(app_, entry));
    return Raise(info, L"Invalid index.", DISP_E_BADINDEX);
  }
  LONG n = 0;
  HRESULT hr = args.GetLong(0, n);
  if (FAILED(hr)) return hr;
  // The lower bound is tested first, so the cast to an unsigned type sees positive numbers only.
  // With three books open 1 to 3 pass, and 3 becomes index 2 below.
  if (n < 1 || static_cast<std::size_t>(n) > app_->books.size())
    return Raise(info, L"Invalid index.", DISP_E_BADINDEX);
  return ReturnObject(result, new WorkbookObject(app_, app_->books[static_cast<std::size_t>(n - 1)]));
}

// Checks the arguments first, then looks for the file among the open workbooks, and loads it only
// when it isn't there. Arguments are read by position: 0 is the file, 2 the read-only flag and 4
// the password.
HRESULT WorkbooksObject::Open(const DispArgs& args, VARIANT* result, EXCEPINFO* info) {
  std::string path;
  if (!TextArgument(args, 0, path) || path.empty())
    return Raise(info, L"Open needs the name of a workbook file.");
  OpenOptions options;
  bool readOnly = false;
  HRESULT hr = args.GetOptionalBool(2, readOnly);
  if (FAILED(hr)) return hr;
  options.readOnly = readOnly;
  std::string password;
  if (TextArgument(args, 4, password) && !password.empty())
    return Raise(info, L"Workbooks protected by a password cannot be opened.");

  // A workbook that is open already is handed out again, as the application does.
  std::string full = AbsolutePath(path);
  // Stored paths are absolute after a SaveAs, so the argument is made absolute too before the two
  // are compared.
  for (const auto& open : app_->books)
    if (open->book->path() == full) {
      app_->active = open;
      return ReturnObject(result, new WorkbookObject(app_, open));
    }
  auto entry = std::make_shared<OpenBook>();
  entry->book = Workbook::Open(path, options);  // SheetError becomes the dispatch exception
  // The entry joins the list only after the load has succeeded; when Open throws, the list and the
  // active workbook stay as they were.
  app_->books.push_back(entry);
  app_->active = entry;
  return ReturnObject(result, new WorkbookObject(app_, entry));
}

// ----------------------------------------------------------------- Workbook
std::span<const MemberName> WorkbookObject::Names() const { return kWorkbookNames; }

HRESULT WorkbookObject::Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                             EXCEPINFO* info) {
  switch (id) {
    // These two are answered before book() is called, so they don't depend on the workbook.
    case 0x94:
    case 0x95: return CommonMember(id, flags, result);
    default: break;
  }
  Workbook& book = this->book();
  switch (id) {
    case 0x96:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return ReturnObject(result, new ApplicationObject(app_));
    case 0x6E:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      // The view points into a temporary that lives until the end of this statement, long enough
      // for SetResult to use it.
      return SetResult(result, std::wstring_view(ToWide(book.name())));
    case 0x121:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      // A workbook that was never saved has no path, so its full name is just its name, for
      // example "Book1".
      return SetResult(result, std::wstring_view(ToWide(book.path().empty() ? book.name() : book.path())));
    case 0x123:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return SetResult(result, std::wstring_view(ToWide(FolderOf(book.path()))));
    case 0x128:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return SetResultBool(result, book.readOnly());
    case 0x12A:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return SetResultBool(result, !book.changed());
    case 0x1EE:
    case 0x1E5:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      // Worksheets and Sheets share this code; the last argument tells the new object which of the
      // two was asked for.
      return ReturnObject(result, new SheetsObject(app_, book_, id == 0x1EE));
    case 0x133: {
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      Worksheet* sheet = book.activeSheet();
      if (!sheet) return Raise(info, L"The workbook has no sheets.");
      return ReturnObject(result, new WorksheetObject(app_, book_, sheet));
    }
    case 0x11B:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      // A failed save leaves by exception, so S_OK is reached only when the file was written.
      book.save();
      return S_OK;
    case 0x11C:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      return SaveAs(args, info);
    case 0xAF: {
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      std::string path;
      if (!TextArgument(args, 0, path) || path.empty())
        return Raise(info, L"SaveCopyAs needs a file name.");
      book.saveCopyAs(path);
      return S_OK;
    }
    case 0x115:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      return Close(args, info);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// Looks at the file name, format and password before the workbook is touched, so a refused request
// writes nothing. An omitted format counts as 51, and an empty password counts as none.
HRESULT WorkbookObject::SaveAs(const DispArgs& args, EXCEPINFO* info) {
  std::string path;
  if (!TextArgument(args, 0, path) || path.empty())
    return Raise(info, L"SaveAs needs a file name.");
  LONG format = 51;  // the Open XML workbook
  HRESULT hr = args.GetOptionalLong(1, format);
  if (FAILED(hr)) return hr;
  if (format != 51 && format != -4143)  // -4143: the application's default format
    return Raise(info, L"Only Open XML workbooks (.xlsx) can be written.");
  std::string password;
  if (TextArgument(args, 2, password) && !password.empty())
    return Raise(info, L"Workbooks cannot be protected by a password.");
  Workbook& book = this->book();
  book.saveAs(path);
  return S_OK;
}

// Without a true first argument nothing is saved here and the file name in argument 1 is not read.
// With it, a name leads to saveAs and no name to save.
HRESULT WorkbookObject::Close(const DispArgs& args, EXCEPINFO* info) {
  bool save = false;
  HRESULT hr = args.GetOptionalBool(0, save);
  if (FAILED(hr)) return hr;
  Workbook& book = this->book();
  // Saving comes before closing: if it throws, as save does for a read-only workbook or one
  // without a file, close is not reached and the changes aren't lost.
  if (save) {
    std::string path;
    if (TextArgument(args, 1, path) && !path.empty()) book.saveAs(path);
    else book.save();
  }
  (void)info;
  app_->close(book_);
  return S_OK;
}

}  // namespace qob::spreadsheet
