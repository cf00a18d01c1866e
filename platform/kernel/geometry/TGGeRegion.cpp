// TGGeRegion and TSearchRegionFromCurve: the bounded faces of a planar
// arrangement of curve pieces.

#include "interfaces/kernel/TGGeRegion.h"

#include <algorithm>
#include <cmath>

#include "interfaces/kernel/GeTolerance.h"
#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

namespace {

// Signed area of a closed loop of pieces (positive counter-clockwise).
double LoopArea(const std::vector<TGGeCurveSegment>& loop) {
  double area = 0.0;
  for (const TGGeCurveSegment& s : loop) {
    const TADSGePoint3d& a = s.GetStartPoint();
    const TADSGePoint3d& b = s.GetEndPoint();
    area += 0.5 * (a.x * b.y - b.x * a.y);
    if (s.Is(TGGeCurveSegment::kArc)) {
      const double r = s.GetRadius();
      const double theta = s.GetSweep();
      area += 0.5 * r * r * (theta - std::sin(theta));
    }
  }
  return area;
}

struct HalfEdge {
  int from = 0;
  int to = 0;
  TGGeCurveSegment piece;  // in the direction from -> to
  double angle = 0.0;      // departure direction at `from`
  double curvature = 0.0;  // signed, positive turning left
  int twin = 0;
  bool used = false;
};

}  // namespace

TGGeRegion::TGGeRegion(std::vector<TGGeCurveSegment> loop) : m_loop(std::move(loop)) {}

double TGGeRegion::GetArea() const { return std::fabs(LoopArea(m_loop)); }

int TGGeRegion::CenterPoly2D(TGGePoly2D& poly) const {
  if (m_loop.empty()) return 0;
  TGGePoly2D out(1);
  for (const TGGeCurveSegment& s : m_loop) out.AppendNode(s.GetStartPoint(), s.GetBulge(), 0);
  if (out.PathArea() < 0.0) out.Reverse();
  poly = std::move(out);
  return 1;
}

TSearchRegionFromCurve::TSearchRegionFromCurve() = default;
TSearchRegionFromCurve::~TSearchRegionFromCurve() = default;

TGGeRegion* TSearchRegionFromCurve::GetRegion(int index) const {
  if (index < 0 || index >= GetRegionCount()) return nullptr;
  return m_regions[static_cast<std::size_t>(index)].get();
}

TGGeRegion* TSearchRegionFromCurve::SearchRegions() { return GetRegion(0); }

int TSearchRegionFromCurve::InitStart(const TDPtrList<TGGeCurveSegment>& curves) {
  m_regions.clear();

  // Pieces with length; a circle is taken as two half circles.
  std::vector<TGGeCurveSegment> pieces;
  for (int i = 0; i < curves.Length(); ++i) {
    const TGGeCurveSegment* c = curves.GetAt(i);
    if (!c || c->GetLength() < GeEps) continue;
    if (c->Is(TGGeCurveSegment::kCircle)) {
      const TADSGePoint3d a = c->GetStartPoint();
      const TADSGePoint3d b = c->GetCenter() * 2.0 - a;
      pieces.emplace_back(a, b, 1.0);
      pieces.emplace_back(b, a, 1.0);
    } else {
      pieces.push_back(*c);
    }
  }

  // Nodes: ends closer than GeEps are one node.
  std::vector<TADSGePoint3d> nodes;
  const auto nodeOf = [&nodes](const TADSGePoint3d& p) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (Dist2d(nodes[i], p) < GeEps) return static_cast<int>(i);
    nodes.push_back(p);
    return static_cast<int>(nodes.size() - 1);
  };
  struct Edge {
    int a;
    int b;
    TGGeCurveSegment piece;
    bool alive;
  };
  std::vector<Edge> edges;
  for (const TGGeCurveSegment& p : pieces) {
    const int a = nodeOf(p.GetStartPoint());
    const int b = nodeOf(p.GetEndPoint());
    if (a == b) continue;
    bool dup = false;
    for (const Edge& e : edges)
      if (e.piece.IsSameAs(p, GeEps, false)) dup = true;
    if (!dup) edges.push_back({a, b, p, true});
  }

  // Drop dangling pieces: an end that no other piece reaches bounds nothing.
  std::vector<int> degree(nodes.size(), 0);
  for (const Edge& e : edges) {
    ++degree[static_cast<std::size_t>(e.a)];
    ++degree[static_cast<std::size_t>(e.b)];
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (Edge& e : edges) {
      if (!e.alive) continue;
      if (degree[static_cast<std::size_t>(e.a)] < 2 || degree[static_cast<std::size_t>(e.b)] < 2) {
        e.alive = false;
        --degree[static_cast<std::size_t>(e.a)];
        --degree[static_cast<std::size_t>(e.b)];
        changed = true;
      }
    }
  }

  // Half-edges, each with its departure direction and turning.
  std::vector<HalfEdge> half;
  for (const Edge& e : edges) {
    if (!e.alive) continue;
    TGGeCurveSegment fwd = e.piece;
    fwd.SetStartPoint(nodes[static_cast<std::size_t>(e.a)]);
    fwd.SetEndPoint(nodes[static_cast<std::size_t>(e.b)]);
    fwd.Set(fwd.GetStartPoint(), fwd.GetEndPoint(), e.piece.GetBulge());
    TGGeCurveSegment back = fwd;
    back.Reverse();
    const int index = static_cast<int>(half.size());
    for (const TGGeCurveSegment* s : {&fwd, &back}) {
      HalfEdge h;
      h.from = s == &fwd ? e.a : e.b;
      h.to = s == &fwd ? e.b : e.a;
      h.piece = *s;
      h.angle = s->TangentAngle(0.0);
      const double r = s->GetRadius();
      h.curvature = s->Is(TGGeCurveSegment::kArc) && r > 0.0 ? (s->GetSweep() > 0.0 ? 1.0 : -1.0) / r : 0.0;
      half.push_back(h);
    }
    half[static_cast<std::size_t>(index)].twin = index + 1;
    half[static_cast<std::size_t>(index) + 1].twin = index;
  }

  // Outgoing half-edges of each node, counter-clockwise by direction (at
  // equal directions the one turning more to the left comes later).
  std::vector<std::vector<int>> around(nodes.size());
  for (std::size_t i = 0; i < half.size(); ++i) around[static_cast<std::size_t>(half[i].from)].push_back(static_cast<int>(i));
  const auto directionKey = [](double angle) {
    auto key = static_cast<long long>(std::llround(angle * 1e8));
    if (key >= static_cast<long long>(std::llround(kTwoPi * 1e8))) key = 0;
    return key;
  };
  for (auto& out : around) {
    std::sort(out.begin(), out.end(), [&half, &directionKey](int x, int y) {
      const HalfEdge& a = half[static_cast<std::size_t>(x)];
      const HalfEdge& b = half[static_cast<std::size_t>(y)];
      const long long ka = directionKey(a.angle);
      const long long kb = directionKey(b.angle);
      if (ka != kb) return ka < kb;
      return a.curvature < b.curvature;
    });
  }

  // Walk the faces: after arriving at a node, leave by the half-edge that
  // comes next clockwise from the way back. Faces so traced lie to the
  // left of their half-edges; the bounded ones run counter-clockwise.
  for (std::size_t start = 0; start < half.size(); ++start) {
    if (half[start].used) continue;
    std::vector<TGGeCurveSegment> loop;
    std::size_t cur = start;
    bool ok = true;
    while (!half[cur].used) {
      half[cur].used = true;
      loop.push_back(half[cur].piece);
      const std::vector<int>& out = around[static_cast<std::size_t>(half[cur].to)];
      const int twin = half[cur].twin;
      const auto it = std::find(out.begin(), out.end(), twin);
      if (it == out.end()) {
        ok = false;
        break;
      }
      const std::size_t k = static_cast<std::size_t>(it - out.begin());
      cur = static_cast<std::size_t>(out[(k + out.size() - 1) % out.size()]);
    }
    if (!ok || cur != start || loop.size() < 2) continue;
    if (LoopArea(loop) > GeEps * GeEps) m_regions.push_back(std::make_unique<TGGeRegion>(std::move(loop)));
  }
  std::stable_sort(m_regions.begin(), m_regions.end(),
                   [](const auto& a, const auto& b) { return a->GetArea() > b->GetArea(); });
  return GetRegionCount();
}
