#pragma once
// AcDbObject: every object of the drawing database.
//
// The database owns its objects. A caller opens one by identifier
// (acdbOpenAcDbObject / acdbOpenObject) for read, write or notify and
// closes it again with close(); the object pointer stays valid while the
// database lives. Conflicts are reported as the host does:
//   - an object open for write cannot be opened again, for read or write
//     (eWasOpenedForWrite);
//   - an object open for read cannot be opened for write (eWasOpenedForRead);
//   - an erased object is not opened unless openErased is true (eWasErased);
//   - the null identifier gives eNullObjectId, an identifier whose object
//     no longer exists ePermanentlyErased.
// An object that is not in a database (new, or a copy) is always readable
// and writable; close() on it does nothing, and the caller deletes it.
// Copies made with clone() are not in a database and have no owner,
// handle or extension dictionary.
//
// Every object in a database has a handle, an owner (the block, table or
// dictionary that holds it) and, when one was created, an extension
// dictionary: what a drawing file records of it.

#include <cstdint>

#include "interfaces/host/AcDbObjectId.h"
#include "interfaces/host/AcRxObject.h"
#include "interfaces/host/AcadStatus.h"

class AcDbDatabase;
namespace qob::host::detail {
struct ObjectAccess;
}

class AcDbObject : public AcRxObject {
 public:
  ~AcDbObject() override;
  static AcRxClass* desc();
  static AcDbObject* cast(const AcRxObject* obj) { return AcRxCast<AcDbObject>(obj); }
  AcRxClass* isA() const override;

  AcDbObjectId objectId() const { return m_id; }
  AcDbObjectId id() const { return m_id; }
  AcDbObjectId ownerId() const { return m_ownerId; }
  Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
  AcDbDatabase* database() const { return m_database; }
  AcDbHandle handle() const { return m_handle; }
  void getAcDbHandle(AcDbHandle& handle) const { handle = m_handle; }

  // Open state. close() ends one open (the write open, or one read open).
  Acad::ErrorStatus close();
  Acad::ErrorStatus upgradeOpen();    // read -> write, when this is the only reader
  Acad::ErrorStatus downgradeOpen();  // write -> read
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  // Checks that the object may be read or changed now. A violation is
  // counted (qob::host::OpenViolationCount) and otherwise ignored.
  void assertReadEnabled() const;
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  void assertNotifyEnabled() const;

  // Erasing needs the object open for write; un-erasing (erase(false))
  // needs it opened with openErased.
  Acad::ErrorStatus erase(bool erasing = true);
  bool isErased() const { return m_erased; }
  bool isNewObject() const { return m_id.isNull(); }
  bool isDatabaseResident() const { return m_database != nullptr; }

  // Extension dictionary. createExtensionDictionary returns eAlreadyInDb
  // (26) when the object has one already, eNotInDatabase for an object
  // outside a database and eNotOpenForWrite when it is not open for write.
  AcDbObjectId extensionDictionary() const { return m_extensionDictionary; }
  Acad::ErrorStatus createExtensionDictionary();
  // Erases the extension dictionary when it is empty (else eNotApplicable).
  Acad::ErrorStatus releaseExtensionDictionary();

 protected:
  AcDbObject() = default;
  // Copies of an object start outside any database.
  AcDbObject(const AcDbObject&) : AcRxObject() {}
  AcDbObject& operator=(const AcDbObject&) { return *this; }

 private:
  friend struct qob::host::detail::ObjectAccess;
  AcDbObjectId m_id;
  AcDbObjectId m_ownerId;
  AcDbObjectId m_extensionDictionary;
  AcDbDatabase* m_database = nullptr;
  AcDbHandle m_handle;
  int m_readers = 0;
  int m_notifiers = 0;
  bool m_writer = false;
  bool m_openedErased = false;
  bool m_erased = false;
};

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);

// Opens the object as a T; an object of another class is closed again and
// eNotThatKindOfClass returned.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  obj = nullptr;
  AcDbObject* raw = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(raw, id, mode, openErased);
  if (es != Acad::eOk) return es;
  T* typed = T::cast(raw);
  if (!typed) {
    raw->close();
    return Acad::eNotThatKindOfClass;
  }
  obj = typed;
  return Acad::eOk;
}
