#pragma once
// The demand-load registry: what the host records about modules that are
// loaded on demand (at start-up, on a command, on request), kept in memory
// for the session. AcadAppInfo writes and reads one application's entry;
// tests read the store through qob::host::DemandLoadRegistry.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/win32/WinTypes.h"

namespace AcadApp {
enum LoadReasons {
  kOnProxyDetection = 0x01,
  kOnAutoCADStartup = 0x02,
  kOnCommandInvocation = 0x04,
  kOnLoadRequest = 0x08,
  kLoadDisabled = 0x10,
  kTransparentlyLoadable = 0x20,
};
enum ErrorStatus { eOk = 0, eInvalidKey = 1, eInvalidValue = 2, eKeyNotFound = 3, eRejected = 4 };
}  // namespace AcadApp

namespace qob::host {

struct DemandLoadCommand {
  std::wstring group;
  std::wstring globalName;
  std::wstring localName;
  bool operator==(const DemandLoadCommand&) const = default;
};

struct DemandLoadEntry {
  std::wstring appName;
  std::wstring moduleName;   // the module's file
  std::wstring description;
  int loadReason = 0;        // AcadApp::LoadReasons bits
  std::vector<std::wstring> groups;
  std::vector<DemandLoadCommand> commands;
};

class DemandLoadRegistry {
 public:
  static DemandLoadRegistry& instance();
  // Creates or replaces the application's entry, keeping its groups and
  // commands when keepCommands is true.
  void write(const DemandLoadEntry& entry, bool keepCommands = true);
  std::optional<DemandLoadEntry> find(const std::wstring& appName) const;
  bool remove(const std::wstring& appName);
  // Adds a group to an application (created when missing); no duplicates.
  void addGroup(const std::wstring& appName, const std::wstring& group);
  // Adds or replaces (by global name within the group) a command.
  void addCommand(const std::wstring& appName, const DemandLoadCommand& command);
  std::vector<DemandLoadEntry> entries() const;
  void clear();

 private:
  std::map<std::wstring, DemandLoadEntry> m_entries;  // by upper-cased name
};

}  // namespace qob::host

class AcadAppInfo {
 public:
  AcadAppInfo() = default;
  void setAppName(const wchar_t* name) { m_entry.appName = name ? name : L""; }
  const wchar_t* appName() const { return m_entry.appName.c_str(); }
  void setModuleName(const wchar_t* path) { m_entry.moduleName = path ? path : L""; }
  const wchar_t* moduleName() const { return m_entry.moduleName.c_str(); }
  void setAppDesc(const wchar_t* text) { m_entry.description = text ? text : L""; }
  const wchar_t* appDesc() const { return m_entry.description.c_str(); }
  void setLoadReason(int reasons) { m_entry.loadReason = reasons; }
  int loadReason() const { return m_entry.loadReason; }
  // eInvalidKey without an application name.
  AcadApp::ErrorStatus writeToRegistry();
  AcadApp::ErrorStatus readFromRegistry();
  AcadApp::ErrorStatus delFromRegistry();
  // Commands and groups of the application, written at once.
  AcadApp::ErrorStatus writeGroupNameToRegistry(const wchar_t* group);
  AcadApp::ErrorStatus writeCommandNameToRegistry(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName);

 private:
  qob::host::DemandLoadEntry m_entry;
};
