// AcDbDictionary and AcDbXrecord.

#include "platform/host/DatabaseImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host::detail;

// Implements the named dictionary, its iterator and the record that stores a list of coded values.
// Each dictionary entry is filed under its upper-case key and keeps the original spelling beside
// the object id. When an object is erased its entry stays in the map, but lookups, counts and
// listings pass over it, so restoring the object brings the entry back. The record copies values
// to and from result-buffer chains and checks their codes on the way in.
AcRxClass* AcDbDictionary::desc() {
  static AcRxClass cls(L"AcDbDictionary", AcDbObject::desc(), L"DICTIONARY");
  return &cls;
}
AcRxClass* AcDbDictionary::isA() const { return desc(); }

AcDbDictionary::~AcDbDictionary() = default;

// False for an erased object and also for an id that no longer resolves to one.
static bool Alive(AcDbObjectId id) {
  AcDbObject* obj = Lookup(id);
  return obj && !obj->isErased();
}

Adesk::UInt32 AcDbDictionary::numEntries() const {
  Adesk::UInt32 n = 0;
  for (const auto& [key, entry] : m_entries)
    if (Alive(entry.second)) ++n;
  return n;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* key, AcDbObjectId& id) const {
  id.setNull();
  if (!key) return Acad::eInvalidKey;
  assertReadEnabled();
  auto it = m_entries.find(Upper(key));
  // An entry with an erased object is reported like a missing key.
  if (it == m_entries.end() || !Alive(it->second.second)) return Acad::eKeyNotFound;
  id = it->second.second;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const wchar_t* key, AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(key, id);
  if (es != Acad::eOk) return es;
  return acdbOpenAcDbObject(obj, id, mode);
}

bool AcDbDictionary::has(const wchar_t* key) const {
  AcDbObjectId id;
  // A null key gives false, since getAt rejects it.
  return getAt(key, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const {
  for (const auto& [key, entry] : m_entries)
    if (entry.second == id && Alive(id)) return true;
  return false;
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, AcString& key) const {
  for (const auto& [upper, entry] : m_entries)
    if (entry.second == id && Alive(id)) {
      // Returns the key as it was spelled in setAt, not the upper-case form used for searching.
      key = AcString(entry.first);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbDictionary::setAt(const wchar_t* key, AcDbObject* newValue, AcDbObjectId& newId) {
  newId.setNull();
  if (!key || !*key) return Acad::eInvalidKey;
  if (!newValue) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (newValue == this) return Acad::eSelfReference;
  // The value may be new or already in this database, but not belong to another one.
  if (newValue->database() && newValue->database() != database()) return Acad::eWrongObjectType;
  std::wstring upper = Upper(key);
  auto it = m_entries.find(upper);
  // Putting a different object under a used key erases the old object. Setting the same object
  // again must not erase it, hence the id comparison.
  if (it != m_entries.end() && it->second.second != newValue->objectId()) {
    if (AcDbObject* old = Lookup(it->second.second)) ObjectAccess::SetErased(old, true);
  }
  if (newValue->database()) {
    // An object already in the database keeps its id and handle; only its owner changes.
    ObjectAccess::SetOwner(newValue, objectId());
    newId = newValue->objectId();
  } else {
    // A new object becomes owned by the database and is left open for write, so the caller must
    // close it.
    newId = ObjectAccess::Attach(newValue, database(), objectId());
  }
  // Also replaces the stored spelling: setting "abc" over "ABC" keeps one entry, now named "abc".
  m_entries[upper] = {key, newId};
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const wchar_t* key) {
  AcDbObjectId id;
  return remove(key, id);
}

Acad::ErrorStatus AcDbDictionary::remove(const wchar_t* key, AcDbObjectId& removedId) {
  removedId.setNull();
  if (!key) return Acad::eInvalidKey;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  auto it = m_entries.find(Upper(key));
  if (it == m_entries.end() || !Alive(it->second.second)) return Acad::eKeyNotFound;
  // Read before the erase below, which invalidates the iterator.
  removedId = it->second.second;
  // The object is not erased, only left without an owner, and the caller can still reach it
  // through removedId.
  if (AcDbObject* obj = Lookup(removedId)) ObjectAccess::SetOwner(obj, AcDbObjectId::kNull);
  m_entries.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  for (auto& [upper, entry] : m_entries)
    if (entry.second == id) {
      // Copied because remove destroys the entry that holds this string. Returning straight away
      // also keeps the loop from going on with an invalid iterator.
      std::wstring key = entry.first;
      return remove(key.c_str());
    }
  return Acad::eKeyNotFound;
}

std::vector<std::pair<std::wstring, AcDbObjectId>> AcDbDictionary::entries() const {
  std::vector<std::pair<std::wstring, AcDbObjectId>> out;
  for (const auto& [upper, entry] : m_entries)
    if (Alive(entry.second)) out.push_back(entry);
  return out;
}

// The iterator works on a list taken now, so later changes to the dictionary do not disturb it.
// The caller has to delete it.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const { return new AcDbDictionaryIterator(entries()); }

AcDbDictionaryIterator::AcDbDictionaryIterator(std::vector<std::pair<std::wstring, AcDbObjectId>> entries)
    : m_entries(std::move(entries)) {}

// Past the end this gives an empty name instead of reading outside the list. The pointer is good
// only as long as the iterator lives.
const wchar_t* AcDbDictionaryIterator::name() const { return done() ? L"" : m_entries[m_index].first.c_str(); }
AcDbObjectId AcDbDictionaryIterator::objectId() const { return done() ? AcDbObjectId::kNull : m_entries[m_index].second; }
Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) {
  obj = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenAcDbObject(obj, m_entries[m_index].second, mode);
}

AcRxClass* AcDbXrecord::desc() {
  static AcRxClass cls(L"AcDbXrecord", AcDbObject::desc(), L"XRECORD");
  return &cls;
}
AcRxClass* AcDbXrecord::isA() const { return desc(); }

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain, AcDbDatabase*) const {
  if (!chain) return Acad::eNullObjectPointer;
  // The chain is built anew from the stored values, and the caller has to release it.
  assertReadEnabled();
  *chain = qob::host::ToChain(m_values);
  return Acad::eOk;
}

static bool XrecordCode(int code) {
  // Codes outside 1 to 1071 are refused, as are 5 and 105. The rest pass only if ValueKindOf knows
  // a value type for them.
  if (code <= 0 || code == 5 || code == 105 || code > 1071) return false;
  return qob::host::ValueKindOf(code) != qob::host::ValueKind::None;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& chain, AcDbDatabase*) {
  assertWriteEnabled();
  // The values are collected and checked in a local list first, so a single bad code leaves the
  // stored values untouched.
  std::vector<qob::host::ResultValue> values = qob::host::ToValues(&chain);
  for (const auto& v : values)
    if (!XrecordCode(v.code)) return Acad::eInvalidDxfCode;
  m_values = std::move(values);
  return Acad::eOk;
}
