// Walls.

#include "interfaces/kernel/TDbWall.h"

#include <numbers>

#include "platform/kernel/db/DrawHelpers.h"

// The corners start on the right of the start point and run counter-clockwise, the negative
// distance stepping to the right. A wall from (0, 0) to (1000, 0) with width 200 gives (0, -100),
// (1000, -100), (1000, 100), (0, 100).
TGGePoly2D TWallData::GetOutlinePoly() const {
  TGGePoly2D outline(1);
  double angle = m_ptStart.Angle(m_ptEnd);
  double left = angle + std::numbers::pi / 2;
  double half = m_dWidth / 2;
  outline.AppendNode(m_ptStart.Polar(left, -half));
  outline.AppendNode(m_ptEnd.Polar(left, -half));
  outline.AppendNode(m_ptEnd.Polar(left, half));
  outline.AppendNode(m_ptStart.Polar(left, half));
  return outline;
}

void TWallData::TransformBy(const AcGeMatrix3d& mat) {
  m_ptStart.TransformBy(mat);
  m_ptEnd.TransformBy(mat);
  // The width is a length of its own that moving the axis points does not change, so it is scaled
  // separately.
  m_dWidth *= qob::kernel::PlaneScale(mat);
}

TDbWall::TDbWall(const TADSGePoint3d& start, const TADSGePoint3d& end, double width) {
  m_data.m_ptStart = start;
  m_data.m_ptEnd = end;
  m_data.m_dWidth = width;
}

AcRxClass* TDbWall::desc() {
  static AcRxClass cls(L"TDbWall", TDbEntity::desc(), L"QOB_WALL", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbWall; });
  return &cls;
}

// The reference points into the wall itself, so use it while the wall is open, as TOpeningData
// does.
const TWallData& TDbWall::GetWallData() const {
  assertReadEnabled();
  return m_data;
}

void TDbWall::SetWallData(const TWallData& data) {
  assertWriteEnabled();
  m_data = data;
}

bool TDbWall::subWorldDraw(AcGiWorldDraw* wd) const {
  qob::kernel::DrawPoly2D(wd, m_data.GetOutlinePoly());
  return true;
}

Acad::ErrorStatus TDbWall::subTransformBy(const AcGeMatrix3d& mat) {
  m_data.TransformBy(mat);
  return Acad::eOk;
}
