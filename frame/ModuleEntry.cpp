// The module's DLL entry and host entry point.

#include "frame/ModuleEntry.h"

#include "frame/CommandTables.h"
#include "interfaces/host/CommandStack.h"
#include "interfaces/host/Editor.h"
#include "interfaces/kernel/Commands.h"

using namespace qob::frame;

namespace {

// Bit of the kernel's custom flags that suppresses the demand-load entries.
constexpr unsigned int kNoDemandLoad = 8;

// Relies on DllMain having already stored g_hInstance, which the demand-load registration uses.
void InitApplication(void* appId) {
  // An ARX application starts out locked; unlocking lets the user unload it.
  acrxUnlockApplication(appId);
  if (auto* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker")))
    linker->registerAppMDIAware(appId);
  QobAddCommand(kGroupName, g_CommandTable, kCommandCount, 0);
  // Flags of 12 contain bit 8 and skip the entries; flags of 4 do not, so they are written.
  if ((GetCustomFlag() & kNoDemandLoad) == 0) {
    InitDLRegistry(g_hInstance, kGroupName);
    UpdateDLRegistry(kGroupName, g_LispFunctionTable, kLispFunctionCount);
    UpdateDLRegistry(kGroupName, g_CommandTable, kCommandCount);
  }
}

void UnloadApplication() {
  if (auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS")))
    stack->removeGroup(kGroupName);
}

// LISP definitions belong to one document, so this runs for each drawing loaded.
void LoadDrawing() {
  TWCString fullName = GetFullCmdName(g_LispFunctionTable[0].pszName);
  TWCString lispName(256);
  lispName += L"C:";
  lispName += fullName.c_str();
  // Code 0 is the table index that InvokeLispFunction later gets back from acedGetFunCode.
  acedDefun(lispName, 0);
}

int InvokeLispFunction() {
  // Both guards zero their variable now and write the saved value back on scope exit, even when
  // the function throws.
  TPushAcadVar<int, 0> cmdEcho(L"CMDECHO");
  TPushAcadVar<int, 0> blipMode(L"BLIPMODE");
  int code = acedGetFunCode();
  // With one table entry only code 0 passes; a negative error code never indexes the table.
  if (code >= 0 && code < kLispFunctionCount) {
    TPushAcadUndo undo;
    if (g_LispFunctionTable[code].pFunc != nullptr) g_LispFunctionTable[code].pFunc();
  }
  acedRetVoid();
  return RTNORM;
}

}  // namespace

extern "C" BOOL DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID /*lpReserved*/) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    g_hInstance = hInstance;
    if (!g_bAttached) {
      g_bAttached = AfxInitExtensionModule(g_ExtensionModule, hInstance) != FALSE;
      if (g_bAttached) new CDynLinkLibrary(g_ExtensionModule);  // the class library owns it
    }
  } else if (dwReason == DLL_PROCESS_DETACH) {
    // Terminates only what a successful attach set up.
    if (g_bAttached) {
      AfxTermExtensionModule(g_ExtensionModule);
      g_bAttached = false;
    }
  }
  return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  // Nothing raised inside the module reaches the host.
  try {
    switch (msg) {
      case AcRx::kInitAppMsg: InitApplication(pkt); break;
      case AcRx::kUnloadAppMsg: UnloadApplication(); break;
      case AcRx::kLoadDwgMsg: LoadDrawing(); break;
      case AcRx::kInvkSubrMsg: InvokeLispFunction(); break;
      default: break;
    }
  } catch (...) {
  }
  return AcRx::kRetOK;
}
