/*
 * Finds where unbounded lines and full circles meet in the XY plane, returning the number of
 * points written. Degenerate input such as a line without length or a radius of zero gives 0 and
 * leaves the output untouched. Callers have to check themselves whether a point lies on their
 * segment or arc.
 */
#include "platform/kernel/geometry/GeMath.h"

#include <algorithm>

namespace qob::kernel::ge {

int IntersectLines(const TADSGePoint3d& p1, const TADSGePoint3d& p2, const TADSGePoint3d& q1,
                   const TADSGePoint3d& q2, TADSGePoint3d& out) {
  const TADSGePoint3d d1 = p2 - p1;
  const TADSGePoint3d d2 = q2 - q1;
  const double l1 = Len2d(d1);
  const double l2 = Len2d(d2);
  if (l1 == 0.0 || l2 == 0.0) return 0;
  const double den = Cross2d(d1, d2);
  // Parallel when the sine of the angle between them is negligible.
  if (std::fabs(den) <= 1e-12 * l1 * l2) return 0;
  // The lines (0, 0)-(4, 0) and (1, -1)-(1, 1) give t = 2 / 8 = 0.25, so x = 1. The z is
  // interpolated along the first line.
  const double t = Cross2d(q1 - p1, d2) / den;
  out = TADSGePoint3d(p1.x + d1.x * t, p1.y + d1.y * t, p1.z + d1.z * t);
  return 1;
}

int IntersectLineCircle(const TADSGePoint3d& p1, const TADSGePoint3d& p2, const TADSGePoint3d& c, double r,
                        double tol, TADSGePoint3d out[2]) {
  TADSGePoint3d d = p2 - p1;
  const double len = Len2d(d);
  if (len == 0.0 || r <= 0.0) return 0;
  d = TADSGePoint3d(d.x / len, d.y / len, 0.0);
  // Foot of the centre on the line.
  const double t = Dot2d(c - p1, d);
  const TADSGePoint3d foot(p1.x + d.x * t, p1.y + d.y * t, p1.z);
  const double h = Dist2d(foot, c);
  if (h > r + tol) return 0;
  if (h >= r - tol) {
    // Tangent within tolerance: one touching point on the circle.
    if (h > 0.0) {
      out[0] = TADSGePoint3d(c.x + (foot.x - c.x) * r / h, c.y + (foot.y - c.y) * r / h, p1.z);
    } else {
      out[0] = foot;
    }
    return 1;
  }
  // This is half the chord: r = 5 and h = 3 give 4 to each side of the foot, the first point being
  // the one nearer the p1 side.
  const double s = std::sqrt(r * r - h * h);
  out[0] = TADSGePoint3d(foot.x - d.x * s, foot.y - d.y * s, p1.z);
  out[1] = TADSGePoint3d(foot.x + d.x * s, foot.y + d.y * s, p1.z);
  return 2;
}

int IntersectCircles(const TADSGePoint3d& c1, double r1, const TADSGePoint3d& c2, double r2, double tol,
                     TADSGePoint3d out[2]) {
  const double d = Dist2d(c1, c2);
  if (d <= tol || r1 <= 0.0 || r2 <= 0.0) return 0;  // concentric
  if (d > r1 + r2 + tol) return 0;
  if (d < std::fabs(r1 - r2) - tol) return 0;
  const TADSGePoint3d u((c2.x - c1.x) / d, (c2.y - c1.y) / d, 0.0);
  if (d >= r1 + r2 - tol || d <= std::fabs(r1 - r2) + tol) {
    // Touching circles: the point on the centre line.
    const double a = (d >= r1 + r2 - tol) ? r1 : (r1 >= r2 ? r1 : -r1);
    // If the first circle touches the larger second one from inside, the point lies away from c2:
    // r1 = 2, r2 = 5 and d = 3 give a = -2.
    out[0] = TADSGePoint3d(c1.x + u.x * a, c1.y + u.y * a, c1.z);
    return 1;
  }
  // The common chord crosses the centre line at distance a from c1: two radii of 5 at distance 6
  // give a = 3 and h = 4.
  const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const TADSGePoint3d m(c1.x + u.x * a, c1.y + u.y * a, c1.z);
  out[0] = TADSGePoint3d(m.x - u.y * h, m.y + u.x * h, c1.z);
  out[1] = TADSGePoint3d(m.x + u.y * h, m.y - u.x * h, c1.z);
  return 2;
}

}  // namespace qob::kernel::ge
