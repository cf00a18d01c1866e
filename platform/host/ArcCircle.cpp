// AcDbArc and AcDbCircle.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/Internal.h"

using namespace qob::host::detail;

namespace {
// Arcs and circles are held here as centre, normal and radius, and an arc adds a start and an end
// angle. Angles are in radians, measured in the plane that planeToWorld sets up for the normal,
// and they double as the curve parameter. OnCircle turns an angle into a world point and
// AngleInPlane goes back; the point, parameter and closest-point queries rest on this pair.
// Transforms go through MapCircle, which refuses what would turn the circle into an ellipse.
// Setters that can refuse a value do so before assertWriteEnabled, so a refused call changes
// nothing.
constexpr double kTwoPi = 2 * std::numbers::pi;

// Brings an angle into the range from 0 up to, but not including, kTwoPi. fmod keeps the sign, so
// -90 degrees stays negative and becomes 270. A tiny negative such as -1e-17 rounds to exactly
// kTwoPi after the addition, and the last test turns that into 0.
double Norm(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a >= kTwoPi ? 0 : a;
}

AcGePoint3d OnCircle(const AcGePoint3d& c, const AcGeVector3d& normal, double r, double angle) {
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
  return c + toWorld * AcGeVector3d(r * std::cos(angle), r * std::sin(angle), 0);
}

// The part along the normal is ignored, so a point off the plane is measured by its projection. At
// the centre itself atan2(0, 0) gives 0.
double AngleInPlane(const AcGePoint3d& c, const AcGeVector3d& normal, const AcGePoint3d& p) {
  AcGeVector3d v = AcGeMatrix3d::worldToPlane(normal) * (p - c);
  return Norm(std::atan2(v.y, v.x));
}

// Maps centre, normal and radius; false for a transform that is not a
// uniform scale with rotation or mirror in the circle's plane.
bool MapCircle(const AcGeMatrix3d& m, AcGePoint3d& c, AcGeVector3d& normal, double& r, bool& mirrored) {
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
  // The images of the two unit plane axes carry the whole test: their common length is the scale,
  // and they must stay perpendicular.
  AcGeVector3d ax = m * (toWorld * AcGeVector3d::kXAxis);
  AcGeVector3d ay = m * (toWorld * AcGeVector3d::kYAxis);
  double lx = ax.length(), ly = ay.length();
  // The tolerances are relative to the scale. Scaling by (2, 1, 1) with a Z normal gives lengths 2
  // and 1 and is refused. The outputs are written only after this check, so a refusal leaves them
  // as passed in.
  if (lx == 0 || std::fabs(lx - ly) > 1e-9 * lx || std::fabs(ax.dotProduct(ay)) > 1e-9 * lx * ly) return false;
  AcGeVector3d n = ax.crossProduct(ay).normal();
  // The new normal stays on the side to which the old one is carried. Mirroring X with a Z normal
  // gives ax (-1,0,0), ay (0,1,0) and a cross product of -Z against a carried normal of +Z, so the
  // flag is set and n turns back to +Z.
  mirrored = n.dotProduct(m * (toWorld * AcGeVector3d::kZAxis)) < 0;
  if (mirrored) n = -n;
  c = m * c;
  normal = n;
  r *= lx;
  return true;
}
}  // namespace

// ---- AcDbArc ----------------------------------------------------------------

AcRxClass* AcDbArc::desc() {
  // A function-local static is built on the first call, and the base class's desc() runs as part
  // of that, so the parent exists first whatever the order of static initialisation.
  static AcRxClass cls(L"AcDbArc", AcDbCurve::desc(), L"ARC", L"", [] () -> AcRxObject* { return new AcDbArc; });
  return &cls;
}
AcRxClass* AcDbArc::isA() const { return desc(); }

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : m_center(center), m_radius(radius), m_startAngle(Norm(startAngle)), m_endAngle(Norm(endAngle)) {}
// A zero normal cannot be normalised, so it falls back to the Z axis.
AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle)
    : m_center(center), m_radius(radius), m_startAngle(Norm(startAngle)), m_endAngle(Norm(endAngle)),
      m_normal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()) {}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& c) {
  assertWriteEnabled();
  m_center = c;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setRadius(double r) {
  if (r <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_radius = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setStartAngle(double a) {
  assertWriteEnabled();
  m_startAngle = Norm(a);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setEndAngle(double a) {
  assertWriteEnabled();
  m_endAngle = Norm(a);
  return Acad::eOk;
}
// Sweep from start to end, counter-clockwise about the normal and above 0 up to a full turn. From
// 350 to 10 degrees the difference is -340, which becomes 20. Equal angles mean a full turn, not
// an empty arc.
double AcDbArc::totalAngle() const {
  double t = m_endAngle - m_startAngle;
  return t <= 0 ? t + kTwoPi : t;
}
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setThickness(double t) {
  assertWriteEnabled();
  m_thickness = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getStartParam(double& p) const {
  p = m_startAngle;
  return Acad::eOk;
}
// The end parameter is not wrapped, so parameters rise steadily along the arc: an arc from 350 to
// 10 degrees runs from 350 to 370.
Acad::ErrorStatus AcDbArc::getEndParam(double& p) const {
  p = m_startAngle + totalAngle();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
  // The parameter must lie in that unwrapped range. On the arc from 350 to 10 degrees, 365 is
  // accepted and 5 is refused.
  if (param < m_startAngle - 1e-9 || param > m_startAngle + totalAngle() + 1e-9) return Acad::eInvalidInput;
  point = OnCircle(m_center, m_normal, m_radius, param);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (std::fabs(point.distanceTo(m_center) - m_radius) > 1e-6) return Acad::eInvalidInput;
  double a = AngleInPlane(m_center, m_normal, point);
  // Measuring from the start angle makes the sweep test work for arcs that pass through angle 0.
  double rel = Norm(a - m_startAngle);
  if (rel > totalAngle() + 1e-9) {
    // A point a hair before the start wraps to almost a full turn; it is taken as the start
    // itself.
    if (rel > kTwoPi - 1e-9) rel = 0;
    else return Acad::eInvalidInput;
  }
  param = m_startAngle + rel;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const {
  if (param < m_startAngle - 1e-9 || param > m_startAngle + totalAngle() + 1e-9) return Acad::eInvalidInput;
  dist = (param - m_startAngle) * m_radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getParamAtDist(double dist, double& param) const {
  // The radius test guards the division below, since the constructors take a radius unchecked.
  if (m_radius <= 0 || dist < -1e-9 || dist > totalAngle() * m_radius + 1e-9) return Acad::eInvalidInput;
  param = m_startAngle + dist / m_radius;
  return Acad::eOk;
}
// Derivative of the point by angle: a tangent as long as the radius. The parameter is not checked
// against the sweep.
Acad::ErrorStatus AcDbArc::getFirstDeriv(double param, AcGeVector3d& deriv) const {
  deriv = AcGeMatrix3d::planeToWorld(m_normal) * AcGeVector3d(-m_radius * std::sin(param), m_radius * std::cos(param), 0);
  return Acad::eOk;
}
// Within the sweep, or when extending, the answer is the point on the circle in the direction of
// the given point. Otherwise it is the nearer end, and the start wins a tie.
Acad::ErrorStatus AcDbArc::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const {
  double a = AngleInPlane(m_center, m_normal, given);
  double rel = Norm(a - m_startAngle);
  if (extend || rel <= totalAngle()) {
    closest = OnCircle(m_center, m_normal, m_radius, a);
    return Acad::eOk;
  }
  AcGePoint3d s = OnCircle(m_center, m_normal, m_radius, m_startAngle);
  AcGePoint3d e = OnCircle(m_center, m_normal, m_radius, m_startAngle + totalAngle());
  closest = s.distanceTo(given) <= e.distanceTo(given) ? s : e;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::getArea(double& area) const {
  double t = totalAngle();
  // Area between the arc and its chord. For a half circle of radius 2 the sweep is pi and its sine
  // 0, which gives 2 pi.
  area = m_radius * m_radius * (t - std::sin(t)) / 2;
  return Acad::eOk;
}

bool AcDbArc::subWorldDraw(AcGiWorldDraw* mode) const {
  AcGeVector3d start = OnCircle(m_center, m_normal, m_radius, m_startAngle) - m_center;
  mode->geometry().circularArc(m_center, m_radius, m_normal, start, totalAngle());
  return true;
}

Acad::ErrorStatus AcDbArc::subTransformBy(const AcGeMatrix3d& xform) {
  // The end points are taken while centre, normal and radius still hold their old values; the new
  // angles are measured from their images.
  AcGePoint3d s = OnCircle(m_center, m_normal, m_radius, m_startAngle).transformBy(xform);
  AcGePoint3d e = OnCircle(m_center, m_normal, m_radius, m_startAngle + totalAngle()).transformBy(xform);
  AcGePoint3d c = m_center;
  AcGeVector3d n = m_normal;
  double r = m_radius;
  bool mirrored = false;
  // MapCircle works on copies, so a refused transform leaves the arc as it was.
  if (!MapCircle(xform, c, n, r, mirrored)) return Acad::eCannotScaleNonUniformly;
  m_center = c;
  m_normal = n;
  m_radius = r;
  double as = AngleInPlane(c, n, s), ae = AngleInPlane(c, n, e);
  // A mirror reverses the direction of travel. With X mirrored, an arc from 0 to 90 degrees has
  // its ends at 180 and 90; the swap gives 90 to 180, where the unswapped pair would sweep 270
  // degrees.
  if (mirrored) std::swap(as, ae);
  m_startAngle = as;
  m_endAngle = ae;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points, Adesk::GsMarker,
                                            Adesk::GsMarker) const {
  return IntersectEntities(this, other, type, points);
}

Acad::ErrorStatus AcDbArc::subExplode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

// ---- AcDbCircle ----------------------------------------------------------------

AcRxClass* AcDbCircle::desc() {
  static AcRxClass cls(L"AcDbCircle", AcDbCurve::desc(), L"CIRCLE", L"", [] () -> AcRxObject* { return new AcDbCircle; });
  return &cls;
}
AcRxClass* AcDbCircle::isA() const { return desc(); }

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : m_center(center), m_radius(radius), m_normal(normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal()) {}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& c) {
  assertWriteEnabled();
  m_center = c;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  if (r <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_radius = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
double AcDbCircle::circumference() const { return kTwoPi * m_radius; }
Acad::ErrorStatus AcDbCircle::setThickness(double t) {
  assertWriteEnabled();
  m_thickness = t;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getStartParam(double& p) const {
  p = 0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getEndParam(double& p) const {
  p = kTwoPi;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
  point = OnCircle(m_center, m_normal, m_radius, param);
  return Acad::eOk;
}
// The result is below kTwoPi, so the seam point is reported as 0 and not as the end parameter.
Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  if (std::fabs(point.distanceTo(m_center) - m_radius) > 1e-6) return Acad::eInvalidInput;
  param = AngleInPlane(m_center, m_normal, point);
  return Acad::eOk;
}
// Neither this nor the point query limits the parameter; beyond one turn the distance goes on
// growing.
Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const {
  dist = param * m_radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getParamAtDist(double dist, double& param) const {
  if (m_radius <= 0) return Acad::eDegenerateGeometry;
  param = dist / m_radius;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getFirstDeriv(double param, AcGeVector3d& deriv) const {
  deriv = AcGeMatrix3d::planeToWorld(m_normal) * AcGeVector3d(-m_radius * std::sin(param), m_radius * std::cos(param), 0);
  return Acad::eOk;
}
// The extend flag is ignored, because a closed curve has no ends to extend.
Acad::ErrorStatus AcDbCircle::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool) const {
  closest = OnCircle(m_center, m_normal, m_radius, AngleInPlane(m_center, m_normal, given));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
  area = std::numbers::pi * m_radius * m_radius;
  return Acad::eOk;
}

bool AcDbCircle::subWorldDraw(AcGiWorldDraw* mode) const {
  mode->geometry().circle(m_center, m_radius, m_normal);
  return true;
}

Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& xform) {
  AcGePoint3d c = m_center;
  AcGeVector3d n = m_normal;
  double r = m_radius;
  bool mirrored = false;
  // The mirrored flag is not needed afterwards: a full circle has no start and end to swap.
  if (!MapCircle(xform, c, n, r, mirrored)) return Acad::eCannotScaleNonUniformly;
  m_center = c;
  m_normal = n;
  m_radius = r;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subExplode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }
