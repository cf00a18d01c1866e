/*
 * Builds outlines and doors for the route tests and turns an outline back into x/y pairs, so that
 * a whole route can be compared in one assertion.
 */
#include "tests/check/route/RouteTestSupport.h"

namespace RouteTest {

TGGePoly2D Poly(std::initializer_list<std::pair<double, double>> pts, int closed) {
  TGGePoly2D p(closed);
  for (const auto& [x, y] : pts) p.AppendNode({x, y, 0.0});
  return p;
}

TGGePoly2D Rect(double x1, double y1, double x2, double y2) { return Poly({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}); }

std::vector<std::pair<double, double>> Points(const TGGePoly2D& poly) {
  std::vector<std::pair<double, double>> out;
  // Only x and y are taken over; the closed flag and arcs play no part in a comparison.
  for (int i = 0; i < poly.Length(); ++i) out.emplace_back(poly.GetAt(i)->x, poly.GetAt(i)->y);
  return out;
}

TDbOpening Door(double cx, double cy, double angle, double width, double wall) {
  TOpeningData d;
  d.m_ptCenter = {cx, cy, 0.0};
  d.m_dAngle = angle;
  d.m_dWidth = width;
  d.m_dWallThickness = wall;
  d.m_bLinear = 1;
  return TDbOpening(d);
}

}  // namespace RouteTest
