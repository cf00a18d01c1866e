#pragma once
// Helpers shared by the VARIANT and SAFEARRAY sources of qob_com.

#include "interfaces/com/ComTypes.h"

namespace qob::com::detail {

// True for the element and value types the layer knows (without modifiers).
bool IsKnownBaseType(VARTYPE vt);

// A shallow, non-reference view of src: for a VT_BYREF value, the value it
// refers to (the view does not own anything). DISP_E_BADVARTYPE for an
// unknown reference type, E_POINTER for a null reference.
HRESULT Dereference(const VARIANT& src, VARIANT& view);

// Deep copy of a non-reference value into an uninitialised dest.
HRESULT CopyValue(VARIANT& dest, const VARIANT& src);

// Size of one element of a SAFEARRAY of the type, 0 when unsupported.
ULONG ElementSize(VARTYPE vt);

}  // namespace qob::com::detail
