// Point against segment and arc.

#include <cmath>

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/host/AcutGeometry.h"
#include "interfaces/kernel/GeTolerance.h"

// The codes are 0 off the line, 1 at the start, 2 at the end, 3 between them and 4 on an
// extension. On a segment of length 10, distances 4 and 6 add up to 10 and give 3, while 12 and 2
// add up to 14 and give 4.
int RelationPointLine(const TADSGePoint3d& pt, const TGGeLine& line) {
  const TADSGePoint3d& start = line.GetStartPoint();
  const TADSGePoint3d& end = line.GetEndPoint();
  if (pt.Distance(start, end) > GeEps) return 0;
  const double dStart = pt.Distance(start);
  if (dStart < GeEps) return 1;
  const double dEnd = pt.Distance(end);
  if (dEnd < GeEps) return 2;
  // The segment's own length: the distance between its two points.
  if (std::fabs(start.Distance(end) - (dStart + dEnd)) < GeEps) return 3;
  return 4;
}

int RelationPointArc(const TADSGePoint3d& pt, const TGGeArc& arc) {
  const TADSGePoint3d& centre = arc.GetCenter();
  const double radius = arc.GetRadius();
  if (std::fabs(pt.z - centre.z) > GeEps) return 0;
  if (std::fabs(centre.Distance(pt) - radius) > GeEps) return 0;
  const ads_point c = {centre.x, centre.y, centre.z};
  const ads_point p = {pt.x, pt.y, pt.z};
  const double angle = acutAngle(c, p);
  const double alpha = arc.GetStartAngle();
  const double beta = arc.GetEndAngle();
  ads_point start, end;
  acutPolar(c, alpha, radius, start);
  acutPolar(c, beta, radius, end);
  // The ends are settled by distance first, because the angle comparisons below are strict and
  // leave them out.
  if (pt.Distance(TADSGePoint3d(start[0], start[1], start[2])) < GeEps) return 1;
  if (pt.Distance(TADSGePoint3d(end[0], end[1], end[2])) < GeEps) return 2;
  // With alpha 350 and beta 20 degrees, an angle of 5 passes the second test and 180 fails both.
  if (beta > alpha) return (alpha < angle && angle < beta) ? 3 : 0;
  // The arc passes through angle 0.
  return (angle > alpha || angle < beta) ? 3 : 0;
}
