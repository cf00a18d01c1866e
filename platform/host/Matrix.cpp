// AcGeMatrix3d: 4x4 transformations acting on column vectors.

#include <algorithm>
#include <cmath>
#include <utility>

#include "interfaces/host/AcGe.h"

// Implements 4x4 transforms whose first three columns hold the images of the axes and whose fourth
// holds the translation. In a product the right-hand matrix acts first. The set functions
// overwrite the object and return it for chaining, and the static factories run them on a fresh
// matrix. Changes of frame are built from setCoordSystem and inverse.
const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d::AcGeMatrix3d() { setToIdentity(); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  return *this;
}

bool AcGeMatrix3d::isIdentity(const AcGeTol& tol) const { return isEqualTo(kIdentity, tol); }

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  // A separate result keeps the operands intact, which the in-place forms need because they
  // multiply the object by itself or assign to an operand.
  AcGeMatrix3d out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += entry[r][k] * m.entry[k][c];
      out.entry[r][c] = s;
    }
  return out;
}

// The left factor acts after the existing transform; postMultBy adds one that acts before it.
AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }
AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) { return *this = a * b; }

double AcGeMatrix3d::det() const {
  // Full 4x4 determinant by cofactor expansion of the 3x3 minors.
  auto m3 = [this](int r0, int r1, int r2, int c0, int c1, int c2) {
    return entry[r0][c0] * (entry[r1][c1] * entry[r2][c2] - entry[r1][c2] * entry[r2][c1]) -
           entry[r0][c1] * (entry[r1][c0] * entry[r2][c2] - entry[r1][c2] * entry[r2][c0]) +
           entry[r0][c2] * (entry[r1][c0] * entry[r2][c1] - entry[r1][c1] * entry[r2][c0]);
  };
  // Expands along the bottom row with signs - + - +. For a row of 0 0 0 1 only the last term
  // remains, the determinant of the upper 3x3 part.
  return entry[3][0] * -m3(0, 1, 2, 1, 2, 3) + entry[3][1] * m3(0, 1, 2, 0, 2, 3) - entry[3][2] * m3(0, 1, 2, 0, 1, 3) +
         entry[3][3] * m3(0, 1, 2, 0, 1, 2);
}

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  (void)tol;
  double s = scale();
  // Scaling by s multiplies the determinant by s cubed, so the limit grows likewise: at scale 1000
  // it is 1e-5. Below scale 1 it stays at 1e-14. The tolerance argument has no effect.
  return std::fabs(det()) <= 1e-14 * (s > 1 ? s * s * s : 1.0);
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
  // Gauss-Jordan elimination with partial pivoting.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? entry[r][c] : (c - 4 == r ? 1.0 : 0.0);
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // The largest entry of the column becomes the pivot. A quarter turn about Z has a (near) zero
    // in the first diagonal place and could not be divided by it reliably.
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-300) return *this;  // singular: unchanged
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    // Copied first, because the loop changes the pivot itself to 1 on the way.
    double p = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Held in a variable because the loop clears a[r][col] before the rest of the row is done.
      double f = a[r][col];
      if (f == 0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = a[r][c + 4];
  return *this;
}

// A singular matrix comes back unchanged and without a signal, so callers that may have one must
// test for it first.
AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d m = *this;
  return m.invert();
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
  // Visits only the pairs above the diagonal; going over the full square would swap each pair
  // back.
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(entry[r][c], entry[c][r]);
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d m = *this;
  return m.transposeIt();
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  double t = std::max(tol.equalVector(), 1e-12);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The tolerance is absolute for entries up to 1 and relative beyond: with 1e-10, an entry of
      // 1000 may differ by 1e-7.
      double scaleOf = std::max(1.0, std::fabs(entry[r][c]));
      if (std::fabs(entry[r][c] - m.entry[r][c]) > t * scaleOf) return false;
    }
  return true;
}

// Tests for axes of equal length at right angles. Mirrored matrices pass too, since the sign of
// the determinant is not looked at, and translation plays no part.
bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  AcGeVector3d x(entry[0][0], entry[1][0], entry[2][0]);
  AcGeVector3d y(entry[0][1], entry[1][1], entry[2][1]);
  AcGeVector3d z(entry[0][2], entry[1][2], entry[2][2]);
  double lx = x.length(), ly = y.length(), lz = z.length();
  double t = std::max(tol.equalVector(), 1e-9);
  if (lx == 0) return false;
  if (std::fabs(lx - ly) > t * lx || std::fabs(lx - lz) > t * lx) return false;
  return std::fabs(x.dotProduct(y)) <= t * lx * ly && std::fabs(x.dotProduct(z)) <= t * lx * lz && std::fabs(y.dotProduct(z)) <= t * ly * lz;
}

// The largest stretch of the three axes: scaling by 2, 3 and -5 gives 5.
double AcGeMatrix3d::scale() const {
  double best = 0;
  for (int c = 0; c < 3; ++c) best = std::max(best, AcGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length());
  return best;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v) {
  setToIdentity();
  return setTranslation(v);
}

// Keeps the rotation and scale part, unlike setToTranslation, which resets it.
AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& v) {
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  // The axis may have any nonzero length. Positive angles follow the right-hand rule: a quarter
  // turn about Z takes X to Y.
  AcGeVector3d u = axis.normal();
  double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  setToIdentity();
  entry[0][0] = t * u.x * u.x + c;
  entry[0][1] = t * u.x * u.y - s * u.z;
  entry[0][2] = t * u.x * u.z + s * u.y;
  entry[1][0] = t * u.x * u.y + s * u.z;
  entry[1][1] = t * u.y * u.y + c;
  entry[1][2] = t * u.y * u.z - s * u.x;
  entry[2][0] = t * u.x * u.z - s * u.y;
  entry[2][1] = t * u.y * u.z + s * u.x;
  entry[2][2] = t * u.z * u.z + c;
  // Rotation about the center: p' = R (p - c) + c.
  AcGeVector3d cv = center.asVector();
  AcGeVector3d rc = (*this) * cv;
  // Half a turn about Z around (1,0,0) has rc = (-1,0,0), so the translation is (2,0,0) and the
  // centre stays in place.
  return setTranslation(cv - rc);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double s, const AcGePoint3d& center) { return setToScaling(AcGeScale3d(s), center); }

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& s, const AcGePoint3d& center) {
  setToIdentity();
  entry[0][0] = s.sx;
  entry[1][1] = s.sy;
  entry[2][2] = s.sz;
  // The shift holds the centre fixed: factor 2 about x = 3 adds -3, so 3 maps to 6 - 3 = 3.
  return setTranslation({center.x * (1 - s.sx), center.y * (1 - s.sy), center.z * (1 - s.sz)});
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& p) {
  // Mirrors through a point, so each p + d goes to p - d; this reverses handedness.
  setToScaling(-1.0, p);
  return *this;
}

// The axes are stored as given, neither normalized nor checked for right angles.
AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z) {
  setToIdentity();
  const AcGeVector3d* axes[3] = {&x, &y, &z};
  for (int c = 0; c < 3; ++c) {
    entry[0][c] = axes[c]->x;
    entry[1][c] = axes[c]->y;
    entry[2][c] = axes[c]->z;
  }
  return setTranslation(origin.asVector());
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) const {
  origin.set(entry[0][3], entry[1][3], entry[2][3]);
  x.set(entry[0][0], entry[1][0], entry[2][0]);
  y.set(entry[0][1], entry[1][1], entry[2][1]);
  z.set(entry[0][2], entry[1][2], entry[2][2]);
}

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX, const AcGeVector3d& fromY,
                                               const AcGeVector3d& fromZ, const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                               const AcGeVector3d& toY, const AcGeVector3d& toZ) {
  AcGeMatrix3d from, to;
  from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
  to.setCoordSystem(toOrigin, toX, toY, toZ);
  // The inverse turns a world point into coordinates of the first frame, and the second frame
  // places those coordinates in the world. The first three axes must be independent, as inverse()
  // does not invert a singular matrix.
  return *this = to * from.inverse();
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
  AcGeVector3d n = normal.normal();
  // A zero normal gives no plane, so the result is the world axes themselves.
  if (n.isZeroLength()) return setToIdentity();
  AcGeVector3d ax = n.perpVector();
  AcGeVector3d ay = n.crossProduct(ax).normal();
  return setCoordSystem(AcGePoint3d::kOrigin, ax, ay, n);
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
  setToPlaneToWorld(normal);
  // Relies on setToPlaneToWorld keeping its origin at zero; with a shift there, the transpose
  // would no longer be the inverse.
  return transposeIt();  // orthonormal, no translation
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }
AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
  return AcGeMatrix3d().setToRotation(angle, axis, center);
}
AcGeMatrix3d AcGeMatrix3d::scaling(double s, const AcGePoint3d& center) { return AcGeMatrix3d().setToScaling(s, center); }
AcGeMatrix3d AcGeMatrix3d::scaling(const AcGeScale3d& s, const AcGePoint3d& center) { return AcGeMatrix3d().setToScaling(s, center); }
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& p) { return AcGeMatrix3d().setToMirroring(p); }
AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& n) { return AcGeMatrix3d().setToPlaneToWorld(n); }
AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& n) { return AcGeMatrix3d().setToWorldToPlane(n); }
AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx, const AcGeVector3d& fy, const AcGeVector3d& fz,
                                         const AcGePoint3d& to, const AcGeVector3d& tx, const AcGeVector3d& ty, const AcGeVector3d& tz) {
  return AcGeMatrix3d().setToAlignCoordSys(fo, fx, fy, fz, to, tx, ty, tz);
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  double v[3];
  for (int r = 0; r < 3; ++r) v[r] = m.entry[r][0] * p.x + m.entry[r][1] * p.y + m.entry[r][2] * p.z + m.entry[r][3];
  double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
  // Divides only for a projective bottom row. With w = 0 the coordinates are returned undivided.
  if (w != 0 && w != 1) return {v[0] / w, v[1] / w, v[2] / w};
  return {v[0], v[1], v[2]};
}

// Ignores the translation column, as directions have no position. Recorded arcs depend on this for
// their axis vectors.
AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& p) {
  double v[3];
  for (int r = 0; r < 3; ++r) v[r] = m.entry[r][0] * p.x + m.entry[r][1] * p.y + m.entry[r][2] * p.z;
  return {v[0], v[1], v[2]};
}
