// Symbol tables, their records and iterators.

#include "platform/host/DatabaseImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host::detail;

// Implements named records, the tables that hold them and the iterators that walk them. A table
// keeps just the identifiers of its records in insertion order; names live in the records, so each
// lookup by name resolves the identifiers one by one and compares without regard to case. add()
// and setName() share ValidSymbolName() and both refuse a name held by another live record. Block
// records keep their entities the same way. Both iterator classes run on one helper that steps
// over missing and erased objects.
AcRxClass* AcDbSymbolTableRecord::desc() {
  static AcRxClass cls(L"AcDbSymbolTableRecord", AcDbObject::desc());
  return &cls;
}
AcRxClass* AcDbSymbolTableRecord::isA() const { return desc(); }

Acad::ErrorStatus AcDbSymbolTableRecord::getName(AcString& name) const {
  name = AcString(m_name);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const wchar_t*& name) const {
  // Points into the record's own string, so it must not be used after a setName() or after the
  // record is gone.
  name = m_name.c_str();
  return Acad::eOk;
}

static bool ValidSymbolName(std::wstring_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    wchar_t c = name[i];
    if (c < 0x20) return false;
    // A star is allowed in first place only, as in "*U12"; "A*B" is refused. A name of just "*"
    // passes too.
    if (c == L'*' && i == 0) continue;
    if (std::wstring_view(L"<>/\\\":;?*|,=`").find(c) != std::wstring_view::npos) return false;
  }
  return true;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const wchar_t* name) {
  assertWriteEnabled();
  if (!name || !ValidSymbolName(name)) return Acad::eInvalidSymbolTableName;
  // A record that is not in a table yet has no owner to ask, so its name is checked for duplicates
  // later, in add().
  if (auto* table = LookupAs<AcDbSymbolTable>(ownerId())) {
    AcDbObjectId other;
    // Finding the record itself is no conflict, which allows a change of case such as "walls" to
    // "Walls".
    if (table->getAt(name, other) == Acad::eOk && other != objectId()) return Acad::eDuplicateRecordName;
  }
  m_name = name;
  return Acad::eOk;
}

AcRxClass* AcDbSymbolTable::desc() {
  static AcRxClass cls(L"AcDbSymbolTable", AcDbObject::desc());
  return &cls;
}
AcRxClass* AcDbSymbolTable::isA() const { return desc(); }
AcDbSymbolTable::~AcDbSymbolTable() = default;

Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbObjectId& id, bool getErased) const {
  id.setNull();
  if (!name) return Acad::eInvalidInput;
  // Linear search in insertion order, returning the first match. An erased record keeps its place
  // in the list and can share its name with a newer live one, so getErased can turn up the older,
  // erased record.
  for (AcDbObjectId rid : m_records) {
    auto* rec = LookupAs<AcDbSymbolTableRecord>(rid);
    if (!rec || (rec->isErased() && !getErased)) continue;
    if (EqualNoCase(rec->name(), name)) {
      id = rid;
      return Acad::eOk;
    }
  }
  return Acad::eKeyNotFound;
}

// Looks the name up first and opens only on success; record is null after any failed lookup.
// openErased governs both steps, since an erased record has to be found as well as opened.
Acad::ErrorStatus AcDbSymbolTable::getAt(const wchar_t* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                         bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(record, id, mode, openErased);
}

bool AcDbSymbolTable::has(const wchar_t* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
  // Membership is tested before the erased flag, so an identifier from another table gives false
  // whatever its state.
  for (AcDbObjectId rid : m_records)
    if (rid == id) return !id.isErased();
  return false;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
  AcDbObjectId id;
  return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
  id.setNull();
  if (!record) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (record->database()) return Acad::eAlreadyInDb;
  // Virtual check of the concrete table, which keeps a layer record out of the block table, for
  // instance.
  if (!accepts(record)) return Acad::eWrongObjectType;
  // The name may have been set by a route other than setName(), so it is validated again on entry.
  if (!ValidSymbolName(record->name())) return Acad::eInvalidSymbolTableName;
  // has() ignores erased records, so the name of an erased record can be used again.
  if (has(record->name())) return Acad::eDuplicateRecordName;
  // Attach makes this table the owner and yields the identifier. setName() later finds the table
  // through that owner.
  id = ObjectAccess::Attach(record, database(), objectId());
  m_records.push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning, bool skipDeleted) const {
  // The iterator receives its own copy of the identifiers, so records added during the walk are
  // not visited and cannot disturb it. It is created with new and the caller has to delete it.
  iterator = new AcDbSymbolTableIterator(m_records, atBeginning, skipDeleted);
  return Acad::eOk;
}

// Iterators over identifier lists, shared by both iterator classes.
namespace {
// An identifier without an object is passed over even when erased objects are wanted.
bool Skippable(AcDbObjectId id, bool skipDeleted) {
  AcDbObject* obj = Lookup(id);
  return !obj || (skipDeleted && obj->isErased());
}
// Moves index until it rests on a usable object or leaves the list at either end. A usable object
// at the start stays put. The index is signed because a backward walk ends at -1. With identifiers
// A, B, C and B erased, a start at 1 going forward ends at 2.
void Advance(const std::vector<AcDbObjectId>& ids, long& index, bool forward, bool skipDeleted) {
  long n = static_cast<long>(ids.size());
  while (index >= 0 && index < n && Skippable(ids[index], skipDeleted)) index += forward ? 1 : -1;
}
}  // namespace

AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted)
    : m_ids(std::move(ids)) {
  start(atBeginning, skipDeleted);
}
void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  // For an empty list this gives 0 or -1, and done() is true for both.
  m_index = atBeginning ? 0 : static_cast<long>(m_ids.size()) - 1;
  // The first or last object may itself be erased, so the search continues inward from whichever
  // end was chosen.
  skip(atBeginning);
}
void AcDbSymbolTableIterator::skip(bool forward) { Advance(m_ids, m_index, forward, m_skipDeleted); }
bool AcDbSymbolTableIterator::done() const { return m_index < 0 || m_index >= static_cast<long>(m_ids.size()); }
void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  // Once past an end the iterator stays there; only start() brings it back.
  if (done()) return;
  // The flag given here replaces the one from start() and also holds for later calls of skip().
  m_skipDeleted = skipDeleted;
  m_index += forward ? 1 : -1;
  skip(forward);
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_index];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode, bool openErased) const {
  record = nullptr;
  if (done()) return Acad::eInvalidIndex;
  // The object can have been erased since the iterator moved here; openErased decides whether it
  // may still be opened.
  return acdbOpenObject(record, m_ids[m_index], mode, openErased);
}

// Same walk as the symbol table iterator, over the entities of one block.
AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted)
    : m_ids(std::move(ids)) {
  start(atBeginning, skipDeleted);
}
void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  // A backward walk starts at the last entity appended, a forward walk at the first.
  m_index = atBeginning ? 0 : static_cast<long>(m_ids.size()) - 1;
  skip(atBeginning);
}
void AcDbBlockTableRecordIterator::skip(bool forward) { Advance(m_ids, m_index, forward, m_skipDeleted); }
bool AcDbBlockTableRecordIterator::done() const { return m_index < 0 || m_index >= static_cast<long>(m_ids.size()); }
void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_skipDeleted = skipDeleted;
  m_index += forward ? 1 : -1;
  skip(forward);
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_index];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased) const {
  entity = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(entity, m_ids[m_index], mode, openErased);
}

// ---- The three tables -------------------------------------------------------

AcRxClass* AcDbBlockTable::desc() {
  // All three tables register the DXF name TABLE, so that name does not tell them apart; the class
  // descriptor does.
  static AcRxClass cls(L"AcDbBlockTable", AcDbSymbolTable::desc(), L"TABLE");
  return &cls;
}
AcRxClass* AcDbBlockTable::isA() const { return desc(); }
// The cast yields null for any other kind of record, and add() then answers eWrongObjectType.
bool AcDbBlockTable::accepts(const AcDbSymbolTableRecord* r) const { return AcDbBlockTableRecord::cast(r) != nullptr; }
// Typed counterpart of the base class lookup, so callers get a block record without casting. The
// rules for erased records are the same.
Acad::ErrorStatus AcDbBlockTable::getAt(const wchar_t* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode, bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
}

AcRxClass* AcDbLayerTable::desc() {
  static AcRxClass cls(L"AcDbLayerTable", AcDbSymbolTable::desc(), L"TABLE");
  return &cls;
}
AcRxClass* AcDbLayerTable::isA() const { return desc(); }
bool AcDbLayerTable::accepts(const AcDbSymbolTableRecord* r) const { return AcDbLayerTableRecord::cast(r) != nullptr; }
Acad::ErrorStatus AcDbLayerTable::getAt(const wchar_t* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode, bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
}

AcRxClass* AcDbLinetypeTable::desc() {
  static AcRxClass cls(L"AcDbLinetypeTable", AcDbSymbolTable::desc(), L"TABLE");
  return &cls;
}
AcRxClass* AcDbLinetypeTable::isA() const { return desc(); }
bool AcDbLinetypeTable::accepts(const AcDbSymbolTableRecord* r) const { return AcDbLinetypeTableRecord::cast(r) != nullptr; }
Acad::ErrorStatus AcDbLinetypeTable::getAt(const wchar_t* name, AcDbLinetypeTableRecord*& record, AcDb::OpenMode mode,
                                           bool openErased) const {
  record = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
}

// ---- Records ---------------------------------------------------------------

AcRxClass* AcDbBlockTableRecord::desc() {
  static AcRxClass cls(L"AcDbBlockTableRecord", AcDbSymbolTableRecord::desc(), L"BLOCK_RECORD");
  return &cls;
}
AcRxClass* AcDbBlockTableRecord::isA() const { return desc(); }
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  // Cleared before the checks, so a failed call never leaves an old identifier with the caller.
  id.setNull();
  if (!entity) return Acad::eNullEntityPointer;
  if (!database()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // An entity belongs to one block only; one that already has a database is refused and not moved.
  if (entity->database()) return Acad::eAlreadyInDb;
  // What the entity has not set comes from the database; what it has set stays.
  if (entity->layerId().isNull()) entity->setLayer(database()->clayer());
  if (entity->linetypeId().isNull()) entity->setLinetype(database()->celtype());
  id = ObjectAccess::Attach(entity, database(), objectId());
  m_entities.push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning, bool skipDeleted) const {
  // Reading the entity list needs the block open at least for read, though the iterator works on a
  // copy afterwards.
  assertReadEnabled();
  iterator = new AcDbBlockTableRecordIterator(m_entities, atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  assertWriteEnabled();
  m_origin = origin;
  return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const {
  // Decided by the name alone, ignoring case, so just the two standard space names count as
  // layouts.
  return EqualNoCase(name(), ACDB_MODEL_SPACE) || EqualNoCase(name(), ACDB_PAPER_SPACE);
}

bool AcDbBlockTableRecord::isAnonymous() const {
  std::wstring upper = Upper(name());
  // rfind with position 0 can match only at the start, making this a prefix test. "*u7" is
  // anonymous; "*Model_Space" starts with a star but is not.
  return upper.rfind(L"*U", 0) == 0 || upper.rfind(L"*D", 0) == 0;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const wchar_t* path) {
  assertWriteEnabled();
  m_pathName = path ? path : L"";
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::addDynamicProperty(const AcDbDynBlockPropertyDef& property) {
  assertWriteEnabled();
  if (property.name.empty()) return Acad::eInvalidInput;
  for (auto& existing : m_dynamicProperties)
    if (EqualNoCase(existing.name, property.name)) {
      // A property of the same name is replaced in its old position, so names stay unique without
      // regard to case and the order of the others does not change.
      existing = property;
      return Acad::eOk;
    }
  m_dynamicProperties.push_back(property);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setDynamicBlockDefinition(AcDbObjectId definition) {
  assertWriteEnabled();
  // Stores the identifier as given, without looking up the block it refers to.
  m_dynamicDefinition = definition;
  return Acad::eOk;
}

AcRxClass* AcDbLayerTableRecord::desc() {
  static AcRxClass cls(L"AcDbLayerTableRecord", AcDbSymbolTableRecord::desc(), L"LAYER");
  return &cls;
}
AcRxClass* AcDbLayerTableRecord::isA() const { return desc(); }
// Off, frozen and locked are independent flags; setting one leaves the others alone.
void AcDbLayerTableRecord::setIsOff(bool off) {
  assertWriteEnabled();
  m_off = off;
}
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  assertWriteEnabled();
  m_frozen = frozen;
  return Acad::eOk;
}
void AcDbLayerTableRecord::setIsLocked(bool locked) {
  assertWriteEnabled();
  m_locked = locked;
}
void AcDbLayerTableRecord::setColorIndex(Adesk::UInt16 color) {
  assertWriteEnabled();
  m_color = color;
}
void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
  assertWriteEnabled();
  // Only the identifier is kept, so renaming the linetype does not affect the layer.
  m_linetype = id;
}

AcRxClass* AcDbLinetypeTableRecord::desc() {
  static AcRxClass cls(L"AcDbLinetypeTableRecord", AcDbSymbolTableRecord::desc(), L"LTYPE");
  return &cls;
}
AcRxClass* AcDbLinetypeTableRecord::isA() const { return desc(); }
Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const wchar_t* text) {
  assertWriteEnabled();
  // A null text clears the comment.
  m_comments = text ? text : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::setPatternLength(double length) {
  assertWriteEnabled();
  m_patternLength = length;
  return Acad::eOk;
}
