/*
 * Measures, projects, turns and compares points. Distances to a line and projections find the foot
 * point as a + d * t, where t is 0 at the first point and 1 at the second, and all of that is done
 * in three dimensions. Polar and RotateBy work in the xy plane and keep the z of the point. The
 * equality operator goes through IsEqualTo and so depends on GeEps.
 */
#include "interfaces/kernel/TADSGePoint3d.h"

#include <cmath>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGeLine.h"
#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

double TADSGePoint3d::Distance(const TADSGePoint3d& other) const { return (*this - other).Length(); }

// Treats a and b as an endless line. For a = (0,0,0), b = (10,0,0) and the point (15,3,0), t is
// 1.5, the foot is (15,0,0) and the distance 3.
double TADSGePoint3d::Distance(const TADSGePoint3d& a, const TADSGePoint3d& b) const {
  const TADSGePoint3d d = b - a;
  const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
  if (len2 == 0.0) return Distance(a);
  const TADSGePoint3d v = *this - a;
  const double t = (v.x * d.x + v.y * d.y + v.z * d.z) / len2;
  return Distance(a + d * t);
}

double TADSGePoint3d::Distance(const TGGeLine& line) const {
  const TADSGePoint3d& a = line.GetStartPoint();
  const TADSGePoint3d& b = line.GetEndPoint();
  if (!line.IsBounded()) return Distance(a, b);
  const TADSGePoint3d d = b - a;
  const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
  if (len2 == 0.0) return Distance(a);
  const TADSGePoint3d v = *this - a;
  double t = (v.x * d.x + v.y * d.y + v.z * d.z) / len2;
  // Keeps the foot between the ends of a bounded line; a foot past an end becomes that end.
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return Distance(a + d * t);
}

double TADSGePoint3d::Distance2d(const TADSGePoint3d& other) const { return Dist2d(*this, other); }

TADSGePoint3d TADSGePoint3d::Project(const TGGeLine& line) const {
  return Project(line.GetStartPoint(), line.GetEndPoint());
}

TADSGePoint3d TADSGePoint3d::Project(const TADSGePoint3d& a, const TADSGePoint3d& b) const {
  const TADSGePoint3d d = b - a;
  const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
  // Coinciding points give no direction and would divide by zero, so the point itself is the
  // answer.
  if (len2 == 0.0) return a;
  const TADSGePoint3d v = *this - a;
  const double t = (v.x * d.x + v.y * d.y + v.z * d.z) / len2;
  return a + d * t;
}

double TADSGePoint3d::Angle(const TADSGePoint3d& to) const { return AngleOf(to - *this); }

TADSGePoint3d TADSGePoint3d::Polar(double angle, double dist) const {
  return {x + dist * std::cos(angle), y + dist * std::sin(angle), z};
}

// A positive angle turns counter-clockwise; the z of base plays no part.
TADSGePoint3d TADSGePoint3d::RotateBy(double angle, const TADSGePoint3d& base) const {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double dx = x - base.x;
  const double dy = y - base.y;
  return {base.x + dx * c - dy * s, base.y + dx * s + dy * c, z};
}

TADSGePoint3d& TADSGePoint3d::Move(double dx, double dy, double dz) {
  x += dx;
  y += dy;
  z += dz;
  return *this;
}

double TADSGePoint3d::Length() const { return std::sqrt(x * x + y * y + z * z); }

bool TADSGePoint3d::IsEqualTo(const TADSGePoint3d& other, double tol) const { return Distance(other) < tol; }

bool TADSGePoint3d::operator==(const TADSGePoint3d& other) const { return IsEqualTo(other, GeEps); }
