#include "check/route/IndexedSegmentTest.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGeCurveSegment.h"
#include "interfaces/kernel/TPointList.h"

namespace QobRoute {

namespace {
constexpr int kStatusNormal = 5100;
constexpr double kReach = 4.0 * GeEps;  // an edge farther than this plays no part
bool OnSegmentCode(int code) { return code == 1 || code == 2 || code == 3; }
}  // namespace

IndexedSegmentTest::IndexedSegmentTest(const TGGePoly2D& area) : m_area(area) {
  const int n = m_area.Length();
  if (!m_area.IsClosed() || n < 3) return;
  std::vector<Vec2> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (m_area.GetBulgeAt(i) != 0.0) return;
    const TADSGePoint3d& p = *m_area.GetAt(i);
    pts.push_back({p.x, p.y});
  }
  m_x1 = m_x2 = pts[0].x;
  m_y1 = m_y2 = pts[0].y;
  for (const Vec2& p : pts) {
    m_x1 = std::min(m_x1, p.x);
    m_x2 = std::max(m_x2, p.x);
    m_y1 = std::min(m_y1, p.y);
    m_y2 = std::max(m_y2, p.y);
  }
  m_grid = std::make_unique<EdgeGrid>(pts);
  m_usable = true;
}

bool IndexedSegmentTest::Usable() const { return m_usable && QobGeLib::g_bFastCalMode == 0; }

void IndexedSegmentTest::Near(const TADSGePoint3d& a, const TADSGePoint3d& b, double dist) {
  m_cand.clear();
  const Vec2 pa{a.x, a.y}, pb{b.x, b.y};
  m_grid->EdgesNearSegment(pa, pb, dist, m_cand);
  // Keep the edges that do come that near (in the plane: nearer than in 3-D).
  const int n = m_area.Length();
  std::erase_if(m_cand, [&](int e) {
    const TADSGePoint3d& u = *m_area.GetAt(e);
    const TADSGePoint3d& w = *m_area.GetAt(e + 1 == n ? 0 : e + 1);
    return DistSegmentSegment(pa, pb, {u.x, u.y}, {w.x, w.y}) > dist;
  });
  std::sort(m_cand.begin(), m_cand.end());  // the plain loops' order
}

int IndexedSegmentTest::PointPoly(const TADSGePoint3d& pt) {
  // As RelationPointPoly: on the boundary when a vertex equals the point or
  // an edge passes within the tolerance (only edges near the point can);
  // else the parity of the chosen ray's crossings (only edges near the ray
  // can cross it, only their ends can lie on it).
  TGGeCurveSegment seg(1);
  if (m_area.TotalSegments() < 2) return 0;
  Near(pt, pt, kReach);
  for (int e : m_cand) {
    if (m_area.Nth(e, seg) != kStatusNormal) return 0;
    if (OnSegmentCode(RelationPointLine(pt, seg))) return 5;
    if (*m_area.GetAt(e) == pt) return 5;
  }
  // The ray: the plain test's six directions, the first through no vertex.
  const double span = std::hypot(m_x2 - m_x1, m_y2 - m_y1) + std::fabs(pt.x - m_x1) + std::fabs(pt.y - m_y1) + 1.0;
  double angle = pt.Angle(*m_area.GetAt(0)) + 0.13 * std::numbers::pi;
  TGGeLine ray;
  std::vector<int> rayEdges;
  for (int attempt = 0; attempt < 6; ++attempt) {
    ray = TGGeLine(pt, pt.Polar(angle, 1e10), 1);
    Near(pt, pt.Polar(angle, span), kReach);
    rayEdges = m_cand;
    bool through = false;
    for (int e : rayEdges) {
      for (int v : {e, e + 1 == m_area.Length() ? 0 : e + 1})
        if (OnSegmentCode(RelationPointLine(*m_area.GetAt(v), ray))) through = true;
      if (through) break;
    }
    if (!through) break;
    if (attempt + 1 < 6) angle += 0.11 * std::numbers::pi;
  }
  int crossings = 0;
  for (int e : rayEdges) {
    if (m_area.Nth(e, seg) != kStatusNormal) return 0;
    TADSGePoint3d first, second;
    crossings += seg.Intersection(ray, first, second);
  }
  return crossings % 2 == 1 ? 3 : 0;
}

void IndexedSegmentTest::Intersect(const TGGeLine& line, TPointList& list) {
  Near(line.GetStartPoint(), line.GetEndPoint(), kReach);
  TGGeCurveSegment seg(1);
  for (int e : m_cand) {
    if (m_area.Nth(e, seg) != kStatusNormal) continue;
    seg.SetLineFlag(1);
    TADSGePoint3d points[2];
    const int n = seg.Intersection(line, points[0], points[1]);
    for (int k = 0; k < n; ++k) list.Insert(points[k], 0);
  }
}

int IndexedSegmentTest::LinePoly(const TADSGePoint3d& a, const TADSGePoint3d& b) {
  const TGGeLine line(a, b, 1);
  const int s = PointPoly(a);
  const int m = PointPoly(line.MidPoint());
  const int e = PointPoly(b);
  TPointList list(a, b, 0.0);
  Intersect(line, list);
  if (list.Length() > 2) return 6;
  if (s == 5 && m == 5 && e == 5) return 5;
  const auto inOrOn = [](int code) { return code == 3 || code == 5; };
  if (inOrOn(s) && inOrOn(m) && inOrOn(e)) return 3;
  return 0;
}

int IndexedSegmentTest::Sight(const TADSGePoint3d& a, const TADSGePoint3d& b) {
  const int rel = LinePoly(a, b);
  if (rel == 3 || rel == 5) return 1;
  if (rel != 6) return -1;
  TPointList list(a, b, 0.0);
  Intersect(TGGeLine(a, b, 1), list);
  for (int k = 0; k + 1 < list.Length(); ++k)
    if (LinePoly(list[k], list[k + 1]) == 0) return -1;
  return 1;
}

}  // namespace QobRoute
