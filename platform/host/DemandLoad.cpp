// The demand-load registry and AcadAppInfo.

#include <algorithm>

#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

namespace qob::host {

// Keeps, for the life of the process, one demand-load entry per application, with its command
// groups and commands. Entries are filed under the upper-case application name, so lookups ignore
// case, while the entry itself keeps the spelling it was given. AcadAppInfo holds its own copy of
// one entry and exchanges it with this registry; its registry calls need a non-empty application
// name and otherwise return eInvalidKey.
DemandLoadRegistry& DemandLoadRegistry::instance() {
  static DemandLoadRegistry* registry = new DemandLoadRegistry;  // lives for the process
  return *registry;
}

// Without keepCommands the stored entry is replaced whole. With it, the new entry's other fields
// win, while groups and commands become the stored ones plus the new.
void DemandLoadRegistry::write(const DemandLoadEntry& entry, bool keepCommands) {
  std::wstring key = Upper(entry.appName);
  auto it = m_entries.find(key);
  DemandLoadEntry merged = entry;
  if (it != m_entries.end() && keepCommands) {
    merged.groups = it->second.groups;
    merged.commands = it->second.commands;
    for (const auto& g : entry.groups)
      if (std::find(merged.groups.begin(), merged.groups.end(), g) == merged.groups.end()) merged.groups.push_back(g);
    for (const auto& c : entry.commands) {
      // Group and global name together identify a command, whatever their case. If TOOLS/DRAW is
      // stored, an incoming tools/draw overwrites it in place, local name included, and no second
      // command is added.
      auto same = std::find_if(merged.commands.begin(), merged.commands.end(),
                               [&](const DemandLoadCommand& x) { return EqualNoCase(x.group, c.group) && EqualNoCase(x.globalName, c.globalName); });
      if (same != merged.commands.end())
        *same = c;
      else
        merged.commands.push_back(c);
    }
  }
  m_entries[key] = merged;
}

std::optional<DemandLoadEntry> DemandLoadRegistry::find(const std::wstring& appName) const {
  auto it = m_entries.find(Upper(appName));
  if (it == m_entries.end()) return std::nullopt;
  // Returns a copy, so changing it does not alter the registry until it is written back.
  return it->second;
}

bool DemandLoadRegistry::remove(const std::wstring& appName) { return m_entries.erase(Upper(appName)) > 0; }

void DemandLoadRegistry::addGroup(const std::wstring& appName, const std::wstring& group) {
  // Creates the entry if there is none, so a group can be registered before the application itself
  // is written.
  DemandLoadEntry& e = m_entries[Upper(appName)];
  // An entry just created has no name yet, and the key holds only the upper-case form.
  if (e.appName.empty()) e.appName = appName;
  if (std::find_if(e.groups.begin(), e.groups.end(), [&](const std::wstring& g) { return EqualNoCase(g, group); }) == e.groups.end())
    e.groups.push_back(group);
}

void DemandLoadRegistry::addCommand(const std::wstring& appName, const DemandLoadCommand& command) {
  DemandLoadEntry& e = m_entries[Upper(appName)];
  if (e.appName.empty()) e.appName = appName;
  auto same = std::find_if(e.commands.begin(), e.commands.end(), [&](const DemandLoadCommand& x) {
    return EqualNoCase(x.group, command.group) && EqualNoCase(x.globalName, command.globalName);
  });
  // A known command is overwritten where it stands, so registering it again updates it.
  if (same != e.commands.end())
    *same = command;
  else
    e.commands.push_back(command);
}

std::vector<DemandLoadEntry> DemandLoadRegistry::entries() const {
  std::vector<DemandLoadEntry> out;
  for (const auto& [key, e] : m_entries) out.push_back(e);
  return out;
}

void DemandLoadRegistry::clear() { m_entries.clear(); }

}  // namespace qob::host

AcadApp::ErrorStatus AcadAppInfo::writeToRegistry() {
  if (m_entry.appName.empty()) return AcadApp::eInvalidKey;
  // Passing true merges, so a group or command dropped from m_entry stays registered until
  // delFromRegistry removes the entry.
  DemandLoadRegistry::instance().write(m_entry, true);
  return AcadApp::eOk;
}

AcadApp::ErrorStatus AcadAppInfo::readFromRegistry() {
  if (m_entry.appName.empty()) return AcadApp::eInvalidKey;
  auto found = DemandLoadRegistry::instance().find(m_entry.appName);
  if (!found) return AcadApp::eKeyNotFound;
  // Replaces the whole local entry, including changes not yet written.
  m_entry = *found;
  return AcadApp::eOk;
}

AcadApp::ErrorStatus AcadAppInfo::delFromRegistry() {
  if (m_entry.appName.empty()) return AcadApp::eInvalidKey;
  return DemandLoadRegistry::instance().remove(m_entry.appName) ? AcadApp::eOk : AcadApp::eKeyNotFound;
}

AcadApp::ErrorStatus AcadAppInfo::writeGroupNameToRegistry(const wchar_t* group) {
  if (m_entry.appName.empty() || !group || !*group) return AcadApp::eInvalidKey;
  DemandLoadRegistry::instance().addGroup(m_entry.appName, group);
  return AcadApp::eOk;
}

AcadApp::ErrorStatus AcadAppInfo::writeCommandNameToRegistry(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName) {
  // The group may be empty but not null; the global name must have text.
  if (m_entry.appName.empty() || !group || !globalName || !*globalName) return AcadApp::eInvalidKey;
  // A missing or empty local name falls back to the global name.
  DemandLoadRegistry::instance().addCommand(m_entry.appName, {group, globalName, localName && *localName ? localName : globalName});
  return AcadApp::eOk;
}
