// _variant_t: a VARIANT that owns and clears its contents.

#include <cstring>
#include <utility>

#include "interfaces/com/ComSupport.h"

namespace {

// Turns a failed HRESULT into a COM error; success codes other than S_OK pass.
void Check(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}

// The value converted to a type, in a temporary that clears itself.
_variant_t Converted(const _variant_t& value, VARTYPE vt) {
  // result starts as VT_EMPTY, which the conversion needs because it clears its destination first.
  // If Check raises an error, the destructor still runs.
  _variant_t result;
  Check(VariantChangeType(&result, &value, 0, vt));
  return result;
}

}  // namespace

_variant_t::_variant_t() noexcept { VariantInit(this); }

_variant_t::_variant_t(const VARIANT& value) {
  // VariantCopy clears its destination before writing, so the raw memory must become a valid
  // VT_EMPTY first.
  VariantInit(this);
  Check(VariantCopy(this, &value));
}

_variant_t::_variant_t(const _variant_t& value) : _variant_t(static_cast<const VARIANT&>(value)) {}

// Takes over the bits, including any string or interface pointer. VariantInit then marks the
// source empty without freeing anything; otherwise both destructors would release the same
// resource.
_variant_t::_variant_t(_variant_t&& value) noexcept {
  std::memcpy(static_cast<void*>(static_cast<VARIANT*>(this)), static_cast<const void*>(static_cast<VARIANT*>(&value)), sizeof(VARIANT));
  VariantInit(&value);
}

// With copy false this object takes ownership and value is left VT_EMPTY, so the caller's later
// VariantClear has nothing to free.
_variant_t::_variant_t(VARIANT& value, bool copy) {
  VariantInit(this);
  if (copy) {
    Check(VariantCopy(this, &value));
  } else {
    static_cast<VARIANT&>(*this) = value;
    VariantInit(&value);
  }
}

// Only VT_BOOL and VT_I2 are accepted. A logical value is normalised, so 5 is stored as
// VARIANT_TRUE and not as 5.
_variant_t::_variant_t(short value, VARTYPE type) {
  VariantInit(this);
  if (type == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (type == VT_I2) {
    vt = VT_I2;
    iVal = value;
  } else {
    _com_issue_error(E_INVALIDARG);
  }
}

_variant_t::_variant_t(LONG value, VARTYPE type) {
  VariantInit(this);
  switch (type) {
    case VT_I4: vt = VT_I4; lVal = value; break;
    case VT_ERROR: vt = VT_ERROR; scode = value; break;
    case VT_BOOL: vt = VT_BOOL; boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: _com_issue_error(E_INVALIDARG);
  }
}

_variant_t::_variant_t(long value, VARTYPE type) {
  VariantInit(this);
  // long can be wider than the 32-bit LONG. The check precedes the cast, so 3000000000 raises an
  // overflow error instead of wrapping to a negative number.
  if (value < INT32_MIN || value > INT32_MAX) _com_issue_error(DISP_E_OVERFLOW);
  *this = _variant_t(static_cast<LONG>(value), type);
}

_variant_t::_variant_t(float value) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = value;
}

_variant_t::_variant_t(double value, VARTYPE type) {
  VariantInit(this);
  if (type != VT_R8 && type != VT_DATE) _com_issue_error(E_INVALIDARG);
  vt = type;
  dblVal = value;
}

_variant_t::_variant_t(bool value) {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(const wchar_t* text) {
  VariantInit(this);
  // Null text gives a VT_BSTR with a null pointer, which counts as an empty string. Only a null
  // result for non-null text means that memory ran out.
  BSTR copy = SysAllocString(text);
  if (text && !copy) _com_issue_error(E_OUTOFMEMORY);
  vt = VT_BSTR;
  bstrVal = copy;
}

_variant_t::_variant_t(const _bstr_t& text) {
  VariantInit(this);
  BSTR copy = text.copy();
  vt = VT_BSTR;
  bstrVal = copy;
}

// With addRef false the object takes over a reference the caller already holds; with true it adds
// its own. The destructor releases one reference either way.
_variant_t::_variant_t(IDispatch* object, bool addRef) {
  VariantInit(this);
  vt = VT_DISPATCH;
  pdispVal = object;
  if (object && addRef) object->AddRef();
}

_variant_t::_variant_t(IUnknown* object, bool addRef) {
  VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object && addRef) object->AddRef();
}

_variant_t::_variant_t(CY value) {
  VariantInit(this);
  vt = VT_CY;
  cyVal = value;
}

// The result is ignored because a destructor must not throw; Clear reports the same failure as an
// error.
_variant_t::~_variant_t() { VariantClear(this); }

_variant_t& _variant_t::operator=(const VARIANT& value) {
  Check(VariantCopy(this, &value));
  return *this;
}

_variant_t& _variant_t::operator=(const _variant_t& value) {
  return *this = static_cast<const VARIANT&>(value);
}

_variant_t& _variant_t::operator=(_variant_t&& value) noexcept {
  // Without this test, moving an object into itself would clear the value before it is copied.
  if (this != &value) {
    VariantClear(this);
    std::memcpy(static_cast<void*>(static_cast<VARIANT*>(this)), static_cast<const void*>(static_cast<VARIANT*>(&value)), sizeof(VARIANT));
    VariantInit(&value);
  }
  return *this;
}

void _variant_t::Clear() { Check(VariantClear(this)); }

void _variant_t::ChangeType(VARTYPE type, const _variant_t* src) {
  // Without src the value is converted in place. This works because VariantChangeTypeEx finishes
  // the new value before it clears the destination, and a failure leaves the old value intact.
  Check(VariantChangeType(this, src ? src : this, 0, type));
}

void _variant_t::Attach(VARIANT& value) {
  // Clearing comes first, so if it raises an error, value still belongs to the caller.
  Clear();
  static_cast<VARIANT&>(*this) = value;
  VariantInit(&value);
}

// Ownership moves to the returned VARIANT, which does not clear itself: the caller must call
// VariantClear on it.
VARIANT _variant_t::Detach() {
  VARIANT result = *this;
  VariantInit(this);
  return result;
}

// Meant for calls that write a result through the pointer. The old contents are freed first, since
// such a call may overwrite them without clearing.
VARIANT* _variant_t::GetAddress() {
  Clear();
  return this;
}

// The number is read out of the temporary before it is destroyed, so nothing dangles. A value that
// does not fit, such as 40000, raises an error.
_variant_t::operator short() const { return vt == VT_I2 ? iVal : Converted(*this, VT_I2).iVal; }

_variant_t::operator LONG() const { return vt == VT_I4 ? lVal : Converted(*this, VT_I4).lVal; }

_variant_t::operator double() const {
  return vt == VT_R8 ? dblVal : Converted(*this, VT_R8).dblVal;
}

_variant_t::operator bool() const {
  return (vt == VT_BOOL ? boolVal : Converted(*this, VT_BOOL).boolVal) != VARIANT_FALSE;
}

_variant_t::operator _bstr_t() const { return _bstr_t(static_cast<const VARIANT&>(*this)); }

_variant_t::operator IDispatch*() const {
  _variant_t value = Converted(*this, VT_DISPATCH);
  IDispatch* object = value.pdispVal;
  value.vt = VT_EMPTY;  // the reference goes to the caller
  return object;
}
