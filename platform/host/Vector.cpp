// Points and vectors of the host's geometry.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "interfaces/host/AcGe.h"

// Defines the constant vectors and points and the vector operations that need more than a line:
// angles, normalising, direction tests and transformations. Angles are in radians. The rotating
// and scaling calls build a matrix and pass it to transformBy, which changes the object in place.
// The direction tests rely on normal, which returns a vector unchanged when its length is within
// tolerance, so a unit result is not guaranteed.
const AcGeVector2d AcGeVector2d::kIdentity(1, 1);
const AcGeVector2d AcGeVector2d::kXAxis(1, 0);
const AcGeVector2d AcGeVector2d::kYAxis(0, 1);
const AcGePoint2d AcGePoint2d::kOrigin(0, 0);
const AcGeVector3d AcGeVector3d::kIdentity(1, 1, 1);
const AcGeVector3d AcGeVector3d::kXAxis(1, 0, 0);
const AcGeVector3d AcGeVector3d::kYAxis(0, 1, 0);
const AcGeVector3d AcGeVector3d::kZAxis(0, 0, 1);
const AcGePoint3d AcGePoint3d::kOrigin(0, 0, 0);

double AcGeVector2d::angle() const {
  double a = std::atan2(y, x);
  // atan2 gives -pi to pi; a negative result is moved up one turn, so (0, -1) yields 3*pi/2 and
  // not -pi/2.
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  double len = length();
  if (len <= tol.equalVector()) return *this;
  return {x / len, y / len};
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  double d = length() * v.length();
  // A zero vector has no direction; the angle is reported as 0 and the division is avoided.
  if (d == 0) return 0;
  double c = dotProduct(v) / d;
  // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
  c = c > 1 ? 1 : (c < -1 ? -1 : c);
  return std::acos(c);
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
  double a = angleTo(v);
  // The cross product tells which side v lies on. From X to -Y with reference +Z it is (0, 0, -1),
  // so pi/2 becomes 3*pi/2.
  if (crossProduct(v).dotProduct(reference) < 0) a = 2 * std::numbers::pi - a;
  // For a tiny angle the subtraction above can round to a full turn, which is brought back to 0.
  if (a >= 2 * std::numbers::pi) a -= 2 * std::numbers::pi;
  return a;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  double len = length();
  if (len <= tol.equalVector()) return *this;
  return {x / len, y / len, z / len};
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  *this = normal(tol);
  return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const {
  // The arbitrary-axis rule's X axis is perpendicular to the normal.
  AcGeVector3d n = normal();
  // Near the Z axis the cross product with Z would almost vanish, so Y is used there: (0, 0, 1)
  // gives X, while (1, 0, 0) gives Y.
  AcGeVector3d ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? AcGeVector3d::kYAxis.crossProduct(n)
                                                                            : AcGeVector3d::kZAxis.crossProduct(n);
  return ax.normal();
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  *this = m * *this;
  return *this;
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis));
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  AcGeVector3d a = normal(), b = v.normal();
  // For unit vectors this length is the sine of the angle, so opposite directions count as
  // parallel too. The 1e-12 floor absorbs rounding when the tolerance is 0.
  return a.crossProduct(b).length() <= std::max(tol.equalVector(), 1e-12);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  AcGeVector3d a = normal(), b = v.normal();
  return std::fabs(a.dotProduct(b)) <= std::max(tol.equalVector(), 1e-12);
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  *this = m * *this;
  return *this;
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return transformBy(AcGeMatrix3d::rotation(angle, axis, center));
}

AcGePoint3d& AcGePoint3d::scaleBy(double factor, const AcGePoint3d& center) {
  return transformBy(AcGeMatrix3d::scaling(factor, center));
}
