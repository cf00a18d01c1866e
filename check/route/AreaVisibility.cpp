#include "check/route/AreaVisibility.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QobRoute {

struct AreaVisibility::Source {
  Vec2 pos;
  int vertex = -1;    // the source is this vertex
  int hostEdge = -1;  // a free point lying on this edge (away from its ends)
  Status free = kIn;  // a free point off every edge: inside or outside
  bool ok = true;     // false: too close to a vertex or an edge to be sure
};

namespace {
constexpr signed char kUnreached = 2;
}

AreaVisibility::AreaVisibility(std::vector<Vec2> vertices, double tol) : m_v(std::move(vertices)), m_tol(tol) {
  double scale = 1.0;
  for (const Vec2& p : m_v) scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
  m_fp = scale * 1e-12;      // rounding noise of a distance
  m_on = tol / 8.0;          // closer than this counts as on
  m_band = tol * 4.0;        // closer than this (but not on) is undecided
  m_thinDist = tol * 8.0;    // features closer than this make the outline thin
  m_deep = tol * 3.0;        // an outside piece must reach this far from the boundary
  Validate();
  if (!m_usable) return;
  m_tri = std::make_unique<AreaTriangulation>(m_v);
  m_usable = m_tri->Ok();
}

void AreaVisibility::Validate() {
  const int n = Size();
  if (n < 3) return;
  double area = 0.0;
  for (int i = 0; i < n; ++i) area += Cross(m_v[static_cast<std::size_t>(i)], m_v[static_cast<std::size_t>(Next(i))]);
  if (area == 0.0) return;
  m_orient = area > 0.0 ? 1 : -1;
  m_xMax = m_v[0].x;
  for (const Vec2& p : m_v) m_xMax = std::max(m_xMax, p.x);
  m_grid = std::make_unique<EdgeGrid>(m_v);
  std::vector<int> near;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = m_v[static_cast<std::size_t>(i)], b = m_v[static_cast<std::size_t>(Next(i))];
    const double len = Norm(b - a);
    if (len <= m_on) return;  // repeated vertex
    if (len <= m_thinDist) m_thin = true;
    near.clear();
    m_grid->EdgesNearSegment(a, b, m_thinDist, near);
    for (int j : near) {
      if (j == i) continue;
      const Vec2 c = m_v[static_cast<std::size_t>(j)], d = m_v[static_cast<std::size_t>(Next(j))];
      if (j == Next(i) || i == Next(j)) {
        // Neighbours share one vertex; they must not fold back onto each other.
        const Vec2 shared = j == Next(i) ? b : a;
        const Vec2 other1 = j == Next(i) ? a : b;
        const Vec2 other2 = j == Next(i) ? d : c;
        const Vec2 u = other1 - shared, w = other2 - shared;
        if (std::fabs(Cross(u, w)) <= 1e-12 * Norm(u) * Norm(w) && Dot(u, w) > 0.0) return;
        continue;
      }
      if (SegmentsMeet(a, b, c, d)) return;  // self-intersecting or touching
      if (DistSegmentSegment(a, b, c, d) <= m_thinDist) m_thin = true;
    }
  }
  // Clearance demanded when passing a vertex: wider where the outside
  // wedge at a reflex vertex is sharp (a shallow cut through it stays near
  // the boundary).
  m_bandAt.assign(static_cast<std::size_t>(n), m_band);
  for (int i = 0; i < n; ++i) {
    const Vec2 c = m_v[static_cast<std::size_t>(i)];
    Vec2 a = m_v[static_cast<std::size_t>(Next(i))] - c, b = m_v[static_cast<std::size_t>(Prev(i))] - c;
    if (m_orient < 0) std::swap(a, b);
    double inner = std::atan2(Cross(a, b), Dot(a, b));  // angle from a to b
    if (inner < 0.0) inner += 2.0 * std::numbers::pi;
    if (inner > std::numbers::pi) {
      const double wedge = 2.0 * std::numbers::pi - inner;
      m_bandAt[static_cast<std::size_t>(i)] = m_band / std::max(std::sin(wedge / 2.0), 0.02);
    }
  }
  m_usable = true;
}

AreaVisibility::Source AreaVisibility::VertexSource(int i) const {
  Source s;
  s.pos = m_v[static_cast<std::size_t>(i)];
  s.vertex = i;
  return s;
}

bool AreaVisibility::PointInside(Vec2 p) const {
  bool inside = false;
  const int n = Size();
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = m_v[static_cast<std::size_t>(i)], b = m_v[static_cast<std::size_t>(j)];
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

AreaVisibility::Source AreaVisibility::Describe(Vec2 p) const {
  Source s;
  s.pos = p;
  std::vector<int> near;
  m_grid->EdgesNearPoint(p, m_band, near);
  for (int e : near) {
    const Vec2 a = m_v[static_cast<std::size_t>(e)], b = m_v[static_cast<std::size_t>(Next(e))];
    const double d = DistPointSegment(p, a, b);
    if (d > m_band) continue;
    if (d <= m_on && s.hostEdge < 0 && Norm(p - a) > m_band && Norm(p - b) > m_band) {
      s.hostEdge = e;
      continue;
    }
    s.ok = false;
  }
  if (s.ok && s.hostEdge < 0) s.free = PointInside(p) ? kIn : kOut;
  return s;
}

Vec2 AreaVisibility::Widen(Vec2 d, int vertex, int sense, bool& regular) const {
  const double len = Norm(d);
  double th = m_bandAt[static_cast<std::size_t>(vertex)] / std::max(len, 1e-300);
  if (th > 0.25) {
    regular = false;
    th = 0.25;
  }
  const double c = std::cos(th), s = std::sin(th) * sense;
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

void AreaVisibility::FromVertex(int i, std::vector<signed char>& sight) const {
  const int n = Size();
  sight.assign(static_cast<std::size_t>(n), kUnknown);
  if (!m_usable) return;
  std::fill(sight.begin(), sight.end(), kUnreached);
  sight[static_cast<std::size_t>(i)] = kVisible;
  std::vector<Fan> fans;
  for (int t : m_tri->TrianglesAt(i)) {
    const Triangle& tri = m_tri->Triangles()[static_cast<std::size_t>(t)];
    int k = 0;
    while (tri.v[static_cast<std::size_t>(k)] != i) ++k;
    fans.push_back({tri.v[static_cast<std::size_t>((k + 1) % 3)], tri.v[static_cast<std::size_t>((k + 2) % 3)],
                    tri.nb[static_cast<std::size_t>((k + 1) % 3)]});
  }
  const Source src = VertexSource(i);
  Expand(src, fans, sight);
}

void AreaVisibility::FromPoint(Vec2 p, std::vector<signed char>& sight) const {
  const int n = Size();
  sight.assign(static_cast<std::size_t>(n), kUnknown);
  if (!m_usable) return;
  const Source src = Describe(p);
  if (!src.ok) return;
  if (src.hostEdge < 0 && src.free == kOut) {
    // Every segment from an outside point has an outside piece at that point.
    std::fill(sight.begin(), sight.end(), kHidden);
    return;
  }
  std::fill(sight.begin(), sight.end(), kUnreached);
  std::vector<Fan> fans;
  const auto& tris = m_tri->Triangles();
  // The triangle sides the point lies on (within the on-tolerance), or the
  // triangle it lies in.
  bool placed = false;
  bool regular = true;
  for (std::size_t t = 0; t < tris.size() && !placed; ++t) {
    const Triangle& tri = tris[t];
    // Distance to each side (as a segment: a point on a side's extension
    // beyond the triangle is not on it), and whether the point is inside.
    double minD = 1e300;
    int side = -1;
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      const Vec2 a = m_v[static_cast<std::size_t>(tri.v[static_cast<std::size_t>(k)])];
      const Vec2 b = m_v[static_cast<std::size_t>(tri.v[static_cast<std::size_t>((k + 1) % 3)])];
      if (Orient(a, b, p) < 0.0) inside = false;
      const double d = DistPointSegment(p, a, b);
      if (d < minD) {
        minD = d;
        side = k;
      }
    }
    if (!inside && minD > m_on) continue;
    placed = true;
    if (minD > m_band) {
      for (int k = 0; k < 3; ++k)
        fans.push_back({tri.v[static_cast<std::size_t>(k)], tri.v[static_cast<std::size_t>((k + 1) % 3)], tri.nb[static_cast<std::size_t>(k)]});
      continue;
    }
    if (minD > m_on) {
      regular = false;  // close to a side but not on it
      continue;
    }
    // On side (x, y): two sub-cones in this triangle, two more in its neighbour.
    const int x = tri.v[static_cast<std::size_t>(side)], y = tri.v[static_cast<std::size_t>((side + 1) % 3)];
    if (Norm(p - m_v[static_cast<std::size_t>(x)]) <= m_band || Norm(p - m_v[static_cast<std::size_t>(y)]) <= m_band) {
      regular = false;
      continue;
    }
    const auto addSub = [&](const Triangle& tr, int sd) {
      fans.push_back({tr.v[static_cast<std::size_t>((sd + 1) % 3)], tr.v[static_cast<std::size_t>((sd + 2) % 3)], tr.nb[static_cast<std::size_t>((sd + 1) % 3)]});
      fans.push_back({tr.v[static_cast<std::size_t>((sd + 2) % 3)], tr.v[static_cast<std::size_t>(sd)], tr.nb[static_cast<std::size_t>((sd + 2) % 3)]});
    };
    addSub(tri, side);
    const int nbT = tri.nb[static_cast<std::size_t>(side)];
    if (nbT >= 0) {
      const Triangle& o = tris[static_cast<std::size_t>(nbT)];
      int os = 0;
      while (!(o.v[static_cast<std::size_t>(os)] == y && o.v[static_cast<std::size_t>((os + 1) % 3)] == x)) ++os;
      addSub(o, os);
    }
  }
  if (!placed || !regular) {
    std::fill(sight.begin(), sight.end(), kUnknown);
    Finish(src, false, sight);
    return;
  }
  Expand(src, fans, sight);
}

void AreaVisibility::Expand(const Source& src, const std::vector<Fan>& fans, std::vector<signed char>& sight) const {
  struct Win {
    int tri, right, left;  // triangle to enter, across the window right-left
    Vec2 r, l;             // exact cone: pivots (points)
    bool exact;
    Vec2 oR, oL;           // outer cone (every pivot widened by its clearance): directions
    Vec2 iR, iL;           // inner cone (every pivot narrowed by its clearance)
    bool inner;
  };
  const Vec2 p = src.pos;
  bool regular = true;
  std::vector<Win> stack;
  const auto& tris = m_tri->Triangles();
  const auto V = [&](int i) { return m_v[static_cast<std::size_t>(i)]; };
  // The window ends are seen along triangle sides. Sure only when no
  // vertex comes within a clearance of such a side (a sliver triangle, or
  // a thin outline whose vertices may lie just outside a boundary side).
  const double sliver = 2.0 * m_band;
  std::vector<int> doubtful;
  for (const Fan& f : fans) {
    const Vec2 r = V(f.right) - p, l = V(f.left) - p;
    if (m_thin || std::fabs(Cross(r, l)) / Norm(r) <= sliver) doubtful.push_back(f.right);
    if (m_thin || std::fabs(Cross(r, l)) / Norm(l) <= sliver) doubtful.push_back(f.left);
  }
  for (const Fan& f : fans) {
    for (int end : {f.right, f.left})
      if (std::find(doubtful.begin(), doubtful.end(), end) == doubtful.end()) sight[static_cast<std::size_t>(end)] = kVisible;
      else if (sight[static_cast<std::size_t>(end)] == kUnreached) sight[static_cast<std::size_t>(end)] = kUnknown;
  }
  for (const Fan& f : fans) {
    if (f.tri < 0) continue;
    const Vec2 oR = Widen(V(f.right) - p, f.right, -1, regular), oL = Widen(V(f.left) - p, f.left, +1, regular);
    // The cone tests need cones below a half turn; a flatter one (a sliver
    // triangle at the source) leaves the unreached vertices undecided.
    if (Cross(oR, oL) <= 0.0 || Cross(V(f.right) - p, V(f.left) - p) <= 0.0) {
      regular = false;
      continue;
    }
    const Vec2 iR = Widen(V(f.right) - p, f.right, +1, regular), iL = Widen(V(f.left) - p, f.left, -1, regular);
    stack.push_back({f.tri, f.right, f.left, V(f.right), V(f.left), true, oR, oL, iR, iL, Cross(iR, iL) > 0.0});
  }
  while (!stack.empty()) {
    const Win w = stack.back();
    stack.pop_back();
    ++m_stats.expanded;
    const Triangle& tri = tris[static_cast<std::size_t>(w.tri)];
    int m = 0;
    while (tri.v[static_cast<std::size_t>(m)] != w.left) ++m;
    // Counter-clockwise: left, right, c.
    const int c = tri.v[static_cast<std::size_t>((m + 2) % 3)];
    const int sideRC = (m + 1) % 3;  // right -> c
    const int sideCL = (m + 2) % 3;  // c -> left
    const Vec2 cv = V(c) - p;
    const double clen = Norm(cv);
    const double crR = Cross(w.r - p, cv), crL = Cross(w.l - p, cv);
    // Sure only with clearance from every pivot on the way: the segment
    // test's point tests are not reliable within a tolerance or two of a
    // vertex.
    const bool sure = w.inner && w.exact && crR > m_fp * clen && crL < -m_fp * clen && Cross(w.iR, cv) > 0.0 &&
                      Cross(w.iL, cv) < 0.0;
    signed char& sc = sight[static_cast<std::size_t>(c)];
    if (sure) {
      sc = kVisible;
    } else if (Cross(w.oR, cv) >= 0.0 && Cross(w.oL, cv) <= 0.0 && sc != kVisible) {
      sc = kUnknown;
    }
    // Right part: window right-c.
    const int nRC = tri.nb[static_cast<std::size_t>(sideRC)];
    if (nRC >= 0) {
      const Vec2 l2 = crL < 0.0 ? V(c) : w.l;
      const bool ex = w.exact && Cross(w.r - p, l2 - p) > 0.0;
      const Vec2 oc = Widen(cv, c, +1, regular);
      const Vec2 oL2 = Cross(w.oL, oc) < 0.0 ? oc : w.oL;
      const Vec2 ic = Widen(cv, c, -1, regular);
      const Vec2 iL2 = Cross(w.iL, ic) < 0.0 ? ic : w.iL;
      const bool in2 = w.inner && Cross(w.iR, iL2) > 0.0;
      if (Cross(w.oR, oL2) > 0.0) stack.push_back({nRC, w.right, c, w.r, l2, ex, w.oR, oL2, w.iR, iL2, in2});
    }
    // Left part: window c-left.
    const int nCL = tri.nb[static_cast<std::size_t>(sideCL)];
    if (nCL >= 0) {
      const Vec2 r2 = crR > 0.0 ? V(c) : w.r;
      const bool ex = w.exact && Cross(r2 - p, w.l - p) > 0.0;
      const Vec2 oc = Widen(cv, c, -1, regular);
      const Vec2 oR2 = Cross(w.oR, oc) > 0.0 ? oc : w.oR;
      const Vec2 ic = Widen(cv, c, +1, regular);
      const Vec2 iR2 = Cross(w.iR, ic) > 0.0 ? ic : w.iR;
      const bool in2 = w.inner && Cross(iR2, w.iL) > 0.0;
      if (Cross(oR2, w.oL) > 0.0) stack.push_back({nCL, c, w.left, r2, w.l, ex, oR2, w.oL, iR2, w.iL, in2});
    }
  }
  Finish(src, regular, sight);
}

void AreaVisibility::MarkNearMisses(const Source& src, std::vector<signed char>& sight) const {
  // An unreached vertex q is hidden for sure only when the segment to it
  // passes no vertex v at a distance between "on" and the clearance: there
  // the segment test's own tolerances may find no crossing at all. Vertices
  // are bucketed by direction (pseudo-angle, 0..4) so that each v looks only
  // at the directions within its clearance.
  const int n = Size();
  const Vec2 p = src.pos;
  const int buckets = 4 * n;
  std::vector<double> ang(static_cast<std::size_t>(n)), dist(static_cast<std::size_t>(n));
  std::vector<int> head(static_cast<std::size_t>(buckets), -1), next(static_cast<std::size_t>(n), -1);
  const auto pseudo = [](Vec2 d) {
    const double s = std::fabs(d.x) + std::fabs(d.y);
    if (s == 0.0) return 0.0;
    const double t = d.y / s;  // -1..1
    return d.x >= 0.0 ? (t < 0.0 ? 4.0 + t : t) : 2.0 - t;
  };
  const auto bucketOf = [&](double a) { return std::clamp(static_cast<int>(a / 4.0 * buckets), 0, buckets - 1); };
  bool anyUnreached = false;
  for (int j = 0; j < n; ++j) {
    const Vec2 d = m_v[static_cast<std::size_t>(j)] - p;
    ang[static_cast<std::size_t>(j)] = pseudo(d);
    dist[static_cast<std::size_t>(j)] = std::sqrt(Dot(d, d));
    // Only the unreached vertices are looked up by direction.
    if (j == src.vertex || sight[static_cast<std::size_t>(j)] != kUnreached) continue;
    anyUnreached = true;
    const int b = bucketOf(ang[static_cast<std::size_t>(j)]);
    next[static_cast<std::size_t>(j)] = head[static_cast<std::size_t>(b)];
    head[static_cast<std::size_t>(b)] = j;
  }
  if (!anyUnreached) return;
  for (int v = 0; v < n; ++v) {
    if (v == src.vertex) continue;
    const double dv = dist[static_cast<std::size_t>(v)];
    if (dv <= m_band) continue;  // the source itself or a vertex next to it: irregular, handled elsewhere
    const double w = std::min(m_bandAt[static_cast<std::size_t>(v)] / dv * 1.01, 0.5);
    const double a = ang[static_cast<std::size_t>(v)];
    const Vec2 pv = m_v[static_cast<std::size_t>(v)] - p;
    const int b1 = static_cast<int>(std::floor((a - w) / 4.0 * buckets));
    const int b2 = static_cast<int>(std::floor((a + w) / 4.0 * buckets));
    for (int bb = b1; bb <= b2; ++bb) {
      const int b = ((bb % buckets) + buckets) % buckets;
      for (int q = head[static_cast<std::size_t>(b)]; q >= 0; q = next[static_cast<std::size_t>(q)]) {
        if (q == v || sight[static_cast<std::size_t>(q)] != kUnreached || dist[static_cast<std::size_t>(q)] <= dv) continue;
        const Vec2 pq = m_v[static_cast<std::size_t>(q)] - p;
        if (Dot(pq, pv) <= 0.0) continue;
        const double off = std::fabs(Cross(pq, pv)) / dist[static_cast<std::size_t>(q)];
        if (off > m_on && off <= m_bandAt[static_cast<std::size_t>(v)]) sight[static_cast<std::size_t>(q)] = kUnknown;
      }
    }
  }
}

void AreaVisibility::Finish(const Source& src, bool regular, std::vector<signed char>& sight) const {
  const bool sureHidden = regular && !m_thin;
  if (sureHidden) MarkNearMisses(src, sight);
  for (std::size_t j = 0; j < sight.size(); ++j) {
    signed char& s = sight[j];
    if (s == kUnreached) s = sureHidden ? kHidden : kUnknown;
    if (s != kUnknown) continue;
    if (src.vertex == static_cast<int>(j)) {
      s = kVisible;
      continue;
    }
    ++m_stats.walked;
    s = static_cast<signed char>(Walk(src, VertexSource(static_cast<int>(j))));
    if (s == kUnknown) ++m_stats.unknown;
  }
}

AreaVisibility::Status AreaVisibility::Sector(int w, Vec2 dir) const {
  // Where direction dir leads from vertex w: into the outline, out of it,
  // or along one of w's edges.
  const Vec2 c = m_v[static_cast<std::size_t>(w)];
  Vec2 a = m_v[static_cast<std::size_t>(Next(w))] - c, b = m_v[static_cast<std::size_t>(Prev(w))] - c;
  if (m_orient < 0) std::swap(a, b);  // interior from a counter-clockwise to b
  for (const Vec2& e : {a, b}) {
    if (Dot(dir, e) <= 0.0) continue;
    const double lateral = std::fabs(Cross(dir, e));
    if (lateral <= 2.0 * m_on) return kOn;
    if (lateral <= m_band) return kAmb;
  }
  // Angles counter-clockwise from a: the interior spans (0, span).
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  const double ta = std::atan2(a.y, a.x);
  double span = std::atan2(b.y, b.x) - ta, pos = std::atan2(dir.y, dir.x) - ta;
  while (span <= 0.0) span += kTwoPi;
  while (pos < 0.0) pos += kTwoPi;
  while (pos >= kTwoPi) pos -= kTwoPi;
  if (pos < 1e-12 || std::fabs(pos - span) < 1e-12 || pos > kTwoPi - 1e-12) return kAmb;
  return pos < span ? kIn : kOut;
}

AreaVisibility::Status AreaVisibility::EdgeSide(int e, Vec2 pos, Vec2 dir) const {
  // Where direction dir leads from a point pos on the inside of edge e.
  const Vec2 a = m_v[static_cast<std::size_t>(e)], b = m_v[static_cast<std::size_t>(Next(e))];
  const double la = std::fabs(Cross(dir, a - pos)), lb = std::fabs(Cross(dir, b - pos));
  if (la <= 2.0 * m_on && lb <= 2.0 * m_on) return kOn;
  if (std::min(la, lb) <= m_band && std::max(la, lb) <= m_band) return kAmb;
  const Vec2 ed = b - a;
  const double side = Cross(ed, dir) / Norm(ed) * m_orient;
  if (std::fabs(side) < 1e-9) return kAmb;
  return side > 0.0 ? kIn : kOut;
}

bool AreaVisibility::DeepInside(Vec2 p) const {
  // Crossing number along a ray to the east, over the edges near it; used
  // for points well away from every edge only.
  std::vector<int> near;
  m_grid->EdgesNearSegment(p, {m_xMax + 1.0, p.y}, 0.0, near);
  bool inside = false;
  for (int e : near) {
    const Vec2 a = m_v[static_cast<std::size_t>(e)], b = m_v[static_cast<std::size_t>(Next(e))];
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

int AreaVisibility::Walk(const Source& a, const Source& b) const {
  // An exact walk along the segment a-b: its events (vertices on it, edges
  // crossing it) in order, and what lies between them. Stretches where an
  // edge or vertex comes near the segment without being clearly on it or
  // off it are doubtful zones: the segment test's tolerances may go either
  // way there. Outside a zone the walk still decides: a deep outside piece
  // clear of every zone makes the segment hidden whatever the zones hold.
  if (!a.ok || !b.ok) return kUnknown;
  if ((a.vertex < 0 && a.hostEdge < 0 && a.free == kOut) || (b.vertex < 0 && b.hostEdge < 0 && b.free == kOut))
    return kHidden;
  const Vec2 P = a.pos, Q = b.pos;
  const double L = Norm(Q - P);
  if (L <= m_band) return kUnknown;
  const Vec2 d = (Q - P) * (1.0 / L);
  m_cand.clear();
  m_grid->EdgesNearSegment(P, Q, m_band, m_cand);

  struct Event {
    double t;
    int vertex;  // -1: an edge crossing
  };
  std::vector<Event> events;
  std::vector<std::pair<double, double>> zones;
  const auto addZone = [&](double t1, double t2) {
    zones.push_back({std::min(t1, t2) - m_band, std::max(t1, t2) + m_band});
  };
  enum Cls { kOnSeg, kFar, kNear };
  struct End {
    double t, h;
    Cls cls;
  };
  const auto classify = [&](int w) {
    End r;
    if (w == a.vertex) return End{0.0, 0.0, kOnSeg};
    if (w == b.vertex) return End{L, 0.0, kOnSeg};
    const Vec2 rel = m_v[static_cast<std::size_t>(w)] - P;
    r.t = Dot(rel, d);
    r.h = Cross(d, rel);
    const double dseg = r.t < 0.0 ? Norm(rel) : (r.t > L ? Norm(m_v[static_cast<std::size_t>(w)] - Q) : std::fabs(r.h));
    if (std::fabs(r.h) <= m_on && r.t >= -m_on && r.t <= L + m_on)
      r.cls = kOnSeg;
    else if (dseg > m_band)
      r.cls = kFar;
    else
      r.cls = kNear;
    return r;
  };
  std::vector<int> onVertices;
  for (int e : m_cand) {
    if (e == a.hostEdge || e == b.hostEdge) continue;
    const int u = e, v = Next(e);
    const End cu = classify(u), cv = classify(v);
    if (cu.cls == kNear || cv.cls == kNear) {
      // The stretch where this edge runs within twice the clearance of the
      // segment's line is doubtful.
      double s1 = 0.0, s2 = 1.0;
      const double lim = 2.0 * m_band;
      if (cu.h != cv.h) {
        double x1 = (-lim - cu.h) / (cv.h - cu.h), x2 = (lim - cu.h) / (cv.h - cu.h);
        if (x1 > x2) std::swap(x1, x2);
        s1 = std::max(0.0, x1);
        s2 = std::min(1.0, x2);
      }
      if (s1 > s2) s1 = s2 = 0.0;
      addZone(std::clamp(cu.t + (cv.t - cu.t) * s1, 0.0, L), std::clamp(cu.t + (cv.t - cu.t) * s2, 0.0, L));
      continue;
    }
    const bool uEnd = u == a.vertex || u == b.vertex, vEnd = v == a.vertex || v == b.vertex;
    if (cu.cls == kOnSeg && !uEnd) onVertices.push_back(u);
    if (cv.cls == kOnSeg && !vEnd) onVertices.push_back(v);
    if (uEnd || vEnd || cu.cls == kOnSeg || cv.cls == kOnSeg) continue;
    // Both ends far from the segment: a crossing, or nothing.
    const Vec2 pu = m_v[static_cast<std::size_t>(u)], pv = m_v[static_cast<std::size_t>(v)];
    if (DistPointSegment(P, pu, pv) <= m_band) addZone(0.0, 0.0);
    if (DistPointSegment(Q, pu, pv) <= m_band) addZone(L, L);
    if ((cu.h > 0.0) != (cv.h > 0.0)) {
      const double tx = cu.t + (cv.t - cu.t) * cu.h / (cu.h - cv.h);
      if (tx >= 0.0 && tx <= L) events.push_back({tx, -1});
    }
  }
  std::sort(onVertices.begin(), onVertices.end());
  onVertices.erase(std::unique(onVertices.begin(), onVertices.end()), onVertices.end());
  for (int w : onVertices) events.push_back({Dot(m_v[static_cast<std::size_t>(w)] - P, d), w});
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.t < y.t; });
  for (std::size_t k = 0; k < events.size(); ++k) {
    if (events[k].t < m_band || events[k].t > L - m_band) addZone(events[k].t, events[k].t);
    if (k > 0 && events[k].t - events[k - 1].t <= m_band) addZone(events[k - 1].t, events[k].t);
  }
  const auto clear = [&](double t1, double t2) {
    for (const auto& [z1, z2] : zones)
      if (z1 <= t2 && t1 <= z2) return false;
    return true;
  };
  constexpr Status kUnsure = kAmb;  // status not known on this stretch
  Status st;
  if (a.vertex >= 0)
    st = Sector(a.vertex, d);
  else if (a.hostEdge >= 0)
    st = EdgeSide(a.hostEdge, P, d);
  else
    st = kIn;
  bool unsure = !zones.empty();
  double from = 0.0;
  // Settles the piece [from, to]: true when it is a deep outside piece.
  const auto piece = [&](double to) {
    if (!clear(from, to)) {
      st = kUnsure;
      unsure = true;
      return false;
    }
    if (st != kOut && st != kUnsure) return false;
    const Vec2 mid = P + d * ((from + to) / 2.0);
    double depth = 1e300;
    for (int e : m_cand)
      depth = std::min(depth, DistPointSegment(mid, m_v[static_cast<std::size_t>(e)], m_v[static_cast<std::size_t>(Next(e))]));
    if (depth <= m_deep) {
      unsure = true;
      return false;
    }
    if (st == kOut) return true;
    // Status unknown: a deep midpoint can be located.
    if (!DeepInside(mid)) return true;
    st = kIn;
    return false;
  };
  if (st == kAmb) unsure = true;
  for (const Event& ev : events) {
    if (piece(ev.t)) return kHidden;
    if (ev.vertex < 0) {
      if (st == kOn) {
        st = kUnsure;
        unsure = true;
      } else if (st != kUnsure) {
        st = st == kIn ? kOut : kIn;
      }
    } else {
      if (st != kUnsure && Sector(ev.vertex, d * -1.0) != st) unsure = true;
      st = Sector(ev.vertex, d);  // kAmb (unsure) when the direction is doubtful
      if (st == kAmb) unsure = true;
    }
    from = ev.t;
  }
  if (piece(L)) return kHidden;
  if (unsure || st == kUnsure) return kUnknown;
  Status end;
  if (b.vertex >= 0)
    end = Sector(b.vertex, d * -1.0);
  else if (b.hostEdge >= 0)
    end = EdgeSide(b.hostEdge, Q, d * -1.0);
  else
    end = kIn;
  if (end != st) return kUnknown;
  return kVisible;
}

}  // namespace QobRoute
