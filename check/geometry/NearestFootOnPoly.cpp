// Nearest perpendicular foot on a polygon.

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/GeTolerance.h"

bool GetNearestFootOnPoly(TGGePoly2D& poly, TADSGePoint3d pt, TADSGePoint3d& foot) {
  bool found = false;
  double best = 0.0;
  const int count = poly.Length();
  for (int i = 0; i < count; ++i) {
    // Every vertex to the next one, the last back to the first.
    const TGGeLine edge(*poly.GetAt(i), *poly.GetAt(i + 1 < count ? i + 1 : 0), 1);
    if (!found) {
      const TADSGePoint3d candidate = pt.Project(edge);
      if (RelationPointPoly(candidate, poly) != 0) {
        foot = candidate;
        best = pt.Distance(edge);
        found = true;
      }
      continue;
    }
    const double d = pt.Distance(edge);
    if (best > d + GeEps) {
      const TADSGePoint3d candidate = pt.Project(edge);
      if (RelationPointPoly(candidate, poly) != 0) {
        foot = candidate;
        best = d;
      }
    }
  }
  return found;
}
