// Point against closed polygon: ray casting.

#include <cmath>
#include <numbers>

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/host/AcutGeometry.h"
#include "interfaces/host/AdeskTypes.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGeCurveSegment.h"

namespace {

// The parity count needs the ray's far end outside the polygon, so this must exceed the polygon's
// reach from the point.
constexpr double kRayLength = 1e10;
constexpr int kMaxRays = 6;
constexpr int kStatusNormal = 5100;

// Code 4, on the line but beyond the segment, is left out, so a vertex behind the ray's start does
// not reject the ray.
bool OnSegment(int code) { return code == 1 || code == 2 || code == 3; }

}  // namespace

// Gives 5 on the boundary, 3 inside, and 0 outside, for fewer than two segments or when a segment
// cannot be read.
int RelationPointPoly(const TADSGePoint3d& pt, TGGePoly2D& poly) {
  // Work objects reused by every call.
  static TGGeLine ray;
  static TADSGePoint3d farPoint;
  static TADSGePoint3d secondPoint;
  static TGGeCurveSegment segment(1);

  const int segments = poly.TotalSegments();
  if (segments < 2) return 0;

  // A ray that passes through no vertex, turned up to five times.
  double angle = pt.Angle(*poly.GetAt(0)) + 0.13 * std::numbers::pi;
  // A ray through a vertex may meet both segments that join there and upset the parity. Each turn
  // adds 0.11 pi, or 19.8 degrees; if the sixth ray also hits a vertex, it is used as it is.
  for (int attempt = 0; attempt < kMaxRays; ++attempt) {
    farPoint = pt.Polar(angle, kRayLength);
    ray = TGGeLine(pt, farPoint, 1);
    bool throughVertex = false;
    for (poly.GoHead(); !poly.IsEnd(); poly.GoNext()) {
      const TADSGePoint3d& vertex = *poly.Current();
      if (vertex == pt) return 5;
      if (OnSegment(RelationPointLine(vertex, ray))) {
        throughVertex = true;
        break;
      }
    }
    if (!throughVertex) break;
    if (attempt + 1 < kMaxRays) angle += 0.11 * std::numbers::pi;
  }
  poly.GoHead();

  int crossings = 0;
  for (int i = 0; i < segments; ++i) {
    if (poly.Nth(i, segment) != kStatusNormal) return 0;
    int code = 0;
    if (segment.Is(0)) {
      code = RelationPointLine(pt, segment);
    } else if (segment.Is(1)) {
      code = RelationPointArc(pt, segment.GetArc());
    } else {
      // A full circle: on it within GeEps. Inside or outside it the point is
      // not on the boundary; the ray's crossings with it decide.
      TADSGePoint3d centre;
      double radius = 0.0;
      segment.GetCircle(centre, radius);
      const double d = pt.Distance(centre) - radius;
      code = std::fabs(d) < GeEps ? 1 : 0;
    }
    // The boundary test runs for each segment before its crossings count, so a later segment can
    // still turn the answer into 5.
    if (OnSegment(code)) return 5;
    if (segment.Is(0) && QobGeLib::g_bFastCalMode != 0) {
      const ads_point s1 = {segment.GetStartPoint().x, segment.GetStartPoint().y, segment.GetStartPoint().z};
      const ads_point e1 = {segment.GetEndPoint().x, segment.GetEndPoint().y, segment.GetEndPoint().z};
      const ads_point s2 = {ray.GetStartPoint().x, ray.GetStartPoint().y, ray.GetStartPoint().z};
      const ads_point e2 = {ray.GetEndPoint().x, ray.GetEndPoint().y, ray.GetEndPoint().z};
      ads_point hit;
      // The argument 1 accepts only a hit within both segments, not on their extensions.
      if (acdbInters(s1, e1, s2, e2, 1, hit) == RTNORM) ++crossings;
    } else {
      TADSGePoint3d first;
      // A curved segment can be met twice by one ray, so the number of hits is added.
      crossings += segment.Intersection(ray, first, secondPoint);
    }
  }
  return crossings % 2 == 1 ? 3 : 0;
}
