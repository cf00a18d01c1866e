// Floor frames.

#include "interfaces/kernel/TDbFloorRect.h"

#include <algorithm>

#include "interfaces/kernel/TGGePoly2D.h"
#include "platform/kernel/db/DrawHelpers.h"

// Stores a floor frame as four corners and draws them as a closed outline. The constructor takes
// two opposite corners and orders them counter-clockwise from the lower left. SetCorners and
// subTransformBy keep the index order, so after a half turn GetLowLeft returns the corner that now
// lies at the upper right.
TDbFloorRect::TDbFloorRect(const TADSGePoint3d& corner1, const TADSGePoint3d& corner2, const wchar_t* floorNum)
    : m_strFloorNum(floorNum) {
  double x0 = std::min(corner1.x, corner2.x), x1 = std::max(corner1.x, corner2.x);
  double y0 = std::min(corner1.y, corner2.y), y1 = std::max(corner1.y, corner2.y);
  // The frame is flat: corner1 sets the height, and the z of corner2 is ignored.
  double z = corner1.z;
  // Corners (5, 1) and (2, 4) give (2, 1), (5, 1), (5, 4), (2, 4).
  m_corners[0].Set(x0, y0, z);
  m_corners[1].Set(x1, y0, z);
  m_corners[2].Set(x1, y1, z);
  m_corners[3].Set(x0, y1, z);
}

AcRxClass* TDbFloorRect::desc() {
  static AcRxClass cls(L"TDbFloorRect", TDbEntity::desc(), L"QOB_FLOORRECT", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbFloorRect; });
  return &cls;
}

TADSGePoint3d TDbFloorRect::GetLowLeft() const {
  assertReadEnabled();
  return m_corners[0];
}

TADSGePoint3d TDbFloorRect::GetLowRight() const {
  assertReadEnabled();
  return m_corners[1];
}

TADSGePoint3d TDbFloorRect::GetUpRight() const {
  assertReadEnabled();
  return m_corners[2];
}

TADSGePoint3d TDbFloorRect::GetUpLeft() const {
  assertReadEnabled();
  return m_corners[3];
}

void TDbFloorRect::SetCorners(const TADSGePoint3d& lowLeft, const TADSGePoint3d& lowRight,
                              const TADSGePoint3d& upRight, const TADSGePoint3d& upLeft) {
  assertWriteEnabled();
  m_corners[0] = lowLeft;
  m_corners[1] = lowRight;
  m_corners[2] = upRight;
  m_corners[3] = upLeft;
}

bool TDbFloorRect::subWorldDraw(AcGiWorldDraw* wd) const {
  AcGePoint3d pts[5];
  // The fifth point wraps round to corner 0, which closes the outline.
  for (int i = 0; i < 5; ++i) pts[i] = qob::kernel::ToGe(m_corners[i % 4]);
  wd->geometry().polyline(5, pts);
  return true;
}

Acad::ErrorStatus TDbFloorRect::subTransformBy(const AcGeMatrix3d& mat) {
  // Moving each corner by itself lets a rotated frame stay rotated.
  for (auto& corner : m_corners) corner.TransformBy(mat);
  return Acad::eOk;
}
