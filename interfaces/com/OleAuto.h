#pragma once
// Automation helpers: BSTR strings, VARIANT values and SAFEARRAYs.
// All functions are implemented by qob_com and behave as the platform's
// automation library does (null BSTR = empty string, VARIANT ownership:
// a VARIANT owns its BSTR, interface reference and array).

#include "interfaces/com/ComTypes.h"

// ----------------------------------------------------------------- BSTR
// SysAllocString(nullptr) and SysAllocStringLen(nullptr, 0) give null.
// SysAllocStringLen(nullptr, n) gives n uninitialised characters (zeroed
// here) and the terminator. A null result with a non-null request means
// out of memory.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength);
int SysReAllocString(BSTR* target, const OLECHAR* text);
int SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);       // characters, 0 for null
UINT SysStringByteLen(BSTR text);   // bytes (characters * sizeof(OLECHAR))

// ---------------------------------------------------------------- VARIANT
void VariantInit(VARIANTARG* value);
HRESULT VariantClear(VARIANTARG* value);
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);

// Converts src to type vt into dest (dest may be src). On failure dest is
// unchanged (when dest != src) and the error is returned:
// DISP_E_TYPEMISMATCH (no conversion), DISP_E_OVERFLOW (out of range),
// DISP_E_BADVARTYPE (unknown type), E_OUTOFMEMORY.
// Conversions:
// - among the numbers VT_I1..VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_CY,
//   VT_DATE and VT_BOOL (reals round half to even into integers; logical
//   true is -1);
// - numbers to and from VT_BSTR: decimal text, reals with up to 15
//   significant digits and "." as decimal point; logical values as "-1"/"0"
//   ("True"/"False" with VARIANT_ALPHABOOL; text "True"/"False" is read in
//   any case); dates as "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS";
// - VT_EMPTY to every simple type (zero, empty text, null interface);
//   VT_NULL only to itself;
// - VT_LPSTR (ANSI code page) and VT_LPWSTR to VT_BSTR;
// - VT_ERROR only to itself;
// - VT_UNKNOWN and VT_DISPATCH to each other by QueryInterface; VT_DISPATCH
//   to a simple type through the object's default member (DISPID_VALUE,
//   property get) unless VARIANT_NOVALUEPROP is given;
// - arrays only to their own type (a copy).
// By-reference sources are read through their reference.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags,
                            VARTYPE vt);

// Dates: days since 1899-12-30, the fraction the time of day.
int SystemTimeToVariantTime(int year, int month, int day, int hour, int minute, int second,
                            DATE* out);
int VariantTimeToSystemTime(DATE value, int* year, int* month, int* day, int* hour, int* minute,
                            int* second);

// ------------------------------------------------------------- SAFEARRAY
// Supported element types: VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4,
// VT_INT, VT_UINT, VT_I8, VT_UI8, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL,
// VT_ERROR, VT_BSTR, VT_UNKNOWN, VT_DISPATCH, VT_VARIANT. Elements start
// zeroed (VT_EMPTY variants, null strings and interfaces).
// bounds[0] describes the first (leftmost) dimension.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
HRESULT SafeArrayDestroy(SAFEARRAY* array);     // DISP_E_ARRAYISLOCKED when locked
HRESULT SafeArrayCopy(SAFEARRAY* src, SAFEARRAY** out);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// dim counts from 1 (leftmost). DISP_E_BADINDEX when out of range.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
// indices[0] is the index in the first dimension. Get copies out (a new
// BSTR, an added reference, a VariantCopy); Put copies in likewise.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indices, void** element);
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* out);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, void* value);
