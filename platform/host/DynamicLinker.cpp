// The module loader: dlopen, the DLL entry and acrxEntryPoint messages.

#include <dlfcn.h>

#include <algorithm>
#include <memory>

#include "interfaces/win32/CodePage.h"
#include "platform/host/DocumentImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

namespace {

// The address of this record is the app id that modules receive and pass back. The list therefore
// holds pointers, so that growing it does not move a record. A module starts locked and cannot be
// unloaded until it is unlocked.
struct Module {
  std::wstring path;
  void* handle = nullptr;
  AcRxEntryPointFunction entry = nullptr;
  AcRxDllMainFunction dllMain = nullptr;
  bool locked = true;
  bool mdiAware = false;
  // Addresses can be reused after an unload but serials are not, so a serial tells a reloaded
  // module from the earlier one. Zero means no module.
  unsigned long long serial = 0;
};

struct LinkerState {
  std::vector<std::unique_ptr<Module>> modules;
  std::wstring lastError;
  unsigned long long nextSerial = 0;
};

LinkerState& State() {
  static LinkerState* state = new LinkerState;  // lives for the process
  return *state;
}

// The module whose code is running now; Send and CallDllMain set it around each call.
void* g_currentApp = nullptr;

std::wstring FileNameOf(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// An exact path wins; only then are bare file names compared, without regard to case. So
// "/a/Tools.arx" finds a module loaded as "/b/tools.arx".
Module* FindModule(const wchar_t* fileName) {
  if (!fileName) return nullptr;
  std::wstring name(fileName);
  for (auto& m : State().modules)
    if (m->path == name) return m.get();
  for (auto& m : State().modules)
    if (EqualNoCase(FileNameOf(m->path), FileNameOf(name))) return m.get();
  return nullptr;
}

// Compares addresses without following the pointer, so the id of an unloaded module gives null
// instead of a read of freed memory.
Module* FindApp(void* app) {
  for (auto& m : State().modules)
    if (m.get() == app) return m.get();
  return nullptr;
}

AcRx::AppRetCode Send(Module* m, AcRx::AppMsgCode message) {
  if (!m->entry) return AcRx::kRetOK;
  // Saved and restored because calls nest: an entry point may load or message another module, and
  // must be the current app again when that call returns.
  void* saved = g_currentApp;
  g_currentApp = m;
  AcRx::AppRetCode rc = m->entry(message, m);
  g_currentApp = saved;
  return rc;
}

void CallDllMain(Module* m, DWORD reason) {
  if (!m->dllMain) return;
  void* saved = g_currentApp;
  g_currentApp = m;
  m->dllMain(reinterpret_cast<HINSTANCE>(m->handle), reason, nullptr);
  g_currentApp = saved;
}

// kLoadDwgMsg for each open drawing, that drawing current for the call.
void SendToEachDocument(Module* m, AcRx::AppMsgCode message) {
  AcApDocManager* manager = acDocManagerPtr();
  // Asking for the current drawing opens one if there is none, so the module gets at least one
  // message. It is remembered because the loop below switches drawings.
  AcApDocument* current = manager->curDocument();
  for (AcApDocument* doc : manager->documents()) {
    manager->setCurDocument(doc);
    Send(m, message);
  }
  manager->setCurDocument(current);
}

void Close(Module* m) {
  if (m->handle) dlclose(m->handle);
  m->handle = nullptr;
}

}  // namespace

namespace qob::host::detail {

AcRxDynamicLinker& LinkerInstance() {
  static AcRxDynamicLinker* linker = new AcRxDynamicLinker;  // lives for the process
  return *linker;
}

void* CurrentApp() { return g_currentApp; }
void SetCurrentApp(void* app) { g_currentApp = app; }

// Returns 0 for an unknown app, which ModuleLoaded always answers with false, so the result can be
// stored and tested later without a separate check.
unsigned long long ModuleSerial(void* app) {
  Module* m = FindApp(app);
  return m ? m->serial : 0;
}

bool ModuleLoaded(unsigned long long serial) {
  if (serial == 0) return false;
  for (auto& m : State().modules)
    if (m->serial == serial) return true;
  return false;
}

// The return value says whether the app was found; its own answer is in result, which stays
// unchanged if it was not.
bool SendToApp(void* app, AcRx::AppMsgCode message, AcRx::AppRetCode& result) {
  Module* m = FindApp(app);
  if (!m) return false;
  result = Send(m, message);
  return true;
}

}  // namespace qob::host::detail

AcRxDynamicLinker* const acrxDynamicLinker = &LinkerInstance();

AcRxClass* AcRxDynamicLinker::desc() {
  static AcRxClass cls(L"AcRxDynamicLinker", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcRxDynamicLinker::isA() const { return desc(); }

bool AcRxDynamicLinker::loadModule(const wchar_t* fileName, bool printIt, bool) {
  LinkerState& st = State();
  st.lastError.clear();
  if (!fileName || !*fileName) {
    st.lastError = L"no module file name";
    return false;
  }
  // Because the match falls back to the file name, a module of the same name from another folder
  // counts as already loaded and nothing new is opened.
  if (FindModule(fileName)) return true;
  std::string path = qob::win32::WideToUtf8(fileName);
  // RTLD_NOW makes an unresolved symbol fail here rather than at some later call. RTLD_LOCAL keeps
  // a module's symbols from being used to resolve those of modules loaded later; every module
  // exports the same entry point name.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* err = dlerror();
    st.lastError = qob::win32::Utf8ToWide(err ? err : "dlopen failed");
    if (printIt) acutPrintf(L"\nUnable to load %ls.", fileName);
    return false;
  }
  auto module = std::make_unique<Module>();
  module->path = fileName;
  module->handle = handle;
  module->entry = reinterpret_cast<AcRxEntryPointFunction>(dlsym(handle, "acrxEntryPoint"));
  module->dllMain = reinterpret_cast<AcRxDllMainFunction>(dlsym(handle, "DllMain"));
  // acrxEntryPoint is required, while DllMain is optional. The record is not in the list yet, so
  // closing the handle is all the undoing needed.
  if (!module->entry) {
    st.lastError = L"the module has no acrxEntryPoint";
    dlclose(handle);
    return false;
  }
  module->serial = ++st.nextSerial;
  Module* m = module.get();
  // Listed before any of its code runs, so that calls the module makes with its own id during
  // kInitAppMsg, such as unlockApplication, can find it. Moving the unique_ptr leaves m valid.
  st.modules.push_back(std::move(module));
  CallDllMain(m, DLL_PROCESS_ATTACH);
  if (Send(m, AcRx::kInitAppMsg) == AcRx::kRetError) {
    st.lastError = L"the module refused to initialise";
    CallDllMain(m, DLL_PROCESS_DETACH);
    RemoveLispFunctionsOf(m);
    Close(m);
    // Erased last because the steps above still use m. The position is searched for again, since
    // the module's code may have changed the list.
    st.modules.erase(std::find_if(st.modules.begin(), st.modules.end(), [m](const auto& p) { return p.get() == m; }));
    return false;
  }
  // Sent only after a successful kInitAppMsg, so the module has set itself up before it hears of
  // any drawing.
  SendToEachDocument(m, AcRx::kLoadDwgMsg);
  if (printIt) acutPrintf(L"\n%ls loaded.", fileName);
  return true;
}

bool AcRxDynamicLinker::unloadModule(const wchar_t* fileName, bool printIt, bool) {
  LinkerState& st = State();
  st.lastError.clear();
  Module* m = FindModule(fileName);
  if (!m) {
    st.lastError = L"the module is not loaded";
    return false;
  }
  // The lock is checked before the module is told anything. Past this point the module can still
  // refuse by answering kRetError, and then it stays loaded and in the list.
  if (m->locked) {
    st.lastError = L"the module is locked";
    if (printIt) acutPrintf(L"\nUnable to unload %ls.", fileName);
    return false;
  }
  if (Send(m, AcRx::kUnloadAppMsg) == AcRx::kRetError) {
    st.lastError = L"the module refused to unload";
    return false;
  }
  CallDllMain(m, DLL_PROCESS_DETACH);
  RemoveLispFunctionsOf(m);
  std::unique_ptr<Module> owned;
  auto it = std::find_if(st.modules.begin(), st.modules.end(), [m](const auto& p) { return p.get() == m; });
  owned = std::move(*it);
  // The record leaves the list before dlclose, which may run the library's own destructors; by
  // then lookups no longer find the module. The local owner keeps the record alive for Close.
  st.modules.erase(it);
  Close(owned.get());
  if (printIt) acutPrintf(L"\n%ls unloaded.", fileName);
  return true;
}

bool AcRxDynamicLinker::isModuleLoaded(const wchar_t* fileName) const { return FindModule(fileName) != nullptr; }

std::vector<std::wstring> AcRxDynamicLinker::loadedModules() const {
  std::vector<std::wstring> out;
  for (auto& m : State().modules) out.push_back(m->path);
  return out;
}

std::wstring AcRxDynamicLinker::lastError() const { return State().lastError; }

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) {
  Module* m = FindApp(appId);
  if (!m) return false;
  m->mdiAware = true;
  return true;
}

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) {
  Module* m = FindApp(appId);
  if (!m) return false;
  m->mdiAware = false;
  return true;
}

bool AcRxDynamicLinker::isAppMDIAware(const wchar_t* fileName) const {
  Module* m = FindModule(fileName);
  return m && m->mdiAware;
}

bool AcRxDynamicLinker::lockApplication(void* appId) {
  Module* m = FindApp(appId);
  if (!m) return false;
  m->locked = true;
  return true;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) {
  Module* m = FindApp(appId);
  if (!m) return false;
  m->locked = false;
  return true;
}

bool AcRxDynamicLinker::isApplicationLocked(const wchar_t* fileName) const {
  Module* m = FindModule(fileName);
  return m && m->locked;
}

bool AcRxDynamicLinker::moduleFileName(HINSTANCE instance, std::wstring& fileName) const {
  for (auto& m : State().modules)
    if (reinterpret_cast<HINSTANCE>(m->handle) == instance) {
      fileName = m->path;
      return true;
    }
  return false;
}

bool AcRxDynamicLinker::moduleFileName(void* appId, std::wstring& fileName) const {
  Module* m = FindApp(appId);
  if (!m) return false;
  fileName = m->path;
  return true;
}

// Works on a copy of the list because a module may load or unload others in response. FindApp is
// asked before each send, so a module unloaded meanwhile is skipped; one loaded meanwhile is not
// in the copy.
void AcRxDynamicLinker::sendToAll(AcRx::AppMsgCode message) {
  std::vector<Module*> modules;
  for (auto& m : State().modules) modules.push_back(m.get());
  for (Module* m : modules)
    if (FindApp(m)) Send(m, message);
}

// True means the message was delivered, not that the module agreed; its answer is in result, which
// may be null if the caller does not need it.
bool AcRxDynamicLinker::sendTo(const wchar_t* fileName, AcRx::AppMsgCode message, AcRx::AppRetCode* result) {
  Module* m = FindModule(fileName);
  if (!m) return false;
  AcRx::AppRetCode rc = Send(m, message);
  if (result) *result = rc;
  return true;
}

bool acrxUnlockApplication(void* appId) { return LinkerInstance().unlockApplication(appId); }
bool acrxLockApplication(void* appId) { return LinkerInstance().lockApplication(appId); }
bool acrxApplicationIsLocked(const wchar_t* fileName) { return LinkerInstance().isApplicationLocked(fileName); }
