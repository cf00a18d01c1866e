// COleDispatchDriver::InvokeHelper: one IDispatch::Invoke call built from a
// parameter-type string and variable arguments.

#include <cstring>
#include <iterator>
#include <vector>

#include "interfaces/com/OleAuto.h"
#include "interfaces/mfc/OleDispatchDriver.h"

namespace {

// Strings made for the call; freed when the call is over, however it ends.
class TemporaryStrings {
 public:
  TemporaryStrings() = default;
  TemporaryStrings(const TemporaryStrings&) = delete;
  TemporaryStrings& operator=(const TemporaryStrings&) = delete;
  ~TemporaryStrings() {
    for (std::size_t i = 0; i < m_count; ++i) SysFreeString(m_fixed[i]);
    for (BSTR text : m_more) SysFreeString(text);
  }
  BSTR Make(const wchar_t* text) {
    if (!text) return nullptr;
    // Room in the vector is made before the string exists, so the push_back below cannot throw and
    // leak it.
    if (m_count == std::size(m_fixed)) m_more.reserve(m_more.size() + 1);
    BSTR made = SysAllocString(text);
    if (!made) AfxThrowMemoryException();
    if (m_count < std::size(m_fixed))
      m_fixed[m_count++] = made;
    else
      m_more.push_back(made);
    return made;
  }

 private:
  BSTR m_fixed[8];
  std::size_t m_count = 0;
  std::vector<BSTR> m_more;
};

// The exception information of one call; frees its strings.
struct ExceptionInfo : EXCEPINFO {
  ExceptionInfo() = default;
  ExceptionInfo(const ExceptionInfo&) = delete;
  ExceptionInfo& operator=(const ExceptionInfo&) = delete;
  ~ExceptionInfo() {
    SysFreeString(bstrSource);
    SysFreeString(bstrDescription);
    SysFreeString(bstrHelpFile);
  }
};

// The length comes from the BSTR itself, so embedded nulls survive; a null BSTR counts as length 0
// and gives an empty string.
CString FromBstr(BSTR text) { return CString(text ? text : L"", static_cast<int>(SysStringLen(text))); }

[[noreturn]] void ThrowDispatchException(ExceptionInfo& info) {
  // A server may postpone filling in the details, so its callback has to run before the fields are
  // read. The pointer is cleared first so that the filled structure no longer asks for it.
  if (info.pfnDeferredFillIn) {
    auto fill = info.pfnDeferredFillIn;
    info.pfnDeferredFillIn = nullptr;
    fill(&info);
  }
  COleDispatchException exception(nullptr, 0, info.wCode);
  exception.m_wCode = info.wCode;
  exception.m_scError = info.scode;
  // The exception gets copies, since info frees its own strings when this throw unwinds the
  // caller.
  exception.m_strSource = FromBstr(info.bstrSource);
  exception.m_strDescription = FromBstr(info.bstrDescription);
  exception.m_strHelpFile = FromBstr(info.bstrHelpFile);
  exception.m_dwHelpContext = info.dwHelpContext;
  throw exception;
}

// Reads one argument of the given parameter type into arg.
void ReadArgument(BYTE type, std::va_list& args, VARIANT& arg, TemporaryStrings& strings) {
  VariantInit(&arg);
  // For example, 0x48 is 0x40 with VT_BSTR (8) and becomes VT_BYREF | VT_BSTR, 0x4008. The pointer
  // goes to the server as given, so the caller's variable must stay alive during the call.
  if (type & 0x40) {  // by reference: a pointer to the value
    arg.vt = static_cast<VARTYPE>(VT_BYREF | (type & ~0x40));
    arg.byref = va_arg(args, void*);
    return;
  }
  arg.vt = type;
  switch (type) {
    // Variadic arguments are promoted: short and char arrive as int and float as double, so they
    // must be read at those widths and then narrowed.
    case VT_I2: arg.iVal = static_cast<SHORT>(va_arg(args, int)); break;
    case VT_I4: {
      const long value = va_arg(args, long);
      // Where long has 64 bits it can exceed the 32-bit LONG: 3000000000 is refused with
      // DISP_E_OVERFLOW and not cut down to a negative number.
      if (value < INT32_MIN || value > INT32_MAX) AfxThrowOleException(DISP_E_OVERFLOW);
      arg.lVal = static_cast<LONG>(value);
      break;
    }
    case VT_R4: arg.fltVal = static_cast<float>(va_arg(args, double)); break;
    case VT_R8: arg.dblVal = va_arg(args, double); break;
    case VT_DATE: arg.date = va_arg(args, DATE); break;
    case VT_CY: arg.cyVal = va_arg(args, CY); break;
    case VT_BSTR: arg.bstrVal = strings.Make(va_arg(args, const wchar_t*)); break;
    case VT_DISPATCH: arg.pdispVal = va_arg(args, IDispatch*); break;
    case VT_UNKNOWN: arg.punkVal = va_arg(args, IUnknown*); break;
    case VT_ERROR: arg.scode = va_arg(args, SCODE); break;
    case VT_BOOL: arg.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_VARIANT: {
      const VARIANT* value = va_arg(args, const VARIANT*);
      if (!value) AfxThrowOleException(E_POINTER);
      // The copy also replaces the vt set above, so the server sees the type of the inner value
      // and not VT_VARIANT.
      arg = *value;  // sent unchanged; the caller keeps ownership
      break;
    }
    case VT_I1: arg.cVal = static_cast<CHAR>(va_arg(args, int)); break;
    case VT_UI1: arg.bVal = static_cast<BYTE>(va_arg(args, int)); break;
    case VT_UI2: arg.uiVal = static_cast<USHORT>(va_arg(args, int)); break;
    case VT_UI4: {
      const unsigned long value = va_arg(args, unsigned long);
      if (value > UINT32_MAX) AfxThrowOleException(DISP_E_OVERFLOW);
      arg.ulVal = static_cast<ULONG>(value);
      break;
    }
    case VT_I8: arg.llVal = va_arg(args, long long); break;
    case VT_UI8: arg.ullVal = va_arg(args, unsigned long long); break;
    default: AfxThrowOleException(E_INVALIDARG);
  }
}

// Stores a result of type vtRet (already converted) at pvRet and takes its
// contents; result is left VT_EMPTY.
void StoreResult(VARTYPE vtRet, VARIANT& result, void* pvRet) {
  switch (vtRet) {
    case VT_I2: *static_cast<short*>(pvRet) = result.iVal; break;
    // pvRet points to a long, which may be wider than lVal; passing the address of a smaller
    // variable would overwrite its neighbours.
    case VT_I4: *static_cast<long*>(pvRet) = result.lVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = result.dblVal; break;
    case VT_DATE: *static_cast<DATE*>(pvRet) = result.date; break;
    case VT_CY: *static_cast<CY*>(pvRet) = result.cyVal; break;
    // The text is copied into an existing CString, so the BSTR still belongs to result and is
    // cleared here. The other cases hand over the contents and must skip that clearing.
    case VT_BSTR: *static_cast<CString*>(pvRet) = FromBstr(result.bstrVal); VariantClear(&result); return;
    case VT_DISPATCH: *static_cast<IDispatch**>(pvRet) = result.pdispVal; break;
    case VT_UNKNOWN: *static_cast<IUnknown**>(pvRet) = result.punkVal; break;
    case VT_ERROR: *static_cast<SCODE*>(pvRet) = result.scode; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE ? TRUE : FALSE; break;
    case VT_VARIANT:
      std::memcpy(pvRet, static_cast<const void*>(&result), sizeof(VARIANT));
      break;
    case VT_I1: *static_cast<char*>(pvRet) = result.cVal; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_UI2: *static_cast<USHORT*>(pvRet) = result.uiVal; break;
    case VT_UI4: *static_cast<unsigned long*>(pvRet) = result.ulVal; break;
    case VT_I8: *static_cast<long long*>(pvRet) = result.llVal; break;
    case VT_UI8: *static_cast<unsigned long long*>(pvRet) = result.ullVal; break;
    default: break;
  }
  VariantInit(&result);  // ownership went to the caller
}

// Must match the cases of StoreResult, whose default stores nothing. VT_EMPTY is accepted as a
// call without a result.
bool IsKnownResultType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_DATE: case VT_CY:
    case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: case VT_ERROR: case VT_BOOL:
    case VT_VARIANT: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8:
      return true;
    default:
      return false;
  }
}

// The result of a call that did not reach a server: zero, empty or null.
void StoreEmptyResult(VARTYPE vtRet, void* pvRet) {
  VARIANT empty;
  VariantInit(&empty);
  if (vtRet == VT_BSTR) {
    static_cast<CString*>(pvRet)->Empty();
    return;
  }
  if (vtRet == VT_VARIANT) {
    VariantInit(static_cast<VARIANT*>(pvRet));
    return;
  }
  StoreResult(vtRet, empty, pvRet);
}

}  // namespace

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...) {
  std::va_list args;
  va_start(args, pbParamInfo);
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, std::va_list argList) {
  // Checked before the server is called, so a bad request cannot have side effects there and then
  // lose its result.
  if (!IsKnownResultType(vtRet) || (vtRet != VT_EMPTY && !pvRet))
    AfxThrowOleException(E_INVALIDARG);
  // A driver with no object does nothing and reports an empty result; it does not throw.
  if (!m_lpDispatch) {
    if (vtRet != VT_EMPTY) StoreEmptyResult(vtRet, pvRet);
    return;
  }

  const std::size_t count =
      pbParamInfo ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
  // Declared before the arguments are read, so the strings outlive Invoke and are freed on return
  // or throw.
  TemporaryStrings strings;
  // Invoke takes the arguments last first. Most calls fit the fixed buffer.
  VARIANT fixed[16];
  std::vector<VARIANT> more;
  VARIANT* arguments = fixed;
  if (count > std::size(fixed)) {
    more.resize(count);
    arguments = more.data();
  }
  std::va_list args;
  // Reading works on a copy, so argList stays with the caller, who still has to end it.
  va_copy(args, argList);
  try {
    // Parameters must be read first to last but are stored backwards: with three, parameter 0 goes
    // to index 2 and parameter 2 to index 0.
    for (std::size_t i = 0; i < count; ++i)
      ReadArgument(pbParamInfo[i], args, arguments[count - 1 - i], strings);
  } catch (...) {
    va_end(args);
    throw;
  }
  // The arguments are not cleared after the call: their strings belong to the TemporaryStrings
  // object, and their pointers and variants to the caller.
  va_end(args);

  DISPPARAMS params;
  params.cArgs = static_cast<UINT>(count);
  params.rgvarg = count ? arguments : nullptr;
  DISPID namedPut = DISPID_PROPERTYPUT;
  // A property put has to name its new value with DISPID_PROPERTYPUT. The one name applies to
  // rgvarg[0], which is the last parameter because of the reversed order; parameters before it
  // stay positional.
  if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && count > 0) {
    params.cNamedArgs = 1;
    params.rgdispidNamedArgs = &namedPut;
  }

  VARIANT result;
  VariantInit(&result);
  ExceptionInfo info;
  UINT argError = static_cast<UINT>(-1);
  const HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params,
                                          vtRet == VT_EMPTY ? nullptr : &result, &info, &argError);
  if (FAILED(hr)) {
    VariantClear(&result);
    if (hr == DISP_E_EXCEPTION) ThrowDispatchException(info);
    throw COleException(hr);
  }
  if (vtRet == VT_EMPTY) {
    VariantClear(&result);
    return;
  }
  // Servers may answer with another type: a VT_R8 of 3.0 asked for as VT_I4 is converted in place
  // to 3. VT_VARIANT takes whatever came.
  if (vtRet != VT_VARIANT && result.vt != vtRet) {
    const HRESULT converted = VariantChangeType(&result, &result, 0, vtRet);
    if (FAILED(converted)) {
      VariantClear(&result);
      throw COleException(converted);
    }
  }
  StoreResult(vtRet, result, pvRet);
}
