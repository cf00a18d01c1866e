#pragma once
// Helpers of the automation objects: text conversion, errors raised as the
// application raises them, cell values as VARIANTs and back, results that
// hand over a new object's reference.

#include <string>
#include <string_view>

#include "interfaces/com/ComServer.h"
#include "platform/spreadsheet/CellValue.h"
#include "platform/spreadsheet/SheetError.h"

namespace qob::spreadsheet {

inline constexpr wchar_t kErrorSource[] = L"Excel";
// The application's own error code for a failed method (error 1004).
inline constexpr SCODE kApplicationError = static_cast<SCODE>(0x800A03ECu);
// An object whose workbook was closed, or whose application quit.
inline constexpr SCODE kDisconnected = static_cast<SCODE>(0x80010108u);

std::wstring ToWide(std::string_view utf8);
std::string ToUtf8(std::wstring_view wide);
std::string ToUtf8(BSTR text);

// DISP_E_EXCEPTION with the error's description and code.
HRESULT Raise(EXCEPINFO* info, const SheetError& error);
HRESULT Raise(EXCEPINFO* info, std::wstring_view description, SCODE scode = kApplicationError);
HRESULT RaiseDisconnected(EXCEPINFO* info);

// Puts a new object (with its creation reference) into result; releases it
// when the caller asked for no result.
HRESULT ReturnObject(VARIANT* result, IDispatch* fresh);

// A cell value as Range.Value gives it (dates as VT_DATE, currency as VT_CY)
// or, with plain set, as Range.Value2 gives it (numbers as VT_R8).
void CellToVariant(const CellValue& value, bool plain, bool date1904, VARIANT& out);
// A VARIANT as a cell value; S_OK or DISP_E_TYPEMISMATCH. Arrays are not
// handled here.
HRESULT VariantToCell(const VARIANT& in, bool date1904, CellValue& out);
// The text Range.Text shows for a value under its number format.
std::string CellText(const CellValue& value, const std::string& formatCode, bool date1904);

}  // namespace qob::spreadsheet
