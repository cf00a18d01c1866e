#pragma once
// The automation objects of the spreadsheet application: Application,
// Workbooks, Workbook, Sheets/Worksheets, Worksheet and Range. Each answers
// the application's DISPIDs for the members it implements and
// DISP_E_MEMBERNOTFOUND for every other one.

#include <memory>
#include <span>
#include <string_view>

#include "interfaces/com/ComServer.h"
#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/ServerState.h"

namespace qob::spreadsheet {

struct MemberName {
  const wchar_t* name;
  DISPID id;
};

// Thrown inside a call on an object whose workbook was closed.
struct Disconnected {};

class ServerObject : public qob::com::DispatchObject {
 protected:
  explicit ServerObject(std::shared_ptr<AppState> app) : app_(std::move(app)) {}

  // Runs Call and turns the engine's errors into dispatch exceptions.
  HRESULT InvokeMember(DISPID id, WORD flags, const qob::com::DispArgs& args, VARIANT* result,
                       EXCEPINFO* info) final;
  DISPID MemberId(std::wstring_view name) const final;

  virtual HRESULT Call(DISPID id, WORD flags, const qob::com::DispArgs& args, VARIANT* result,
                       EXCEPINFO* info) = 0;
  virtual std::span<const MemberName> Names() const = 0;

  // Application, Creator: the same on every object.
  HRESULT CommonMember(DISPID id, WORD flags, VARIANT* result);

  static bool IsGet(WORD flags) { return flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD); }
  static bool IsPut(WORD flags) { return flags & DISPATCH_PROPERTYPUT; }
  static bool IsMethod(WORD flags) { return flags & DISPATCH_METHOD; }

  std::shared_ptr<AppState> app_;
};

class ApplicationObject final : public ServerObject {
 public:
  explicit ApplicationObject(std::shared_ptr<AppState> app) : ServerObject(std::move(app)) {}

 private:
  HRESULT Call(DISPID, WORD, const qob::com::DispArgs&, VARIANT*, EXCEPINFO*) override;
  std::span<const MemberName> Names() const override;
};

class WorkbooksObject final : public ServerObject {
 public:
  explicit WorkbooksObject(std::shared_ptr<AppState> app) : ServerObject(std::move(app)) {}

 private:
  HRESULT Call(DISPID, WORD, const qob::com::DispArgs&, VARIANT*, EXCEPINFO*) override;
  std::span<const MemberName> Names() const override;
  HRESULT Open(const qob::com::DispArgs& args, VARIANT* result, EXCEPINFO* info);
  HRESULT Item(const qob::com::DispArgs& args, VARIANT* result, EXCEPINFO* info);
};

// The base of the objects that belong to one workbook.
class BookObject : public ServerObject {
 protected:
  BookObject(std::shared_ptr<AppState> app, std::shared_ptr<OpenBook> book)
      : ServerObject(std::move(app)), book_(std::move(book)) {}
  Workbook& book() const {
    if (!book_->book) throw Disconnected{};
    return *book_->book;
  }
  std::shared_ptr<OpenBook> book_;
};

class WorkbookObject final : public BookObject {
 public:
  WorkbookObject(std::shared_ptr<AppState> app, std::shared_ptr<OpenBook> book)
      : BookObject(std::move(app), std::move(book)) {}

 private:
  HRESULT Call(DISPID, WORD, const qob::com::DispArgs&, VARIANT*, EXCEPINFO*) override;
  std::span<const MemberName> Names() const override;
  HRESULT SaveAs(const qob::com::DispArgs& args, EXCEPINFO* info);
  HRESULT Close(const qob::com::DispArgs& args, EXCEPINFO* info);
};

// Sheets (every sheet) or Worksheets (the worksheets only).
class SheetsObject final : public BookObject {
 public:
  SheetsObject(std::shared_ptr<AppState> app, std::shared_ptr<OpenBook> book, bool worksheetsOnly)
      : BookObject(std::move(app), std::move(book)), worksheetsOnly_(worksheetsOnly) {}

 private:
  HRESULT Call(DISPID, WORD, const qob::com::DispArgs&, VARIANT*, EXCEPINFO*) override;
  std::span<const MemberName> Names() const override;
  std::vector<Worksheet*> members() const;
  bool worksheetsOnly_;
};

class WorksheetObject final : public BookObject {
 public:
  WorksheetObject(std::shared_ptr<AppState> app, std::shared_ptr<OpenBook> book, Worksheet* sheet)
      : BookObject(std::move(app), std::move(book)), sheet_(sheet) {}

 private:
  HRESULT Call(DISPID, WORD, const qob::com::DispArgs&, VARIANT*, EXCEPINFO*) override;
  std::span<const MemberName> Names() const override;
  Worksheet* sheet_;
};

class RangeObject final : public BookObject {
 public:
  // What Count and Item count: cells, rows (Range.Rows) or columns (Range.Columns).
  enum class Mode { Cells, Rows, Columns };
  RangeObject(std::shared_ptr<AppState> app, std::shared_ptr<OpenBook> book, Worksheet* sheet,
              CellRect rect, Mode mode = Mode::Cells)
      : BookObject(std::move(app), std::move(book)), sheet_(sheet), rect_(rect), mode_(mode) {}

  const CellRect& rect() const { return rect_; }
  const Worksheet* sheet() const { return sheet_; }

 private:
  HRESULT Call(DISPID, WORD, const qob::com::DispArgs&, VARIANT*, EXCEPINFO*) override;
  std::span<const MemberName> Names() const override;
  HRESULT GetValue(bool plain, VARIANT* result, EXCEPINFO* info);
  HRESULT PutValue(const VARIANT& value, EXCEPINFO* info);
  HRESULT PutArray(const VARIANT& value, EXCEPINFO* info);
  HRESULT GetText(VARIANT* result);
  HRESULT GetFormula(VARIANT* result, EXCEPINFO* info);
  std::wstring FormulaText(CellAddress cell) const;
  HRESULT Item(const qob::com::DispArgs& args, VARIANT* result, EXCEPINFO* info);
  HRESULT Address(const qob::com::DispArgs& args, VARIANT* result, EXCEPINFO* info);
  HRESULT Count(VARIANT* result, EXCEPINFO* info);
  RangeObject* Make(CellRect rect, Mode mode = Mode::Cells) const;
  Worksheet* sheet_;
  CellRect rect_;
  Mode mode_;
};

// The rectangle that a Range(...) argument names: a reference text or a
// range object of the same sheet. S_OK, or the error to raise.
HRESULT RangeArgument(const VARIANT& arg, const Worksheet* sheet, CellRect& out,
                      EXCEPINFO* info);

// The rectangle of Range(Cell1[, Cell2]): the first argument's, or the one
// spanning both. DISP_E_PARAMNOTFOUND without a first argument.
HRESULT RangeArguments(const qob::com::DispArgs& args, const Worksheet* sheet, CellRect& out,
                       EXCEPINFO* info);

}  // namespace qob::spreadsheet
