/*
 * Carries values, errors and object references across the automation boundary. Outgoing cells
 * become VARIANTs whose type follows the cell's number format, and incoming VARIANTs are reduced
 * to the few CellValue types, with the date and currency shifts of one direction undone in the
 * other. Failures are funnelled through the Raise overloads, which end in one call that fills the
 * EXCEPINFO.
 */
#include "platform/spreadsheet/DispatchSupport.h"

#include <cmath>
#include <cstdio>

#include "interfaces/win32/CodePage.h"
#include "platform/spreadsheet/NumberText.h"

namespace qob::spreadsheet {

std::wstring ToWide(std::string_view utf8) { return qob::win32::Utf8ToWide(utf8); }
std::string ToUtf8(std::wstring_view wide) { return qob::win32::WideToUtf8(wide); }
// SysStringLen gives 0 for a null BSTR, so null becomes an empty string. Taking the stored length
// also keeps embedded null characters.
std::string ToUtf8(BSTR text) { return ToUtf8(std::wstring_view(text ? text : L"", SysStringLen(text))); }

HRESULT Raise(EXCEPINFO* info, std::wstring_view description, SCODE scode) {
  return qob::com::RaiseException(info, kErrorSource, description, scode);
}

HRESULT Raise(EXCEPINFO* info, const SheetError& error) {
  // A bad index keeps its own standard code; the other kinds are all reported as the general
  // application error.
  SCODE scode = error.kind() == SheetErrorKind::BadIndex ? DISP_E_BADINDEX : kApplicationError;
  return Raise(info, ToWide(error.what()), scode);
}

HRESULT RaiseDisconnected(EXCEPINFO* info) {
  return Raise(info, L"The object invoked has disconnected from its clients.", kDisconnected);
}

HRESULT ReturnObject(VARIANT* result, IDispatch* fresh) {
  if (!result) {
    // The creation reference has no one to go to, so it is dropped here or the object would leak.
    fresh->Release();
    return S_OK;
  }
  // VariantInit does not free what was there, so result must not own anything on entry.
  VariantInit(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = fresh;
  return S_OK;
}

void CellToVariant(const CellValue& value, bool plain, bool date1904, VARIANT& out) {
  VariantInit(&out);
  switch (value.type) {
    case CellValue::Type::Empty: break;
    case CellValue::Type::Number:
      if (!plain && value.format == FormatKind::Date) {
        out.vt = VT_DATE;
        // VT_DATE counts days from 1899-12-30, and a 1904 workbook counts from 1904-01-01, which
        // is 1462 days later. Serial 0 there leaves as 1462.
        out.date = value.number + (date1904 ? 1462 : 0);
      } else if (!plain && value.format == FormatKind::Currency &&
                 std::fabs(value.number) < 9.2e14) {
        // VT_CY is a 64-bit integer in ten-thousandths, so 12.5 is stored as 125000. Its range
        // ends near 9.22e14, which is why larger amounts fall through to VT_R8.
        out.vt = VT_CY;
        out.cyVal.int64 = std::llround(value.number * 10000);
      } else {
        out.vt = VT_R8;
        out.dblVal = value.number;
      }
      break;
    case CellValue::Type::Text: {
      std::wstring wide = ToWide(value.text);
      out.vt = VT_BSTR;
      // The VARIANT owns this new string, and the receiver frees it with VariantClear.
      out.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      break;
    }
    case CellValue::Type::Boolean:
      out.vt = VT_BOOL;
      out.boolVal = value.number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case CellValue::Type::Error:
      out.vt = VT_ERROR;
      out.scode = static_cast<SCODE>(0x800A0000u | static_cast<std::uint32_t>(value.error));
      break;
  }
}

HRESULT VariantToCell(const VARIANT& in, bool date1904, CellValue& out) {
  const VARIANT* v = &in;
  VARIANT copy;
  VariantInit(&copy);
  if (v->vt & VT_BYREF) {
    // The copy has the reference resolved, so the switch below sees plain types only. It is
    // cleared at the end.
    if (FAILED(VariantCopyInd(&copy, v))) return DISP_E_TYPEMISMATCH;
    v = &copy;
  }
  HRESULT hr = S_OK;
  switch (v->vt) {
    case VT_EMPTY:
    case VT_NULL: out = CellValue::Empty(); break;
    case VT_BOOL: out = CellValue::Boolean(v->boolVal != VARIANT_FALSE); break;
    case VT_DATE:
      // Undoes the shift that CellToVariant applies for 1904 workbooks.
      out = CellValue::Number(v->date - (date1904 ? 1462 : 0));
      out.format = FormatKind::Date;
      break;
    case VT_CY:
      out = CellValue::Number(static_cast<double>(v->cyVal.int64) / 10000.0);
      out.format = FormatKind::Currency;
      break;
    case VT_ERROR: {
      auto code = static_cast<std::uint32_t>(v->scode);
      CellError error = static_cast<CellError>(code & 0xFFFF);
      // Accepts just what CellToVariant produces: its high word, and a low word that ErrorText
      // knows. Other status codes are a type mismatch.
      if ((code & 0xFFFF0000u) == 0x800A0000u && ErrorText(error)) out = CellValue::Error(error);
      else hr = DISP_E_TYPEMISMATCH;
      break;
    }
    case VT_BSTR:
    case VT_LPSTR:
    case VT_LPWSTR: {
      VARIANT text;
      VariantInit(&text);
      hr = VariantChangeType(&text, v, 0, VT_BSTR);
      if (SUCCEEDED(hr)) {
        // An empty string makes the cell empty rather than a text of length zero.
        std::string utf8 = ToUtf8(text.bstrVal);
        out = utf8.empty() ? CellValue::Empty() : CellValue::Text(std::move(utf8));
      }
      VariantClear(&text);
      break;
    }
    case VT_DISPATCH: {
      // Another object's value (for example a range): its default member.
      VARIANT value;
      VariantInit(&value);
      DISPPARAMS none{};
      hr = v->pdispVal ? v->pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                              DISPATCH_PROPERTYGET, &none, &value, nullptr,
                                              nullptr)
                       : DISP_E_TYPEMISMATCH;
      // A default value that is itself an object is refused instead of being followed; other
      // values take the same conversion again.
      if (SUCCEEDED(hr))
        hr = value.vt == VT_DISPATCH ? DISP_E_TYPEMISMATCH : VariantToCell(value, date1904, out);
      VariantClear(&value);
      break;
    }
    default: {
      if (v->vt & VT_ARRAY) {
        hr = DISP_E_TYPEMISMATCH;
        break;
      }
      VARIANT number;
      VariantInit(&number);
      // Remaining types, such as the integer ones, are stored as a double.
      hr = VariantChangeType(&number, v, 0, VT_R8);
      if (SUCCEEDED(hr)) out = CellValue::Number(number.dblVal);
      else hr = DISP_E_TYPEMISMATCH;
    }
  }
  VariantClear(&copy);
  return hr;
}

std::string CellText(const CellValue& value, const std::string& formatCode, bool date1904) {
  switch (value.type) {
    case CellValue::Type::Empty: return {};
    case CellValue::Type::Text: return value.text;
    case CellValue::Type::Boolean: return value.number != 0 ? "TRUE" : "FALSE";
    case CellValue::Type::Error: {
      const char* text = ErrorText(value.error);
      // A code without a text still has to show something, so it appears as #VALUE!.
      return text ? text : "#VALUE!";
    }
    case CellValue::Type::Number: break;
  }
  return FormatNumberText(value.number, formatCode, date1904);
}

}  // namespace qob::spreadsheet
