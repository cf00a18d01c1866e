// Geometry of doors and windows.

#include "interfaces/kernel/TOpeningData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "interfaces/host/AcGe.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TAcDbObjectPtr.h"
#include "interfaces/kernel/TDbWall.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Centre of the arc-shaped wall axis.
TADSGePoint3d ArcCentre(const TOpeningData& data) {
  // A positive radius puts the centre to the left of the wall direction, a negative one to the
  // right; m_ptCenter itself lies on the arc.
  double side = data.m_dRadius > 0 ? kPi / 2 : -kPi / 2;
  return data.m_ptCenter.Polar(data.m_dAngle + side, std::fabs(data.m_dRadius));
}

// Half the angle that the opening's chord spans at the arc's centre.
double ArcHalfAngle(const TOpeningData& data) {
  double r = std::fabs(data.m_dRadius);
  // A width of 1000 on a radius of 1000 gives asin(0.5), or pi/6. The clamp holds a chord wider
  // than the diameter at pi/2, where asin would otherwise have no result.
  return std::asin(std::clamp(data.m_dWidth / (2 * r), 0.0, 1.0));
}

bool IsArcShaped(const TOpeningData& data) {
  // Radii below GeEps count as straight, which also keeps the divisions by the radius in the arc
  // branches away from zero.
  return !data.m_bLinear && std::fabs(data.m_dRadius) >= GeEps;
}

}  // namespace

// The ends come from the opening's own data, without the wall: ptSide1 lies against the wall
// direction, ptSide2 along it.
void TOpeningData::GetOwnSidePoints(TADSGePoint3d& ptSide1, TADSGePoint3d& ptSide2) const {
  if (IsArcShaped(*this)) {
    TADSGePoint3d centre = ArcCentre(*this);
    // Turning towards the wall direction is counter-clockwise when the centre
    // lies to the left.
    double turn = ArcHalfAngle(*this) * (m_dRadius > 0 ? 1.0 : -1.0);
    ptSide1 = m_ptCenter.RotateBy(-turn, centre);
    ptSide2 = m_ptCenter.RotateBy(turn, centre);
    return;
  }
  ptSide1 = m_ptCenter.Polar(m_dAngle + kPi, m_dWidth / 2);
  ptSide2 = m_ptCenter.Polar(m_dAngle, m_dWidth / 2);
}

void TOpeningData::GetSidePoints(TADSGePoint3d& ptSide1, TADSGePoint3d& ptSide2) const {
  GetOwnSidePoints(ptSide1, ptSide2);
  // The opening's own points stand as the result when there is no wall, when it cannot be opened
  // or is not a TDbWall.
  if (m_idWall.isNull()) return;
  TAcDbObjectPtr wall(m_idWall, AcDb::kForRead);
  if (!wall) return;
  const TDbWall* pWall = TDbWall::cast(wall.get());
  if (pWall == nullptr) return;
  const TWallData& data = pWall->GetWallData();
  // A wall without length has no direction to project on, so the points are left alone.
  if (data.m_ptStart.Distance(data.m_ptEnd) < GeEps) return;
  ptSide1 = ptSide1.Project(data.m_ptStart, data.m_ptEnd);
  ptSide2 = ptSide2.Project(data.m_ptStart, data.m_ptEnd);
}

double TOpeningData::GetWallThickness(int mode) const {
  // Only mode 1 asks the wall; the stored thickness serves other modes and a wall that cannot be
  // read.
  if (mode == 1 && !m_idWall.isNull()) {
    TAcDbObjectPtr wall(m_idWall, AcDb::kForRead);
    if (!!wall) {
      if (const TDbWall* pWall = TDbWall::cast(wall.get())) return pWall->GetWallData().GetWidth();
    }
  }
  return m_dWallThickness;
}

TGGePoly2D TOpeningData::GetOutlinePoly(double offset, int /*mode*/) const {
  TGGePoly2D outline(1);
  // The offset widens the body on both faces as well as at both ends: thickness 200 with offset 50
  // gives a half of 150.
  double half = GetWallThickness(1) / 2 + offset;
  TADSGePoint3d s1, s2;
  GetOwnSidePoints(s1, s2);
  if (IsArcShaped(*this)) {
    TADSGePoint3d centre = ArcCentre(*this);
    double r = std::fabs(m_dRadius);
    // When the half thickness exceeds the radius, the inner edge shrinks to the centre instead of
    // turning negative.
    double rInner = std::max(r - half, 0.0);
    double rOuter = r + half;
    // The sector's angular reach grows by the offset measured along the axis;
    // it runs counter-clockwise from the side that comes first that way.
    double extra = offset / r;
    double start = centre.Angle(m_dRadius > 0 ? s1 : s2) - extra;
    // Width and radius 1000 without offset give a sector of pi/3 and a bulge of tan(pi/12), about
    // 0.268.
    double total = 2 * ArcHalfAngle(*this) + 2 * extra;
    double bulge = std::tan(total / 4);
    TADSGePoint3d inner1 = centre.Polar(start, rInner), inner2 = centre.Polar(start + total, rInner);
    TADSGePoint3d outer1 = centre.Polar(start, rOuter), outer2 = centre.Polar(start + total, rOuter);
    inner1.z = inner2.z = outer1.z = outer2.z = m_ptCenter.z;
    // Counter-clockwise: the outer arc forwards, the inner arc backwards.
    outline.AppendNode(inner1, 0.0);
    // A bulge belongs to the segment that leaves its node, so just outer1 to outer2 and inner2 to
    // inner1 are curved; the two ends stay straight.
    outline.AppendNode(outer1, bulge);
    outline.AppendNode(outer2, 0.0);
    outline.AppendNode(inner2, -bulge);
    return outline;
  }
  double along = m_dAngle;
  double across = m_dAngle + kPi / 2;
  // Each end moves outwards along the axis before the half thickness is laid off across it.
  TADSGePoint3d a = s1.Polar(along + kPi, offset);
  TADSGePoint3d b = s2.Polar(along, offset);
  outline.AppendNode(a.Polar(across, -half));
  outline.AppendNode(b.Polar(across, -half));
  outline.AppendNode(b.Polar(across, half));
  outline.AppendNode(a.Polar(across, half));
  return outline;
}

void TOpeningData::TransformBy(const AcGeMatrix3d& mat) {
  AcGePoint3d centre(m_ptCenter.x, m_ptCenter.y, m_ptCenter.z);
  centre.transformBy(mat);
  AcGeVector3d dir(std::cos(m_dAngle), std::sin(m_dAngle), 0.0);
  AcGeVector3d left(-std::sin(m_dAngle), std::cos(m_dAngle), 0.0);
  dir.transformBy(mat);
  left.transformBy(mat);
  double scale = std::hypot(dir.x, dir.y);
  // Both axes are transformed as a pair because a negative cross product of their images reveals a
  // mirror.
  bool mirrored = dir.x * left.y - dir.y * left.x < 0;
  m_ptCenter.Set(centre.x, centre.y, centre.z);
  // If the direction collapses to zero length, atan2 has nothing to measure and the old angle
  // stays.
  if (scale > 0) m_dAngle = GeNormalizeAngle(std::atan2(dir.y, dir.x));
  m_dWidth *= scale;
  m_dWallThickness *= scale;
  m_dRadius *= scale;
  if (mirrored) {
    // A mirror swaps quadrant 0 with 3 and 1 with 2. The radius changes sign with it, since the
    // arc's centre is now on the other side of the direction.
    m_nQuadrant = static_cast<unsigned char>(3 - (m_nQuadrant & 3));
    m_dRadius = -m_dRadius;
  }
}
