// The module as the host sees it: loaded through the host's dynamic linker,
// its command group, its LISP function and its demand-load entries.
#include <ostream>

#include "interfaces/host/CommandStack.h"
#include "interfaces/host/DemandLoad.h"
#include "interfaces/host/DynamicLinker.h"
#include "interfaces/host/HostControl.h"
#include "tools/qob_report/Report.h"

namespace qob::report {

// Loads the module first and then prints what the host's registries hold. The lists are not
// filtered by module, so entries registered by anything else in the process appear too. If loading
// fails, the reason is printed and the rest is skipped.
void ModuleSection(Context& context) {
  std::ostream& out = context.out;
  Heading(out, "Module");
  const std::wstring file = context.moduleFile.wstring();
  if (!acrxDynamicLinker->loadModule(file.c_str())) {
    out << "could not load " << context.moduleFile.string() << ": "
        << Utf8(acrxDynamicLinker->lastError()) << "\n";
    return;
  }
  out << "loaded " << context.moduleFile.filename().string() << " through the host's dynamic linker\n";
  // Without a command stack only the group listing is left out.
  if (AcEdCommandStack* commands = acedRegCmds) {
    for (const std::wstring& group : commands->groupNames()) {
      out << "command group " << Utf8(group) << ":";
      for (const AcEdCommand* command : commands->commandsOfGroup(group.c_str()))
        out << " " << Utf8(command->globalName());
      out << "\n";
    }
  }
  for (const auto& [name, code] : qob::host::LispFunctions())
    out << "LISP function " << Utf8(name) << " (code " << code << ")\n";
  for (const auto& entry : qob::host::DemandLoadRegistry::instance().entries()) {
    out << "demand-load entry " << Utf8(entry.appName) << ": " << entry.commands.size()
        << " command(s)\n";
  }
  qob::host::LispResult result = qob::host::InvokeLisp(L"C:TEST1");
  // The status is printed in each case, the remark only for a returned value of type RTVOID. The
  // parentheses are needed because << binds more tightly than ?:.
  out << "invoking C:TEST1: status " << result.status
      << (result.returned && result.type == RTVOID ? ", no value returned\n" : "\n");
}

}  // namespace qob::report
