#pragma once
// The module's command group, its two command tables and its process-wide
// state (instance handle, class-library extension record).

#include "interfaces/kernel/Commands.h"
#include "interfaces/mfc/ExtensionModule.h"
#include "interfaces/win32/WinTypes.h"

namespace qob::frame {

// The command group, also the application name of the demand-load entries.
inline constexpr const wchar_t* kGroupName = L"QOB_COMMON";

// The LISP-function table: its index is the function code given to the
// host. The command table is registered with the host's command stack.
inline constexpr int kLispFunctionCount = 1;
inline constexpr int kCommandCount = 1;
extern STArxCommandTable g_LispFunctionTable[kLispFunctionCount];
extern STArxCommandTable g_CommandTable[kCommandCount];

// Set by the DLL entry.
extern HINSTANCE g_hInstance;
extern AFX_EXTENSION_MODULE g_ExtensionModule;
extern bool g_bAttached;

}  // namespace qob::frame
