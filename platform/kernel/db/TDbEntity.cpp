// The kernel's entity bases.

#include "interfaces/kernel/TDbEntity.h"

#include "interfaces/host/AdeskTypes.h"
#include "platform/kernel/db/DrawHelpers.h"

// Provides the class descriptors of two entity bases and the layout rotation kept in TEntityBase.
// Each desc() builds its static on the first call and asks for the parent's desc() in doing so,
// which puts the parent first.
AcRxClass* TDbEntity::desc() {
  static AcRxClass cls(L"TDbEntity", AcDbEntity::desc(), L"", L"qob_kernal");
  return &cls;
}

int TDbEntity::GetExtents(TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) const {
  AcDbExtents ext;
  // Failed or empty extents leave both output points untouched.
  if (getGeomExtents(ext) != Acad::eOk || ext.isEmpty()) return RTNONE;
  ptMin = qob::kernel::FromGe(ext.minPoint());
  ptMax = qob::kernel::FromGe(ext.maxPoint());
  return RTNORM;
}

AcRxClass* TEntityBase::desc() {
  static AcRxClass cls(L"TEntityBase", TDbEntity::desc(), L"", L"qob_kernal");
  return &cls;
}

double TEntityBase::GetLayoutRotation() const {
  assertReadEnabled();
  return m_dLayoutRotation;
}

void TEntityBase::SetLayoutRotation(double angle) {
  assertWriteEnabled();
  m_dLayoutRotation = angle;
}

void TEntityBase::TransformLayoutRotation(const AcGeMatrix3d& mat) {
  m_dLayoutRotation = qob::kernel::TransformAngle(mat, m_dLayoutRotation);
}
