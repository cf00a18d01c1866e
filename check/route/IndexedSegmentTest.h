#pragma once
// IndexedSegmentTest: the segment test of the route search (SegmentSight)
// with the same answer, computed from the few edges that can take part.
//
// Each step of the plain test (the point-polygon ray casting for the
// segment's ends and midpoints, the intersections with the polygon's edges
// inserted into the kernel point list) visits every edge; an edge farther
// than the tolerance from the point, the ray or the segment contributes
// nothing to it. This class finds the edges near them with a grid and runs
// the same primitives on those alone, in the same order, so every decision
// and every rounding is the plain test's.
//
// Used for straight-edged outlines only (Usable()); the caller runs the
// plain test otherwise.

#include <memory>
#include <vector>

#include "check/route/EdgeGrid.h"
#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/kernel/TPointList.h"

namespace QobRoute {

class IndexedSegmentTest {
 public:
  explicit IndexedSegmentTest(const TGGePoly2D& area);

  bool Usable() const;
  // The same as SegmentSight(a, b, area).
  int Sight(const TADSGePoint3d& a, const TADSGePoint3d& b);

 private:
  int PointPoly(const TADSGePoint3d& pt);
  int LinePoly(const TADSGePoint3d& a, const TADSGePoint3d& b);
  void Intersect(const TGGeLine& line, TPointList& list);
  void Near(const TADSGePoint3d& a, const TADSGePoint3d& b, double dist);

  TGGePoly2D m_area;
  bool m_usable = false;
  std::unique_ptr<EdgeGrid> m_grid;
  double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;  // extents of the vertices
  std::vector<int> m_cand;
};

}  // namespace QobRoute
