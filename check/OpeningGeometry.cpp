// Plain geometry of doors and windows.

#include "check/OpeningGeometry.h"

#include <memory>
#include <numbers>

#include "check/geometry/ExPolyByTwoCorner.h"
#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/host/AcutGeometry.h"
#include "interfaces/host/Editor.h"
#include "interfaces/kernel/TAcDbObjectPtr.h"
#include "interfaces/kernel/TDbWall.h"
#include "interfaces/kernel/TGGeRectAngle.h"

namespace QobChkFuncExport {
namespace {

// A copy of the opening without its host wall; null when the copy is not an
// opening.
std::unique_ptr<TDbOpening> CopyWithoutWall(const TDbOpening* pOpening) {
  // The clone belongs to copy until the cast has succeeded. On failure copy deletes it on return,
  // and release comes only after the null check, so exactly one pointer owns the object at any
  // time.
  std::unique_ptr<AcRxObject> copy(pOpening->clone());
  TDbOpening* opening = TDbOpening::cast(copy.get());
  if (opening == nullptr) return nullptr;
  copy.release();
  std::unique_ptr<TDbOpening> result(opening);
  result->GetOpeningData().m_idWall.setNull();
  return result;
}

// Whether the current UCS is the world (WORLDUCS not 0); the world when the
// variable cannot be read.
bool IsWorldUcs() {
  resbuf value{};
  value.restype = RTNONE;
  // The preset RTNONE cannot pass the type check, so rint is read only after the host has stored a
  // short.
  if (acedGetVar(L"WORLDUCS", &value) != RTNORM || value.restype != RTSHORT) return true;
  return value.resval.rint != 0;
}

}  // namespace

bool GetOpeningTowards(TDbOpening* pOpening, TADSGePoint3d& ptTowards) {
  if (pOpening == nullptr) return false;
  TOpeningData& data = pOpening->GetOpeningData();
  TADSGePoint3d side1, side2;
  {
    // The side points of the opening by itself; the wall comes back however
    // the call ends.
    struct WallRestore {
      TOpeningData& data;
      AcDbObjectId saved;
      ~WallRestore() { data.m_idWall = saved; }
    } restore{data, data.m_idWall};
    data.m_idWall.setNull();
    data.GetSidePoints(side1, side2);
  }
  ads_point middle = {(side1.x + side2.x) / 2, (side1.y + side2.y) / 2, (side1.z + side2.z) / 2};
  // Example: quadrant 1 with m_dAngle 0 gives 90 + 45 = 135 degrees. A width of 900 then puts the
  // point 450 from the middle, about 318 to the left and 318 up.
  double angle = data.m_nQuadrant * std::numbers::pi / 2 + data.m_dAngle + std::numbers::pi / 4;
  ads_point towards;
  acutPolar(middle, angle, data.m_dWidth / 2, towards);
  ptTowards.Set(towards[X], towards[Y], 0.0);
  return true;
}

// The outline is taken by value because RelationPointPoly moves the polygon's list cursor, so the
// caller's polygon keeps its own.
bool JudegeOpeningDirec(TGGePoly2D outline, TDbOpening* pOpening) {
  TADSGePoint3d towards;
  if (!GetOpeningTowards(pOpening, towards)) return false;
  return RelationPointPoly(towards, outline) != 3;
}

void GetOpeningSideLine(const TDbOpening* pOpening, TGGeLine& line) {
  if (pOpening == nullptr) return;
  std::unique_ptr<TDbOpening> copy = CopyWithoutWall(pOpening);
  if (!copy) return;
  TADSGePoint3d side1, side2;
  copy->GetSidePoints(side1, side2);
  copy.reset();
  line.SetPoints(side1, side2);
  line.SetElevation(0.0);
}

void GetOpeningOffsetLine(const TDbOpening* pOpening, double dDist, TGGeLine& line1, TGGeLine& line2) {
  if (pOpening == nullptr) return;
  std::unique_ptr<TDbOpening> copy = CopyWithoutWall(pOpening);
  if (!copy) return;
  double width = 0.0;
  {
    // The wall is looked up through the original opening, since the copy's identifier has been
    // cleared. The inner scope ends the read access before the lines are computed.
    TAcDbObjectPtr wall(pOpening->GetOpeningData().m_idWall, AcDb::kForRead);
    if (!!wall) {
      if (const TDbWall* pWall = TDbWall::cast(wall.get())) width = pWall->GetWallData().GetWidth();
    }
  }
  TADSGePoint3d side1, side2;
  copy->GetSidePoints(side1, side2);
  copy.reset();
  TGGeLine base(side1, side2, 0);
  base.SetElevation(0.0);
  // Example: a wall width of 200 and dDist 50 give offsets of +150 and -150. With width still 0
  // they are +50 and -50.
  line1 = base.Offset(width * 0.5 + dDist);
  line2 = base.Offset(-0.5 * width - dDist);
}

void GetEntPoly2D(const TDbOpening* pOpening, TGGePoly2D& outline, TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) {
  if (pOpening == nullptr) return;
  if (IsWorldUcs()) {
    if (pOpening->GetExtents(ptMin, ptMax) == RTNONE) return;
    outline = GetExPolyByTwoCorner(ptMin, ptMax);
    return;
  }
  AcGeMatrix3d ucs;
  acedGetCurrentUCS(ucs);
  std::unique_ptr<AcRxObject> copy(pOpening->clone());
  TDbOpening* opening = TDbOpening::cast(copy.get());
  if (opening == nullptr) return;
  // Measured along the UCS axes: the copy in UCS coordinates.
  opening->transformBy(ucs.inverse());
  AcDbExtents extents;
  Acad::ErrorStatus es = opening->getGeomExtents(extents);
  ptMin.Set(extents.minPoint().x, extents.minPoint().y, 0.0);
  ptMax.Set(extents.maxPoint().x, extents.maxPoint().y, 0.0);
  copy.reset();
  if (es != Acad::eOk) {
    acutPrintf(L"\n获取几何轮廓失败!");
    return;
  }
  outline = TGGeRectAngle(ptMin, ptMax).AsPoly2D();
  // The rectangle is parallel to the UCS axes and may be turned in the world.
  outline.TransformBy(ucs);
  // The corners stay opposite but need not be smallest and largest in world terms. With a UCS
  // turned by 90 degrees about the origin, (0,0) and (2,1) become (0,0) and (-1,2).
  ptMin.TransformBy(ucs);
  ptMax.TransformBy(ucs);
}

}  // namespace QobChkFuncExport
