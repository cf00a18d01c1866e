// TExcelOperatorMuster: writing and reading cells.

#include <charconv>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>

#include "excel/ExcelOperatorMuster.h"
#include "interfaces/com/ComSupport.h"
#include "interfaces/mfc/OleVariant.h"

namespace {

// Decimal digits of an integer (std::to_chars: the same text as "%d", "%lld"
// and "%llu", without the cost of a formatted print per cell).
template <typename Integer>
void AppendDecimal(std::wstring& text, Integer value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// The A1 reference of column letters and a row number.
CString CellReference(const CString& column, int row) {
  std::wstring reference;
  reference.reserve(static_cast<std::size_t>(column.GetLength()) + 12);
  reference.append(column.GetString(), static_cast<std::size_t>(column.GetLength()));
  AppendDecimal(reference, row);
  return CString(std::move(reference));
}

// An integer in decimal, as "%d" writes it (whole, whatever its width).
CString DecimalText(long long value) {
  std::wstring text;
  AppendDecimal(text, value);
  return CString(std::move(text));
}

CString DecimalText(unsigned long long value) {
  std::wstring text;
  AppendDecimal(text, value);
  return CString(std::move(text));
}

// A real as "%g" writes it on the host: six significant digits, and an
// exponent of at least three digits ("1e+006").
CString RealText(double value) {
  char text[48];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
  std::wstring wide(text, end);
  const std::size_t e = wide.find(L'e');
  if (e != std::wstring::npos) {
    const std::size_t digitsAt = e + 2;  // after "e+" or "e-"
    const std::size_t digits = wide.size() - digitsAt;
    if (digits < 3) wide.insert(digitsAt, 3 - digits, L'0');
  }
  return CString(std::move(wide));
}

// The text of a cell value by its type; other types give no text.
CString TextOfValue(const VARIANT& value) {
  CString text;
  switch (value.vt) {
    // Integers read as their whole value: a 64-bit value or an unsigned one
    // beyond 2^31 is not cut to 32 bits (that would give another number).
    case VT_I2:
      text = DecimalText(static_cast<long long>(value.iVal));
      break;
    case VT_I4:
    case VT_INT:
      text = DecimalText(static_cast<long long>(value.lVal));
      break;
    case VT_UINT:
      text = DecimalText(static_cast<unsigned long long>(value.uintVal));
      break;
    case VT_I8:
      text = DecimalText(static_cast<long long>(value.llVal));
      break;
    case VT_UI8:
      text = DecimalText(static_cast<unsigned long long>(value.ullVal));
      break;
    case VT_R4:
      text = RealText(static_cast<double>(value.fltVal));
      break;
    case VT_R8:
      text = RealText(value.dblVal);
      break;
    case VT_BSTR:
      text = CString(value.bstrVal ? value.bstrVal : L"", static_cast<int>(SysStringLen(value.bstrVal)));
      break;
    case VT_LPSTR:
    case VT_LPWSTR: {
      _variant_t converted;
      const HRESULT hr = VariantChangeType(&converted, &value, 0, VT_BSTR);
      if (FAILED(hr)) _com_issue_error(hr);
      text = CString(converted.bstrVal ? converted.bstrVal : L"",
                     static_cast<int>(SysStringLen(converted.bstrVal)));
      break;
    }
    default:  // empty, null, logical, date, currency, error, objects, arrays, ...
      break;
  }
  return text;
}

}  // namespace

LPDISPATCH TExcelOperatorMuster::TakeRange(const wchar_t* corner1, const wchar_t* corner2) {
  const COleVariant first(corner1);
  const COleVariant second(corner2 ? corner2 : corner1);
  return m_Sheet.GetRange(first, second);
}

int TExcelOperatorMuster::WriteValue(const VARIANT& value, const wchar_t* corner1,
                                     const wchar_t* corner2) {
  if (!corner1 || !m_Sheet.m_lpDispatch) return 0;
  Ex_Range range(TakeRange(corner1, corner2));
  range.SetValue(value);
  return 1;
}

int TExcelOperatorMuster::WriteDataToExcelFile(const wchar_t* value, const wchar_t* corner1,
                                               const wchar_t* corner2) {
  if (!corner1) return 0;
  const COleVariant text(value ? value : L"");
  return WriteValue(text, corner1, corner2);
}

int TExcelOperatorMuster::WriteDataToExcelFile(int value, const wchar_t* corner1,
                                               const wchar_t* corner2) {
  if (!corner1) return 0;
  if (value >= INT16_MIN && value <= INT16_MAX)
    return WriteValue(COleVariant(static_cast<short>(value)), corner1, corner2);
  // Beyond 16 bits the number goes whole, as a 32-bit integer.
  return WriteValue(COleVariant(LONG{value}), corner1, corner2);
}

int TExcelOperatorMuster::WriteDataToExcelFile(double value, const wchar_t* corner1,
                                               const wchar_t* corner2) {
  if (!corner1) return 0;
  return WriteValue(COleVariant(value), corner1, corner2);
}

int TExcelOperatorMuster::WriteDataToXls(const wchar_t* value, CString column, int row) {
  if (row < 0) return 0;
  const CString reference = CellReference(column, row);
  return WriteDataToExcelFile(value, reference, reference);
}

int TExcelOperatorMuster::WriteDataToXls(int value, CString column, int row) {
  if (row < 0) return 0;
  const CString reference = CellReference(column, row);
  return WriteDataToExcelFile(value, reference, reference);
}

int TExcelOperatorMuster::WriteDataToXls(double value, CString column, int row) {
  if (row < 0) return 0;
  const CString reference = CellReference(column, row);
  return WriteDataToExcelFile(value, reference, reference);
}

int TExcelOperatorMuster::ReadDataFromExcelFile(CString& text, const wchar_t* corner1,
                                                const wchar_t* corner2) {
  if (!corner1) return 0;
  if (!m_Sheet.m_lpDispatch) {
    text.Empty();
    return 0;
  }
  Ex_Range range(TakeRange(corner1, corner2));
  COleVariant value;
  VARIANT raw = range.GetValue();
  value.Attach(raw);
  text.Empty();
  text = TextOfValue(value);
  return text.IsEmpty() ? 0 : 1;
}

int TExcelOperatorMuster::ReadDataFromXls(CString& text, CString column, int row) {
  if (row < 0) return 0;
  const CString reference = CellReference(column, row);
  return ReadDataFromExcelFile(text, reference, reference);
}
