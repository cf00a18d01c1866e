#pragma once
// COleDispatchDriver: the client-side holder of one IDispatch reference, and
// InvokeHelper, which makes one IDispatch::Invoke call from a list of
// parameter types (VTS_ strings) and variable arguments.
//
// Arguments by parameter type (what InvokeHelper reads from "..."):
//   VTS_I2 short, VTS_I4 long (must fit 32 bits, else COleException
//   DISP_E_OVERFLOW), VTS_R4 float, VTS_R8 double, VTS_CY CY, VTS_DATE DATE,
//   VTS_BSTR const wchar_t* (a temporary BSTR; null sends a null string),
//   VTS_DISPATCH IDispatch*, VTS_UNKNOWN IUnknown* (no reference added),
//   VTS_SCODE SCODE, VTS_BOOL BOOL (sent as VARIANT_TRUE/VARIANT_FALSE),
//   VTS_VARIANT const VARIANT* (sent unchanged), VTS_I1 char, VTS_UI1 BYTE,
//   VTS_UI2 USHORT, VTS_UI4 unsigned long, VTS_I8 long long, VTS_UI8
//   unsigned long long; the VTS_P... types a pointer (sent by reference).
// Results by vtRet (what pvRet points to):
//   VT_EMPTY none, VT_I2 short, VT_I4 long, VT_R4 float, VT_R8 double,
//   VT_CY CY, VT_DATE DATE, VT_BSTR CString, VT_DISPATCH IDispatch* (one
//   reference the caller owns), VT_UNKNOWN IUnknown* (likewise), VT_ERROR
//   SCODE, VT_BOOL BOOL (TRUE or FALSE), VT_VARIANT VARIANT (the caller owns
//   and clears it), VT_I1 char, VT_UI1 BYTE, VT_UI2 USHORT, VT_UI4 unsigned
//   long, VT_I8 long long, VT_UI8 unsigned long long. A result of another
//   type is converted with VariantChangeType first.
// Failures: DISP_E_EXCEPTION from the server throws COleDispatchException
// (after the server's deferred fill-in has run); any other failing Invoke or
// result conversion throws COleException with that code; a temporary
// string that cannot be made throws CMemoryException. A property put
// (DISPATCH_PROPERTYPUT) sends its last argument as the named argument
// DISPID_PROPERTYPUT. On a driver that holds no object the call does not
// reach any server: the result is zero, empty or null.

#include <cstdarg>

#include "interfaces/com/ComTypes.h"
#include "interfaces/mfc/CString.h"
#include "interfaces/mfc/OleException.h"

// Parameter-type strings; concatenate them for a parameter list.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_WBSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_I1 "\x10"
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"
#define VTS_I8 "\x14"
#define VTS_UI8 "\x15"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"

class COleDispatchDriver {
 public:
  COleDispatchDriver();
  // Takes over the reference (the caller gives up its own).
  COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  // Shares the object and adds a reference; the copy releases it (auto-release on).
  COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
  ~COleDispatchDriver();
  // Adds a reference to the new object, then releases the old one (when
  // auto-release is on); self-assignment changes nothing.
  const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);

  // Starts a server and holds its IDispatch (releasing what was held).
  // Returns FALSE and fills pError->m_sc on failure; never throws.
  BOOL CreateDispatch(REFCLSID clsid, COleException* pError = nullptr);
  BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = nullptr);

  // Releases the current reference, then takes over the given one.
  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  // Gives the reference away without releasing it.
  LPDISPATCH DetachDispatch();
  // Releases (when auto-release is on) and forgets the reference.
  void ReleaseDispatch();

  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                    const BYTE* pbParamInfo, ...);
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                     const BYTE* pbParamInfo, std::va_list argList);
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;

  operator LPDISPATCH() const { return m_lpDispatch; }

  LPDISPATCH m_lpDispatch;
  BOOL m_bAutoRelease;
};
