// VARIANT: initialisation, clearing and copying.

#include <cstring>

#include "interfaces/com/OleAuto.h"
#include "platform/com/VariantInternal.h"

namespace qob::com::detail {

// Manages what a VARIANT owns: its string, its interface reference or its array. Clearing releases
// it and copying duplicates it, while a by-reference value owns nothing and is copied as a bare
// pointer. Both public copy functions build the new value completely before they touch the target,
// so a failed copy leaves the target as it was. VariantCopyInd first resolves a reference into a
// temporary view and then copies from that.
bool IsKnownBaseType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8:
    case VT_CY: case VT_DATE: case VT_BSTR: case VT_DISPATCH: case VT_ERROR:
    case VT_BOOL: case VT_VARIANT: case VT_UNKNOWN: case VT_I1: case VT_UI1:
    case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
    case VT_LPSTR: case VT_LPWSTR:
      return true;
    default:
      return false;
  }
}

HRESULT Dereference(const VARIANT& src, VARIANT& view) {
  // The view borrows the strings, objects and arrays of the source, so it must never be cleared.
  view = src;
  if (!(src.vt & VT_BYREF)) return S_OK;
  const VARTYPE base = src.vt & ~VT_BYREF;
  if (!src.byref) return E_POINTER;
  view.vt = base;
  if (base & VT_ARRAY) {
    view.parray = *src.pparray;
    return S_OK;
  }
  switch (base) {
    // The union still holds the pointer copied from src; zeroing it first keeps old pointer bits
    // out of the bytes that a short value does not cover.
    case VT_I1: case VT_UI1: view.llVal = 0; view.bVal = *src.pbVal; break;
    case VT_I2: case VT_UI2: case VT_BOOL: view.llVal = 0; view.iVal = *src.piVal; break;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR:
      view.llVal = 0; view.lVal = *src.plVal; break;
    case VT_I8: case VT_UI8: view.llVal = *src.pllVal; break;
    case VT_R4: view.llVal = 0; view.fltVal = *src.pfltVal; break;
    case VT_R8: case VT_DATE: view.dblVal = *src.pdblVal; break;
    case VT_CY: view.cyVal = *src.pcyVal; break;
    case VT_BSTR: view.bstrVal = *src.pbstrVal; break;
    case VT_UNKNOWN: view.punkVal = *src.ppunkVal; break;
    case VT_DISPATCH: view.pdispVal = *src.ppdispVal; break;
    case VT_VARIANT: {
      const VARIANT* inner = src.pvarVal;
      if (inner->vt & VT_BYREF) return DISP_E_BADVARTYPE;  // one level only
      // The inner value replaces the whole view, including its type, so it may itself be a string
      // or an array.
      view = *inner;
      break;
    }
    default:
      return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

HRESULT CopyValue(VARIANT& dest, const VARIANT& src) {
  // dest is treated as raw storage and is not cleared. The bitwise copy settles plain values; the
  // code below gives dest its own share of anything owned. On failure its type becomes VT_EMPTY,
  // so it never claims what belongs to src.
  dest = src;
  if (src.vt & VT_BYREF) return S_OK;  // references are copied as references
  if (src.vt & VT_ARRAY) {
    dest.parray = nullptr;
    if (!src.parray) return S_OK;
    const HRESULT hr = SafeArrayCopy(src.parray, &dest.parray);
    if (FAILED(hr)) dest.vt = VT_EMPTY;
    return hr;
  }
  switch (src.vt) {
    case VT_BSTR:
      if (src.bstrVal) {
        dest.bstrVal = SysAllocStringLen(src.bstrVal, SysStringLen(src.bstrVal));
        if (!dest.bstrVal) {
          dest.vt = VT_EMPTY;
          return E_OUTOFMEMORY;
        }
      }
      return S_OK;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (src.punkVal) src.punkVal->AddRef();
      return S_OK;
    default:
      // VT_VARIANT is known, but it is valid only together with the by-reference or array flag,
      // both handled above.
      if (!IsKnownBaseType(src.vt) || src.vt == VT_VARIANT) {
        dest.vt = VT_EMPTY;
        return DISP_E_BADVARTYPE;
      }
      return S_OK;
  }
}

}  // namespace qob::com::detail

using namespace qob::com::detail;

void VariantInit(VARIANTARG* value) {
  if (!value) return;
  // Whatever the value held is overwritten without being freed, so this is for fresh storage or
  // after a release.
  std::memset(static_cast<void*>(value), 0, sizeof(VARIANT));
  value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* value) {
  if (!value) return E_INVALIDARG;
  const VARTYPE vt = value->vt;
  if (!(vt & VT_BYREF)) {
    if (vt & VT_ARRAY) {
      if (value->parray) {
        const HRESULT hr = SafeArrayDestroy(value->parray);
        // If the array is locked, the value stays unchanged and still owns it, so the call can be
        // repeated after unlocking.
        if (FAILED(hr)) return hr;
      }
    } else {
      switch (vt) {
        case VT_BSTR:
          SysFreeString(value->bstrVal);
          break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
          if (value->punkVal) value->punkVal->Release();
          break;
        default:
          // An unknown type also returns before the reset, because what it owns cannot be told.
          if (!IsKnownBaseType(vt) || vt == VT_VARIANT) return DISP_E_BADVARTYPE;
          break;
      }
    }
  }
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  VARIANT copy;
  const HRESULT hr = CopyValue(copy, *src);
  if (FAILED(hr)) return hr;
  // The old value is released last because src may lie inside it, for example as an element of an
  // array that dest owns.
  VARIANT old = *dest;
  *dest = copy;
  VariantClear(&old);
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  // Only a plain value copied onto itself needs no work; a reference still has to be replaced by
  // the value it points to.
  if (dest == src && !(src->vt & VT_BYREF)) return S_OK;
  VARIANT view;
  HRESULT hr = Dereference(*src, view);
  if (FAILED(hr)) return hr;
  VARIANT copy;
  hr = CopyValue(copy, view);
  if (FAILED(hr)) return hr;
  if (dest != src) {
    // src may refer to dest itself, so the view can borrow from the old value, which therefore has
    // to live until the copy is done.
    VARIANT old = *dest;
    *dest = copy;
    VariantClear(&old);
  } else {
    *dest = copy;  // a reference owns nothing, so nothing is lost
  }
  return S_OK;
}
