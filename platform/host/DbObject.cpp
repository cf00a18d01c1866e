// AcDbObject: open and close, erase, extension dictionaries.

#include <algorithm>

#include "platform/host/DatabaseImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host::detail;

namespace qob::host::detail {

// Tracks how each database object is open and counts access without the needed open mode in the
// session. Attach gives an object its id, handle and database; Open and close then adjust its
// writer flag and its reader and notifier counts. An id is turned into a pointer by
// acdbOpenAcDbObject, which hands it out only when Open agrees. Objects outside a database need no
// opening, so the access checks pass for them. Erasing sets a flag and leaves the object in the
// table, so it can be undone.
void CountOpenViolation() { ++TheSession().openViolations; }

AcDbObjectId ObjectAccess::Attach(AcDbObject* obj, AcDbDatabase* db, AcDbObjectId owner) {
  AcDbDatabase::Impl& impl = db->impl();
  obj->m_id.setFromOldId(NextObjectSerial());
  obj->m_database = db;
  obj->m_ownerId = owner;
  obj->m_handle = impl.nextHandle();
  // A new object starts open for write, so its creator must close it before others can open it to
  // read or write.
  obj->m_writer = true;
  obj->m_readers = 0;
  obj->m_notifiers = 0;
  ObjectTable()[obj->m_id.asOldId()] = obj;
  impl.add(obj);
  return obj->m_id;
}

void ObjectAccess::Detach(AcDbObject* obj) {
  // Makes a second call harmless: the database destructor detaches its objects, and ~AcDbObject
  // then calls this again.
  if (!obj->m_database) return;
  ObjectTable().erase(obj->m_id.asOldId());
  obj->m_database->impl().forget(obj);
  // Cleared last, because forget is reached through this pointer.
  obj->m_database = nullptr;
}

Acad::ErrorStatus ObjectAccess::Open(AcDbObject* o, AcDb::OpenMode mode, bool openErased) {
  if (o->m_erased && !openErased) return Acad::eWasErased;
  switch (mode) {
    case AcDb::kForRead:
      if (o->m_writer) return Acad::eWasOpenedForWrite;
      // The 256th reader is accepted and the 257th refused.
      if (o->m_readers >= 256) return Acad::eAtMaxReaders;
      ++o->m_readers;
      break;
    case AcDb::kForWrite:
      if (o->m_writer) return Acad::eWasOpenedForWrite;
      // Even a single reader blocks a new writer; that reader has to go through upgradeOpen.
      if (o->m_readers > 0) return Acad::eWasOpenedForRead;
      o->m_writer = true;
      break;
    case AcDb::kForNotify:
      // Opening for notification conflicts with neither readers nor a writer.
      ++o->m_notifiers;
      break;
    default:
      return Acad::eInvalidOpenState;
  }
  if (openErased) o->m_openedErased = true;
  return Acad::eOk;
}

}  // namespace qob::host::detail

AcRxClass* AcDbObject::desc() {
  static AcRxClass cls(L"AcDbObject", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcDbObject::isA() const { return desc(); }

AcDbObject::~AcDbObject() { ObjectAccess::Detach(this); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  m_ownerId = owner;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
  if (!m_database) return Acad::eOk;
  // The caller does not say which open it ends, so the order decides: writer, then a reader, then
  // a notifier. With one reader and one notifier, the first close ends the read.
  if (m_writer)
    m_writer = false;
  else if (m_readers > 0)
    --m_readers;
  else if (m_notifiers > 0)
    --m_notifiers;
  else
    return Acad::eNotOpenForRead;
  // The mark for having been opened while erased lasts until the last open is closed.
  if (!m_writer && m_readers == 0 && m_notifiers == 0) m_openedErased = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!m_database || m_writer) return Acad::eOk;
  // Only a sole reader can become the writer. With two readers the answer is eWasOpenedForRead,
  // with none eNotOpenForRead.
  if (m_readers != 1) return m_readers == 0 ? Acad::eNotOpenForRead : Acad::eWasOpenedForRead;
  // The read turns into the write instead of adding to it, so one close still ends it.
  m_readers = 0;
  m_writer = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!m_database) return Acad::eOk;
  if (!m_writer) return Acad::eNotOpenForWrite;
  m_writer = false;
  m_readers = 1;
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const { return !m_database || m_writer || m_readers > 0 || m_notifiers > 0; }
bool AcDbObject::isWriteEnabled() const { return !m_database || m_writer; }
bool AcDbObject::isNotifyEnabled() const { return !m_database || m_notifiers > 0; }

void AcDbObject::assertReadEnabled() const {
  if (!isReadEnabled()) CountOpenViolation();
}
void AcDbObject::assertWriteEnabled(bool, bool) {
  if (!isWriteEnabled()) CountOpenViolation();
}
void AcDbObject::assertNotifyEnabled() const {
  // Write access is enough here, but read access alone is not.
  if (!isNotifyEnabled() && !isWriteEnabled()) CountOpenViolation();
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!m_database) return Acad::eNotInDatabase;
  if (!m_writer) return Acad::eNotOpenForWrite;
  // Erasing twice, or restoring an object that is not erased, is reported and changes nothing.
  if (erasing == m_erased) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
  m_erased = erasing;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!m_database) return Acad::eNotInDatabase;
  if (!m_writer) return Acad::eNotOpenForWrite;
  AcDbObject* existing = Lookup(m_extensionDictionary);
  // An erased dictionary does not count; a new one takes its place.
  if (existing && !existing->isErased()) return Acad::eAlreadyInDb;
  auto* dict = new AcDbDictionary;
  m_extensionDictionary = ObjectAccess::Attach(dict, m_database, m_id);
  dict->close();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (!m_database) return Acad::eNotInDatabase;
  if (!m_writer) return Acad::eNotOpenForWrite;
  auto* dict = LookupAs<AcDbDictionary>(m_extensionDictionary);
  if (!dict || dict->isErased()) return Acad::eKeyNotFound;
  // Counts live entries, so a dictionary holding only erased objects may be released.
  if (dict->numEntries() > 0) return Acad::eNotApplicable;
  ObjectAccess::SetErased(dict, true);
  m_extensionDictionary.setNull();
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbObject* found = Lookup(id);
  // An id missing from the table differs from an object flagged erased, for which Open answers
  // eWasErased.
  if (!found) return Acad::ePermanentlyErased;
  Acad::ErrorStatus es = ObjectAccess::Open(found, mode, openErased);
  if (es == Acad::eOk) obj = found;
  return es;
}
