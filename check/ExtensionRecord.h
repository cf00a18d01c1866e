#pragma once
// The module's own record on drawing objects: an Xrecord in the object's
// extension dictionary under the key "Pellmor_ObjectARX".

#include "interfaces/host/AcDbObjectId.h"
#include "interfaces/host/AcString.h"
#include "interfaces/host/ResultBuffer.h"

namespace QobChkFuncExport {

// The key of the module's record.
inline constexpr const wchar_t* kModuleRecordKey = L"Pellmor_ObjectARX";

// Reads the module's record of an object into *chain, which the caller
// releases with acutRelRb. A chain *chain held before is released first;
// after a failure *chain is null.
bool GetXRecord(const AcDbObjectId& id, resbuf** chain);

// Writes chain as the record under key in the object's extension
// dictionary, creating the dictionary when the object has none. Takes the
// chain over and releases it on every path.
bool SetXRecord(const AcDbObjectId& id, resbuf* chain, AcString key);

}  // namespace QobChkFuncExport
