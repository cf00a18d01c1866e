// The command stack.

#include <algorithm>

#include "platform/host/Internal.h"

using namespace qob::host::detail;

// Commands are registered by group and found by name. The stack owns its groups, each group owns
// its commands, and callers get plain pointers that hold only until the command or its group is
// removed. Names are compared without regard to case, and each command remembers the module that
// was current when it was added. One stack serves the whole process, reached through
// CommandStackInstance or acedRegCmds.
AcRxClass* AcEdCommand::desc() {
  static AcRxClass cls(L"AcEdCommand", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcEdCommand::isA() const { return desc(); }

AcEdCommand::AcEdCommand(std::wstring group, std::wstring globalName, std::wstring localName, Adesk::Int32 flags, AcRxFunctionPtr function,
                         int functionCode, HINSTANCE resource)
    : m_group(std::move(group)), m_global(std::move(globalName)), m_local(std::move(localName)), m_flags(flags), m_function(function),
      m_code(functionCode), m_resource(resource) {}

AcRxClass* AcEdCommandStack::desc() {
  static AcRxClass cls(L"AcEdCommandStack", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcEdCommandStack::isA() const { return desc(); }

AcEdCommandStack::AcEdCommandStack() = default;
AcEdCommandStack::~AcEdCommandStack() = default;

Acad::ErrorStatus AcEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName,
                                               Adesk::Int32 flags, AcRxFunctionPtr function, void*, int functionCode,
                                               HINSTANCE resourceHandle, AcEdCommand** commandOut) {
  // Cleared first, so that a failing call leaves null behind and not an old pointer.
  if (commandOut) *commandOut = nullptr;
  if (!groupName || !*groupName || !globalName || !*globalName) return Acad::eInvalidInput;
  // Without a local name the global name serves for both lookups.
  std::wstring local = localName && *localName ? localName : globalName;
  auto group = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return EqualNoCase(g.name, groupName); });
  if (group == m_groups.end()) {
    m_groups.push_back(Group{groupName, {}});
    // push_back may move the groups in memory, so the iterator has to be taken again.
    group = m_groups.end() - 1;
  }
  // A global name must be unique only within its group; the same name in another group is allowed,
  // and lookupCmd then decides which one is found.
  for (const auto& c : group->commands)
    if (EqualNoCase(c->globalName(), globalName)) return Acad::eDuplicateKey;
  auto command = std::make_unique<AcEdCommand>(group->name, globalName, local, flags, function, functionCode, resourceHandle);
  // Recorded so that a command whose module is gone can be recognised before its function is
  // called.
  command->m_module = ModuleSerial(CurrentApp());
  // The pointer stays good while the vector grows, because only the owning unique_ptr is moved,
  // not the command.
  if (commandOut) *commandOut = command.get();
  group->commands.push_back(std::move(command));
  return Acad::eOk;
}

// Groups are searched from newest to oldest, so a later group hides an equal name in an earlier
// one. Within a group the earliest command wins, which matters for local names, as addCommand does
// not check those for duplicates.
AcEdCommand* AcEdCommandStack::lookupCmd(const wchar_t* name, bool globalFlag) const {
  if (!name) return nullptr;
  for (auto g = m_groups.rbegin(); g != m_groups.rend(); ++g)
    for (const auto& c : g->commands)
      if (EqualNoCase(globalFlag ? c->globalName() : c->localName(), name)) return c.get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const wchar_t* name) const { return lookupCmd(name, true); }
AcEdCommand* AcEdCommandStack::lookupLocalCmd(const wchar_t* name) const { return lookupCmd(name, false); }

Acad::ErrorStatus AcEdCommandStack::removeCmd(const wchar_t* groupName, const wchar_t* globalName) {
  if (!groupName || !globalName) return Acad::eInvalidInput;
  for (auto& g : m_groups) {
    if (!EqualNoCase(g.name, groupName)) continue;
    auto it = std::find_if(g.commands.begin(), g.commands.end(), [&](const auto& c) { return EqualNoCase(c->globalName(), globalName); });
    if (it == g.commands.end()) return Acad::eKeyNotFound;
    // Destroys the command. The group stays, even when it is now empty, and keeps its place in the
    // search order.
    g.commands.erase(it);
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const wchar_t* groupName) {
  if (!groupName) return Acad::eInvalidInput;
  auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return EqualNoCase(g.name, groupName); });
  if (it == m_groups.end()) return Acad::eKeyNotFound;
  // The group's commands are destroyed with it.
  m_groups.erase(it);
  return Acad::eOk;
}

bool AcEdCommandStack::hasGroup(const wchar_t* groupName) const {
  if (!groupName) return false;
  return std::any_of(m_groups.begin(), m_groups.end(), [&](const Group& g) { return EqualNoCase(g.name, groupName); });
}

std::vector<std::wstring> AcEdCommandStack::groupNames() const {
  std::vector<std::wstring> out;
  for (const auto& g : m_groups) out.push_back(g.name);
  return out;
}

// An unknown or null group name gives an empty list.
std::vector<const AcEdCommand*> AcEdCommandStack::commandsOfGroup(const wchar_t* groupName) const {
  std::vector<const AcEdCommand*> out;
  for (const auto& g : m_groups)
    if (groupName && EqualNoCase(g.name, groupName))
      for (const auto& c : g.commands) out.push_back(c.get());
  return out;
}

namespace qob::host::detail {
AcEdCommandStack& CommandStackInstance() {
  // Built on the first call, so it can be used while other static objects are still being set up,
  // and never destroyed, so it can be used while they are torn down.
  static AcEdCommandStack* stack = new AcEdCommandStack;  // lives for the process
  return *stack;
}
}  // namespace qob::host::detail

AcEdCommandStack* const acedRegCmds = &CommandStackInstance();
