/*
 * Sorts the edges of a closed outline into square cells, so that a query looks only at cells
 * around a segment. Construction counts the entries of each cell, turns the counts into offsets
 * and fills one flat item array. An edge is entered in every cell its bounding box touches, and a
 * stamp per edge keeps a query from listing it twice. Const queries change those stamps, so calls
 * on one grid must not overlap.
 */
#include "check/route/EdgeGrid.h"

#include <algorithm>
#include <cmath>

namespace QobRoute {

EdgeGrid::EdgeGrid(const std::vector<Vec2>& v) {
  const int n = static_cast<int>(v.size());
  m_seen.assign(static_cast<std::size_t>(n), 0);
  if (n == 0) {
    m_start.assign(2, 0);
    return;
  }
  double x1 = v[0].x, y1 = v[0].y, x2 = v[0].x, y2 = v[0].y;
  for (const Vec2& p : v) {
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
  }
  const double w = std::max(x2 - x1, 1e-9);
  const double h = std::max(y2 - y1, 1e-9);
  // About one cell per edge, square cells.
  m_cell = std::max(std::sqrt(w * h / std::max(n, 1)), std::max(w, h) / 4096.0);
  // The extra cell takes the far border: a 100 by 100 outline with 4 edges gets cells of 50, and x
  // = 100 falls in column 2 of 0 to 2.
  m_nx = std::clamp(static_cast<int>(w / m_cell) + 1, 1, 4096);
  m_ny = std::clamp(static_cast<int>(h / m_cell) + 1, 1, 4096);
  m_x0 = x1;
  m_y0 = y1;
  std::vector<int> count(static_cast<std::size_t>(m_nx) * m_ny + 1, 0);
  const auto forCells = [&](int i, auto&& fn) {
    const Vec2 a = v[static_cast<std::size_t>(i)];
    const Vec2 b = v[static_cast<std::size_t>((i + 1) % n)];
    const int cx1 = CellX(std::min(a.x, b.x)), cx2 = CellX(std::max(a.x, b.x));
    const int cy1 = CellY(std::min(a.y, b.y)), cy2 = CellY(std::max(a.y, b.y));
    for (int cy = cy1; cy <= cy2; ++cy)
      for (int cx = cx1; cx <= cx2; ++cx) fn(cy * m_nx + cx);
  };
  for (int i = 0; i < n; ++i) forCells(i, [&](int c) { ++count[static_cast<std::size_t>(c)]; });
  m_start.assign(count.size() + 1, 0);
  for (std::size_t c = 0; c < count.size(); ++c) m_start[c + 1] = m_start[c] + count[c];
  m_items.assign(static_cast<std::size_t>(m_start.back()), 0);
  // Write positions, kept apart so that m_start survives the second pass.
  std::vector<int> fill(m_start.begin(), m_start.end() - 1);
  for (int i = 0; i < n; ++i) forCells(i, [&](int c) { m_items[static_cast<std::size_t>(fill[static_cast<std::size_t>(c)]++)] = i; });
}

int EdgeGrid::CellX(double x) const {
  // Outside coordinates go to the border column, which may add candidates but loses none.
  return std::clamp(static_cast<int>(std::floor((x - m_x0) / m_cell)), 0, m_nx - 1);
}

int EdgeGrid::CellY(double y) const {
  return std::clamp(static_cast<int>(std::floor((y - m_y0) / m_cell)), 0, m_ny - 1);
}

void EdgeGrid::VisitCell(int cx, int cy, std::vector<int>& out) const {
  const std::size_t c = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(cx);
  for (int k = m_start[c]; k < m_start[c + 1]; ++k) {
    const int e = m_items[static_cast<std::size_t>(k)];
    if (m_seen[static_cast<std::size_t>(e)] == m_stamp) continue;
    m_seen[static_cast<std::size_t>(e)] = m_stamp;
    out.push_back(e);
  }
}

void EdgeGrid::EdgesNearSegment(Vec2 a, Vec2 b, double dist, std::vector<int>& out) const {
  if (m_items.empty()) return;
  // New edges carry stamp 0, so a counter that wraps to 0 must clear the old stamps first.
  if (++m_stamp == 0) {
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_stamp = 1;
  }
  // Column by column: the y range that the segment, widened by dist, covers
  // within each column of cells.
  if (a.x > b.x) std::swap(a, b);
  const int cx1 = CellX(a.x - dist), cx2 = CellX(b.x + dist);
  const double dx = b.x - a.x;
  for (int cx = cx1; cx <= cx2; ++cx) {
    // An edge point in this column can be near a part of the segment up to dist outside it, hence
    // the widening. With dist 1, column 10 to 20 and segment (0,0) to (40,20), x 9 to 21 gives y
    // 4.5 to 10.5, then 3.5 to 11.5.
    const double colX1 = std::max(m_x0 + cx * m_cell, a.x - dist) - dist;
    const double colX2 = std::min(m_x0 + (cx + 1) * m_cell, b.x + dist) + dist;
    double ya, yb;
    if (dx <= 0.0) {
      ya = a.y;
      yb = b.y;
    } else {
      const double t1 = std::clamp((colX1 - a.x) / dx, 0.0, 1.0);
      const double t2 = std::clamp((colX2 - a.x) / dx, 0.0, 1.0);
      ya = a.y + (b.y - a.y) * t1;
      yb = a.y + (b.y - a.y) * t2;
    }
    const int cy1 = CellY(std::min(ya, yb) - dist), cy2 = CellY(std::max(ya, yb) + dist);
    for (int cy = cy1; cy <= cy2; ++cy) VisitCell(cx, cy, out);
  }
}

}  // namespace QobRoute
