// AcDbDatabase: the default drawing, tables, handles and extents; the
// working database.

#include "platform/host/DatabaseImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host::detail;

namespace {
// Builds, owns and tears down a drawing database, and decides which database is the working one.
// The constructor attaches the tables and the named objects dictionary, fills in the default
// records and stores their ids in Impl, where the getters read them. Objects join through
// ObjectAccess::Attach, which lists them in Impl for lookup by handle and for deletion in the
// destructor. The setters for current space, layer and linetype accept an id only if it resolves
// to the right kind of record in this same database.
AcDbDatabase* g_workingOverride = nullptr;
// Changes together with g_workingOverride: true exactly while that pointer is set.
bool g_overrideSet = false;
}  // namespace

AcRxClass* AcDbDatabase::desc() {
  static AcRxClass cls(L"AcDbDatabase", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcDbDatabase::isA() const { return desc(); }

namespace {
// Creates a named record in an open table and returns its id. The name is set before add, because
// the table files the record by it. The closing call ends the write access a newly added record
// starts with; otherwise later opens would be refused.
template <class Table, class Record>
AcDbObjectId AddRecord(Table* table, const wchar_t* name) {
  auto* record = new Record;
  record->setName(name);
  AcDbObjectId id;
  table->add(id, record);
  record->close();
  return id;
}
}  // namespace

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_impl(std::make_unique<Impl>()) {
  // Without the default drawing the stored ids stay null, and the table getters answer
  // eNullObjectId.
  if (!buildDefaultDrawing) return;
  Impl& d = *m_impl;
  auto* blocks = new AcDbBlockTable;
  auto* layers = new AcDbLayerTable;
  auto* linetypes = new AcDbLinetypeTable;
  auto* nod = new AcDbDictionary;
  // Attach leaves each object open for write, which the AddRecord calls below rely on. The order
  // also fixes the handles: block table 1, layer table 2, linetype table 3, dictionary 4.
  d.blockTable = ObjectAccess::Attach(blocks, this, AcDbObjectId::kNull);
  d.layerTable = ObjectAccess::Attach(layers, this, AcDbObjectId::kNull);
  d.linetypeTable = ObjectAccess::Attach(linetypes, this, AcDbObjectId::kNull);
  d.namedObjects = ObjectAccess::Attach(nod, this, AcDbObjectId::kNull);
  // Linetypes come before layers because layer 0 refers to Continuous.
  d.byBlock = AddRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(linetypes, L"ByBlock");
  d.byLayer = AddRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(linetypes, L"ByLayer");
  d.continuous = AddRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(linetypes, L"Continuous");
  d.layerZero = AddRecord<AcDbLayerTable, AcDbLayerTableRecord>(layers, L"0");
  if (auto* zero = LookupAs<AcDbLayerTableRecord>(d.layerZero)) zero->setLinetypeObjectId(d.continuous);
  d.modelSpace = AddRecord<AcDbBlockTable, AcDbBlockTableRecord>(blocks, ACDB_MODEL_SPACE);
  d.paperSpace = AddRecord<AcDbBlockTable, AcDbBlockTableRecord>(blocks, ACDB_PAPER_SPACE);
  d.currentSpace = d.modelSpace;
  d.clayer = d.layerZero;
  d.celtype = d.byLayer;
  // Ends the write access given by Attach; without these calls the first getBlockTable would fail
  // with eWasOpenedForWrite.
  blocks->close();
  layers->close();
  linetypes->close();
  nod->close();
}

AcDbDatabase::~AcDbDatabase() {
  Impl& d = *m_impl;
  // Set first, so that the Detach calls below do not search the object list one by one.
  d.destroying = true;
  // Drops an override pointing at this database, so workingDatabase falls back to the current
  // document instead of returning a deleted object.
  if (g_workingOverride == this) {
    g_workingOverride = nullptr;
    g_overrideSet = false;
  }
  std::vector<AcDbObject*> objects = std::move(d.objects);
  // Unregister everything first, so that destructors that look objects up
  // find nothing half-destroyed.
  for (AcDbObject* obj : objects) ObjectAccess::Detach(obj);
  // Deletes the newest objects first. Each destructor calls Detach again, which returns at once
  // because the database pointer is already null.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) delete *it;
}

template <class T>
static Acad::ErrorStatus OpenTable(T*& table, AcDbObjectId id, AcDb::OpenMode mode) {
  // Cleared first, so a null id does not leave the caller with an old pointer.
  table = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(table, id, mode);
}

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return OpenTable(t, m_impl->blockTable, m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return OpenTable(t, m_impl->layerTable, m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return OpenTable(t, m_impl->linetypeTable, m); }
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode m) { return OpenTable(d, m_impl->namedObjects, m); }

AcDbObjectId AcDbDatabase::blockTableId() const { return m_impl->blockTable; }
AcDbObjectId AcDbDatabase::layerTableId() const { return m_impl->layerTable; }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return m_impl->linetypeTable; }
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return m_impl->namedObjects; }
AcDbObjectId AcDbDatabase::modelSpaceId() const { return m_impl->modelSpace; }
AcDbObjectId AcDbDatabase::paperSpaceId() const { return m_impl->paperSpace; }
AcDbObjectId AcDbDatabase::currentSpaceId() const { return m_impl->currentSpace; }
Acad::ErrorStatus AcDbDatabase::setCurrentSpaceId(AcDbObjectId id) {
  auto* btr = LookupAs<AcDbBlockTableRecord>(id);
  // The record must be a layout, so an ordinary block definition cannot become the current space.
  if (!btr || btr->database() != this || !btr->isLayout()) return Acad::eInvalidInput;
  m_impl->currentSpace = id;
  return Acad::eOk;
}

AcDbObjectId AcDbDatabase::clayer() const { return m_impl->clayer; }
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layer) {
  auto* rec = LookupAs<AcDbLayerTableRecord>(layer);
  // An id of another record type, a layer of another database and an erased layer are all refused,
  // and the current layer stays as it was.
  if (!rec || rec->database() != this || rec->isErased()) return Acad::eInvalidInput;
  m_impl->clayer = layer;
  return Acad::eOk;
}
AcDbObjectId AcDbDatabase::celtype() const { return m_impl->celtype; }
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId linetype) {
  auto* rec = LookupAs<AcDbLinetypeTableRecord>(linetype);
  if (!rec || rec->database() != this || rec->isErased()) return Acad::eInvalidInput;
  m_impl->celtype = linetype;
  return Acad::eOk;
}
AcDbObjectId AcDbDatabase::layerZero() const { return m_impl->layerZero; }
AcDbObjectId AcDbDatabase::byLayerLinetype() const { return m_impl->byLayer; }
AcDbObjectId AcDbDatabase::byBlockLinetype() const { return m_impl->byBlock; }
AcDbObjectId AcDbDatabase::continuousLinetype() const { return m_impl->continuous; }

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* obj) {
  AcDbObjectId id;
  return addAcDbObject(id, obj);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* obj) {
  id.setNull();
  if (!obj) return Acad::eNullObjectPointer;
  // A second Attach would give the object a new id and handle and list it twice.
  if (obj->database()) return Acad::eAlreadyInDb;
  // The database now owns the object, which is left open for write until the caller closes it.
  id = ObjectAccess::Attach(obj, this, AcDbObjectId::kNull);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool, const AcDbHandle& handle, Adesk::UInt32) {
  id.setNull();
  if (handle.isNull()) return Acad::eNullHandle;
  // A linear search, so its cost grows with the drawing. Erased objects are still listed and can
  // be found too.
  for (AcDbObject* obj : m_impl->objects)
    if (obj->handle() == handle) {
      id = obj->objectId();
      return Acad::eOk;
    }
  return Acad::eUnknownHandle;
}

AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(m_impl->handseed); }

std::vector<AcDbObjectId> AcDbDatabase::objectIds() const {
  std::vector<AcDbObjectId> ids;
  ids.reserve(m_impl->objects.size());
  // Erased objects are included; callers who want live ones must filter.
  for (AcDbObject* obj : m_impl->objects) ids.push_back(obj->objectId());
  return ids;
}

AcGePoint3d AcDbDatabase::extmin() const { return m_impl->extmin; }
AcGePoint3d AcDbDatabase::extmax() const { return m_impl->extmax; }

Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
  AcDbExtents ext;
  if (auto* ms = LookupAs<AcDbBlockTableRecord>(m_impl->modelSpace)) {
    for (AcDbObjectId id : ms->entityIds()) {
      auto* ent = LookupAs<AcDbEntity>(id);
      if (!ent || ent->isErased()) continue;
      qob::host::DrawnGraphics g = ShownGraphics(ent);
      // An entity that shows no graphics does not widen the extents, even if it has geometry.
      if (g.isEmpty()) continue;
      AcDbExtents e;
      if (ent->getGeomExtents(e) == Acad::eOk) ext.addExt(e);
    }
  }
  // With nothing to measure, minimum and maximum are swapped far apart, the same empty box that
  // Impl starts with.
  if (ext.isEmpty()) {
    m_impl->extmin = {1e20, 1e20, 1e20};
    m_impl->extmax = {-1e20, -1e20, -1e20};
  } else {
    m_impl->extmin = ext.minPoint();
    m_impl->extmax = ext.maxPoint();
  }
  return Acad::eOk;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
  // The override wins over the current document, whichever document that is.
  if (g_overrideSet) return g_workingOverride;
  AcApDocument* doc = CurrentDoc();
  return doc ? doc->database() : nullptr;
}

void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) {
  g_workingOverride = db;
  // Passing null removes the override, so the current document's database is used again.
  g_overrideSet = db != nullptr;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
  static AcDbHostApplicationServices services;
  return &services;
}
