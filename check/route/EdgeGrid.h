#pragma once
// EdgeGrid: a uniform grid over the edges of a closed outline, for finding
// the edges near a segment or a point without looking at all of them.

#include <cstdint>
#include <vector>

#include "check/route/PlaneGeometry.h"

namespace QobRoute {

class EdgeGrid {
 public:
  // Edge i runs from vertex i to vertex i+1 (the last back to vertex 0).
  explicit EdgeGrid(const std::vector<Vec2>& vertices);

  // Appends to out the index of every edge that may lie within dist of the
  // segment a-b (each once, in no particular order). Every edge that does
  // lie within dist is listed.
  void EdgesNearSegment(Vec2 a, Vec2 b, double dist, std::vector<int>& out) const;
  // The same for a point.
  void EdgesNearPoint(Vec2 p, double dist, std::vector<int>& out) const { EdgesNearSegment(p, p, dist, out); }

 private:
  int CellX(double x) const;
  int CellY(double y) const;
  void VisitCell(int cx, int cy, std::vector<int>& out) const;

  int m_nx = 1;
  int m_ny = 1;
  double m_x0 = 0.0;
  double m_y0 = 0.0;
  double m_cell = 1.0;
  std::vector<int> m_start;  // cell c holds m_items[m_start[c] .. m_start[c+1])
  std::vector<int> m_items;
  mutable std::vector<std::uint32_t> m_seen;
  mutable std::uint32_t m_stamp = 0;
};

}  // namespace QobRoute
