/*
 * Tells from orientation signs whether two closed segments meet, and measures the gap between them
 * when they do not.
 */
#include "check/route/PlaneGeometry.h"

#include <algorithm>

namespace QobRoute {

namespace {
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  // A box check is enough only because the callers have found p collinear with a-b.
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}
int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }
}  // namespace

bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const int o1 = Sign(Orient(a, b, c)), o2 = Sign(Orient(a, b, d));
  const int o3 = Sign(Orient(c, d, a)), o4 = Sign(Orient(c, d, b));
  if (o1 != o2 && o3 != o4) return true;
  if (o1 == 0 && OnSegment(a, b, c)) return true;
  if (o2 == 0 && OnSegment(a, b, d)) return true;
  if (o3 == 0 && OnSegment(c, d, a)) return true;
  if (o4 == 0 && OnSegment(c, d, b)) return true;
  return false;
}

double DistSegmentSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  if (SegmentsMeet(a, b, c, d)) return 0.0;
  // Segments that do not meet are closest at an end of one of them, so four end distances suffice.
  return std::min({DistPointSegment(a, c, d), DistPointSegment(b, c, d), DistPointSegment(c, a, b),
                   DistPointSegment(d, a, b)});
}

}  // namespace QobRoute
