#pragma once
// The class library's extension-module support: a module that attaches
// itself to the application's class library keeps one AFX_EXTENSION_MODULE
// record, initialises it at process attach, hands one CDynLinkLibrary to the
// library (which owns it from then on) and terminates the record at detach.
//
// There are no resources to chain here, so what the library keeps about a
// module is its record and the CDynLinkLibrary objects made for it. The
// functions in namespace qob::mfc let tests see that attach and detach
// happened, and how often.

#include "interfaces/win32/WinTypes.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
  HMODULE hResource = nullptr;
};

// Initialises the record for the module. Fails (returns FALSE and leaves the
// record uninitialised) for a null module handle.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);

// Terminates the record: the CDynLinkLibrary objects made for this module
// (all modules' when bAll is TRUE) are deleted and the record is cleared.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One module's entry in the library's chain of extension modules. Create it
// with new; the library owns it and deletes it at AfxTermExtensionModule.
class CDynLinkLibrary {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
  virtual ~CDynLinkLibrary();

  HMODULE m_hModule = nullptr;
  HMODULE m_hResource = nullptr;
  BOOL m_bSystem = FALSE;
};

namespace qob::mfc {

// What the library has seen of one module handle.
struct ExtensionModuleRecord {
  int nInitialised = 0;   // successful AfxInitExtensionModule calls
  int nTerminated = 0;    // AfxTermExtensionModule calls for an initialised record
  int nLibraries = 0;     // CDynLinkLibrary objects alive for it
};

ExtensionModuleRecord GetExtensionModuleRecord(HMODULE hModule);

// Forgets everything recorded (CDynLinkLibrary objects still alive are kept).
void ResetExtensionModuleRecords();

}  // namespace qob::mfc
