#pragma once
// Shared internals of the host substitute: the object table, direct
// (open-free) access to objects for the host's own code, and the session
// state that the editor, selection and loader share.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "interfaces/host/Host.h"

namespace qob::host::detail {

std::wstring Upper(std::wstring_view text);
bool EqualNoCase(std::wstring_view a, std::wstring_view b);

// Every object in a database, by identifier number.
std::unordered_map<std::int64_t, AcDbObject*>& ObjectTable();
std::int64_t NextObjectSerial();
// The object behind an identifier, without opening it (nullptr when gone).
AcDbObject* Lookup(AcDbObjectId id);
template <class T>
T* LookupAs(AcDbObjectId id) {
  return T::cast(Lookup(id));
}

struct ObjectAccess {
  // Puts a new object into a database with an owner; it is then open for
  // write, as objects the host has just added are.
  static AcDbObjectId Attach(AcDbObject* obj, AcDbDatabase* db, AcDbObjectId owner);
  static void SetExtensionDictionary(AcDbObject* obj, AcDbObjectId dict) { obj->m_extensionDictionary = dict; }
  static void SetOwner(AcDbObject* obj, AcDbObjectId owner) { obj->m_ownerId = owner; }
  static void SetErased(AcDbObject* obj, bool erased) { obj->m_erased = erased; }
  static void Detach(AcDbObject* obj);
  static std::vector<AcDbObjectId>& Entities(AcDbBlockTableRecord* btr) { return btr->m_entities; }
  static int Readers(const AcDbObject* obj) { return obj->m_readers; }
  static bool Writer(const AcDbObject* obj) { return obj->m_writer; }
  static Acad::ErrorStatus Open(AcDbObject* obj, AcDb::OpenMode mode, bool openErased);
};

void CountOpenViolation();

AcRxDynamicLinker& LinkerInstance();
// The load number of a loaded module's application id (0 when not loaded),
// and whether a module of that number is still loaded.
unsigned long long ModuleSerial(void* app);
bool ModuleLoaded(unsigned long long serial);
// Sends a message to one loaded module; false when it is not loaded.
bool SendToApp(void* app, AcRx::AppMsgCode message, AcRx::AppRetCode& result);
AcEdCommandStack& CommandStackInstance();

// The module whose entry point is running (its application id), or null.
void* CurrentApp();
void SetCurrentApp(void* app);

// Session state shared by the editor pieces.
struct Session {
  std::wstring commandLine;
  std::vector<std::vector<std::wstring>> commandLog;
  std::vector<AcedFilterWinMsgFn> filters;
  std::vector<AcedWatchWinMsgFn> watchers;
  unsigned updateDisplayCount = 0;
  unsigned redrawAllCount = 0;
  unsigned openViolations = 0;
  std::map<std::wstring, ResultValue> sessionVars;  // by upper-cased name
  // LISP invocation in progress.
  int funCode = RTERROR;
  resbuf* funArgs = nullptr;
  qob::host::LispResult lispResult;
  bool invoking = false;
};
Session& TheSession();
void ResetSessionVars();

// The current document (never null) and its state.
AcApDocument* CurrentDoc();

// Graphics of an entity as the host shows it: empty for invisible entities
// and entities on a layer that is off or frozen.
DrawnGraphics ShownGraphics(const AcDbEntity* entity);
bool LayerShown(const AcDbEntity* entity);
Acad::ErrorStatus IntersectEntities(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect type, AcGePoint3dArray& points);

// Sends a message to the windows' filters and watchers; false when a
// filter swallowed it.
bool DeliverMessage(MSG& message);

// Zoom operations on a document.
bool ZoomExtents(AcApDocument* doc);
bool ZoomPrevious(AcApDocument* doc);

}  // namespace qob::host::detail
