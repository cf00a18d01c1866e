/*
 * Answers automation calls on a workbook's sheet collection and on a single sheet. Call gets a
 * numeric id that the name tables pair with member names, refuses anything but a read for the
 * members it answers itself, and returns a number, a string or a new object. New objects share the
 * application state and the book holder but get the sheet as a plain pointer, so they depend on
 * the workbook staying open. The collection hands out WorksheetObject, which in turn hands out
 * RangeObject.
 */
#include "platform/spreadsheet/DispatchSupport.h"
#include "platform/spreadsheet/ServerObjects.h"

namespace qob::spreadsheet {

using qob::com::DispArgs;
using qob::com::SetResult;

namespace {

// The ids must match the case labels in Call below; a name whose id has no case ends in
// DISP_E_MEMBERNOTFOUND.
constexpr MemberName kSheetsNames[] = {
    {L"Application", 0x94}, {L"Creator", 0x95}, {L"Parent", 0x96},
    {L"Count", 0x76},       {L"Item", 0xAA},    {L"_Default", 0x0},
};

constexpr MemberName kWorksheetNames[] = {
    {L"Application", 0x94}, {L"Creator", 0x95},    {L"Parent", 0x96},    {L"Name", 0x6E},
    {L"Index", 0x1E6},      {L"Range", 0xC5},      {L"Cells", 0xEE},     {L"UsedRange", 0x19C},
    {L"Rows", 0x102},       {L"Columns", 0xF1},
};

// Rows and columns count from 1, and both corners belong to the rectangle.
constexpr CellRect kWholeSheet{{1, 1}, {kMaxRows, kMaxColumns}};

}  // namespace

// ------------------------------------------------------------------- Sheets
std::span<const MemberName> SheetsObject::Names() const { return kSheetsNames; }

// Built afresh on each call, in workbook order, so positions follow the current sheets; with
// worksheetsOnly_ set, chart and other sheets are left out.
std::vector<Worksheet*> SheetsObject::members() const {
  std::vector<Worksheet*> sheets;
  Workbook& book = this->book();
  for (std::size_t i = 0; i < book.sheetCount(); ++i)
    if (!worksheetsOnly_ || book.sheet(i).type() == SheetType::Worksheet)
      sheets.push_back(&book.sheet(i));
  return sheets;
}

HRESULT SheetsObject::Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                           EXCEPINFO* info) {
  switch (id) {
    case 0x94:
    case 0x95: return CommonMember(id, flags, result);
    case 0x96:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      book();
      return ReturnObject(result, new WorkbookObject(app_, book_));
    case 0x76:
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      return SetResult(result, static_cast<LONG>(members().size()));
    case 0x0:
    case 0xAA: {
      if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
      const VARIANT* index = args.At(0);
      if (!index || args.IsMissing(0)) return DISP_E_PARAMNOTFOUND;
      std::vector<Worksheet*> sheets = members();
      if (index->vt == VT_BSTR) {
        Worksheet* sheet = book().findSheet(ToUtf8(index->bstrVal));
        // findSheet looks through the whole workbook, so the worksheetsOnly_ filter has to be
        // applied again to what it finds.
        if (!sheet || (worksheetsOnly_ && sheet->type() != SheetType::Worksheet))
          return Raise(info, L"Invalid index.", DISP_E_BADINDEX);
        return ReturnObject(result, new WorksheetObject(app_, book_, sheet));
      }
      LONG n = 0;
      HRESULT hr = args.GetLong(0, n);
      if (FAILED(hr)) return hr;
      // Positions run from 1 within members(), not within the workbook: with Data, a chart sheet
      // and Summary, worksheetsOnly_ makes index 2 return Summary. Zero must be refused, as n - 1
      // would reach before the first element.
      if (n < 1 || static_cast<std::size_t>(n) > sheets.size())
        return Raise(info, L"Invalid index.", DISP_E_BADINDEX);
      return ReturnObject(result,
                          new WorksheetObject(app_, book_, sheets[static_cast<std::size_t>(n - 1)]));
    }
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

// ---------------------------------------------------------------- Worksheet
std::span<const MemberName> WorksheetObject::Names() const { return kWorksheetNames; }

HRESULT WorksheetObject::Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                              EXCEPINFO* info) {
  switch (id) {
    case 0x94:
    case 0x95: return CommonMember(id, flags, result);
    default: break;
  }
  Workbook& book = this->book();
  if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
  switch (id) {
    case 0x96: return ReturnObject(result, new WorkbookObject(app_, book_));
    case 0x6E: return SetResult(result, std::wstring_view(ToWide(sheet_->name())));
    // Counts sheets of every type, so a Summary sheet after Data and a chart sheet reports 3,
    // though a worksheets-only collection finds it at 2.
    case 0x1E6: return SetResult(result, static_cast<LONG>(book.indexOf(*sheet_) + 1));
    case 0xC5: {
      CellRect rect;
      if (HRESULT hr = RangeArguments(args, sheet_, rect, info); FAILED(hr)) return hr;
      return ReturnObject(result, new RangeObject(app_, book_, sheet_, rect));
    }
    case 0xEE: return ReturnObject(result, new RangeObject(app_, book_, sheet_, kWholeSheet));
    case 0x102:
      return ReturnObject(result,
                          new RangeObject(app_, book_, sheet_, kWholeSheet, RangeObject::Mode::Rows));
    case 0xF1:
      return ReturnObject(
          result, new RangeObject(app_, book_, sheet_, kWholeSheet, RangeObject::Mode::Columns));
    case 0x19C: {
      // The cells the sheet stores; A1 alone when it stores none.
      auto bounds = sheet_->cells().bounds();
      CellRect rect = bounds ? *bounds : CellRect{{1, 1}, {1, 1}};
      return ReturnObject(result, new RangeObject(app_, book_, sheet_, rect));
    }
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace qob::spreadsheet
