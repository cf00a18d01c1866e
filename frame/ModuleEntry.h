#pragma once
// The module's entry points, exported with C linkage so that the host's
// dynamic linker finds them by name: the DLL entry (called at process
// attach and detach) and the host entry point acrxEntryPoint.

#include "interfaces/host/DynamicLinker.h"
#include "interfaces/win32/WinTypes.h"

extern "C" {

// Attach (1) stores the instance handle and attaches the module to the
// class library as an extension module; detach (0) detaches it. Always 1.
BOOL DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

// Handles initialise (1), unload (2), drawing loaded (3) and LISP function
// invoked (5); ignores every other message. Always returns 0 (kRetOK).
AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt);

}  // extern "C"
