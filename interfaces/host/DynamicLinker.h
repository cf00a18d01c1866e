#pragma once
// The module loader.
//
// A module is a shared object that exports, with C linkage:
//   BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);   (optional)
//   AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);
// loadModule opens it with dlopen (the HINSTANCE is the dlopen handle),
// calls DllMain with DLL_PROCESS_ATTACH, then acrxEntryPoint with
// kInitAppMsg (1) and, for each open drawing (made current for the call),
// kLoadDwgMsg (3). A module that answers kInitAppMsg with kRetError is
// unloaded again (kUnloadAppMsg is not sent) and loadModule fails.
// Drawings opened later send kLoadDwgMsg to every loaded module, closing
// one sends kUnloadDwgMsg (4); invoking a LISP function a module defined
// sends kInvkSubrMsg (5) (qob::host::InvokeLisp).
// A module is locked when loaded: unloadModule refuses it until it calls
// acrxUnlockApplication(appId). Unloading sends kUnloadAppMsg (2) and,
// unless the module answers kRetError, DllMain with DLL_PROCESS_DETACH,
// then dlclose.

#include <string>
#include <vector>

#include "interfaces/host/AcRxObject.h"
#include "interfaces/win32/WinTypes.h"

namespace AcRx {
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

extern "C" {
using AcRxEntryPointFunction = AcRx::AppRetCode (*)(AcRx::AppMsgCode message, void* appId);
using AcRxDllMainFunction = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);
}

class AcRxDynamicLinker : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcRxDynamicLinker* cast(const AcRxObject* obj) { return AcRxCast<AcRxDynamicLinker>(obj); }
  AcRxClass* isA() const override;

  // fileName: a path (UTF-8 on disk). Loading a module already loaded
  // succeeds without sending anything again.
  bool loadModule(const wchar_t* fileName, bool printIt = false, bool asCmd = false);
  // fileName: the path it was loaded with, or its file name.
  bool unloadModule(const wchar_t* fileName, bool printIt = false, bool asCmd = false);
  bool isModuleLoaded(const wchar_t* fileName) const;
  std::vector<std::wstring> loadedModules() const;
  // Why the last load or unload failed ("" after a success).
  std::wstring lastError() const;

  // Per-application registration: whether the module serves several open
  // drawings (MDI aware) or only one.
  bool registerAppMDIAware(void* appId);
  bool registerAppNotMDIAware(void* appId);
  bool isAppMDIAware(const wchar_t* fileName) const;
  bool lockApplication(void* appId);
  bool unlockApplication(void* appId);
  bool isApplicationLocked(const wchar_t* fileName) const;
  // The file a loaded module's instance handle or application id belongs to.
  bool moduleFileName(HINSTANCE instance, std::wstring& fileName) const;
  bool moduleFileName(void* appId, std::wstring& fileName) const;
  // Sends a message to every loaded module (in load order).
  void sendToAll(AcRx::AppMsgCode message);
  // Sends a message to one loaded module; false when it is not loaded.
  bool sendTo(const wchar_t* fileName, AcRx::AppMsgCode message, AcRx::AppRetCode* result = nullptr);
};

extern AcRxDynamicLinker* const acrxDynamicLinker;
bool acrxUnlockApplication(void* appId);
bool acrxLockApplication(void* appId);
bool acrxApplicationIsLocked(const wchar_t* fileName);
