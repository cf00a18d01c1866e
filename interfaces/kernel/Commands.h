#pragma once
// The kernel's command services: command tables, their registration with
// the host's command stack and demand-load registry, the package's custom
// flags, and the undo and system-variable guards.

#include "interfaces/host/CommandStack.h"
#include "interfaces/kernel/TWCString.h"
#include "interfaces/win32/WinTypes.h"

// One command-table entry: the command name, its handler and the host's
// command flags (passed through unchanged).
struct STArxCommandTable {
  const wchar_t* pszName;
  AcRxFunctionPtr pFunc;
  int nFlags;
};

// Registers the count entries of table as the command group group with the
// host's command stack, each under its full name (GetFullCmdName) as the
// global and its table name as the local name. With bReplace non-zero a
// group of that name is removed first. Returns how many commands were
// added (an entry whose name the group already has is skipped), or -1 when
// the host has no command stack or the arguments are null.
int QobAddCommand(const wchar_t* group, const STArxCommandTable* table, int count, int bReplace = 0);

// The full command name of a table name; this kernel adds nothing.
TWCString GetFullCmdName(const wchar_t* name);

// The package's custom flags (bit 8: write no demand-load entries).
unsigned int GetCustomFlag();

// Writes the demand-load entry of the application group: the module file
// of the instance handle, loaded on command invocation and on request, with
// the group. Returns 0, or -1 when the module is unknown to the host.
int InitDLRegistry(HINSTANCE instance, const wchar_t* group);
// Adds the count commands of table to the application group's demand-load
// entry (group group, global name the full name, local name the table
// name). Returns 0, or -1 for null arguments.
int UpdateDLRegistry(const wchar_t* group, const STArxCommandTable* table, int count);

// Begins an undo group in the current document and ends it when it goes.
class TPushAcadUndo {
 public:
  TPushAcadUndo();
  TPushAcadUndo(const TPushAcadUndo&) = delete;
  TPushAcadUndo& operator=(const TPushAcadUndo&) = delete;
  ~TPushAcadUndo();

 private:
  class AcApDocument* m_pDocument = nullptr;
};

// Sets a system variable to kValue for the guard's life and back to its
// saved value afterwards. The kernel declares it; each module that uses a
// specialisation defines its members.
template <class T, int kValue>
class TPushAcadVar {
 public:
  explicit TPushAcadVar(const wchar_t* name);
  TPushAcadVar(const TPushAcadVar&) = delete;
  TPushAcadVar& operator=(const TPushAcadVar&) = delete;
  virtual ~TPushAcadVar();

 protected:
  TWCString m_strName;
  T m_value;
};
