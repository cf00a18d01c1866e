// Server-side helpers: DispArgs, DispatchObject, RaiseException, results.

#include <string>

#include "interfaces/com/ComServer.h"

namespace qob::com {

// ---------------------------------------------------------------- DispArgs
DispArgs::DispArgs(const DISPPARAMS* params, WORD flags) : m_params(params) {
  if (!params) return;
  // Counts the positional arguments only. The subtraction needs cNamedArgs to be no larger than
  // cArgs, which Invoke checks before it builds this object.
  m_count = params->cArgs - params->cNamedArgs;
  for (UINT n = 0; n < params->cNamedArgs; ++n) {
    // Named arguments come first in rgvarg, so entry n of the ID array belongs to rgvarg[n]. The
    // new value of a property put is passed as such a named argument; all others are merely
    // counted, so that Invoke can refuse them.
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) &&
                     params->rgdispidNamedArgs && params->rgdispidNamedArgs[n] == DISPID_PROPERTYPUT;
    if (put)
      m_put = &params->rgvarg[n];
    else
      ++m_otherNamed;
  }
}

const VARIANT* DispArgs::At(UINT index) const {
  if (!m_params || index >= m_count) return nullptr;
  // Positional arguments follow the named ones, last argument first.
  const VARIANT* arg = &m_params->rgvarg[m_params->cArgs - 1 - index];
  // One level of reference to another VARIANT is followed here, so callers see the value itself.
  // Other by-reference types are returned as they are.
  if (arg->vt == (VT_VARIANT | VT_BYREF) && arg->pvarVal) arg = arg->pvarVal;
  return arg;
}

bool DispArgs::IsMissing(UINT index) const {
  const VARIANT* arg = At(index);
  // A caller that skips an optional argument in the middle sends this error value as a
  // placeholder, so it counts as missing just like an index past the end.
  return !arg || (arg->vt == VT_ERROR && arg->scode == DISP_E_PARAMNOTFOUND);
}

HRESULT DispArgs::Get(UINT index, VARTYPE vt, VARIANT& out) const {
  // out must already be initialised, since it is cleared before anything is stored in it.
  VariantClear(&out);
  if (IsMissing(index)) return DISP_E_PARAMNOTFOUND;
  return VariantChangeType(&out, At(index), 0, vt);
}

HRESULT DispArgs::GetLong(UINT index, LONG& out) const {
  VARIANT value;
  VariantInit(&value);
  const HRESULT hr = Get(index, VT_I4, value);
  // out is written only on success, so a failed conversion leaves the caller's value alone. A
  // VT_I4 owns nothing, so value needs no clearing; the same holds for the double and bool
  // versions.
  if (SUCCEEDED(hr)) out = value.lVal;
  return hr;
}

HRESULT DispArgs::GetDouble(UINT index, double& out) const {
  VARIANT value;
  VariantInit(&value);
  const HRESULT hr = Get(index, VT_R8, value);
  if (SUCCEEDED(hr)) out = value.dblVal;
  return hr;
}

HRESULT DispArgs::GetBool(UINT index, bool& out) const {
  VARIANT value;
  VariantInit(&value);
  const HRESULT hr = Get(index, VT_BOOL, value);
  if (SUCCEEDED(hr)) out = value.boolVal != VARIANT_FALSE;
  return hr;
}

HRESULT DispArgs::GetOptionalLong(UINT index, LONG& out) const {
  // A missing argument succeeds and leaves out untouched, so the caller sets its default
  // beforehand. An argument that is present but cannot be converted still fails.
  return IsMissing(index) ? S_OK : GetLong(index, out);
}

HRESULT DispArgs::GetOptionalBool(UINT index, bool& out) const {
  return IsMissing(index) ? S_OK : GetBool(index, out);
}

// --------------------------------------------------------- DispatchObject
HRESULT DispatchObject::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  // Both IDs yield the same pointer, which keeps COM's identity rule: asking one object for
  // IUnknown twice must give equal pointers.
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *ppvObject = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG DispatchObject::AddRef() { return ++m_refs; }

ULONG DispatchObject::Release() {
  // The count is held in a local because m_refs no longer exists after the delete.
  const ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* pctinfo) {
  if (!pctinfo) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo) *ppTInfo = nullptr;
  return E_NOTIMPL;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID,
                                      DISPID* rgDispId) {
  if (!rgszNames || !rgDispId) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < cNames; ++i) {
    // Only the first name is a member; the rest would be argument names, which are not supported.
    // Asking for two names thus returns DISP_E_UNKNOWNNAME, yet slot 0 still holds the ID of a
    // known member.
    rgDispId[i] = i == 0 && rgszNames[0] ? MemberId(rgszNames[0]) : DISPID_UNKNOWN;
    if (rgDispId[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchObject::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags,
                               DISPPARAMS* pDispParams, VARIANT* pVarResult,
                               EXCEPINFO* pExcepInfo, UINT* puArgErr) {
  DISPPARAMS none;
  if (!pDispParams) pDispParams = &none;
  // These checks come before DispArgs, which indexes the arrays and subtracts the counts without
  // testing them again.
  if ((pDispParams->cArgs && !pDispParams->rgvarg) ||
      (pDispParams->cNamedArgs && !pDispParams->rgdispidNamedArgs) ||
      pDispParams->cNamedArgs > pDispParams->cArgs)
    return E_INVALIDARG;
  const DispArgs args(pDispParams, wFlags);
  if (args.OtherNamedCount()) return DISP_E_NONAMEDARGS;
  // A property put without its value is stopped here, so InvokeMember can rely on PutValue when a
  // put flag is set.
  if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !args.PutValue())
    return DISP_E_PARAMNOTOPTIONAL;
  // The result is initialised, not cleared: whatever it held is overwritten without being freed.
  if (pVarResult) VariantInit(pVarResult);
  if (puArgErr) *puArgErr = 0;
  return InvokeMember(dispIdMember, wFlags, args, pVarResult, pExcepInfo);
}

DISPID DispatchObject::MemberId(std::wstring_view) const { return DISPID_UNKNOWN; }

// ---------------------------------------------------------------- helpers
HRESULT RaiseException(EXCEPINFO* excepInfo, std::wstring_view source,
                       std::wstring_view description, SCODE scode, WORD wCode) {
  if (excepInfo) {
    *excepInfo = EXCEPINFO{};
    excepInfo->wCode = wCode;
    // wCode and scode exclude each other in EXCEPINFO, so a nonzero wCode forces scode to 0.
    excepInfo->scode = wCode ? 0 : scode;
    // The strings are newly allocated and pass to the receiver of the structure, which has to free
    // them.
    excepInfo->bstrSource = SysAllocStringLen(source.data(), static_cast<UINT>(source.size()));
    excepInfo->bstrDescription =
        SysAllocStringLen(description.data(), static_cast<UINT>(description.size()));
  }
  return DISP_E_EXCEPTION;
}

HRESULT SetResult(VARIANT* result, std::wstring_view text) {
  // A null result means that the caller does not want the value, which is no error. The other
  // overloads treat it the same way.
  if (!result) return S_OK;
  VariantInit(result);
  BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // The type is set only after the allocation has worked, so on failure the result stays VT_EMPTY.
  if (!value) return E_OUTOFMEMORY;
  result->vt = VT_BSTR;
  result->bstrVal = value;
  return S_OK;
}

HRESULT SetResult(VARIANT* result, LONG value) {
  if (!result) return S_OK;
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
  return S_OK;
}

HRESULT SetResult(VARIANT* result, double value) {
  if (!result) return S_OK;
  VariantInit(result);
  result->vt = VT_R8;
  result->dblVal = value;
  return S_OK;
}

HRESULT SetResultBool(VARIANT* result, bool value) {
  if (!result) return S_OK;
  VariantInit(result);
  result->vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the bool cannot be stored directly.
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT SetResult(VARIANT* result, IDispatch* object) {
  if (!result) return S_OK;
  VariantInit(result);
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  // The result holds a reference of its own, and the caller keeps the one it had. A null object
  // gives a VT_DISPATCH with a null pointer.
  if (object) object->AddRef();
  return S_OK;
}

}  // namespace qob::com
