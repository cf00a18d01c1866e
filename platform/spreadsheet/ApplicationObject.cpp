/*
 * Answers late-bound calls on the root object of the spreadsheet's object model. Names supplies
 * the table that ties member names to numeric ids, and Call acts on such an id, with the flags
 * deciding whether the member may be read, written or run. State lives in app_, which is passed on
 * to the objects created here, so a wrapper can be made afresh for each request. Members that
 * depend on an open workbook check for one first.
 */
#include "platform/spreadsheet/DispatchSupport.h"
#include "platform/spreadsheet/ServerObjects.h"

namespace qob::spreadsheet {

using qob::com::DispArgs;
using qob::com::SetResult;
using qob::com::SetResultBool;

namespace {
// Each id here needs a case in Call, or the member is found by name and then refused.
constexpr MemberName kNames[] = {
    {L"Application", 0x94}, {L"Creator", 0x95},       {L"Parent", 0x96},
    {L"Name", 0x6E},        {L"Version", 0x188},      {L"Workbooks", 0x23C},
    {L"Quit", 0x12E},       {L"Visible", 0x22E},      {L"DisplayAlerts", 0x157},
    {L"ActiveWorkbook", 0x134}, {L"ActiveSheet", 0x133}, {L"Worksheets", 0x1EE},
    {L"Sheets", 0x1E5},
};
constexpr wchar_t kName[] = L"Excel";
}  // namespace

std::span<const MemberName> ApplicationObject::Names() const { return kNames; }

HRESULT ApplicationObject::Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                                EXCEPINFO* info) {
  switch (id) {
    case 0x94:
    case 0x95: return CommonMember(id, flags, result);
    case 0x96:  // the application's parent is the application
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return ReturnObject(result, new ApplicationObject(app_));
    // Id 0 is the default member, DISPID_VALUE, so using the object as a value gives its name.
    case 0x0:
    case 0x6E:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return SetResult(result, std::wstring_view(kName));
    case 0x188:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return SetResult(result, std::wstring_view(L"9.0"));
    case 0x23C:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return ReturnObject(result, new WorkbooksObject(app_));
    case 0x12E:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      // Without a user to ask, workbooks that were not saved are discarded.
      app_->closeAll();
      app_->quit = true;
      return S_OK;
    case 0x22E:
    case 0x157: {
      // A reference, so one body serves both switches for reading and writing.
      bool& flag = id == 0x22E ? app_->visible : app_->displayAlerts;
      if (IsPut(flags)) {
        VARIANT value;
        VariantInit(&value);
        // Numbers and other convertible values are accepted: 5 becomes true. A failed conversion
        // returns before the flag is touched.
        HRESULT hr = VariantChangeType(&value, args.PutValue(), 0, VT_BOOL);
        if (FAILED(hr)) return hr;
        flag = value.boolVal != VARIANT_FALSE;
        return S_OK;
      }
      return SetResultBool(result, flag);
    }
    case 0x134:
    case 0x133:
    case 0x1EE:
    case 0x1E5: {
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      auto active = app_->active;
      if (!active || !active->book) {
        // As the application does with no workbook open: nothing for the
        // active workbook, an error for the others.
        if (id == 0x134) {
          if (result) {
            VariantInit(result);
            result->vt = VT_DISPATCH;
            result->pdispVal = nullptr;
          }
          return S_OK;
        }
        return Raise(info, L"No workbook is open.");
      }
      if (id == 0x134) return ReturnObject(result, new WorkbookObject(app_, active));
      if (id == 0x133) {
        Worksheet* sheet = active->book->activeSheet();
        if (!sheet) return Raise(info, L"The workbook has no sheets.");
        return ReturnObject(result, new WorksheetObject(app_, active, sheet));
      }
      // The last argument tells Worksheets (0x1EE, true) from Sheets (0x1E5, false).
      return ReturnObject(result, new SheetsObject(app_, active, id == 0x1EE));
    }
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace qob::spreadsheet
