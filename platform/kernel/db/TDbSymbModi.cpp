// Revision clouds.

#include "interfaces/kernel/TDbSymbModi.h"

#include <cmath>

#include "interfaces/host/AcDbText.h"
#include "interfaces/kernel/GeTolerance.h"
#include "platform/kernel/db/DrawHelpers.h"

AcRxClass* TDbSymbWithText::desc() {
  // This class is registered without a creator function; TDbSymbModi below supplies its own.
  static AcRxClass cls(L"TDbSymbWithText", TEntityBase::desc(), L"", L"qob_kernal");
  return &cls;
}

double TDbSymbWithText::GetTextHeight() const {
  assertReadEnabled();
  return m_dTextHeight;
}

void TDbSymbWithText::SetTextHeight(double height) {
  assertWriteEnabled();
  m_dTextHeight = height;
}

AcRxClass* TDbSymbModi::desc() {
  static AcRxClass cls(L"TDbSymbModi", TDbSymbWithText::desc(), L"QOB_SYMBMODI", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbSymbModi; });
  return &cls;
}

const TGGePoly2D& TDbSymbModi::GetModiPoly() const {
  assertReadEnabled();
  return m_path;
}

void TDbSymbModi::SetModiPoly(const TGGePoly2D& path) {
  assertWriteEnabled();
  m_path = path;
}

double TDbSymbModi::GetArcAngle() const {
  assertReadEnabled();
  return m_dArcAngle;
}

void TDbSymbModi::SetArcAngle(double angle) {
  assertWriteEnabled();
  m_dArcAngle = angle;
}

int TDbSymbModi::IsShowEdition() const {
  assertReadEnabled();
  return m_bShowEdition;
}

void TDbSymbModi::SetIsShowEdition(int bShow) {
  assertWriteEnabled();
  m_bShowEdition = bShow != 0 ? 1 : 0;
}

const TWCString& TDbSymbModi::GetEdition() const {
  assertReadEnabled();
  return m_strEdition;
}

void TDbSymbModi::SetEdition(const wchar_t* text) {
  assertWriteEnabled();
  m_strEdition = text;
}

// The cloud is built anew from the path on each call. Each node kept gets the same bulge, so each
// segment becomes an arc spanning m_dArcAngle; an angle of pi gives tan(pi/4), a bulge of -1 and
// thus half circles. Bulges stored in the path itself are not used.
TGGePoly2D TDbSymbModi::GetCloudPoly() const {
  TGGePoly2D cloud(m_path.IsClosed());
  // A negative bulge bends an arc to the left of its direction.
  double bulge = -std::tan(m_dArcAngle / 4);
  int n = m_path.Length();
  for (int i = 0; i < n; ++i) {
    const TADSGePoint3d& pt = *m_path.GetAt(i);
    // The distance is taken to the last node kept, not to the previous path point, so a run of
    // tiny steps still advances: at 0, 0.6 and 1.2 GeEps the first and third points stay.
    if (cloud.Length() > 0 && pt.Distance(*cloud.GetAt(cloud.Length() - 1)) < GeEps) continue;
    cloud.AppendNode(pt, bulge);
  }
  // In a closed cloud a last point on the first one repeats it.
  while (cloud.IsClosed() && cloud.Length() > 1 && cloud.GetAt(cloud.Length() - 1)->Distance(*cloud.GetAt(0)) < GeEps)
    cloud.RemoveNode(cloud.Length() - 1);
  return cloud;
}

bool TDbSymbModi::subWorldDraw(AcGiWorldDraw* wd) const {
  qob::kernel::DrawPoly2D(wd, GetCloudPoly());
  // The edition text starts at the first path point and runs along the world X axis, so it needs
  // at least one node.
  if (m_bShowEdition && !m_strEdition.IsEmpty() && m_path.Length() > 0) {
    wd->geometry().text(qob::kernel::ToGe(*m_path.GetAt(0)), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0),
                        TextHeightValue(), 1.0, 0.0, m_strEdition.c_str());
  }
  return true;
}

Acad::ErrorStatus TDbSymbModi::subTransformBy(const AcGeMatrix3d& mat) {
  // GetCloudPoly derives the arcs from the path on demand, so there is no stored arc geometry to
  // move.
  m_path.TransformBy(mat);
  TransformLayoutRotation(mat);
  return Acad::eOk;
}
