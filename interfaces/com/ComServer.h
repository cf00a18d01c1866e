#pragma once
// The server side of the COM layer.
//
// A server library (for example libqob_spreadsheet.so, which serves
// "excel.application") links qob_com and exports one C entry:
//
//   extern "C" HRESULT QobComCreateObject(const wchar_t* progId, REFIID riid, void** ppv);
//
// CoCreateInstance calls it with the ProgID as it was registered (for the
// built-in entry: L"excel.application"), IID_IUnknown or IID_IDispatch as
// riid, and expects one counted reference in *ppv (or null and an error:
// CLASS_E_CLASSNOTAVAILABLE for a ProgID the library does not serve,
// E_NOINTERFACE for an interface it does not give). The library is loaded
// once and stays loaded for the life of the process.
//
// DispatchObject below implements IUnknown and IDispatch for objects that
// dispatch by DISPID; a server class derives from it and implements
// InvokeMember. DispArgs gives the arguments of one call in their natural
// order; RaiseException fills EXCEPINFO for an error that the client sees as
// DISP_E_EXCEPTION (a dispatch exception with source and description).

#include <atomic>
#include <string_view>

#include "interfaces/com/ComTypes.h"
#include "interfaces/com/OleAuto.h"

extern "C" {
// Declared here for the server libraries, which define it. qob_com does not
// define it; it finds the entry in a loaded server with dlsym.
HRESULT QobComCreateObject(const wchar_t* progId, REFIID riid, void** ppv);
}

namespace qob::com {

inline constexpr const char kServerEntryName[] = "QobComCreateObject";

// The arguments of one Invoke call. Positional arguments are numbered from
// 0 in the caller's order (DISPPARAMS holds them last first). For a
// property put, the new value (the named argument DISPID_PROPERTYPUT) is
// available as PutValue() and is not one of the positional arguments.
class DispArgs {
 public:
  DispArgs(const DISPPARAMS* params, WORD flags);

  UINT Count() const { return m_count; }
  // The argument as passed (by-reference arguments are followed), or null
  // when index >= Count().
  const VARIANT* At(UINT index) const;
  // True when the argument is absent: beyond Count() or the missing value
  // (VT_ERROR holding DISP_E_PARAMNOTFOUND).
  bool IsMissing(UINT index) const;
  // The value of a property put, or null.
  const VARIANT* PutValue() const { return m_put; }
  // Number of named arguments other than DISPID_PROPERTYPUT (servers here
  // take none and answer DISP_E_NONAMEDARGS).
  UINT OtherNamedCount() const { return m_otherNamed; }

  // The argument converted to a type (VariantChangeType): S_OK, or the
  // conversion's error, or DISP_E_PARAMNOTFOUND when the argument is
  // missing. out is cleared first and must be initialised.
  HRESULT Get(UINT index, VARTYPE vt, VARIANT& out) const;
  HRESULT GetLong(UINT index, LONG& out) const;
  HRESULT GetDouble(UINT index, double& out) const;
  HRESULT GetBool(UINT index, bool& out) const;
  // A missing argument gives S_OK and leaves out unchanged (the default).
  HRESULT GetOptionalLong(UINT index, LONG& out) const;
  HRESULT GetOptionalBool(UINT index, bool& out) const;

 private:
  const DISPPARAMS* m_params;
  UINT m_count = 0;
  UINT m_otherNamed = 0;
  const VARIANT* m_put = nullptr;
};

// Base of a dispatch object with a counted reference. Created with a count
// of one: `auto* sheet = new Sheet(...);` hands that reference to whoever
// receives the pointer. Release deletes the object at zero.
class DispatchObject : public IDispatch {
 public:
  DispatchObject() = default;
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* pctinfo) override;                     // 0
  HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;  // E_NOTIMPL
  // Looks each name up with MemberId (only the first name, the member, is
  // resolved; further names are parameter names: DISP_E_UNKNOWNNAME).
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                        DISPID* rgDispId) override;
  // Checks the arguments (null DISPPARAMS with arguments, named arguments
  // other than the put value: DISP_E_NONAMEDARGS), initialises *pVarResult
  // when given, then calls InvokeMember.
  HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                 DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                 UINT* puArgErr) override;

  ULONG RefCount() const { return m_refs.load(); }

 protected:
  virtual ~DispatchObject() = default;

  // One call. flags is the caller's invocation kind (DISPATCH_METHOD may be
  // combined with DISPATCH_PROPERTYGET, as clients do). result may be null
  // (the caller asks for no result); when not null it is VT_EMPTY on entry.
  // Return S_OK, DISP_E_MEMBERNOTFOUND for an unknown DISPID or kind,
  // DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH, DISP_E_PARAMNOTFOUND, or
  // RaiseException(...) for an application error.
  virtual HRESULT InvokeMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                               EXCEPINFO* excepInfo) = 0;

  // DISPID of a member name (case-insensitive in the caller's intent), or
  // DISPID_UNKNOWN. The default knows no names.
  virtual DISPID MemberId(std::wstring_view name) const;

 private:
  std::atomic<ULONG> m_refs{1};
};

// Fills excepInfo (when not null) with the source, description and code and
// returns DISP_E_EXCEPTION. scode is the error code the client sees in the
// dispatch exception (m_scError); wCode may stay 0.
HRESULT RaiseException(EXCEPINFO* excepInfo, std::wstring_view source,
                       std::wstring_view description, SCODE scode = E_FAIL, WORD wCode = 0);

// Result helpers: each initialises *result (when not null) to the value;
// the strings are copied into a new BSTR, the interface gets AddRef.
HRESULT SetResult(VARIANT* result, std::wstring_view text);
HRESULT SetResult(VARIANT* result, LONG value);
HRESULT SetResult(VARIANT* result, double value);
HRESULT SetResultBool(VARIANT* result, bool value);
HRESULT SetResult(VARIANT* result, IDispatch* object);  // adds a reference

}  // namespace qob::com
