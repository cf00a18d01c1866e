// AcDbCurve defaults and AcDbLine.

#include <algorithm>
#include <cmath>

#include "platform/host/Internal.h"

using namespace qob::host::detail;

// Gives the curve base class refusing defaults and builds the straight line on top of it. The base
// answers its parameter, distance, derivative, closest-point and area queries with
// eNotImplementedYet, and composes start point, end point and distance at a point from those
// queries, so a subclass gains them by overriding the primitives. The line measures its parameter
// as distance from the start point, running from 0 to its length, which makes parameter and
// distance the same number.
AcRxClass* AcDbCurve::desc() {
  static AcRxClass cls(L"AcDbCurve", AcDbEntity::desc());
  return &cls;
}
AcRxClass* AcDbCurve::isA() const { return desc(); }

Acad::ErrorStatus AcDbCurve::getStartParam(double&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getEndParam(double&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getPointAtParam(double, AcGePoint3d&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d&, double&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getDistAtParam(double, double&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getParamAtDist(double, double&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getFirstDeriv(double, AcGeVector3d&) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d&, AcGePoint3d&, bool) const { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcDbCurve::getArea(double&) const { return Acad::eNotImplementedYet; }

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
  // p stays unset unless getStartParam succeeds, so it is read only after eOk; otherwise the error
  // is passed on and point is left alone.
  double p;
  Acad::ErrorStatus es = getStartParam(p);
  return es == Acad::eOk ? getPointAtParam(p, point) : es;
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
  double p;
  Acad::ErrorStatus es = getEndParam(p);
  return es == Acad::eOk ? getPointAtParam(p, point) : es;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
  double p;
  Acad::ErrorStatus es = getParamAtPoint(point, p);
  return es == Acad::eOk ? getDistAtParam(p, dist) : es;
}

// ---- AcDbLine ---------------------------------------------------------------

AcRxClass* AcDbLine::desc() {
  // The parent descriptor is an argument here, so it exists before this one is built on the first
  // call.
  static AcRxClass cls(L"AcDbLine", AcDbCurve::desc(), L"LINE", L"", [] () -> AcRxObject* { return new AcDbLine; });
  return &cls;
}
AcRxClass* AcDbLine::isA() const { return desc(); }

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) {
  // This counts a violation when the line is not open for write, but does not stop the assignment.
  assertWriteEnabled();
  m_start = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_end = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setThickness(double t) {
  assertWriteEnabled();
  m_thickness = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n) {
  // Tested before anything changes: a zero vector has no direction, and the stored normal is kept
  // at unit length.
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartParam(double& p) const {
  p = 0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getEndParam(double& p) const {
  // A line from (0,0,0) to (3,4,0) ends at parameter 5.
  p = m_start.distanceTo(m_end);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
  double len = m_start.distanceTo(m_end);
  // Avoids dividing by zero below. A line without length has one point, valid at parameter 0
  // alone.
  if (len == 0) {
    point = m_start;
    return param == 0 ? Acad::eOk : Acad::eInvalidInput;
  }
  // The margin lets a parameter computed with rounding error still hit an end. With length 5,
  // parameter 2.5 gives the factor 0.5, the midpoint.
  if (param < -1e-9 || param > len + 1e-9) return Acad::eInvalidInput;
  point = m_start + (m_end - m_start) * (param / len);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  AcGePoint3d closest;
  // The search is held to the segment, so a point in line with it but beyond an end fails the
  // distance test below.
  getClosestPointTo(point, closest, false);
  if (closest.distanceTo(point) > 1e-6) return Acad::eInvalidInput;
  param = m_start.distanceTo(closest);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const {
  dist = param;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getParamAtDist(double dist, double& param) const {
  // Written even when the range test refuses the distance, so callers must go by the status.
  param = dist;
  return dist < 0 || dist > m_start.distanceTo(m_end) + 1e-9 ? Acad::eInvalidInput : Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getFirstDeriv(double, AcGeVector3d& deriv) const {
  // Unit length, because the point moves one unit for each unit of parameter.
  deriv = (m_end - m_start).normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const {
  AcGeVector3d d = m_end - m_start;
  double dd = d.lengthSqrd();
  if (dd == 0) {
    closest = m_start;
    return Acad::eOk;
  }
  // t is the fraction along the line. From (0,0,0) to (10,0,0), the point (12,3,0) gives 120 / 100
  // = 1.2; clamped to 1 it yields (10,0,0), extended it yields (12,0,0).
  double t = (given - m_start).dotProduct(d) / dd;
  if (!extend) t = std::clamp(t, 0.0, 1.0);
  closest = m_start + d * t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::getArea(double& area) const {
  area = 0;
  return Acad::eOk;
}

bool AcDbLine::subWorldDraw(AcGiWorldDraw* mode) const {
  AcGePoint3d pts[2] = {m_start, m_end};
  mode->geometry().polyline(2, pts);
  return true;
}

Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& xform) {
  m_start.transformBy(xform);
  m_end.transformBy(xform);
  AcGeVector3d n = xform * m_normal;
  // Scaling changes the vector's length, so it is normalised again; if the transform flattens it
  // to zero, the old normal stays.
  if (!n.isZeroLength()) m_normal = n.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points, Adesk::GsMarker,
                                             Adesk::GsMarker) const {
  return IntersectEntities(this, other, type, points);
}

Acad::ErrorStatus AcDbLine::subExplode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }
