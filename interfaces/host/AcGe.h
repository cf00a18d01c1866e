/*
 * Keeps coordinates as plain public doubles and builds the arithmetic, comparisons and
 * transformations of the host on them. Points and vectors are separate types: subtracting two
 * points gives a vector, and adding a vector to a point gives a point, while two points cannot be
 * added. The equality operators of points, vectors and scales compare exactly, whereas isEqualTo
 * and the zero-length tests take a tolerance that defaults to one shared object. Matrices are
 * built by setters that change the object or by static functions that return a new one, and are
 * then multiplied together or applied to points and vectors.
 */
#pragma once
// Geometry values of the host: 2D and 3D points and vectors, the 4x4
// transformation matrix, scale factors and tolerances. Matrices act on
// column vectors: p' = M * p, so A * B applies B first.

#include <cmath>

#include "interfaces/host/AcArray.h"

// The matrix is defined last because it uses the points and vectors, yet their transformBy members
// already take a reference to it, so the name has to be known here.
class AcGeMatrix3d;
class AcGeVector3d;

// Two independent thresholds: points are compared with equalPoint, vectors and scales with
// equalVector. The inline tests below use <=, so a tolerance of 0 still accepts exactly equal
// values.
class AcGeTol {
 public:
  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double t) { m_point = t; }
  void setEqualVector(double t) { m_vector = t; }

 private:
  double m_point = 1e-10;
  double m_vector = 1e-12;
};

struct AcGeContext {
  // One object for the whole program, and it can be changed. Default arguments refer to it at the
  // time of each call, so a new value here affects every later comparison that passes no tolerance
  // of its own.
  static inline AcGeTol gTol{};
};

class AcGeVector2d {
 public:
  double x = 0.0, y = 0.0;
  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}
  static const AcGeVector2d kIdentity;
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  // hypot avoids the overflow and underflow that squaring large or tiny components could cause;
  // (3, 4) gives 5.
  double length() const { return std::hypot(x, y); }
  double lengthSqrd() const { return x * x + y * y; }
  // Angle from the X axis, 0 to 2*pi.
  double angle() const;
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  // Returns a new vector and leaves this one alone; normalize changes this vector and returns it
  // for chaining.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // Uses the vector tolerance, which is tighter than the point one by default: a vector of length
  // 1e-11 is not zero (limit 1e-12), though two points that far apart count as equal (limit
  // 1e-10).
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-() const { return {-x, -y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  // s must not be 0: there is no check, and IEEE division then yields infinities or NaN.
  AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  AcGeVector2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  AcGeVector2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  AcGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  // Exact comparison, so results of rounding differ: a component computed as 0.1 + 0.2 does not
  // equal 0.3. Use isEqualTo for calculated values.
  bool operator==(const AcGeVector2d& v) const { return x == v.x && y == v.y; }
  // Tests the length of the difference, not each component: a difference of (3e-13, 4e-13) has
  // length 5e-13 and passes the default 1e-12.
  bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const { return (*this - v).length() <= tol.equalVector(); }
  // Index 0 is x and every other index gives y; nothing checks the range.
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }
};

class AcGePoint2d {
 public:
  double x = 0.0, y = 0.0;
  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}
  static const AcGePoint2d kOrigin;

  AcGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
  double distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
  AcGeVector2d asVector() const { return {x, y}; }
  AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  // The result points from p to this point: (5, 7) - (2, 3) gives (3, 4).
  AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
  AcGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  bool operator==(const AcGePoint2d& p) const { return x == p.x && y == p.y; }
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const { return distanceTo(p) <= tol.equalPoint(); }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }
};

class AcGeVector3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;
  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  static const AcGeVector3d kIdentity;
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  AcGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  // Right-handed: X cross Y gives Z, and swapping the operands flips the sign. Parallel vectors
  // give the zero vector, so check the length before using the result as an axis.
  AcGeVector3d crossProduct(const AcGeVector3d& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
  // Unsigned angle to v, 0 to pi.
  double angleTo(const AcGeVector3d& v) const;
  // Signed angle to v about the reference axis, 0 to 2*pi.
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  AcGeVector3d perpVector() const;
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);  // no translation
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Drops z rather than projecting along a normal, so (1, 2, 3) becomes (1, 2).
  AcGeVector2d convert2d() const { return {x, y}; }
  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  AcGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const AcGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const { return (*this - v).length() <= tol.equalVector(); }
  // Index 0 is x, 1 is y, and every higher index gives z without a range check.
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }
};
// Lets the factor stand on the left as well; the member operators only accept it on the right.
inline AcGeVector3d operator*(double s, const AcGeVector3d& v) { return v * s; }
inline AcGeVector2d operator*(double s, const AcGeVector2d& v) { return v * s; }

class AcGePoint3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;
  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The 2D point at the given elevation.
  constexpr AcGePoint3d(const AcGePoint2d& p, double zz = 0.0) : x(p.x), y(p.y), z(zz) {}
  static const AcGePoint3d kOrigin;

  AcGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
  AcGeVector3d asVector() const { return {x, y, z}; }
  // The elevation is lost. Since a 2D point converts implicitly back to 3D at z = 0, a round trip
  // turns (1, 2, 3) into (1, 2, 0).
  AcGePoint2d convert2d() const { return {x, y}; }
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = kOrigin);
  AcGePoint3d& scaleBy(double factor, const AcGePoint3d& center = kOrigin);
  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  bool operator==(const AcGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const { return distanceTo(p) <= tol.equalPoint(); }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }
};

// Three scale factors that start at 1, meaning no scaling, unlike points and vectors, which start
// at 0.
class AcGeScale3d {
 public:
  double sx = 1.0, sy = 1.0, sz = 1.0;
  constexpr AcGeScale3d() = default;
  // Explicit, so that a plain number does not silently turn into a scale.
  constexpr explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  // Checks each factor separately, unlike the vector test on length: differences of 0.9e-12 in all
  // three pass here, while a vector with them has length of about 1.56e-12 and would fail.
  bool isEqualTo(const AcGeScale3d& s, const AcGeTol& tol = AcGeContext::gTol) const {
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() && std::fabs(sz - s.sz) <= tol.equalVector();
  }
  bool operator==(const AcGeScale3d& s) const { return sx == s.sx && sy == s.sy && sz == s.sz; }
};

class AcGeMatrix3d {
 public:
  // Indexed as entry[row][column]. With column vectors the translation sits in the last column,
  // entry[0][3] to entry[2][3].
  double entry[4][4];

  AcGeMatrix3d();  // identity
  static const AcGeMatrix3d kIdentity;

  AcGeMatrix3d& setToIdentity();
  bool isIdentity(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  // Multiplies on the right, so m takes effect before what the matrix already did. To add a step
  // that happens afterwards, use preMultBy.
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m) { return postMultBy(m); }
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left);   // this = left * this
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right); // this = this * right
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);
  // A singular matrix stays as it is (invert) or gives itself (inverse).
  AcGeMatrix3d& invert();
  // A singular matrix comes back unchanged with no error signal, so callers that depend on a true
  // inverse must test isSingular first.
  AcGeMatrix3d inverse() const;
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix3d& transposeIt();
  AcGeMatrix3d transpose() const;
  double det() const;
  // Unlike the == of points and vectors, this one allows the shared tolerance, so matrices that
  // compare equal may still differ slightly in their entries.
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  // Orthogonal axes of equal length (rotation, uniform scale, mirror).
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  // Largest scale of the three axes.
  double scale() const;

  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
  AcGeMatrix3d& setTranslation(const AcGeVector3d& v);  // keeps the rest
  AcGeVector3d translation() const;
  AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToScaling(const AcGeScale3d& scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& mirrorPoint);
  // Maps (1,0,0), (0,1,0), (0,0,1) and the origin of a coordinate system
  // to the given axes and origin (the system's coordinates to world).
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) const;
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX, const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                   const AcGePoint3d& toOrigin, const AcGeVector3d& toX, const AcGeVector3d& toY, const AcGeVector3d& toZ);
  // The object coordinate system of a normal (the arbitrary-axis rule):
  // planeToWorld maps its coordinates to the world, worldToPlane back.
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& normal);
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& normal);

  // The static functions return a new matrix, which suits chaining: translation(v) * rotation(a,
  // axis) rotates first and then moves. This overload differs from the member translation(), which
  // takes no argument and reads the matrix.
  static AcGeMatrix3d translation(const AcGeVector3d& v);
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(const AcGeScale3d& scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d mirroring(const AcGePoint3d& mirrorPoint);
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX, const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toX, const AcGeVector3d& toY, const AcGeVector3d& toZ);

  // Row and column must each be 0 to 3; they index the array directly.
  double operator()(unsigned row, unsigned col) const { return entry[row][col]; }
  double& operator()(unsigned row, unsigned col) { return entry[row][col]; }
};

// The operand's type picks the overload, so keep positions as points and directions as vectors: a
// translation must move the former but not the latter.
AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);
AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v);

using AcGePoint2dArray = AcArray<AcGePoint2d>;
using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGeVector3dArray = AcArray<AcGeVector3d>;
