// TGGePoly2D::Offset: every segment moved to its left, neighbours joined at
// the intersection of their extensions.

#include <cmath>
#include <optional>
#include <vector>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

namespace {

struct Piece {
  TGGeCurveSegment seg;  // moved, with its original ends moved along
  double sweep = 0.0;    // signed included angle of an arc, 0 for a line
  int vis = 0;
};

// Where two neighbouring moved pieces meet: the intersection of their
// extensions nearest to the gap between them, or nothing when the
// extensions do not meet (parallel lines, circles apart).
std::optional<TADSGePoint3d> JoinPoint(const Piece& prev, const Piece& next) {
  const TADSGePoint3d& a = prev.seg.GetEndPoint();
  const TADSGePoint3d& b = next.seg.GetStartPoint();
  TADSGePoint3d cand[2];
  int n = 0;
  const bool prevLine = prev.seg.Is(TGGeCurveSegment::kLine);
  const bool nextLine = next.seg.Is(TGGeCurveSegment::kLine);
  if (prevLine && nextLine) {
    n = IntersectLines(prev.seg.GetStartPoint(), a, b, next.seg.GetEndPoint(), cand[0]);
    if (n == 0 && Dist2d(a, b) < GeEps) return a;  // straight on
  } else if (prevLine) {
    n = IntersectLineCircle(prev.seg.GetStartPoint(), a, next.seg.GetCenter(), next.seg.GetRadius(), GeEps, cand);
  } else if (nextLine) {
    n = IntersectLineCircle(b, next.seg.GetEndPoint(), prev.seg.GetCenter(), prev.seg.GetRadius(), GeEps, cand);
  } else {
    n = IntersectCircles(prev.seg.GetCenter(), prev.seg.GetRadius(), next.seg.GetCenter(), next.seg.GetRadius(),
                         GeEps, cand);
  }
  if (n == 0) {
    if (Dist2d(a, b) < GeEps) return a;
    return std::nullopt;
  }
  const TADSGePoint3d gap((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, a.z);
  TADSGePoint3d best = cand[0];
  if (n == 2 && Dist2d(cand[1], gap) < Dist2d(cand[0], gap)) best = cand[1];
  best.z = a.z;
  return best;
}

// Bulge of a moved arc between its new ends, in the arc's own turning
// direction; an arc whose ends crossed over runs backwards.
double ArcBulge(const Piece& piece, const TADSGePoint3d& from, const TADSGePoint3d& to) {
  const TADSGePoint3d c = piece.seg.GetCenter();
  const double a1 = AngleOf(from - c);
  const double a2 = AngleOf(to - c);
  double sweep = 0.0;
  if (piece.sweep > 0.0) {
    sweep = Normalize(a2 - a1);
    if (sweep - piece.sweep > kPi) sweep -= kTwoPi;
  } else {
    sweep = -Normalize(a1 - a2);
    if (piece.sweep - sweep > kPi) sweep += kTwoPi;
  }
  if (Dist2d(from, to) < GeEps) return 0.0;
  return std::tan(sweep / 4.0);
}

}  // namespace

int TGGePoly2D::Offset(double dist, TGGePoly2D& result) const {
  std::vector<Piece> pieces;
  const int segs = TotalSegments();
  TGGeCurveSegment seg;
  for (int i = 0; i < segs; ++i) {
    int vis = 0;
    Nth(i, seg, &vis);
    if (Dist2d(seg.GetStartPoint(), seg.GetEndPoint()) < GeEps) continue;
    Piece piece;
    piece.vis = vis;
    piece.seg = seg;
    piece.sweep = seg.Is(TGGeCurveSegment::kArc) ? seg.GetSweep() : 0.0;
    if (!piece.seg.Offset(dist)) {
      // An arc that loses its radius is moved as its chord.
      TGGeCurveSegment chord(1);
      chord = TGGeLine(seg.GetStartPoint(), seg.GetEndPoint(), 1).Offset(dist);
      piece.seg = chord;
      piece.sweep = 0.0;
    }
    pieces.push_back(piece);
  }
  if (pieces.empty()) return 0;

  const std::size_t m = pieces.size();
  const bool closed = m_bClosed && m >= 2;
  // Each output piece: start point, the piece it follows (or none for a
  // straight connector between moved ends that do not meet).
  struct OutPiece {
    TADSGePoint3d start;
    TADSGePoint3d end;
    const Piece* source;
    int vis;
  };
  std::vector<TADSGePoint3d> starts(m), ends(m);
  std::vector<bool> connector(m, false);
  for (std::size_t k = 0; k < m; ++k) {
    starts[k] = pieces[k].seg.GetStartPoint();
    ends[k] = pieces[k].seg.GetEndPoint();
  }
  const std::size_t joins = closed ? m : m - 1;
  for (std::size_t k = 0; k < joins; ++k) {
    const std::size_t next = (k + 1) % m;
    if (const auto j = JoinPoint(pieces[k], pieces[next])) {
      ends[k] = *j;
      starts[next] = *j;
    } else {
      connector[k] = true;
    }
  }
  std::vector<OutPiece> out;
  for (std::size_t k = 0; k < m; ++k) {
    out.push_back({starts[k], ends[k], &pieces[k], pieces[k].vis});
    if (connector[k]) out.push_back({ends[k], starts[(k + 1) % m], nullptr, 0});
  }

  TGGePoly2D poly(m_bClosed ? 1 : 0);
  for (const OutPiece& piece : out) {
    double bulge = 0.0;
    if (piece.source && piece.source->sweep != 0.0) bulge = ArcBulge(*piece.source, piece.start, piece.end);
    poly.AppendNode(piece.start, bulge, piece.vis);
  }
  if (!closed) poly.AppendNode(out.back().end, 0.0, 0);
  result = std::move(poly);
  return 1;
}
