// The driver's side of the host: drawings, the session and what the host did.

#include "platform/host/DocumentImpl.h"
#include "platform/host/InputQueue.h"
#include "platform/host/Internal.h"

using namespace qob::host::detail;

namespace qob::host {

// Lets a driver create, fill and close drawings, add entities to them, reset the session and read
// back what was recorded. Drawings go through the document manager, while command text, logs and
// counters live in the one Session shared with the rest of the host.
AcApDocument* NewDrawing(const wchar_t* fileName) { return acDocManagerPtr()->newDocument(fileName); }

// The fill callback gets the new document's own database and runs before the zoom, so that its
// entities count towards the extents.
AcApDocument* OpenDrawing(const std::function<void(AcDbDatabase&)>& fill, const wchar_t* fileName) {
  AcApDocManager* manager = acDocManagerPtr();
  AcApDocument* doc = manager->newDocument(fileName);
  if (fill) fill(*doc->database());
  // A drawing opens with its extents in view, and nothing to go back to.
  ZoomExtents(doc);
  // Clearing after the zoom leaves the list empty whatever the zoom stored in it.
  doc->impl().previousViews.clear();
  return doc;
}

bool CloseDrawing(AcApDocument* document) { return acDocManagerPtr()->closeDocument(document) == Acad::eOk; }

AcApDocument* CurrentDocument() { return CurrentDoc(); }

// Takes ownership of the entity: it is deleted on failure and closed on success, so callers go on
// with the returned id and not the pointer. A null db means the working database.
AcDbObjectId AddToModelSpace(AcDbEntity* entity, AcDbDatabase* db) {
  if (!entity) return AcDbObjectId::kNull;
  AcDbDatabase* target = db ? db : acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  if (!target || acdbOpenObject(ms, target->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete entity;
    return AcDbObjectId::kNull;
  }
  AcDbObjectId id;
  Acad::ErrorStatus es = ms->appendAcDbEntity(id, entity);
  ms->close();
  if (es != Acad::eOk) {
    delete entity;
    return AcDbObjectId::kNull;
  }
  entity->close();
  return id;
}

void ResetSession() {
  AcApDocManager* manager = acDocManagerPtr();
  // The new document comes first, so there is a current one to switch to once the others are
  // closed.
  AcApDocument* fresh = manager->newDocument(nullptr);
  for (AcApDocument* doc : manager->documents())
    if (doc != fresh) manager->closeDocument(doc);
  manager->setCurDocument(fresh);
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  Session& s = TheSession();
  // Wiped after the documents close, so anything written to the session while closing goes too.
  s.commandLine.clear();
  s.commandLog.clear();
  s.filters.clear();
  s.watchers.clear();
  s.updateDisplayCount = 0;
  s.redrawAllCount = 0;
  s.openViolations = 0;
  ResetSessionVars();
  ClearInput();
}

std::wstring CommandLineText() { return TheSession().commandLine; }
void ClearCommandLine() { TheSession().commandLine.clear(); }
std::vector<std::vector<std::wstring>> CommandLog() { return TheSession().commandLog; }
void ClearCommandLog() { TheSession().commandLog.clear(); }
unsigned UpdateDisplayCount() { return TheSession().updateDisplayCount; }
unsigned RedrawAllCount() { return TheSession().redrawAllCount; }
unsigned OpenViolationCount() { return TheSession().openViolations; }

}  // namespace qob::host
