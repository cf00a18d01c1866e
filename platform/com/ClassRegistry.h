#pragma once
// The process's class registry: ProgID -> CLSID -> server.

#include <string>

#include "interfaces/com/ComApi.h"

namespace qob::com::detail {

// Finds the CLSID of a ProgID (case-insensitive).
HRESULT LookupProgId(const wchar_t* progId, CLSID& clsid);
// Creates an object of a registered class: loads its server library on
// first use and calls its entry.
HRESULT CreateRegisteredObject(REFCLSID clsid, REFIID riid, void** ppv);
// A CLSID derived from the ProgID (a name-based identifier).
CLSID DeriveClsid(const std::wstring& lowerProgId);

}  // namespace qob::com::detail
