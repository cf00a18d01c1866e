// Drawing helpers shared by the kernel's entities.

#include "platform/kernel/db/DrawHelpers.h"

#include <cmath>

#include "interfaces/kernel/TGGeArc.h"
#include "interfaces/kernel/TGGeCurveSegment.h"

namespace qob::kernel {

// Draws a polyline segment by segment and works out what a matrix does to the XY plane. Each
// segment goes to the host as a line, a full circle or an arc, with +Z as the normal. The matrix
// helpers transform axis or direction vectors and read back only x and y.
void DrawPoly2D(AcGiWorldDraw* wd, const TGGePoly2D& poly) {
  const AcGeVector3d normal(0.0, 0.0, 1.0);
  for (int i = 0; i < poly.TotalSegments(); ++i) {
    TGGeCurveSegment seg;
    if (poly.Nth(i, seg) != 5100) continue;
    if (seg.Is(TGGeCurveSegment::kLine)) {
      AcGePoint3d pts[2] = {ToGe(seg.GetStartPoint()), ToGe(seg.GetEndPoint())};
      wd->geometry().polyline(2, pts);
      continue;
    }
    AcGePoint3d centre = ToGe(seg.GetCenter());
    double radius = seg.GetRadius();
    if (seg.Is(TGGeCurveSegment::kCircle)) {
      wd->geometry().circle(centre, radius, normal);
      continue;
    }
    double sweep = seg.GetSweep();
    // The host draws arcs counter-clockwise: a clockwise arc is drawn from
    // its end.
    AcGePoint3d from = ToGe(sweep >= 0 ? seg.GetStartPoint() : seg.GetEndPoint());
    // A clockwise quarter from (0, 1) to (1, 0) about the origin has sweep -pi/2; it is drawn from
    // (1, 0) through +pi/2.
    wd->geometry().circularArc(centre, radius, normal, from - centre, std::fabs(sweep));
  }
}

double PlaneScale(const AcGeMatrix3d& mat) {
  AcGeVector3d x(1.0, 0.0, 0.0);
  x.transformBy(mat);
  return std::hypot(x.x, x.y);
}

bool IsMirroring(const AcGeMatrix3d& mat) {
  AcGeVector3d x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0);
  x.transformBy(mat);
  y.transformBy(mat);
  // This is the determinant of the XY part: flipping X alone gives -1, a mirror, while a half turn
  // gives +1.
  return x.x * y.y - x.y * y.x < 0;
}

double TransformAngle(const AcGeMatrix3d& mat, double angle) {
  AcGeVector3d dir(std::cos(angle), std::sin(angle), 0.0);
  dir.transformBy(mat);
  // A direction that loses its whole XY length has no angle any more, so the old one is kept.
  if (std::hypot(dir.x, dir.y) == 0.0) return angle;
  return GeNormalizeAngle(std::atan2(dir.y, dir.x));
}

}  // namespace qob::kernel
