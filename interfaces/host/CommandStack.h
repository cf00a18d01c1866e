#pragma once
// The command stack: command groups registered by modules, looked up by
// their global or local names (case-insensitive). acedCommand runs a
// registered command when it is given its name.

#include <memory>
#include <string>
#include <vector>

#include "interfaces/host/AcRxObject.h"
#include "interfaces/host/AdeskTypes.h"
#include "interfaces/win32/WinTypes.h"

using AcRxFunctionPtr = void (*)();

inline constexpr Adesk::Int32 ACRX_CMD_MODAL = 0x00000000;
inline constexpr Adesk::Int32 ACRX_CMD_TRANSPARENT = 0x00000001;
inline constexpr Adesk::Int32 ACRX_CMD_USEPICKSET = 0x00000002;
inline constexpr Adesk::Int32 ACRX_CMD_REDRAW = 0x00000004;
inline constexpr Adesk::Int32 ACRX_CMD_NOPERSPECTIVE = 0x00000008;
inline constexpr Adesk::Int32 ACRX_CMD_NOMULTIPLE = 0x00000010;
inline constexpr Adesk::Int32 ACRX_CMD_NOTILEMODE = 0x00000020;
inline constexpr Adesk::Int32 ACRX_CMD_NOPAPERSPACE = 0x00000040;
inline constexpr Adesk::Int32 ACRX_CMD_UNDEFINED = 0x00000200;
inline constexpr Adesk::Int32 ACRX_CMD_INPROGRESS = 0x00000400;
inline constexpr Adesk::Int32 ACRX_CMD_DEFUN = 0x00000800;
inline constexpr Adesk::Int32 ACRX_CMD_NOINTERNALLOCK = 0x00001000;
inline constexpr Adesk::Int32 ACRX_CMD_DOCREADLOCK = 0x00080000;
inline constexpr Adesk::Int32 ACRX_CMD_DOCEXCLUSIVELOCK = 0x00100000;
inline constexpr Adesk::Int32 ACRX_CMD_SESSION = 0x00200000;

class AcEdCommand : public AcRxObject {
 public:
  AcEdCommand(std::wstring group, std::wstring globalName, std::wstring localName, Adesk::Int32 flags, AcRxFunctionPtr function,
              int functionCode, HINSTANCE resource);
  static AcRxClass* desc();
  static AcEdCommand* cast(const AcRxObject* obj) { return AcRxCast<AcEdCommand>(obj); }
  AcRxClass* isA() const override;

  const wchar_t* groupName() const { return m_group.c_str(); }
  const wchar_t* globalName() const { return m_global.c_str(); }
  const wchar_t* localName() const { return m_local.c_str(); }
  Adesk::Int32 commandFlags() const { return m_flags; }
  AcRxFunctionPtr functionAddr() const { return m_function; }
  int functionCode() const { return m_code; }
  HINSTANCE resourceHandle() const { return m_resource; }
  // The module that registered the command (its load number; 0 for none).
  unsigned long long moduleSerial() const { return m_module; }

 private:
  friend class AcEdCommandStack;
  unsigned long long m_module = 0;
  std::wstring m_group, m_global, m_local;
  Adesk::Int32 m_flags;
  AcRxFunctionPtr m_function;
  int m_code;
  HINSTANCE m_resource;
};

class AcEdCommandStack : public AcRxObject {
 public:
  AcEdCommandStack();
  ~AcEdCommandStack() override;
  static AcRxClass* desc();
  static AcEdCommandStack* cast(const AcRxObject* obj) { return AcRxCast<AcEdCommandStack>(obj); }
  AcRxClass* isA() const override;

  // eDuplicateKey when the group already has a command of that global name,
  // eInvalidInput for an empty group or name.
  Acad::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName, Adesk::Int32 flags,
                               AcRxFunctionPtr function, void* uiContext = nullptr, int functionCode = -1,
                               HINSTANCE resourceHandle = nullptr, AcEdCommand** commandOut = nullptr);
  // Groups are searched from the one added last.
  AcEdCommand* lookupGlobalCmd(const wchar_t* name) const;
  AcEdCommand* lookupLocalCmd(const wchar_t* name) const;
  AcEdCommand* lookupCmd(const wchar_t* name, bool globalFlag) const;
  Acad::ErrorStatus removeCmd(const wchar_t* groupName, const wchar_t* globalName);
  // eKeyNotFound when there is no such group.
  Acad::ErrorStatus removeGroup(const wchar_t* groupName);
  bool hasGroup(const wchar_t* groupName) const;
  std::vector<std::wstring> groupNames() const;
  std::vector<const AcEdCommand*> commandsOfGroup(const wchar_t* groupName) const;

 private:
  struct Group {
    std::wstring name;
    std::vector<std::unique_ptr<AcEdCommand>> commands;
  };
  std::vector<Group> m_groups;
};

extern AcEdCommandStack* const acedRegCmds;
