/*
 * Stands in for Excel while a test runs a call sequence and then inspects what happened.
 * CreateFakeExcel hands out the application object, and from there each object creates the next
 * one on request: books, book, sheets, sheet, range. They share the single state behind Excel(),
 * which holds both the test's settings (counts, failure switches) and the record of calls and
 * destroyed objects. The settings are read at call time, so they must be set before the call they
 * should affect. Nothing in these objects clears the state, so it carries over from one test to
 * the next in the same process.
 */
#pragma once
// A small fake of Excel's automation objects for the call-sequence tests of
// the table reader and writer: Application, Workbooks, Workbook,
// Worksheets, Worksheet and Range, built on the COM layer's DispatchObject.
// Every call is written to a log; cells live in a map by reference.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/com/ComApi.h"
#include "interfaces/com/ComServer.h"
#include "interfaces/com/ComSupport.h"

namespace qob::test {

struct FakeExcelState {
  std::vector<std::wstring> log;
  std::vector<std::vector<_variant_t>> openArgs;  // arguments of each Workbooks.Open
  std::map<std::wstring, _variant_t> cells;       // "A1:B2" -> value
  long sheetCount = 3;
  // When false, Open still succeeds but leaves the result untouched, so the caller gets no object
  // and no error.
  bool workbookComesBack = true;
  bool sheetComesBack = true;
  bool raiseOnOpen = false;
  long usedRows = 0;
  long usedColumns = 0;
  // Raised in the FakeObject constructor and lowered in its destructor; above zero after a run
  // means some reference was not released.
  int live = 0;  // objects alive
  std::vector<std::wstring> destroyed;  // names of the objects, as their last reference went
  int destroyedWithoutCom = 0;          // of them, after the thread's COM use had ended
};

// A function-local static in an inline function is one object for the whole program, so every
// source file that includes this header sees the same state.
inline FakeExcelState& Excel() {
  static FakeExcelState state;
  return state;
}

class FakeObject : public qob::com::DispatchObject {
 public:
  explicit FakeObject(std::wstring name) : m_name(std::move(name)) { ++Excel().live; }
  ~FakeObject() override {
    --Excel().live;
    Excel().destroyed.push_back(m_name);
    if (qob::com::ThreadInitCount() == 0) ++Excel().destroyedWithoutCom;
  }

 protected:
  void Log(const std::wstring& what) { Excel().log.push_back(m_name + L"." + what); }
  // Takes over the caller's reference to the object. With a result it passes to the VARIANT;
  // without one it is released here, otherwise the object would stay counted in live.
  static HRESULT Give(VARIANT* result, IDispatch* object) {
    if (!result) {
      object->Release();
      return S_OK;
    }
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;  // the new object's one reference
    return S_OK;
  }
  std::wstring m_name;
};

// Serves for cell blocks, the used range and its rows and columns alike. The count is fixed at
// construction, so changing usedRows later does not affect a range already handed out.
class FakeRange : public FakeObject {
 public:
  FakeRange(std::wstring ref, long count) : FakeObject(L"Range"), m_ref(std::move(ref)), m_count(count) {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, const qob::com::DispArgs& args, VARIANT* result,
                       EXCEPINFO*) override {
    switch (id) {
      case 0x6:
        // Reading and writing share DISPID 0x6, so only the flags tell them apart.
        if (flags & DISPATCH_PROPERTYPUT) {
          Log(L"SetValue(" + m_ref + L")");
          // The key is the exact reference text: a value stored under "A1:B2" is not found under
          // "A1:A1".
          Excel().cells[m_ref] = _variant_t(*args.PutValue());
          return S_OK;
        }
        Log(L"GetValue(" + m_ref + L")");
        // A reference never written to succeeds and leaves the result as the caller set it up.
        if (auto it = Excel().cells.find(m_ref); it != Excel().cells.end() && result)
          return VariantCopy(result, &it->second);
        return S_OK;
      case 0x102: Log(L"Rows"); return Give(result, new FakeRange(L"rows", Excel().usedRows));
      case 0xF1: Log(L"Columns"); return Give(result, new FakeRange(L"columns", Excel().usedColumns));
      case 0x76: Log(L"Count"); return qob::com::SetResult(result, LONG(m_count));
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  std::wstring m_ref;
  long m_count;
};

class FakeSheet : public FakeObject {
 public:
  FakeSheet() : FakeObject(L"Sheet") {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD, const qob::com::DispArgs& args, VARIANT* result,
                       EXCEPINFO*) override {
    if (id == 0xC5) {
      if (args.Count() != 2 || args.At(0)->vt != VT_BSTR || args.At(1)->vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
      // The corners "A1" and "B2" give the key "A1:B2"; a single cell has to be asked for with
      // both corners, as "A1:A1".
      const std::wstring ref = std::wstring(args.At(0)->bstrVal) + L":" + args.At(1)->bstrVal;
      Log(L"Range(" + ref + L")");
      return Give(result, new FakeRange(ref, 1));
    }
    if (id == 0x19C) {
      Log(L"UsedRange");
      return Give(result, new FakeRange(L"used", 0));
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

class FakeSheets : public FakeObject {
 public:
  FakeSheets() : FakeObject(L"Sheets") {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD, const qob::com::DispArgs& args, VARIANT* result,
                       EXCEPINFO* excep) override {
    if (id == 0x76) {
      Log(L"Count");
      return qob::com::SetResult(result, LONG(Excel().sheetCount));
    }
    if (id == 0xAA) {
      const VARIANT* index = args.At(0);
      // Only a 16-bit index is accepted; a VT_I4 index fails here, before anything is logged.
      if (!index || index->vt != VT_I2) return DISP_E_TYPEMISMATCH;
      Log(L"Item(" + std::to_wstring(index->iVal) + L")");
      if (!Excel().sheetComesBack) return S_OK;  // an empty value: no sheet
      // Indexes start at 1: with sheetCount 3, indexes 1 to 3 give a sheet, while 0 and 4 raise
      // the exception.
      if (index->iVal < 1 || index->iVal > Excel().sheetCount)
        return qob::com::RaiseException(excep, L"Fake Excel", L"Subscript out of range", DISP_E_BADINDEX);
      return Give(result, new FakeSheet);
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

class FakeBook : public FakeObject {
 public:
  FakeBook() : FakeObject(L"Book") {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD, const qob::com::DispArgs&, VARIANT* result,
                       EXCEPINFO*) override {
    if (id == 0x1EE) {
      Log(L"Worksheets");
      return Give(result, new FakeSheets);
    }
    if (id == 0x11B) {
      Log(L"Save");
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

class FakeBooks : public FakeObject {
 public:
  FakeBooks() : FakeObject(L"Books") {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD, const qob::com::DispArgs& args, VARIANT* result,
                       EXCEPINFO* excep) override {
    if (id == 0x2AA) {
      // Copied before the failure switches are looked at, so the arguments of a failed Open are
      // recorded too.
      std::vector<_variant_t> copy;
      for (UINT i = 0; i < args.Count(); ++i) copy.emplace_back(*args.At(i));
      Excel().openArgs.push_back(copy);
      Log(L"Open");
      if (Excel().raiseOnOpen)
        return qob::com::RaiseException(excep, L"Fake Excel", L"The file cannot be opened.");
      if (!Excel().workbookComesBack) return S_OK;
      return Give(result, new FakeBook);
    }
    if (id == 0x115) {
      Log(L"Close");
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

class FakeApplication : public FakeObject {
 public:
  FakeApplication() : FakeObject(L"App") {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD, const qob::com::DispArgs&, VARIANT* result,
                       EXCEPINFO*) override {
    if (id == 0x23C) {
      Log(L"Workbooks");
      return Give(result, new FakeBooks);
    }
    if (id == 0x12E) {
      Log(L"Quit");
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

inline HRESULT CreateFakeExcel(const wchar_t*, REFIID riid, void** ppv) {
  Excel().log.push_back(L"CreateDispatch");
  auto* app = new FakeApplication;
  const HRESULT hr = app->QueryInterface(riid, ppv);
  // Drops the creation reference. After a successful QueryInterface the caller holds the only one
  // left; after a failed one this destroys the object.
  app->Release();
  return hr;
}

}  // namespace qob::test
