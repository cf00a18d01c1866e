#pragma once
// TAcDbObjectPtr: a database object opened for the length of a scope.
//
// The object is opened when the pointer is made and closed when it goes.
// operator! is true when the open failed (the status tells why); the
// pointer is then null.

#include "interfaces/host/AcDbObject.h"

class TAcDbObjectPtr {
 public:
  // mode is the host's open mode (0 read, 1 write, 2 notify).
  TAcDbObjectPtr(AcDbObjectId id, int mode, bool openErased = false);
  TAcDbObjectPtr(const TAcDbObjectPtr&) = delete;
  TAcDbObjectPtr& operator=(const TAcDbObjectPtr&) = delete;
  ~TAcDbObjectPtr();

  bool operator!() const { return m_pObject == nullptr; }
  explicit operator bool() const { return m_pObject != nullptr; }
  AcDbObject* get() const { return m_pObject; }
  AcDbObject* operator->() const { return m_pObject; }
  Acad::ErrorStatus openStatus() const { return m_status; }

  // Closes the object now (nothing happens at the end of the scope).
  Acad::ErrorStatus close();

 private:
  AcDbObject* m_pObject = nullptr;
  Acad::ErrorStatus m_status = Acad::eNullObjectId;
};
