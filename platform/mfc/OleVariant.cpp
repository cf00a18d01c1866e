// COleVariant: a VARIANT that owns and clears its contents.

#include "interfaces/mfc/OleVariant.h"

#include <cstring>
#include <cwchar>

#include "interfaces/mfc/OleException.h"

namespace {

void Check(HRESULT hr) {
  if (FAILED(hr)) AfxThrowOleException(hr);
}

void MoveContents(VARIANT& to, VARIANT& from) {
  // A bitwise move: whatever the target held is overwritten and not freed, so it must be empty or
  // fresh. The source ends as VT_EMPTY, which leaves one owner.
  std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), sizeof(VARIANT));
  VariantInit(&from);
}

BSTR NewString(const wchar_t* text, UINT length) {
  BSTR copy = SysAllocStringLen(text, length);
  if (!copy) AfxThrowMemoryException();
  return copy;
}

}  // namespace

COleVariant::COleVariant() { VariantInit(this); }

COleVariant::COleVariant(const VARIANT& value) {
  // VariantCopy clears its destination first, so the vt must be valid before it runs.
  VariantInit(this);
  Check(VariantCopy(this, &value));
}

COleVariant::COleVariant(const COleVariant& value) : COleVariant(static_cast<const VARIANT&>(value)) {}

COleVariant::COleVariant(COleVariant&& value) noexcept { MoveContents(*this, value); }

COleVariant::COleVariant(LPCTSTR text) {
  VariantInit(this);
  vt = VT_BSTR;
  // Null text makes a VT_BSTR with a null pointer, which operator== treats as equal to an empty
  // string.
  bstrVal = text ? NewString(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

COleVariant::COleVariant(const CString& text) {
  VariantInit(this);
  vt = VT_BSTR;
  // The length comes from the CString, so embedded nulls are kept, which the constructor above
  // cannot do.
  bstrVal = NewString(text.GetString(), static_cast<UINT>(text.GetLength()));
}

COleVariant::COleVariant(BYTE value) {
  VariantInit(this);
  vt = VT_UI1;
  bVal = value;
}

COleVariant::COleVariant(short value, VARTYPE type) {
  VariantInit(this);
  if (type == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = value;
  }
}

COleVariant::COleVariant(LONG value, VARTYPE type) {
  VariantInit(this);
  if (type == VT_ERROR) {
    vt = VT_ERROR;
    scode = value;
  } else if (type == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I4;
    lVal = value;
  }
}

COleVariant::COleVariant(long value, VARTYPE type) {
  VariantInit(this);
  if (value < INT32_MIN || value > INT32_MAX) AfxThrowOleException(DISP_E_OVERFLOW);
  // After the range check the LONG constructor picks the type; moving out of made leaves its
  // destructor nothing to free.
  COleVariant made(static_cast<LONG>(value), type);
  MoveContents(*this, made);
}

COleVariant::COleVariant(float value) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = value;
}

COleVariant::COleVariant(double value, VARTYPE type) {
  VariantInit(this);
  // date and dblVal are both doubles in the same union, so one store serves either type.
  vt = type == VT_DATE ? VT_DATE : VT_R8;
  dblVal = value;
}

COleVariant::COleVariant(const CY& value) {
  VariantInit(this);
  vt = VT_CY;
  cyVal = value;
}

COleVariant::~COleVariant() { VariantClear(this); }

COleVariant& COleVariant::operator=(const VARIANT& value) {
  Check(VariantCopy(this, &value));
  return *this;
}

COleVariant& COleVariant::operator=(const COleVariant& value) {
  return *this = static_cast<const VARIANT&>(value);
}

COleVariant& COleVariant::operator=(COleVariant&& value) noexcept {
  // Without this test a self-move would clear the value before moving it.
  if (this != &value) {
    VariantClear(this);
    MoveContents(*this, value);
  }
  return *this;
}

COleVariant& COleVariant::operator=(LPCTSTR text) {
  // The new value is built first, so a failed string allocation leaves the old one in place.
  COleVariant made(text);
  return *this = std::move(made);
}

COleVariant& COleVariant::operator=(short value) {
  COleVariant made(value);
  return *this = std::move(made);
}

COleVariant& COleVariant::operator=(LONG value) {
  COleVariant made(value);
  return *this = std::move(made);
}

COleVariant& COleVariant::operator=(double value) {
  COleVariant made(value);
  return *this = std::move(made);
}

bool COleVariant::operator==(const VARIANT& other) const {
  // No conversion takes place: a VT_I2 of 1 differs from a VT_I4 of 1.
  if (vt != other.vt) return false;
  switch (vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: {
      const UINT length = SysStringLen(bstrVal);
      // Length 0 is settled without wmemcmp because a null BSTR also has length 0 and must not be
      // dereferenced.
      return length == SysStringLen(other.bstrVal) &&
             (length == 0 || std::wmemcmp(bstrVal, other.bstrVal, length) == 0);
    }
    case VT_I1: case VT_UI1: return bVal == other.bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return iVal == other.iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return lVal == other.lVal;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: case VT_DATE: return dblVal == other.dblVal;
    default: return llVal == other.llVal;  // 64-bit values, currency, pointers
  }
}

void COleVariant::Clear() { Check(VariantClear(this)); }

void COleVariant::ChangeType(VARTYPE type, LPVARIANT src) {
  // Without src the value is converted in place; with it, src is only read and the result lands
  // here.
  Check(VariantChangeType(this, src ? src : this, 0, type));
}

void COleVariant::Attach(VARIANT& value) {
  Clear();
  MoveContents(*this, value);
}

VARIANT COleVariant::Detach() {
  VARIANT result;
  // The result needs no VariantInit because all its bytes are overwritten. The caller must clear
  // it.
  MoveContents(result, *this);
  return result;
}
