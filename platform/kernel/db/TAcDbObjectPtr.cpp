// Scoped opening of database objects.

#include "interfaces/kernel/TAcDbObjectPtr.h"

// Opens a database object on construction and closes it once, in close() or the destructor; the
// cleared pointer makes a repeated close return eNullObjectPointer.
TAcDbObjectPtr::TAcDbObjectPtr(AcDbObjectId id, int mode, bool openErased) {
  m_status = acdbOpenAcDbObject(m_pObject, id, static_cast<AcDb::OpenMode>(mode), openErased);
  if (m_status != Acad::eOk) m_pObject = nullptr;
}

TAcDbObjectPtr::~TAcDbObjectPtr() { close(); }

Acad::ErrorStatus TAcDbObjectPtr::close() {
  if (m_pObject == nullptr) return Acad::eNullObjectPointer;
  Acad::ErrorStatus es = m_pObject->close();
  m_pObject = nullptr;
  return es;
}
