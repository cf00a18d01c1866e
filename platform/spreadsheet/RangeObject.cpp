/*
 * Answers automation calls on a rectangle of cells in one sheet. Call picks the member by its id
 * and answers from the rectangle, builds a new object over another rectangle, or reads and writes
 * cells through the workbook. The rectangle is fixed at construction, so moving or resizing yields
 * a new object. New positions are worked out in signed 64-bit numbers and checked against the
 * sheet limits before they become unsigned 32-bit addresses. The sheet is held as a plain pointer,
 * so Call invokes book(), which throws for a closed workbook, before any member touches the sheet.
 */
#include <climits>
#include <cstdio>

#include "platform/spreadsheet/DispatchSupport.h"
#include "platform/spreadsheet/ServerObjects.h"

namespace qob::spreadsheet {

using qob::com::DispArgs;
using qob::com::SetResult;
using qob::com::SetResultBool;

namespace {

// The ids here are the ones Call switches on, so a new name also needs a case there. Two names may
// lead to related ids: Value (0x6) and _Default (0x0) both end in GetValue when no index is given.
// Id 0 is DISPID_VALUE, which PutValue invokes on a source object.
constexpr MemberName kNames[] = {
    {L"Application", 0x94}, {L"Creator", 0x95},  {L"Parent", 0x96},        {L"Value", 0x6},
    {L"Value2", 0x56C},     {L"Text", 0x8A},     {L"_Default", 0x0},       {L"Item", 0xAA},
    {L"Row", 0x101},        {L"Column", 0xF0},   {L"Count", 0x76},         {L"Rows", 0x102},
    {L"Columns", 0xF1},     {L"Address", 0xEC},  {L"Cells", 0xEE},         {L"Range", 0xC5},
    {L"Worksheet", 0x15C},  {L"ClearContents", 0x71}, {L"HasFormula", 0x10B}, {L"Offset", 0xFE},
    {L"Resize", 0x100},     {L"Show", 0x1F0},    {L"Formula", 0x105},
};

// The most cells one Value array holds.
constexpr std::uint64_t kMaxArrayCells = std::uint64_t{1} << 22;

// Returns the HRESULT of Raise, so callers can report the failure and leave in one return
// statement.
HRESULT BadReference(EXCEPINFO* info, const wchar_t* member) {
  return Raise(info, std::wstring(L"Method '") + member + L"' of object 'Range' failed: the "
                                                          L"reference is not valid.");
}

// A signed whole number argument; also accepts column letters when letters is set.
HRESULT IndexArgument(const DispArgs& args, UINT index, bool letters, std::int64_t& out) {
  // With letters set, a string is read only as column letters; there is no second attempt to read
  // it as a number.
  const VARIANT* v = args.At(index);
  if (letters && v && v->vt == VT_BSTR) {
    auto column = ParseColumnLetters(ToUtf8(v->bstrVal));
    if (!column) return DISP_E_TYPEMISMATCH;
    out = *column;
    return S_OK;
  }
  // out is written even when GetLong fails, so callers test the result before they use the number.
  LONG n = 0;
  HRESULT hr = args.GetLong(index, n);
  out = n;
  return hr;
}

// Takes signed 64-bit numbers so that a zero or negative position is refused here. Row 1 moved by
// -3 arrives as -2; cast to unsigned first, it would look like a huge row.
bool InSheet(std::int64_t row, std::int64_t column) {
  return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

}  // namespace

// Works in a local rectangle and assigns out only at the end, so a failure in either argument
// leaves the caller's rectangle as it was. With two arguments the order of the corners doesn't
// matter: B2 and D1 span B1:D2.
HRESULT RangeArguments(const qob::com::DispArgs& args, const Worksheet* sheet, CellRect& out,
                       EXCEPINFO* info) {
  const VARIANT* first = args.At(0);
  if (!first || args.IsMissing(0)) return DISP_E_PARAMNOTFOUND;
  CellRect rect;
  HRESULT hr = RangeArgument(*first, sheet, rect, info);
  if (FAILED(hr)) return hr;
  if (!args.IsMissing(1)) {
    CellRect second;
    hr = RangeArgument(*args.At(1), sheet, second, info);
    if (FAILED(hr)) return hr;
    rect = Union(rect, second);
  }
  out = rect;
  return S_OK;
}

// Tries an object first and text second. Anything that is not an object is converted to a string
// and parsed as a reference, so an argument that can't be converted returns the conversion's own
// error, while unparsable text raises a message quoting it.
HRESULT RangeArgument(const VARIANT& arg, const Worksheet* sheet, CellRect& out, EXCEPINFO* info) {
  const VARIANT* v = &arg;
  // Script callers often pass variables by reference; one level of indirection is removed so that
  // the type tests below see the real value.
  if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
  if (v->vt == VT_DISPATCH) {
    // The cast tells a range of this server from any other automation object. A null object
    // pointer gives null here too and ends as a type mismatch.
    auto* range = dynamic_cast<RangeObject*>(v->pdispVal);
    if (!range) return DISP_E_TYPEMISMATCH;
    // Sheets are compared by pointer, so two range objects made separately over the same sheet
    // still match.
    if (range->sheet() != sheet)
      return Raise(info, L"Method 'Range' of object '_Worksheet' failed: the range lies on "
                         L"another sheet.");
    out = range->rect();
    return S_OK;
  }
  VARIANT text;
  VariantInit(&text);
  HRESULT hr = VariantChangeType(&text, v, 0, VT_BSTR);
  if (FAILED(hr)) return hr;
  std::string reference = ToUtf8(text.bstrVal);
  // Copied before VariantClear frees the string, because the error message below still needs the
  // text as the caller gave it.
  const std::wstring given = text.bstrVal ? std::wstring(text.bstrVal) : std::wstring();
  VariantClear(&text);
  // "Sheet1!A1" and "'My sheet'!A1" name this sheet explicitly.
  auto bang = reference.rfind('!');
  // The split is at the last '!', since a quoted sheet name may hold one itself: 'a!b'!C3 gives
  // the name 'a!b' and the reference C3.
  if (bang != std::string::npos) {
    std::string name = reference.substr(0, bang);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
      name = name.substr(1, name.size() - 2);
    // Another sheet's name makes the reference invalid here.
    reference = name == sheet->name() ? reference.substr(bang + 1) : std::string();
  }
  auto rect = ParseRangeReference(reference);
  if (!rect)
    return Raise(info, L"Method 'Range' of object '_Worksheet' failed: '" + given +
                           L"' is not a valid cell reference.");
  out = *rect;
  return S_OK;
}

std::span<const MemberName> RangeObject::Names() const { return kNames; }

// The new object shares app_ and book_, so closing the workbook is seen by it as well. The callers
// here pass it straight to ReturnObject, which puts it in the result.
RangeObject* RangeObject::Make(CellRect rect, Mode mode) const {
  return new RangeObject(app_, book_, sheet_, rect, mode);
}

// Handles Application and Creator first, then puts, then reads and methods. The order matters: the
// first two need no workbook and still answer after it was closed, while everything below the
// book() call raises instead.
HRESULT RangeObject::Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                          EXCEPINFO* info) {
  switch (id) {
    case 0x94:
    case 0x95: return CommonMember(id, flags, result);
    default: break;
  }
  book();  // raises when the workbook was closed
  if (IsPut(flags)) {
    const VARIANT& value = *args.PutValue();
    switch (id) {
      case 0x6:
      case 0x56C: return PutValue(value, info);
      case 0x0:
      case 0xAA: {
        // Without an index the default member means the whole range, so the value goes to all its
        // cells. Item has no such meaning and needs an index.
        if (args.Count() == 0) {
          if (id == 0xAA) return DISP_E_BADPARAMCOUNT;
          return PutValue(value, info);
        }
        VARIANT cell;
        VariantInit(&cell);
        // An indexed put first makes a range object for the addressed cell and then assigns
        // through it, so index rules and bounds checks are the same as for reading.
        HRESULT hr = Item(args, &cell, info);
        if (FAILED(hr)) return hr;
        // The static cast holds because Item succeeds only with a RangeObject made by Make.
        // VariantClear then drops the reference held by the local VARIANT.
        auto* target = static_cast<RangeObject*>(cell.pdispVal);
        hr = target->PutValue(value, info);
        VariantClear(&cell);
        return hr;
      }
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }
  switch (id) {
    case 0x6: return GetValue(false, result, info);
    case 0x56C: return GetValue(true, result, info);
    case 0x0:
      if (args.Count() == 0) return GetValue(false, result, info);
      return Item(args, result, info);
    case 0xAA: return Item(args, result, info);
    case 0x8A: return GetText(result);
    case 0x105: return GetFormula(result, info);
    case 0x101: return SetResult(result, static_cast<LONG>(rect_.first.row));
    case 0xF0: return SetResult(result, static_cast<LONG>(rect_.first.column));
    case 0x76: return Count(result, info);
    // Rows and Columns keep the rectangle and change only what Count and Item count by. Cells
    // below goes back to counting single cells.
    case 0x102: return ReturnObject(result, Make(rect_, Mode::Rows));
    case 0xF1: return ReturnObject(result, Make(rect_, Mode::Columns));
    case 0xEE: return ReturnObject(result, Make(rect_));
    case 0xEC: return Address(args, result, info);
    case 0x96:
    case 0x15C: return ReturnObject(result, new WorksheetObject(app_, book_, sheet_));
    case 0xC5: {
      // Relative to this range's top-left cell.
      CellRect rect;
      if (HRESULT hr = RangeArguments(args, sheet_, rect, info); FAILED(hr)) return hr;
      // A reference is counted from this range's corner: B2 asked of a range starting at C3 gives
      // row 2 + 3 - 1 = 4 and column 2 + 3 - 1 = 4, which is D4. Testing the last corner is
      // enough, as the first corner lies at or before it and the shift is never negative.
      std::int64_t lastRow = std::int64_t{rect.last.row} + rect_.first.row - 1;
      std::int64_t lastColumn = std::int64_t{rect.last.column} + rect_.first.column - 1;
      if (!InSheet(lastRow, lastColumn)) return BadReference(info, L"Range");
      rect.first.row += rect_.first.row - 1;
      rect.first.column += rect_.first.column - 1;
      rect.last.row = static_cast<std::uint32_t>(lastRow);
      rect.last.column = static_cast<std::uint32_t>(lastColumn);
      return ReturnObject(result, Make(rect));
    }
    case 0x71:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      book().setValue(*sheet_, rect_, CellValue::Empty());
      return SetResultBool(result, true);
    case 0x10B: {
      // True, False, or Null when some cells have formulas and others not.
      std::uint64_t formulas = 0;
      // Cells that are not stored are not visited but still count in rect_.count(), so empty cells
      // weigh as cells without a formula. Two formulas in a range of three cells give Null.
      sheet_->cells().forEachIn(rect_, [&](std::uint32_t, const Cell& cell) {
        formulas += sheet_->hasFormula(cell);
      });
      if (formulas > 0 && formulas < rect_.count()) {
        if (result) result->vt = VT_NULL;
        return S_OK;
      }
      return SetResultBool(result, formulas > 0);
    }
    case 0xFE:
    case 0x100: {
      // A missing argument keeps its neutral value: no shift for Offset, the present size for
      // Resize. Resize(3) on B2:C2 therefore changes the rows only.
      std::int64_t a = id == 0xFE ? 0 : rect_.rows(), b = id == 0xFE ? 0 : rect_.columns();
      if (!args.IsMissing(0)) {
        HRESULT hr = IndexArgument(args, 0, false, a);
        if (FAILED(hr)) return hr;
      }
      if (!args.IsMissing(1)) {
        HRESULT hr = IndexArgument(args, 1, false, b);
        if (FAILED(hr)) return hr;
      }
      // Offset moves both corners: (1, 2) on B2:C3 gives rows 3 to 4 and columns 4 to 5, D3:E4.
      // Resize keeps the first corner and counts it in the size: three rows from row 2 end at 2 +
      // 3 - 1 = 4.
      std::int64_t r1 = rect_.first.row, c1 = rect_.first.column, r2, c2;
      if (id == 0xFE) {
        r1 += a, c1 += b;
        r2 = std::int64_t{rect_.last.row} + a, c2 = std::int64_t{rect_.last.column} + b;
      } else {
        if (a < 1 || b < 1) return BadReference(info, L"Resize");
        r2 = r1 + a - 1, c2 = c1 + b - 1;
      }
      // Both corners are tested, since a negative offset can push the first one off the sheet
      // while the last is still on it.
      if (!InSheet(r1, c1) || !InSheet(r2, c2))
        return BadReference(info, id == 0xFE ? L"Offset" : L"Resize");
      return ReturnObject(result, Make({{static_cast<std::uint32_t>(r1), static_cast<std::uint32_t>(c1)},
                                        {static_cast<std::uint32_t>(r2), static_cast<std::uint32_t>(c2)}}));
    }
    case 0x1F0:
      // There is no window to scroll; the range is as shown as it can be.
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      return SetResultBool(result, true);
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT RangeObject::Count(VARIANT* result, EXCEPINFO* info) {
  // The count is taken in 64 bits and checked against the LONG limit, so a large range reports an
  // overflow rather than a wrapped number.
  std::uint64_t n = mode_ == Mode::Rows      ? rect_.rows()
                    : mode_ == Mode::Columns ? rect_.columns()
                                             : rect_.count();
  if (n > static_cast<std::uint64_t>(INT32_MAX)) return Raise(info, L"Overflow", DISP_E_OVERFLOW);
  return SetResult(result, static_cast<LONG>(n));
}

// One cell gives a plain value; more give a two-dimensional array with lower bounds of 1. plain
// separates Value2 (true) from Value (false) and is passed on to CellToVariant.
HRESULT RangeObject::GetValue(bool plain, VARIANT* result, EXCEPINFO* info) {
  if (!result) return S_OK;
  Workbook& book = this->book();
  if (rect_.count() == 1) {
    CellToVariant(book.value(*sheet_, rect_.first), plain, book.date1904(), *result);
    return S_OK;
  }
  if (rect_.count() > kMaxArrayCells) return Raise(info, L"Not enough memory.", E_OUTOFMEMORY);
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = rect_.rows();
  bounds[0].lLbound = 1;
  bounds[1].cElements = rect_.columns();
  bounds[1].lLbound = 1;
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!array) return Raise(info, L"Not enough memory.", E_OUTOFMEMORY);
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  auto* cells = static_cast<VARIANT*>(data);
  const std::uint32_t rows = rect_.rows();
  // SafeArrayCreate zeroes the elements, which makes them VT_EMPTY, so only the stored cells need
  // filling in.
  sheet_->cells().forEachIn(rect_, [&](std::uint32_t row, const Cell& cell) {
    // A SAFEARRAY varies its first dimension, here the rows, fastest in memory. In a range of 3
    // rows, the cell in the second row and third column lands at 1 + 2 * 3 = 7.
    std::size_t at = (row - rect_.first.row) +
                     static_cast<std::size_t>(cell.column - rect_.first.column) * rows;
    CellToVariant(book.value(*sheet_, {row, cell.column}), plain, book.date1904(), cells[at]);
  });
  SafeArrayUnaccessData(array);
  result->vt = VT_ARRAY | VT_VARIANT;
  result->parray = array;
  return S_OK;
}

// Arrays go to PutArray, objects are asked for their default value first, and a single value is
// converted once and set on the whole rectangle.
HRESULT RangeObject::PutValue(const VARIANT& given, EXCEPINFO* info) {
  const VARIANT* value = &given;
  if (value->vt == (VT_VARIANT | VT_BYREF) && value->pvarVal) value = value->pvarVal;
  if (value->vt & VT_ARRAY) return PutArray(*value, info);
  if (value->vt == VT_DISPATCH && value->pdispVal) {
    // Another range: its values, one cell or many.
    VARIANT other;
    VariantInit(&other);
    DISPPARAMS none{};
    HRESULT hr = value->pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                         DISPATCH_PROPERTYGET, &none, &other, nullptr, nullptr);
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    // The fetched value goes through this method again, so a source of many cells arrives as an
    // array. A further object is refused, which keeps the recursion from following a chain of
    // objects.
    hr = other.vt == VT_DISPATCH ? DISP_E_TYPEMISMATCH : PutValue(other, info);
    VariantClear(&other);
    return hr;
  }
  Workbook& book = this->book();
  CellValue cell;
  HRESULT hr = VariantToCell(*value, book.date1904(), cell);
  if (FAILED(hr)) return hr;
  book.setValue(*sheet_, rect_, cell);
  return S_OK;
}

// Fills the rectangle from the array by position. The rectangle decides the size: elements outside
// it are ignored, and cells outside the array get the N/A error. A 2 by 2 array put into A1:C2
// leaves that error in C1 and C2.
HRESULT RangeObject::PutArray(const VARIANT& value, EXCEPINFO* info) {
  Workbook& book = this->book();
  SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
  if (!array) return DISP_E_TYPEMISMATCH;
  UINT dims = SafeArrayGetDim(array);
  if (dims != 1 && dims != 2) return DISP_E_TYPEMISMATCH;
  if (rect_.count() > kMaxArrayCells) return Raise(info, L"Not enough memory.", E_OUTOFMEMORY);
  VARTYPE type = VT_EMPTY;
  SafeArrayGetVartype(array, &type);
  // These defaults describe an empty dimension, -1 - 0 + 1 = 0 elements, and stay in force for a
  // bound that could not be read.
  LONG lower[2] = {0, 0}, upper[2] = {-1, -1};
  for (UINT d = 0; d < dims; ++d) {
    SafeArrayGetLBound(array, d + 1, &lower[d]);
    SafeArrayGetUBound(array, d + 1, &upper[d]);
  }
  // A one-dimensional array is one row.
  std::int64_t arrayRows = dims == 2 ? std::int64_t{upper[0]} - lower[0] + 1 : 1;
  std::int64_t arrayColumns = dims == 2 ? std::int64_t{upper[1]} - lower[1] + 1
                                        : std::int64_t{upper[0]} - lower[0] + 1;
  // Read everything first, so that a bad element changes no cell.
  std::vector<CellValue> values;
  values.reserve(static_cast<std::size_t>(rect_.count()));
  for (std::uint32_t r = 0; r < rect_.rows(); ++r) {
    for (std::uint32_t c = 0; c < rect_.columns(); ++c) {
      if (r >= arrayRows || c >= arrayColumns) {
        values.push_back(CellValue::Error(CellError::NA));  // beyond the array, as the application fills
        continue;
      }
      // Indexes start from the array's own lower bounds, so arrays counted from 0 and from 1 both
      // work.
      LONG index[2];
      if (dims == 2) index[0] = lower[0] + static_cast<LONG>(r), index[1] = lower[1] + static_cast<LONG>(c);
      else index[0] = lower[0] + static_cast<LONG>(c);
      VARIANT element;
      VariantInit(&element);
      HRESULT hr;
      if (type == VT_VARIANT) {
        hr = SafeArrayGetElement(array, index, &element);
      } else {
        // Elements of a typed array carry no tag of their own. The tag comes from the array's type
        // and the raw element goes into the union; a VT_I4 written at llVal is read back as lVal
        // from the same address.
        element.vt = type;
        hr = SafeArrayGetElement(array, index, &element.llVal);
      }
      if (FAILED(hr)) return hr;
      CellValue cell;
      hr = VariantToCell(element, book.date1904(), cell);
      VariantClear(&element);
      if (FAILED(hr)) return hr;
      values.push_back(std::move(cell));
    }
  }
  // values was filled row by row, and this loop must run in the same order for i to match the
  // cells.
  std::size_t i = 0;
  for (std::uint32_t r = 0; r < rect_.rows(); ++r)
    for (std::uint32_t c = 0; c < rect_.columns(); ++c) {
      CellAddress at{rect_.first.row + r, rect_.first.column + c};
      book.setValue(*sheet_, {at, at}, values[i++]);
    }
  return S_OK;
}

// Compares what the cells show, not what they hold: two different numbers that format to the same
// text count as equal.
HRESULT RangeObject::GetText(VARIANT* result) {
  Workbook& book = this->book();
  auto textOf = [&](const CellValue& v) { return CellText(v, book.formatCode(v.style), book.date1904()); };
  std::string text = textOf(book.value(*sheet_, rect_.first));
  if (rect_.count() > 1) {
    // One text when every cell shows the same, else Null.
    bool same = true;
    std::uint64_t stored = 0;
    sheet_->cells().forEachIn(rect_, [&](std::uint32_t row, const Cell& cell) {
      ++stored;
      if (same && textOf(book.value(*sheet_, {row, cell.column})) != text) same = false;
    });
    // Cells that were not stored show nothing, so they differ from a first cell that shows
    // something. With "5" in A1 and A2 and nothing stored in A3, two of three cells were visited
    // and A1:A3 gives Null.
    if (stored < rect_.count() && !text.empty()) same = false;
    if (!same) {
      if (result) result->vt = VT_NULL;
      return S_OK;
    }
  }
  return SetResult(result, std::wstring_view(ToWide(text)));
}

std::wstring RangeObject::FormulaText(CellAddress at) const {
  const Cell* cell = sheet_->cells().find(at.row, at.column);
  if (!cell) return {};
  // The row is passed along with the cell to get the formula, and the text gains its leading "="
  // here. A cell without a formula falls through to its constant.
  if (auto formula = sheet_->formulaOf(*cell, at.row)) return L"=" + ToWide(*formula);
  CellValue value = book().value(*sheet_, at);
  switch (value.type) {
    case CellValue::Type::Number: {
      // The constant as it would be typed: up to fifteen digits.
      char buffer[32];
      // Fifteen digits hide binary rounding: 0.30000000000000004 comes out as 0.3. The longest
      // output, with sign, point and exponent, stays well under 32 characters.
      std::snprintf(buffer, sizeof buffer, "%.15G", value.number);
      return ToWide(buffer);
    }
    default: return ToWide(CellText(value, "General", false));
  }
}

// Has the shape of GetValue, a scalar for one cell and an array from 1 for more, but walks every
// position, so cells that are not stored get an empty string instead of VT_EMPTY.
HRESULT RangeObject::GetFormula(VARIANT* result, EXCEPINFO* info) {
  if (!result) return S_OK;
  if (rect_.count() == 1) return SetResult(result, std::wstring_view(FormulaText(rect_.first)));
  if (rect_.count() > kMaxArrayCells) return Raise(info, L"Not enough memory.", E_OUTOFMEMORY);
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = rect_.rows();
  bounds[0].lLbound = 1;
  bounds[1].cElements = rect_.columns();
  bounds[1].lLbound = 1;
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!array) return Raise(info, L"Not enough memory.", E_OUTOFMEMORY);
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  auto* cells = static_cast<VARIANT*>(data);
  for (std::uint32_t c = 0; c < rect_.columns(); ++c)
    for (std::uint32_t r = 0; r < rect_.rows(); ++r)
      SetResult(&cells[r + static_cast<std::size_t>(c) * rect_.rows()],
                std::wstring_view(FormulaText({rect_.first.row + r, rect_.first.column + c})));
  SafeArrayUnaccessData(array);
  result->vt = VT_ARRAY | VT_VARIANT;
  result->parray = array;
  return S_OK;
}

// Indexes count from 1 at the range's first cell and are limited by the sheet, not by the range,
// so an index past the end reaches cells beyond it.
HRESULT RangeObject::Item(const DispArgs& args, VARIANT* result, EXCEPINFO* info) {
  if (args.IsMissing(0)) return DISP_E_PARAMNOTFOUND;
  std::int64_t first = 0;
  HRESULT hr = IndexArgument(args, 0, false, first);
  if (FAILED(hr)) return hr;
  std::int64_t row, column;
  CellRect rect;
  if (args.IsMissing(1)) {
    // In Rows mode one index picks a whole row of the range: 2 on B2:D5 gives B3:D3. The Columns
    // case below does the same across.
    if (mode_ == Mode::Rows) {
      row = rect_.first.row + first - 1;
      if (!InSheet(row, rect_.first.column)) return BadReference(info, L"Item");
      rect = {{static_cast<std::uint32_t>(row), rect_.first.column},
              {static_cast<std::uint32_t>(row), rect_.last.column}};
      return ReturnObject(result, Make(rect));
    }
    if (mode_ == Mode::Columns) {
      column = rect_.first.column + first - 1;
      if (!InSheet(rect_.first.row, column)) return BadReference(info, L"Item");
      rect = {{rect_.first.row, static_cast<std::uint32_t>(column)},
              {rect_.last.row, static_cast<std::uint32_t>(column)}};
      return ReturnObject(result, Make(rect));
    }
    // The n-th cell, left to right and then down, as wide as the range.
    if (first < 1) return BadReference(info, L"Item");
    // In B2:D5 the width is 3, so index 4 gives row 2 + 3 / 3 = 3 and column 2 + 3 % 3 = 2, which
    // is B3.
    std::int64_t width = rect_.columns();
    row = rect_.first.row + (first - 1) / width;
    column = rect_.first.column + (first - 1) % width;
  } else {
    std::int64_t second = 0;
    // Only the column may be given as letters, and they too count from the range's left edge: "B"
    // on a range starting in column C means column D.
    hr = IndexArgument(args, 1, true, second);
    if (FAILED(hr)) return hr;
    row = rect_.first.row + first - 1;
    column = rect_.first.column + second - 1;
  }
  if (!InSheet(row, column)) return BadReference(info, L"Item");
  CellAddress at{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)};
  return ReturnObject(result, Make({at, at}));
}

HRESULT RangeObject::Address(const DispArgs& args, VARIANT* result, EXCEPINFO* info) {
  bool absoluteRow = true, absoluteColumn = true, external = false;
  LONG style = 1;
  // Each argument is read only if the earlier ones were accepted, so the first bad one decides the
  // error. Missing ones keep the defaults set above.
  HRESULT hr = args.GetOptionalBool(0, absoluteRow);
  if (SUCCEEDED(hr)) hr = args.GetOptionalBool(1, absoluteColumn);
  if (SUCCEEDED(hr)) hr = args.GetOptionalLong(2, style);
  if (SUCCEEDED(hr)) hr = args.GetOptionalBool(3, external);
  if (FAILED(hr)) return hr;
  if (style != 1) return Raise(info, L"Only A1-style addresses are supported.");
  std::string text = FormatAddress(rect_, absoluteRow, absoluteColumn);
  if (external) {
    std::string full("[");
    full.append(book().name()).append("]").append(sheet_->name()).append("!").append(text);
    text = std::move(full);
  }
  return SetResult(result, std::wstring_view(ToWide(text)));
}

}  // namespace qob::spreadsheet
