// VariantChangeType: the type changes of the automation layer.

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "interfaces/com/OleAuto.h"
#include "interfaces/win32/CodePage.h"
#include "platform/com/VariantInternal.h"
#include "platform/com/VariantText.h"

namespace {

using namespace qob::com::detail;
using Int128 = __int128;

// The source value, reduced to one of a few kinds.
struct Scalar {
  enum Kind { Empty, Null, Integer, Real, Currency, Date, Bool, Text, Error, Object };
  Kind kind = Empty;
  // 128 bits hold every VT_I8 and every VT_UI8 value at once, so range checks are plain
  // comparisons with no signed or unsigned cases, and negating INT64_MIN cannot overflow.
  Int128 integer = 0;       // Integer, Bool (-1 or 0), Currency (scaled by 10,000)
  double real = 0;          // Real, Date
  // Makes ToText print 7 significant digits instead of 15, so a VT_R4 of 0.1 reads "0.1" and not
  // "0.100000001490116".
  bool single = false;      // Real from VT_R4
  std::wstring text;        // Text
  SCODE error = 0;          // Error
  IUnknown* object = nullptr;  // Object (not owned)
  bool dispatch = false;
};

// Expects a value whose reference and array flags are already gone, because v.vt is matched whole.
// Only text is copied; an object pointer is borrowed, so the source must outlive the Scalar.
HRESULT ToScalar(const VARIANT& v, Scalar& out) {
  switch (v.vt) {
    case VT_EMPTY: out.kind = Scalar::Empty; return S_OK;
    case VT_NULL: out.kind = Scalar::Null; return S_OK;
    // The cast fixes the sign whatever the signedness of CHAR: the byte 0xFF becomes -1, not 255.
    case VT_I1: out.kind = Scalar::Integer; out.integer = static_cast<signed char>(v.cVal); return S_OK;
    case VT_UI1: out.kind = Scalar::Integer; out.integer = v.bVal; return S_OK;
    case VT_I2: out.kind = Scalar::Integer; out.integer = v.iVal; return S_OK;
    case VT_UI2: out.kind = Scalar::Integer; out.integer = v.uiVal; return S_OK;
    case VT_I4: case VT_INT: out.kind = Scalar::Integer; out.integer = v.lVal; return S_OK;
    case VT_UI4: case VT_UINT: out.kind = Scalar::Integer; out.integer = v.ulVal; return S_OK;
    case VT_I8: out.kind = Scalar::Integer; out.integer = v.llVal; return S_OK;
    case VT_UI8: out.kind = Scalar::Integer; out.integer = v.ullVal; return S_OK;
    case VT_R4: out.kind = Scalar::Real; out.real = v.fltVal; out.single = true; return S_OK;
    case VT_R8: out.kind = Scalar::Real; out.real = v.dblVal; return S_OK;
    case VT_CY: out.kind = Scalar::Currency; out.integer = v.cyVal.int64; return S_OK;
    case VT_DATE: out.kind = Scalar::Date; out.real = v.date; return S_OK;
    // Any nonzero boolVal becomes -1, so a true value converted to VT_I2 gives -1 and not 1.
    case VT_BOOL: out.kind = Scalar::Bool; out.integer = v.boolVal ? -1 : 0; return S_OK;
    case VT_ERROR: out.kind = Scalar::Error; out.error = v.scode; return S_OK;
    case VT_BSTR:
      out.kind = Scalar::Text;
      // The length comes from the BSTR itself, so embedded null characters survive. A null BSTR
      // counts as empty text.
      out.text.assign(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
      return S_OK;
    case VT_LPWSTR:
      out.kind = Scalar::Text;
      out.text = v.pwszVal ? v.pwszVal : L"";
      return S_OK;
    case VT_LPSTR: {
      out.kind = Scalar::Text;
      if (!v.pszVal || !*v.pszVal) return S_OK;
      // With length -1 the count includes the terminator: "abc" needs 4, and the last resize trims
      // the text to 3. The flag makes bytes that are invalid in the code page fail here instead of
      // turning into replacement characters.
      const int needed = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, v.pszVal, -1, nullptr, 0);
      if (needed <= 0) return DISP_E_TYPEMISMATCH;
      out.text.resize(static_cast<std::size_t>(needed));
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, v.pszVal, -1, out.text.data(), needed);
      out.text.resize(static_cast<std::size_t>(needed - 1));
      return S_OK;
    }
    case VT_DISPATCH: case VT_UNKNOWN:
      out.kind = Scalar::Object;
      out.object = v.punkVal;
      out.dispatch = v.vt == VT_DISPATCH;
      return S_OK;
    default:
      return DISP_E_BADVARTYPE;
  }
}

// Round half to even, as the platform rounds reals into integers.
HRESULT RoundReal(double value, Int128& out) {
  // The limit lies just above UINT64_MAX (about 1.845e19), so the cast below stays defined and the
  // exact range is left to the caller. NaN and the infinities are reported as overflow too.
  if (!std::isfinite(value) || value <= -1.9e19 || value >= 1.9e19) return DISP_E_OVERFLOW;
  double rounded = std::nearbyint(value);  // default mode: to nearest, ties to even
  out = static_cast<Int128>(rounded);
  return S_OK;
}

// Rounds a currency value to whole units, half to even, in integer arithmetic: 25000 (2.5) gives
// 2, 35000 (3.5) gives 4. The step away from zero takes its sign from scaled, because whole may be
// 0: -7000 (-0.7) must give -1.
Int128 RoundCurrency(Int128 scaled) {
  Int128 whole = scaled / 10000;
  Int128 rest = scaled % 10000;
  if (rest < 0) rest = -rest;
  if (rest > 5000 || (rest == 5000 && (whole % 2 != 0))) whole += scaled < 0 ? -1 : 1;
  return whole;
}

// Yields the value as a wide integer without checking it against the target type; CheckedInteger
// adds that. Empty counts as 0, while Null, Error and Object are mismatches.
HRESULT ToInteger(const Scalar& s, Int128& out) {
  switch (s.kind) {
    case Scalar::Empty: out = 0; return S_OK;
    case Scalar::Integer: case Scalar::Bool: out = s.integer; return S_OK;
    case Scalar::Currency: out = RoundCurrency(s.integer); return S_OK;
    case Scalar::Real: case Scalar::Date: return RoundReal(s.real, out);
    case Scalar::Text: {
      // Whole numbers are tried first because a double is exact only up to 2^53:
      // "9007199254740993" would otherwise end in 992. Text such as "2.5" or "1e3" falls through
      // to ParseReal and is rounded, here to 2 and 1000.
      if (auto exact = ParseInteger(s.text)) {
        out = *exact;
        return S_OK;
      }
      if (auto real = ParseReal(s.text)) return RoundReal(*real, out);
      return DISP_E_TYPEMISMATCH;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToReal(const Scalar& s, double& out) {
  switch (s.kind) {
    case Scalar::Empty: out = 0; return S_OK;
    case Scalar::Integer: case Scalar::Bool: out = static_cast<double>(s.integer); return S_OK;
    case Scalar::Currency: out = static_cast<double>(s.integer) / 10000.0; return S_OK;
    case Scalar::Real: case Scalar::Date: out = s.real; return S_OK;
    case Scalar::Text:
      if (auto real = ParseReal(s.text)) {
        out = *real;
        // An exponent such as "1e999" parses but yields infinity, which is reported as overflow
        // rather than stored.
        return std::isfinite(out) ? S_OK : DISP_E_OVERFLOW;
      }
      return DISP_E_TYPEMISMATCH;
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToText(const Scalar& s, USHORT flags, std::wstring& out) {
  switch (s.kind) {
    case Scalar::Empty: out.clear(); return S_OK;
    case Scalar::Integer: {
      Int128 v = s.integer;
      const bool negative = v < 0;
      // The negation happens in 128 bits, so INT64_MIN is handled like any other value; the
      // magnitude then fits in 64 unsigned bits.
      unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-v) : static_cast<unsigned __int128>(v);
      out = std::to_wstring(static_cast<unsigned long long>(magnitude));
      if (negative) out.insert(out.begin(), L'-');
      return S_OK;
    }
    case Scalar::Bool:
      if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
        out = s.integer ? L"True" : L"False";
      else
        out = s.integer ? L"-1" : L"0";
      return S_OK;
    case Scalar::Currency: out = FormatCurrency(static_cast<LONGLONG>(s.integer)); return S_OK;
    case Scalar::Real: out = FormatReal(s.real, s.single ? 7 : 15); return S_OK;
    case Scalar::Date:
      out = FormatDate(s.real);
      // FormatDate signals a date outside the supported range with an empty string.
      return out.empty() ? DISP_E_OVERFLOW : S_OK;
    case Scalar::Text: out = s.text; return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// On overflow out still holds the unclamped value, so callers must test the result before they use
// it.
HRESULT CheckedInteger(const Scalar& s, Int128 low, Int128 high, Int128& out) {
  HRESULT hr = ToInteger(s, out);
  if (FAILED(hr)) return hr;
  return out < low || out > high ? DISP_E_OVERFLOW : S_OK;
}

// Builds the converted value into out (owning). The source is a
// non-reference, non-array value.
HRESULT ConvertScalar(const Scalar& s, USHORT flags, VARTYPE vt, VARIANT& out) {
  // out stays VT_EMPTY while the switch fills in its value, and the type is set last. An early
  // error return therefore leaves nothing that a later VariantClear would try to free.
  VariantInit(&out);
  // Null and Error convert to nothing but their own type. Handling them first means that the
  // switch below does not meet them.
  if (s.kind == Scalar::Null) {
    if (vt == VT_NULL) {
      out.vt = VT_NULL;
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  if (s.kind == Scalar::Error) {
    if (vt != VT_ERROR) return DISP_E_TYPEMISMATCH;
    out.vt = VT_ERROR;
    out.scode = s.error;
    return S_OK;
  }
  if (s.kind == Scalar::Object && vt != VT_DISPATCH && vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;

  Int128 i = 0;
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_EMPTY: return S_OK;
    case VT_NULL:
      if (s.kind != Scalar::Empty) return DISP_E_TYPEMISMATCH;
      break;
    case VT_I1: hr = CheckedInteger(s, -128, 127, i); out.cVal = static_cast<CHAR>(i); break;
    case VT_UI1: hr = CheckedInteger(s, 0, 255, i); out.bVal = static_cast<BYTE>(i); break;
    case VT_I2: hr = CheckedInteger(s, -32768, 32767, i); out.iVal = static_cast<SHORT>(i); break;
    case VT_UI2: hr = CheckedInteger(s, 0, 65535, i); out.uiVal = static_cast<USHORT>(i); break;
    case VT_I4: case VT_INT:
      hr = CheckedInteger(s, INT32_MIN, INT32_MAX, i); out.lVal = static_cast<LONG>(i); break;
    case VT_UI4: case VT_UINT:
      hr = CheckedInteger(s, 0, UINT32_MAX, i); out.ulVal = static_cast<ULONG>(i); break;
    case VT_I8: hr = CheckedInteger(s, INT64_MIN, INT64_MAX, i); out.llVal = static_cast<LONGLONG>(i); break;
    case VT_UI8: hr = CheckedInteger(s, 0, UINT64_MAX, i); out.ullVal = static_cast<ULONGLONG>(i); break;
    case VT_R4: {
      double d = 0;
      hr = ToReal(s, d);
      // 1e39 is a valid double but lies beyond FLT_MAX, so it is an overflow for this type.
      if (SUCCEEDED(hr) && std::fabs(d) > FLT_MAX) hr = DISP_E_OVERFLOW;
      out.fltVal = static_cast<float>(d);
      break;
    }
    case VT_R8: hr = ToReal(s, out.dblVal); break;
    case VT_DATE: {
      double d = 0;
      // Text must have a date or time form here. A plain number such as "45000" is a mismatch,
      // although the number 45000 itself is accepted as a day count.
      if (s.kind == Scalar::Text) {
        auto date = ParseDate(s.text);
        if (!date) return DISP_E_TYPEMISMATCH;
        d = *date;
      } else {
        hr = ToReal(s, d);
      }
      // Written as a negated range so that NaN, which fails both comparisons, is rejected as well.
      if (SUCCEEDED(hr) && !(d > -657435.0 && d < 2958466.0)) hr = DISP_E_OVERFLOW;
      out.date = d;
      break;
    }
    case VT_CY: {
      if (s.kind == Scalar::Currency) {
        out.cyVal.int64 = static_cast<LONGLONG>(s.integer);
      } else if (s.kind == Scalar::Integer || s.kind == Scalar::Bool || s.kind == Scalar::Empty) {
        // The product is formed in 128 bits before the check. 922337203685477 still fits after
        // scaling by 10,000; 922337203685478 overflows.
        const Int128 scaled = (s.kind == Scalar::Empty ? 0 : s.integer) * 10000;
        if (scaled < INT64_MIN || scaled > INT64_MAX) hr = DISP_E_OVERFLOW;
        out.cyVal.int64 = static_cast<LONGLONG>(scaled);
      } else {
        double d = 0;
        hr = ToReal(s, d);
        // Digits past the fourth decimal are rounded after scaling: 1.23456 becomes 12345.6 and is
        // stored as 12346, which is 1.2346.
        if (SUCCEEDED(hr)) hr = RoundReal(d * 10000.0, i);
        if (SUCCEEDED(hr) && (i < INT64_MIN || i > INT64_MAX)) hr = DISP_E_OVERFLOW;
        out.cyVal.int64 = static_cast<LONGLONG>(i);
      }
      break;
    }
    case VT_BOOL: {
      if (s.kind == Scalar::Text) {
        // The words are tried before numbers: "TRUE" is true, "0.0" is false, "-3" is true, and
        // "yes" is a mismatch.
        if (auto word = ParseBoolWord(s.text)) {
          out.boolVal = *word ? VARIANT_TRUE : VARIANT_FALSE;
          break;
        }
        auto real = ParseReal(s.text);
        if (!real) return DISP_E_TYPEMISMATCH;
        out.boolVal = *real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      } else if (s.kind == Scalar::Real || s.kind == Scalar::Date) {
        out.boolVal = s.real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      } else {
        out.boolVal = s.integer != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      }
      break;
    }
    case VT_BSTR: {
      std::wstring text;
      hr = ToText(s, flags, text);
      if (FAILED(hr)) return hr;
      out.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      if (!out.bstrVal) return E_OUTOFMEMORY;
      break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      // An empty value becomes a null interface pointer of the requested type, not an error.
      if (s.kind == Scalar::Empty) {
        out.punkVal = nullptr;
        break;
      }
      if (s.kind != Scalar::Object) return DISP_E_TYPEMISMATCH;
      if (!s.object) {
        out.punkVal = nullptr;
        break;
      }
      void* result = nullptr;
      // The reference that a successful QueryInterface adds belongs to out and is released when
      // the caller clears it.
      hr = s.object->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &result);
      if (FAILED(hr)) return hr;
      out.punkVal = static_cast<IUnknown*>(result);
      if (vt == VT_DISPATCH) out.pdispVal = static_cast<IDispatch*>(result);
      break;
    }
    case VT_ERROR: return DISP_E_TYPEMISMATCH;
    default: return DISP_E_BADVARTYPE;
  }
  // The numeric cases store their value before hr is tested; this resets out so that a failed
  // conversion leaves VT_EMPTY.
  if (FAILED(hr)) {
    VariantInit(&out);
    return hr;
  }
  out.vt = vt;
  return S_OK;
}

// Declared early because ConvertObjectValue and ConvertArray call back into it. depth counts the
// default members already followed, not the nesting of arrays.
HRESULT ConvertValue(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out, int depth);

// The default member of an object (DISPID_VALUE, property get), converted.
HRESULT ConvertObjectValue(IUnknown* object, USHORT flags, VARTYPE vt, VARIANT& out, int depth) {
  // Stops objects whose default member is again an object, possibly themselves. Depths 0 to 4
  // pass, so at most five default members are read in a row.
  if (!object || depth > 4) return DISP_E_TYPEMISMATCH;
  void* raw = nullptr;
  if (FAILED(object->QueryInterface(IID_IDispatch, &raw)) || !raw) return DISP_E_TYPEMISMATCH;
  auto* dispatch = static_cast<IDispatch*>(raw);
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none;
  HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                &none, &value, nullptr, nullptr);
  // The interface is needed only for the call, so releasing it before the result is tested covers
  // both outcomes.
  dispatch->Release();
  if (FAILED(hr)) {
    VariantClear(&value);
    // A failed property read is reported as a type mismatch; the code from Invoke is not passed
    // on.
    return DISP_E_TYPEMISMATCH;
  }
  hr = ConvertValue(value, flags, vt, out, depth + 1);
  VariantClear(&value);
  return hr;
}

// Arrays convert element by element into an array of the target element type.
HRESULT ConvertArray(SAFEARRAY* src, USHORT flags, VARTYPE elementType, VARIANT& out, int depth) {
  VariantInit(&out);
  if (!src) {
    out.vt = static_cast<VARTYPE>(VT_ARRAY | elementType);
    out.parray = nullptr;
    return S_OK;
  }
  VARTYPE srcType = VT_EMPTY;
  HRESULT hr = SafeArrayGetVartype(src, &srcType);
  if (FAILED(hr)) return hr;
  if (srcType == elementType) {
    out.vt = static_cast<VARTYPE>(VT_ARRAY | elementType);
    return SafeArrayCopy(src, &out.parray);
  }
  const UINT dims = SafeArrayGetDim(src);
  std::vector<SAFEARRAYBOUND> bounds(dims);
  // The product of all dimension sizes. One empty dimension makes it 0, so the loop is skipped and
  // an empty array of the new type results.
  ULONG total = 1;
  for (UINT d = 0; d < dims; ++d) {
    LONG low = 0, high = 0;
    // The SAFEARRAY calls number dimensions from 1, bounds from 0. Bounds 1 to 3 give 3 elements,
    // and an upper bound one below the lower gives 0.
    SafeArrayGetLBound(src, d + 1, &low);
    SafeArrayGetUBound(src, d + 1, &high);
    bounds[d].lLbound = low;
    bounds[d].cElements = static_cast<ULONG>(high - low + 1);
    total *= bounds[d].cElements;
  }
  SAFEARRAY* result = SafeArrayCreate(elementType, dims, bounds.data());
  if (!result) return E_OUTOFMEMORY;
  // Elements are walked in storage order, the first dimension fastest.
  std::vector<LONG> index(dims, 0);
  for (UINT d = 0; d < dims; ++d) index[d] = bounds[d].lLbound;
  for (ULONG n = 0; n < total && SUCCEEDED(hr); ++n) {
    VARIANT element;
    VariantInit(&element);
    if (srcType == VT_VARIANT) {
      hr = SafeArrayGetElement(src, index.data(), &element);
    } else {
      void* slot = nullptr;
      hr = SafeArrayPtrOfIndex(src, index.data(), &slot);
      if (SUCCEEDED(hr)) {
        // A temporary reference to the slot lets VariantCopyInd read an element of whatever type
        // srcType names. ref owns nothing and is not cleared; element receives its own copy.
        VARIANT ref;
        VariantInit(&ref);
        ref.vt = static_cast<VARTYPE>(srcType | VT_BYREF);
        ref.byref = slot;
        hr = VariantCopyInd(&element, &ref);
      }
    }
    VARIANT converted;
    VariantInit(&converted);
    if (SUCCEEDED(hr)) {
      if (elementType == VT_VARIANT)
        hr = VariantCopy(&converted, &element);
      else
        hr = ConvertValue(element, flags, elementType, converted, depth);
    }
    if (SUCCEEDED(hr)) {
      if (elementType == VT_VARIANT)
        hr = SafeArrayPutElement(result, index.data(), &converted);
      else if (elementType == VT_BSTR)
        hr = SafeArrayPutElement(result, index.data(), converted.bstrVal);
      else if (elementType == VT_DISPATCH || elementType == VT_UNKNOWN)
        hr = SafeArrayPutElement(result, index.data(), converted.punkVal);
      else
        hr = SafeArrayPutElement(result, index.data(), &converted.llVal);
    }
    VariantClear(&converted);
    VariantClear(&element);
    // Advances the index like an odometer: a 2 by 3 array based at 0 goes (0,0), (1,0), (0,1),
    // (1,1) and so on. The break ends the carry at the first dimension that has not wrapped.
    for (UINT d = 0; d < dims; ++d) {
      if (++index[d] < bounds[d].lLbound + static_cast<LONG>(bounds[d].cElements)) break;
      index[d] = bounds[d].lLbound;
    }
  }
  // One element that cannot be converted fails the whole array, and the elements stored so far are
  // freed with it.
  if (FAILED(hr)) {
    SafeArrayDestroy(result);
    return hr;
  }
  out.vt = static_cast<VARTYPE>(VT_ARRAY | elementType);
  out.parray = result;
  return S_OK;
}

// Central dispatch: exact type first, then references, arrays and scalars. Each step relies on the
// earlier ones, as ToScalar must see neither VT_BYREF nor VT_ARRAY. out is overwritten without
// being cleared, so it must not own anything on entry.
HRESULT ConvertValue(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out, int depth) {
  VariantInit(&out);
  // A value already of the type is copied as it is.
  if (src.vt == vt && !(vt & (VT_BYREF | VT_ARRAY)) && vt != VT_LPSTR && vt != VT_LPWSTR &&
      vt != VT_VARIANT && IsKnownBaseType(vt))
    return CopyValue(out, src);
  VARIANT view;
  // view only borrows what src holds, so it must not be cleared. A reference to a value of the
  // target type misses the shortcut above, since its vt carries VT_BYREF, and goes on from here.
  HRESULT hr = Dereference(src, view);
  if (FAILED(hr)) return hr;
  if (vt & VT_BYREF) return DISP_E_BADVARTYPE;
  if (vt & VT_ARRAY) {
    if (!(view.vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
    const VARTYPE element = vt & VT_TYPEMASK;
    if (!ElementSize(element)) return DISP_E_BADVARTYPE;
    return ConvertArray(view.parray, flags, element, out, depth);
  }
  if (view.vt & VT_ARRAY) return vt == VT_EMPTY ? S_OK : DISP_E_TYPEMISMATCH;
  // The result keeps the type of the source value; VT_VARIANT itself never becomes the vt of out.
  if (vt == VT_VARIANT) return CopyValue(out, view);
  // Raw string pointers are accepted as a source by ToScalar but not as a target; converted text
  // is returned as a BSTR.
  if (vt == VT_LPSTR || vt == VT_LPWSTR) return DISP_E_BADVARTYPE;
  if (!IsKnownBaseType(vt)) return DISP_E_BADVARTYPE;
  Scalar s;
  hr = ToScalar(view, s);
  if (FAILED(hr)) return hr;
  // A plain value wanted from an object comes from its default member, unless the caller's flag
  // forbids that. Interface targets skip this and use QueryInterface in ConvertScalar.
  if (s.kind == Scalar::Object && vt != VT_DISPATCH && vt != VT_UNKNOWN && vt != VT_EMPTY) {
    if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
    return ConvertObjectValue(s.object, flags, vt, out, depth);
  }
  return ConvertScalar(s, flags, vt, out);
}

}  // namespace

// The result is built in a separate VARIANT before dest is touched. So dest and src may be the
// same variable, and a failed conversion leaves dest as it was. The locale argument is not used.
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, USHORT flags,
                            VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT converted;
  const HRESULT hr = ConvertValue(*src, flags, vt, converted, 0);
  if (FAILED(hr)) return hr;
  const HRESULT cleared = VariantClear(dest);
  if (FAILED(cleared)) {
    // dest could not be emptied, so the new value has no owner and must be freed here.
    VariantClear(&converted);
    return cleared;
  }
  *dest = converted;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}
