#pragma once
// Argument values and result capture for calling every generated Excel
// member from the generated table (ExcelMemberTable.inc).

#include <string>
#include <vector>

#include "excel/ExcelDispatch.h"
#include "interfaces/com/ComSupport.h"
#include "tests/excel/RecordingDispatch.h"

namespace qob::test {

struct MemberCall {
  explicit MemberCall(IDispatch* object) : target(object), texts(64), vars(64) {}

  IDispatch* target;
  RecordingDispatch argument;  // passed for IDispatch* and IUnknown* parameters

  // The value passed at parameter position i, by type.
  long Long(int i) { return 1000 + i; }
  int Bool(int i) { return i % 2 ? 0 : 2; }  // non-zero other than 1 on purpose
  double Real(int i) { return i + 0.25; }
  const wchar_t* Text(int i) {
    texts[i] = L"text" + std::to_wstring(i);
    return texts[i].c_str();
  }
  IDispatch* Dispatch(int) { return &argument; }
  IUnknown* Unknown(int) { return &argument; }
  const VARIANT& Var(int i) {
    // Every other optional argument is the missing value.
    vars[i] = i % 2 ? _variant_t(LONG{DISP_E_PARAMNOTFOUND}, VT_ERROR) : _variant_t(LONG{100 + i});
    return vars[i];
  }

  // What the member returned.
  enum class Got { Nothing, Void, Long, Real, Bool, Text, Dispatch, Unknown, Variant };
  Got got = Got::Nothing;
  long longValue = 0;
  double realValue = 0;
  int boolValue = 0;
  CString textValue;
  IDispatchPtr dispatchValue;
  IUnknownPtr unknownValue;
  _variant_t variantValue;

  void TakeVoid() { got = Got::Void; }
  void Take(long v) { got = Got::Long; longValue = v; }
  void Take(double v) { got = Got::Real; realValue = v; }
  void Take(int v) { got = Got::Bool; boolValue = v; }
  void Take(const CString& v) { got = Got::Text; textValue = v; }
  void Take(IDispatch* v) { got = Got::Dispatch; dispatchValue.Attach(v); }  // owns the reference
  void Take(IUnknown* v) { got = Got::Unknown; unknownValue.Attach(v); }
  void Take(VARIANT v) { got = Got::Variant; variantValue.Attach(v); }

  std::vector<std::wstring> texts;
  std::vector<_variant_t> vars;
};

struct MemberRow {
  const char* cls;
  const char* name;
  DISPID dispid;
  const char* kind;
  const char* result;
  const char* params;
  void (*call)(MemberCall&);
};

inline const std::vector<MemberRow>& MemberRows() {
  static const std::vector<MemberRow> rows = {
#include "tests/excel/ExcelMemberTable.inc"
  };
  return rows;
}

}  // namespace qob::test
