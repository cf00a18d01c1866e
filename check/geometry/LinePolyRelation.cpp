// Segment against closed polygon, and a line's intersections with it.

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/TGGeCurveSegment.h"

namespace {
constexpr int kStatusNormal = 5100;
}  // namespace

// The count returned leaves out two entries, for the two end points RelationLinePoly builds its
// list from. A segment that cannot be read gives -1, and points inserted before it stay in the
// list.
int IntersectLinePoly(const TGGeLine& line, TGGePoly2D& poly, TPointList& list) {
  TGGeCurveSegment segment(1);
  const int segments = poly.TotalSegments();
  for (int i = 0; i < segments; ++i) {
    if (poly.Nth(i, segment) != kStatusNormal) return -1;
    segment.SetLineFlag(1);
    TADSGePoint3d points[2];
    const int n = segment.Intersection(line, points[0], points[1]);
    for (int k = 0; k < n; ++k) list.Insert(points[k], 0);
  }
  return list.Length() - 2;
}

// The codes are 6 for a crossing, 5 with start, middle and end all on the boundary, 3 with each of
// them inside or on it, and 0 otherwise.
int RelationLinePoly(const TGGeLine& line, TGGePoly2D& poly) {
  const TADSGePoint3d& start = line.GetStartPoint();
  const TADSGePoint3d& end = line.GetEndPoint();
  const TADSGePoint3d mid = line.MidPoint();
  const int s = RelationPointPoly(start, poly);
  const int m = RelationPointPoly(mid, poly);
  const int e = RelationPointPoly(end, poly);

  TPointList list(start, end, 0.0);
  // The length test matters for a result of -1, which is also not 0.
  if (IntersectLinePoly(line, poly, list) != 0 && list.Length() > 2) return 6;
  if (s == 5 && m == 5 && e == 5) return 5;
  const auto inOrOn = [](int code) { return code == 3 || code == 5; };
  if (inOrOn(s) && inOrOn(m) && inOrOn(e)) return 3;
  return 0;
}
