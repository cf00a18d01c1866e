/*
 * Tests whether two curve pieces share a line or circle, and cuts a piece at points along it.
 * Cutting turns the points into lengths along the piece, sorts them, drops those too close
 * together and joins neighbours into parts. An open piece gives one part more than the cuts kept,
 * a full circle one part per cut.
 */
#include "platform/kernel/geometry/CurveSplit.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/geometry/GeMath.h"

namespace qob::kernel::ge {

bool OnSameSupport(const TGGeCurveSegment& a, const TGGeCurveSegment& b, double tol) {
  const bool aLine = a.Is(TGGeCurveSegment::kLine);
  if (aLine != b.Is(TGGeCurveSegment::kLine)) return false;
  if (aLine) {
    const TADSGePoint3d s(a.GetStartPoint().x, a.GetStartPoint().y, 0.0);
    const TADSGePoint3d e(a.GetEndPoint().x, a.GetEndPoint().y, 0.0);
    const TADSGePoint3d p(b.GetStartPoint().x, b.GetStartPoint().y, 0.0);
    const TADSGePoint3d q(b.GetEndPoint().x, b.GetEndPoint().y, 0.0);
    return p.Distance(s, e) < tol && q.Distance(s, e) < tol;
  }
  // Just centre and radius count, so two arcs on one circle match even if they do not overlap.
  return Dist2d(a.GetCenter(), b.GetCenter()) < tol && std::fabs(a.GetRadius() - b.GetRadius()) < tol;
}

std::vector<TGGeCurveSegment> SplitPiece(const TGGeCurveSegment& piece, const std::vector<TADSGePoint3d>& points,
                                         double tol) {
  const double len = piece.GetLength();
  const bool circle = piece.Is(TGGeCurveSegment::kCircle);
  struct Cut {
    double param;
    TADSGePoint3d pt;
  };
  std::vector<Cut> cuts;
  for (const TADSGePoint3d& p : points) {
    const double t = piece.ParamOf(p);
    // An open piece ignores cuts at its ends, but a circle has no ends, so a cut near parameter 0
    // is kept.
    if (!circle && (t < tol || t > len - tol)) continue;
    cuts.push_back({t, p});
  }
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.param < b.param; });
  std::vector<Cut> unique;
  for (const Cut& c : cuts)
    if (unique.empty() || c.param - unique.back().param >= tol) unique.push_back(c);
  // The first and last cuts may be neighbours across the circle's start: at length 100 and tol
  // 0.1, cuts at 0.02 and 99.95 are 0.07 apart, so the last goes.
  if (circle && unique.size() >= 2 && unique.front().param + len - unique.back().param < tol) unique.pop_back();
  if (unique.empty()) return {piece};

  const double r = piece.GetRadius();
  const double dir = piece.GetSweep() >= 0.0 ? 1.0 : -1.0;
  const auto part = [&](const TADSGePoint3d& a, double ta, const TADSGePoint3d& b, double tb) {
    TGGeCurveSegment s(piece.GetLineFlag());
    double bulge = 0.0;
    // Length over radius is the part's angle, and a quarter of it gives the bulge; dir keeps the
    // piece's sense of rotation.
    if (!piece.Is(TGGeCurveSegment::kLine) && r > 0.0) bulge = std::tan(dir * (tb - ta) / r / 4.0);
    s.Set(a, b, bulge);
    return s;
  };
  std::vector<TGGeCurveSegment> parts;
  if (circle) {
    for (std::size_t i = 0; i < unique.size(); ++i) {
      const Cut& a = unique[i];
      const Cut& b = unique[(i + 1) % unique.size()];
      // The last arc passes the circle's start, so adding the full length keeps its end parameter
      // above its start.
      const double tb = (i + 1 < unique.size()) ? b.param : b.param + len;
      parts.push_back(part(a.pt, a.param, b.pt, tb));
    }
    return parts;
  }
  TADSGePoint3d prev = piece.GetStartPoint();
  double prevT = 0.0;
  for (const Cut& c : unique) {
    parts.push_back(part(prev, prevT, c.pt, c.param));
    prev = c.pt;
    prevT = c.param;
  }
  parts.push_back(part(prev, prevT, piece.GetEndPoint(), len));
  return parts;
}

}  // namespace qob::kernel::ge
