// Command registration, demand loading and the undo guard.

#include "interfaces/kernel/Commands.h"

#include "interfaces/host/DemandLoad.h"
#include "interfaces/host/Documents.h"
#include "interfaces/host/DynamicLinker.h"
#include "interfaces/kernel/KernelControl.h"

namespace {

// Registers commands with the host, writes the registry entries for loading a module on demand,
// and wraps work in an undo group. QobAddCommand fills the command stack of the running session,
// while InitDLRegistry records the module and UpdateDLRegistry its command names. Those two use
// the group as application name, so both must be given the same one.
unsigned int g_customFlags = 0;

AcEdCommandStack* CommandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

namespace qob::kernel {
void SetCustomFlag(unsigned int flags) { g_customFlags = flags; }
}  // namespace qob::kernel

unsigned int GetCustomFlag() { return g_customFlags; }

TWCString GetFullCmdName(const wchar_t* name) { return TWCString(name); }

int QobAddCommand(const wchar_t* group, const STArxCommandTable* table, int count, int bReplace) {
  AcEdCommandStack* stack = CommandStack();
  // A null table is accepted when count is not positive; with bReplace such a call just removes
  // the group.
  if (stack == nullptr || group == nullptr || (table == nullptr && count > 0)) return -1;
  // Removing the whole group first also drops commands that the new table no longer lists.
  if (bReplace && stack->hasGroup(group)) stack->removeGroup(group);
  int added = 0;
  for (int i = 0; i < count; ++i) {
    const STArxCommandTable& entry = table[i];
    if (entry.pszName == nullptr) continue;
    TWCString global = GetFullCmdName(entry.pszName);
    if (stack->addCommand(group, global.c_str(), entry.pszName, entry.nFlags, entry.pFunc) == Acad::eOk) ++added;
  }
  // Nameless entries and those the host refuses are not counted, so a result below count means a
  // partial registration.
  return added;
}

int InitDLRegistry(HINSTANCE instance, const wchar_t* group) {
  if (group == nullptr) return -1;
  std::wstring file;
  AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
  if (linker == nullptr || !linker->moduleFileName(instance, file)) return -1;
  AcadAppInfo info;
  info.setAppName(group);
  info.setModuleName(file.c_str());
  info.setAppDesc(group);
  // The module is loaded when one of its commands is invoked or on request, not at host start-up.
  info.setLoadReason(AcadApp::kOnCommandInvocation | AcadApp::kOnLoadRequest);
  if (info.writeToRegistry() != AcadApp::eOk) return -1;
  return info.writeGroupNameToRegistry(group) == AcadApp::eOk ? 0 : -1;
}

int UpdateDLRegistry(const wchar_t* group, const STArxCommandTable* table, int count) {
  if (group == nullptr || (table == nullptr && count > 0)) return -1;
  AcadAppInfo info;
  info.setAppName(group);
  for (int i = 0; i < count; ++i) {
    if (table[i].pszName == nullptr) continue;
    TWCString global = GetFullCmdName(table[i].pszName);
    // The first failure ends the loop; names written before it stay in the registry.
    if (info.writeCommandNameToRegistry(group, global.c_str(), table[i].pszName) != AcadApp::eOk) return -1;
  }
  return 0;
}

TPushAcadUndo::TPushAcadUndo() {
  // The document is remembered so that the destructor ends the group where it was begun, even if
  // another document is current by then.
  if (AcApDocManager* manager = acDocManagerPtr()) m_pDocument = manager->curDocument();
  if (m_pDocument != nullptr) m_pDocument->beginUndoGroup();
}

TPushAcadUndo::~TPushAcadUndo() {
  if (m_pDocument == nullptr) return;
  // The document may have been closed meanwhile.
  AcApDocManager* manager = acDocManagerPtr();
  if (manager == nullptr) return;
  // The stored pointer is only compared, and used only once it is found among the open documents.
  for (AcApDocument* document : manager->documents()) {
    if (document == m_pDocument) {
      document->endUndoGroup();
      return;
    }
  }
}
