#pragma once
// Small plane-geometry helpers shared by the kernel's geometry sources.

#include <cmath>
#include <numbers>

#include "interfaces/kernel/TADSGePoint3d.h"

namespace qob::kernel::ge {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double Cross2d(const TADSGePoint3d& a, const TADSGePoint3d& b) { return a.x * b.y - a.y * b.x; }
inline double Dot2d(const TADSGePoint3d& a, const TADSGePoint3d& b) { return a.x * b.x + a.y * b.y; }
inline double Len2d(const TADSGePoint3d& v) { return std::hypot(v.x, v.y); }
inline double Dist2d(const TADSGePoint3d& a, const TADSGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline TADSGePoint3d Dir(double angle) { return {std::cos(angle), std::sin(angle), 0.0}; }
inline double AngleOf(const TADSGePoint3d& v) {
  double a = std::atan2(v.y, v.x);
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}
inline double Normalize(double angle) {
  double a = std::fmod(angle, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// Intersections of supporting geometries in the XY plane. Each returns the
// number of points written (0, 1 or 2).

// Unbounded lines through p1-p2 and q1-q2; parallel lines give 0.
int IntersectLines(const TADSGePoint3d& p1, const TADSGePoint3d& p2, const TADSGePoint3d& q1,
                   const TADSGePoint3d& q2, TADSGePoint3d& out);
// Unbounded line through p1-p2 and the circle (c, r); a line within tol of
// tangency gives the one touching point.
int IntersectLineCircle(const TADSGePoint3d& p1, const TADSGePoint3d& p2, const TADSGePoint3d& c, double r,
                        double tol, TADSGePoint3d out[2]);
// Two circles; circles within tol of touching give the one touching point;
// concentric circles give 0.
int IntersectCircles(const TADSGePoint3d& c1, double r1, const TADSGePoint3d& c2, double r2, double tol,
                     TADSGePoint3d out[2]);

}  // namespace qob::kernel::ge
