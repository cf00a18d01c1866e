// A module for the loader's tests: it records every message it gets on the
// host's command line, registers a command group and defines a LISP
// function in each drawing. QOB_TEST_MODULE_LOCKED keeps it locked;
// QOB_TEST_MODULE_REFUSE makes it refuse to initialise;
// QOB_TEST_MODULE_KEEP_COMMANDS leaves its command group registered at unload.

#include <cstdlib>

#include "interfaces/host/Host.h"

namespace {
void* g_appId = nullptr;
int g_commandRuns = 0;
void TestCommand() { acutPrintf(L"[command %d]", ++g_commandRuns); }
}  // namespace

extern "C" BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  acutPrintf(L"[dll %u]", static_cast<unsigned>(reason));
  return TRUE;
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
  acutPrintf(L"[msg %d]", static_cast<int>(message));
  switch (message) {
    case AcRx::kInitAppMsg:
      g_appId = appId;
      if (std::getenv("QOB_TEST_MODULE_REFUSE")) return AcRx::kRetError;
      if (!std::getenv("QOB_TEST_MODULE_LOCKED")) acrxUnlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand(L"QOB_TESTMOD", L"TESTCMD", L"TESTCMD", ACRX_CMD_MODAL, &TestCommand);
      break;
    case AcRx::kUnloadAppMsg:
      if (!std::getenv("QOB_TEST_MODULE_KEEP_COMMANDS")) acedRegCmds->removeGroup(L"QOB_TESTMOD");
      break;
    case AcRx::kLoadDwgMsg:
      acedDefun(L"C:TESTFN", 7);
      break;
    case AcRx::kInvkSubrMsg:
      acutPrintf(L"[fun %d]", acedGetFunCode());
      acedRetVoid();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

// Lets a test unlock the module it loaded locked.
extern "C" void TestModuleUnlock() { acrxUnlockApplication(g_appId); }
