/*
 * Cuts a simple closed outline into triangles and records which triangle lies across each side.
 * The constructor puts the vertices in counter-clockwise order, Clip cuts off one unblocked convex
 * corner after another, and Link then pairs the sides that two triangles share. VertexGrid keeps
 * the blocking test to vertices near the corner. Link needs the complete triangle list from Clip,
 * and the result counts as usable only when both succeed; after a failure the list may hold some
 * of the triangles.
 */
#include "check/route/AreaTriangulation.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace QobRoute {

namespace {

// A grid over the vertices that can block an ear (reflex and flat ones).
class VertexGrid {
 public:
  // The box spans all vertices, not just the members, so that a query for any corner's triangle
  // falls within it. The floor of 1e-9 keeps a flat box from giving a zero cell size.
  VertexGrid(const std::vector<Vec2>& v, const std::vector<int>& members) : m_v(v) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool first = true;
    for (const Vec2& p : v) {
      if (first) {
        x1 = x2 = p.x;
        y1 = y2 = p.y;
        first = false;
      }
      x1 = std::min(x1, p.x);
      y1 = std::min(y1, p.y);
      x2 = std::max(x2, p.x);
      y2 = std::max(y2, p.y);
    }
    const double w = std::max(x2 - x1, 1e-9), h = std::max(y2 - y1, 1e-9);
    const int n = std::max(static_cast<int>(members.size()), 1);
    // Aims at about one member per cell: a 100 by 100 box with 25 members gets cells of 20 and a 6
    // by 6 grid. The second term bounds the cells per axis for long, thin boxes.
    m_cell = std::max(std::sqrt(w * h / n), std::max(w, h) / 2048.0);
    m_nx = std::clamp(static_cast<int>(w / m_cell) + 1, 1, 2048);
    m_ny = std::clamp(static_cast<int>(h / m_cell) + 1, 1, 2048);
    m_x0 = x1;
    m_y0 = y1;
    m_cells.resize(static_cast<std::size_t>(m_nx) * m_ny);
    for (int i : members) m_cells[Index(CellX(v[static_cast<std::size_t>(i)].x), CellY(v[static_cast<std::size_t>(i)].y))].push_back(i);
  }
  // Stops at the first member fn accepts. Whole cells are visited, so fn may be given members
  // outside the box and must test the position itself.
  template <class Fn>
  bool Any(double xa, double ya, double xb, double yb, Fn&& fn) const {
    for (int cy = CellY(ya); cy <= CellY(yb); ++cy)
      for (int cx = CellX(xa); cx <= CellX(xb); ++cx)
        for (int i : m_cells[Index(cx, cy)])
          if (fn(i)) return true;
    return false;
  }

 private:
  // Clamping puts coordinates beyond the box into the border cells; storing and querying share
  // this mapping, so they agree on the cell.
  int CellX(double x) const { return std::clamp(static_cast<int>(std::floor((x - m_x0) / m_cell)), 0, m_nx - 1); }
  int CellY(double y) const { return std::clamp(static_cast<int>(std::floor((y - m_y0) / m_cell)), 0, m_ny - 1); }
  std::size_t Index(int cx, int cy) const { return static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_nx) + static_cast<std::size_t>(cx); }
  const std::vector<Vec2>& m_v;
  std::vector<std::vector<int>> m_cells;
  int m_nx = 1, m_ny = 1;
  double m_x0 = 0, m_y0 = 0, m_cell = 1;
};

double Scale(const std::vector<Vec2>& v) {
  double s = 1.0;
  for (const Vec2& p : v) s = std::max({s, std::fabs(p.x), std::fabs(p.y)});
  return s;
}

}  // namespace

AreaTriangulation::AreaTriangulation(const std::vector<Vec2>& v) {
  const int n = static_cast<int>(v.size());
  // Sized before the early returns, so TrianglesAt gives an empty list for a valid vertex even
  // when nothing was triangulated.
  m_at.resize(static_cast<std::size_t>(n));
  if (n < 3) return;
  double area = 0.0;
  for (int i = 0; i < n; ++i) area += Cross(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>((i + 1) % n)]);
  std::vector<int> order(static_cast<std::size_t>(n));
  // A clockwise outline is read backwards, for four vertices 3, 2, 1, 0. The triangles still hold
  // the caller's vertex indices.
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = area > 0.0 ? i : n - 1 - i;
  if (area == 0.0) return;
  m_ok = Clip(v, std::move(order));
  if (m_ok) Link(n);
}

// The remaining outline is a ring linked by prev and next, which hold positions in order, not
// vertex indices.
bool AreaTriangulation::Clip(const std::vector<Vec2>& v, std::vector<int> order) {
  const int n = static_cast<int>(order.size());
  const double s = Scale(v);
  // An orientation value is a product of two lengths, so its noise grows with the square of the
  // coordinates: 1e-4 for a scale of 1e5.
  const double tiny = 1e-14 * s * s;  // orientation noise of these coordinates
  const auto P = [&](int i) { return v[static_cast<std::size_t>(i)]; };
  std::vector<int> prev(static_cast<std::size_t>(n)), next(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    prev[static_cast<std::size_t>(k)] = (k + n - 1) % n;
    next[static_cast<std::size_t>(k)] = (k + 1) % n;
  }
  std::vector<char> active(static_cast<std::size_t>(n), 1);
  const auto convex = [&](int k) {
    return Orient(P(order[static_cast<std::size_t>(prev[static_cast<std::size_t>(k)])]), P(order[static_cast<std::size_t>(k)]),
                  P(order[static_cast<std::size_t>(next[static_cast<std::size_t>(k)])])) > tiny;
  };
  std::vector<int> blockers;  // positions in order
  // In a simple outline, clipping an ear only narrows its neighbours' angles, so a convex corner
  // stays convex and this list never has to grow.
  for (int k = 0; k < n; ++k)
    if (!convex(k)) blockers.push_back(k);
  std::vector<int> blockerIdx;
  blockerIdx.reserve(blockers.size());
  // The grid hands back vertex indices, while active, prev and next go by position.
  std::vector<int> posOf(v.size(), -1);
  for (int k = 0; k < n; ++k) posOf[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k;
  for (int k : blockers) blockerIdx.push_back(order[static_cast<std::size_t>(k)]);
  VertexGrid grid(v, blockerIdx);

  const auto isEar = [&](int k) {
    const int kp = prev[static_cast<std::size_t>(k)], kn = next[static_cast<std::size_t>(k)];
    const int ia = order[static_cast<std::size_t>(kp)], ib = order[static_cast<std::size_t>(k)], ic = order[static_cast<std::size_t>(kn)];
    const Vec2 a = P(ia), b = P(ib), c = P(ic);
    if (Orient(a, b, c) <= tiny) return false;
    const double x1 = std::min({a.x, b.x, c.x}), x2 = std::max({a.x, b.x, c.x});
    const double y1 = std::min({a.y, b.y, c.y}), y2 = std::max({a.y, b.y, c.y});
    return !grid.Any(x1, y1, x2, y2, [&](int i) {
      const int pos = posOf[static_cast<std::size_t>(i)];
      if (!active[static_cast<std::size_t>(pos)] || i == ia || i == ib || i == ic) return false;
      if (convex(pos)) return false;  // became convex: cannot block
      const Vec2 p = P(i);
      // The negative margin makes a vertex on a side of the triangle block the ear too.
      return Orient(a, b, p) >= -tiny && Orient(b, c, p) >= -tiny && Orient(c, a, p) >= -tiny;
    });
  };

  m_tris.reserve(static_cast<std::size_t>(n - 2));
  int remaining = n;
  int k = 0;
  int sinceClip = 0;
  while (remaining > 3) {
    if (isEar(k)) {
      const int kp = prev[static_cast<std::size_t>(k)], kn = next[static_cast<std::size_t>(k)];
      Triangle t;
      t.v = {order[static_cast<std::size_t>(kp)], order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(kn)]};
      m_tris.push_back(t);
      active[static_cast<std::size_t>(k)] = 0;
      next[static_cast<std::size_t>(kp)] = kn;
      prev[static_cast<std::size_t>(kn)] = kp;
      --remaining;
      // Only the angles at kp and kn have changed; if kp is no ear, the walk reaches kn next.
      k = kp;  // the neighbours may have become ears
      sinceClip = 0;
    } else {
      k = next[static_cast<std::size_t>(k)];
      // More failures in a row than corners left means a full round found no ear, so the loop ends
      // here instead of circling forever.
      if (++sinceClip > remaining) return false;
    }
  }
  const int kp = prev[static_cast<std::size_t>(k)], kn = next[static_cast<std::size_t>(k)];
  Triangle t;
  t.v = {order[static_cast<std::size_t>(kp)], order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(kn)]};
  if (Orient(P(t.v[0]), P(t.v[1]), P(t.v[2])) <= tiny) return false;
  m_tris.push_back(t);
  return true;
}

// Each diagonal belongs to two triangles: the first parks it in open, the second links both and
// removes it.
void AreaTriangulation::Link(int n) {
  std::unordered_map<long long, int> open;  // edge key -> triangle*3+side
  open.reserve(m_tris.size() * 2);
  // The two triangles run along a diagonal in opposite directions, so the smaller index goes
  // first. With n = 10, sides 7-2 and 2-7 both give 27.
  const auto key = [n](int a, int b) { return static_cast<long long>(std::min(a, b)) * n + std::max(a, b); };
  for (std::size_t t = 0; t < m_tris.size(); ++t) {
    Triangle& tri = m_tris[t];
    for (int s = 0; s < 3; ++s) {
      tri.nb[static_cast<std::size_t>(s)] = -1;
      m_at[static_cast<std::size_t>(tri.v[static_cast<std::size_t>(s)])].push_back(static_cast<int>(t));
      const int a = tri.v[static_cast<std::size_t>(s)], b = tri.v[static_cast<std::size_t>((s + 1) % 3)];
      const int d = std::abs(a - b);
      // Neighbouring indices differ by 1, or by n - 1 where the outline closes, as 0 and 4 do for
      // n = 5.
      if (d == 1 || d == n - 1) continue;  // an edge of the outline
      const long long k = key(a, b);
      const auto it = open.find(k);
      if (it == open.end()) {
        open.emplace(k, static_cast<int>(t) * 3 + s);
      } else {
        // Undoes the packing: 14 stands for triangle 4, side 2.
        const int ot = it->second / 3, os = it->second % 3;
        tri.nb[static_cast<std::size_t>(s)] = ot;
        m_tris[static_cast<std::size_t>(ot)].nb[static_cast<std::size_t>(os)] = static_cast<int>(t);
        open.erase(it);
      }
    }
  }
  // A diagonal left without a partner means the triangles do not fit together.
  if (!open.empty()) m_ok = false;
}

}  // namespace QobRoute
