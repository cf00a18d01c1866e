// The module's command tables and process-wide state.

#include "frame/CommandTables.h"

namespace qob::frame {
namespace {

// The module's commands do nothing: its work is done through its exported
// functions.
void Test1() {}
void Test2() {}

}  // namespace

STArxCommandTable g_LispFunctionTable[kLispFunctionCount] = {
    {L"Test1", &Test1, ACRX_CMD_DEFUN | ACRX_CMD_USEPICKSET},
};
STArxCommandTable g_CommandTable[kCommandCount] = {
    {L"Test2", &Test2, ACRX_CMD_TRANSPARENT},
};

HINSTANCE g_hInstance = nullptr;
AFX_EXTENSION_MODULE g_ExtensionModule;
bool g_bAttached = false;

}  // namespace qob::frame
