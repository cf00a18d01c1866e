// Plane geometry for selection, intersection and extents.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/Geometry2d.h"

namespace qob::host {

// Computes intersections, hit tests, clipping and extents for drawn segments and arcs, working
// mainly in the XY plane. IntersectGraphics pairs up the primitives of two drawings and sends each
// pair to a segment or arc solver, and the solvers append to one shared list through AddUnique.
// Arc angles are in radians and run counter-clockwise from startAngle to endAngle, with AngleOnArc
// deciding whether a direction falls inside. Lengths are compared within kTol, which the solvers
// divide by a length or radius when they need a parameter or angle tolerance.
AcGePoint3d DrawnArc::startPoint() const {
  return {center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle), center.z};
}
AcGePoint3d DrawnArc::endPoint() const { return {center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle), center.z}; }
// The small allowance accepts a full turn whose span rounding has left just below two pi.
bool DrawnArc::isFullCircle() const { return endAngle - startAngle >= 2 * std::numbers::pi - 1e-12; }

}  // namespace qob::host

namespace qob::host::geo {

constexpr double kPi = std::numbers::pi;

// Positive when b lies counter-clockwise of a, zero when they are parallel. Its size is |a| |b|
// sin(angle), which the parallel test in IntersectSegSeg relies on.
double Cross(const AcGeVector2d& a, const AcGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// Result is in [0, 2 pi). fmod keeps the sign of its input, so -pi/2 needs a turn added to become
// 3 pi/2.
double NormalizeAngle(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  // A tiny negative angle plus a full turn can round to exactly 2 pi, which would fall outside the
  // range.
  if (a >= 2 * kPi) a = 0;
  return a;
}

// Measures from start, so arcs passing through angle 0 need no special case. With start 3 pi/2 and
// end 5 pi/2, the angle 0 gives rel = pi/2, within the span of pi. end must not be less than
// start.
bool AngleOnArc(double a, double start, double end, double tol) {
  if (end - start >= 2 * kPi - tol) return true;
  double rel = NormalizeAngle(a - start);
  double span = end - start;
  // The second test accepts an angle just before start, which normalizes to nearly a full turn.
  return rel <= span + tol || rel >= 2 * kPi - tol;
}

std::vector<AcGePoint3d> FlattenArc(const DrawnArc& arc, double maxStep) {
  double span = arc.endAngle - arc.startAngle;
  // Rounds up so that no step exceeds maxStep, with at least one chord even for an empty span. A
  // span of pi with steps of pi/4 gives 4 chords and 5 points.
  int n = std::max(1, static_cast<int>(std::ceil(span / maxStep)));
  std::vector<AcGePoint3d> pts;
  pts.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    double a = arc.startAngle + span * i / n;
    pts.emplace_back(arc.center.x + arc.radius * std::cos(a), arc.center.y + arc.radius * std::sin(a), arc.center.z);
  }
  return pts;
}

// Heights are dropped and arcs become chords. The drawing's points and areas contribute nothing
// here.
std::vector<Seg2> AllSegments(const DrawnGraphics& g) {
  std::vector<Seg2> out;
  for (const auto& s : g.segments) out.push_back({s.start.convert2d(), s.end.convert2d()});
  for (const auto& a : g.arcs) {
    auto pts = FlattenArc(a);
    for (std::size_t i = 1; i < pts.size(); ++i) out.push_back({pts[i - 1].convert2d(), pts[i].convert2d()});
  }
  return out;
}

// Compares with everything already in out, including points the caller put there, so a corner
// shared by two segments is reported once. The first point found is the one kept.
static void AddUnique(std::vector<AcGePoint3d>& out, const AcGePoint3d& p) {
  for (const auto& q : out)
    if (std::fabs(q.x - p.x) <= kTol && std::fabs(q.y - p.y) <= kTol && std::fabs(q.z - p.z) <= kTol) return;
  out.push_back(p);
}

// Scales the tolerance with length, but never below kTol itself.
static double RelTol(double len) { return kTol * std::max(1.0, len); }

// Solves p + r * tS = q + u * tT in XY. The height of a hit comes from s, so the order of the
// arguments matters.
void IntersectSegSeg(const DrawnSegment& s, bool extendS, const DrawnSegment& t, bool extendT, std::vector<AcGePoint3d>& out) {
  AcGePoint2d p = s.start.convert2d(), q = t.start.convert2d();
  AcGeVector2d r = s.end.convert2d() - p, u = t.end.convert2d() - q;
  double denom = Cross(r, u);
  double lr = r.length(), lu = u.length();
  if (lr == 0 && lu == 0) {
    if (p.distanceTo(q) <= kTol) AddUnique(out, s.start);
    return;
  }
  if (std::fabs(denom) <= 1e-12 * std::max(1.0, lr * lu)) {
    // Parallel: collinear overlaps give their end points.
    if (lr > 0 && std::fabs(Cross(r, q - p)) > RelTol(lr) * lr) return;
    if (lr == 0) return;
    if (extendS && extendT) return;  // the same infinite line: no single points
    // Keeps an end point only if it lies on both segments. For 0..4 and 2..6 along one axis, the
    // ends 4 and 2 pass, while 0 and 6 fail on the other segment.
    auto addIfOn = [&](const AcGePoint2d& x) {
      double tS = (x - p).dotProduct(r) / (lr * lr);
      double tT = lu > 0 ? (x - q).dotProduct(u) / (lu * lu) : 0;
      double epsS = kTol / lr, epsT = lu > 0 ? kTol / lu : 1;
      if ((extendS || (tS >= -epsS && tS <= 1 + epsS)) && (extendT || (tT >= -epsT && tT <= 1 + epsT)))
        AddUnique(out, {x.x, x.y, s.start.z + (s.end.z - s.start.z) * std::clamp(tS, 0.0, 1.0)});
    };
    addIfOn(p);
    addIfOn(s.end.convert2d());
    addIfOn(q);
    addIfOn(t.end.convert2d());
    return;
  }
  // Crossing both sides of the equation with u removes tT, and crossing with r removes tS.
  double tS = Cross(q - p, u) / denom;
  double tT = Cross(q - p, r) / denom;
  // Parameters run 0 to 1 over a segment, so the distance tolerance is divided by its length.
  double epsS = lr > 0 ? kTol / lr : 0, epsT = lu > 0 ? kTol / lu : 0;
  if (!extendS && (tS < -epsS || tS > 1 + epsS)) return;
  if (!extendT && (tT < -epsT || tT > 1 + epsT)) return;
  AcGePoint2d x = p + r * tS;
  AddUnique(out, {x.x, x.y, s.start.z + (s.end.z - s.start.z) * tS});
}

// Drops a perpendicular from the centre to the line and steps half a chord each way: radius 5 at
// distance 3 gives hits 4 either side of the foot. zFromArc chooses which primitive supplies the
// height.
void IntersectSegArc(const DrawnSegment& s, bool extendS, const DrawnArc& a, bool extendA, std::vector<AcGePoint3d>& out, bool zFromArc) {
  AcGePoint2d p = s.start.convert2d(), c = a.center.convert2d();
  AcGeVector2d d = s.end.convert2d() - p;
  double len = d.length();
  if (len == 0) return;
  AcGeVector2d u = d / len;
  double tFoot = (c - p).dotProduct(u);  // along the line, in length units
  AcGePoint2d foot = p + u * tFoot;
  double dist = foot.distanceTo(c);
  double tol = RelTol(a.radius);
  if (dist > a.radius + tol) return;
  // A line within tolerance of tangency gives one hit at the foot; this also keeps the square root
  // from going negative.
  double half = dist >= a.radius - tol ? 0.0 : std::sqrt(a.radius * a.radius - dist * dist);
  double ts[2] = {tFoot - half, tFoot + half};
  int count = half == 0.0 ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    double t = ts[i];
    // u is a unit vector, so t is a length and kTol applies to it directly.
    if (!extendS && (t < -kTol || t > len + kTol)) continue;
    AcGePoint2d x = p + u * t;
    double ang = std::atan2(x.y - c.y, x.x - c.x);
    if (!extendA && !AngleOnArc(ang, a.startAngle, a.endAngle, kTol / std::max(a.radius, 1e-12))) continue;
    double z = zFromArc ? a.center.z : s.start.z + (s.end.z - s.start.z) * std::clamp(t / len, 0.0, 1.0);
    AddUnique(out, {x.x, x.y, z});
  }
}

void IntersectArcArc(const DrawnArc& a, bool extendA, const DrawnArc& b, bool extendB, std::vector<AcGePoint3d>& out) {
  AcGePoint2d c1 = a.center.convert2d(), c2 = b.center.convert2d();
  double d = c1.distanceTo(c2);
  double r1 = a.radius, r2 = b.radius;
  if (d <= kTol) return;  // concentric: no single points
  if (d > r1 + r2 + kTol || d < std::fabs(r1 - r2) - kTol) return;
  // Distance from c1 along the line of centres to the common chord. Two radii of 5 with centres 6
  // apart give x = 3 and h = 4.
  double x = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  // Can dip below zero when the circles only touch within tolerance; h is then taken as 0 and a
  // single point results.
  double h2 = r1 * r1 - x * x;
  double h = h2 > 0 ? std::sqrt(h2) : 0;
  AcGeVector2d e = (c2 - c1) / d;
  AcGeVector2d n(-e.y, e.x);
  AcGePoint2d base = c1 + e * x;
  AcGePoint2d cand[2] = {base + n * h, base - n * h};
  int count = h <= kTol ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    const AcGePoint2d& p = cand[i];
    double a1 = std::atan2(p.y - c1.y, p.x - c1.x), a2 = std::atan2(p.y - c2.y, p.x - c2.x);
    if (!extendA && !AngleOnArc(a1, a.startAngle, a.endAngle, kTol / std::max(r1, 1e-12))) continue;
    if (!extendB && !AngleOnArc(a2, b.startAngle, b.endAngle, kTol / std::max(r2, 1e-12))) continue;
    AddUnique(out, {p.x, p.y, a.center.z});
  }
}

// Hit heights come from a in all four pairings, which is why zFromArc is false in the first loop
// and true in the second. Points and areas take no part.
void IntersectGraphics(const DrawnGraphics& a, bool extendA, const DrawnGraphics& b, bool extendB, std::vector<AcGePoint3d>& out) {
  for (const auto& s : a.segments) {
    for (const auto& t : b.segments) IntersectSegSeg(s, extendA, t, extendB, out);
    for (const auto& arc : b.arcs) IntersectSegArc(s, extendA, arc, extendB, out, false);
  }
  for (const auto& arc : a.arcs) {
    for (const auto& t : b.segments) IntersectSegArc(t, extendB, arc, extendA, out, true);
    for (const auto& other : b.arcs) IntersectArcArc(arc, extendA, other, extendB, out);
  }
}

double DistancePointSegment(const AcGePoint2d& p, const Seg2& s) {
  AcGeVector2d d = s.b - s.a;
  double dd = d.lengthSqrd();
  if (dd == 0) return p.distanceTo(s.a);
  // Clamping moves a foot that falls beyond the segment to its nearer end.
  double t = std::clamp((p - s.a).dotProduct(d) / dd, 0.0, 1.0);
  return p.distanceTo(s.a + d * t);
}

bool PointOnPolygonBoundary(const AcGePoint2d& p, const std::vector<AcGePoint2d>& poly, double tol) {
  for (std::size_t i = 0, n = poly.size(); i < n; ++i)
    if (DistancePointSegment(p, {poly[i], poly[(i + 1) % n]}) <= tol) return true;
  return false;
}

bool PointInPolygon(const AcGePoint2d& p, const std::vector<AcGePoint2d>& poly) {
  std::size_t n = poly.size();
  // Fewer than three vertices enclose nothing, so only the boundary test can succeed; an empty
  // polygon contains no point.
  if (n < 3) return n > 0 && PointOnPolygonBoundary(p, poly, kTol);
  if (PointOnPolygonBoundary(p, poly, kTol)) return true;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const AcGePoint2d& a = poly[i];
    const AcGePoint2d& b = poly[j];
    // Even-odd rule with a ray towards positive x. The uneven comparison counts a vertex shared by
    // two edges once and passes over horizontal edges, so the division below never has a zero
    // divisor.
    if ((a.y > p.y) != (b.y > p.y)) {
      double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

bool SegmentsCross(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const AcGePoint2d& d) {
  std::vector<AcGePoint3d> pts;
  IntersectSegSeg({AcGePoint3d(a), AcGePoint3d(b)}, false, {AcGePoint3d(c), AcGePoint3d(d)}, false, pts);
  return !pts.empty();
}

// Tests the edges only: a segment lying wholly inside the polygon gives false. A touch counts as a
// crossing.
bool SegmentCrossesPolygon(const Seg2& s, const std::vector<AcGePoint2d>& poly) {
  for (std::size_t i = 0, n = poly.size(); i < n; ++i)
    if (SegmentsCross(s.a, s.b, poly[i], poly[(i + 1) % n])) return true;
  return false;
}

// Narrows the parameter range [t0, t1] against the four sides. From (0,0) to (10,0) with a box
// spanning x 2..5 and y -1..1, it ends as [0.2, 0.5]. s changes only when true is returned.
bool ClipSegment(Seg2& s, const AcGePoint2d& min, const AcGePoint2d& max) {
  double t0 = 0, t1 = 1;
  AcGeVector2d d = s.b - s.a;
  double p[4] = {-d.x, d.x, -d.y, d.y};
  double q[4] = {s.a.x - min.x, max.x - s.a.x, s.a.y - min.y, max.y - s.a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side, so the segment is either wholly outside it or not limited by it.
    if (p[i] == 0) {
      if (q[i] < -kTol) return false;
      continue;
    }
    double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1 + 1e-12) return false;
  }
  AcGePoint2d a = s.a + d * t0, b = s.a + d * t1;
  s = {a, b};
  return true;
}

// Clips against one side at a time, each pass taking the previous pass's output. A concave polygon
// cut into several parts stays one outline, joined along the box edge.
std::vector<AcGePoint2d> ClipPolygon(const std::vector<AcGePoint2d>& poly, const AcGePoint2d& min, const AcGePoint2d& max) {
  std::vector<AcGePoint2d> out = poly;
  for (int edge = 0; edge < 4 && !out.empty(); ++edge) {
    auto inside = [&](const AcGePoint2d& p) {
      switch (edge) {
        case 0: return p.x >= min.x;
        case 1: return p.x <= max.x;
        case 2: return p.y >= min.y;
        default: return p.y <= max.y;
      }
    };
    // Called only when a and b lie on opposite sides of the edge, so the divisor cannot be zero.
    auto cut = [&](const AcGePoint2d& a, const AcGePoint2d& b) {
      double t;
      switch (edge) {
        case 0: t = (min.x - a.x) / (b.x - a.x); break;
        case 1: t = (max.x - a.x) / (b.x - a.x); break;
        case 2: t = (min.y - a.y) / (b.y - a.y); break;
        default: t = (max.y - a.y) / (b.y - a.y); break;
      }
      return a + (b - a) * t;
    };
    std::vector<AcGePoint2d> in = std::move(out);
    out.clear();
    for (std::size_t i = 0, n = in.size(); i < n; ++i) {
      const AcGePoint2d& cur = in[i];
      const AcGePoint2d& prev = in[(i + n - 1) % n];
      if (inside(cur)) {
        // When the outline comes back in, the entry point must precede cur to keep the vertices in
        // order.
        if (!inside(prev)) out.push_back(cut(prev, cur));
        out.push_back(cur);
      } else if (inside(prev)) {
        out.push_back(cut(prev, cur));
      }
    }
  }
  return out;
}

// Returns false and leaves min and max untouched when there is nothing to measure.
bool GraphicsExtents(const DrawnGraphics& g, AcGePoint3d& min, AcGePoint3d& max) {
  bool any = false;
  auto add = [&](const AcGePoint3d& p) {
    if (!any) {
      min = max = p;
      any = true;
      return;
    }
    min.set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max.set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
  };
  for (const auto& s : g.segments) {
    add(s.start);
    add(s.end);
  }
  for (const auto& p : g.points) add(p);
  for (const auto& area : g.areas)
    for (const auto& p : area) add(p);
  for (const auto& a : g.arcs) {
    add(a.startPoint());
    add(a.endPoint());
    // An arc can reach beyond its ends only where it crosses an axis direction: from 45 to 135
    // degrees, the top at 90 sets the maximum y.
    for (int k = 0; k < 4; ++k) {
      double ang = k * kPi / 2;
      if (AngleOnArc(ang, a.startAngle, a.endAngle, 0))
        add({a.center.x + a.radius * std::cos(ang), a.center.y + a.radius * std::sin(ang), a.center.z});
    }
  }
  return any;
}

}  // namespace qob::host::geo
