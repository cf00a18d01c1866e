// TGGePoly2D::IsSelfIntersect.

#include <cmath>
#include <vector>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "platform/kernel/geometry/CurveSplit.h"
#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

namespace {

bool IsShared(const TADSGePoint3d& pt, const std::vector<TADSGePoint3d>& shared) {
  for (const TADSGePoint3d& s : shared)
    if (Dist2d(pt, s) < GeEps) return true;
  return false;
}

// True when the two pieces meet anywhere but at the shared points.
bool PiecesMeet(const TGGeCurveSegment& a, const TGGeCurveSegment& b, const std::vector<TADSGePoint3d>& shared) {
  // The midpoint test catches a line that runs back over itself between the same two corners,
  // where both ends are shared and would be ignored. The end tests then catch partial overlaps.
  if (OnSameSupport(a, b, GeEps)) {
    // Overlap along a stretch: an interior point or an unshared end of one
    // lies on the other.
    if (a.IsOn(b.CurveMidPoint(), GeEps) || b.IsOn(a.CurveMidPoint(), GeEps)) return true;
    for (const TADSGePoint3d& p : {b.GetStartPoint(), b.GetEndPoint()})
      if (!IsShared(p, shared) && a.IsOn(p, GeEps)) return true;
    for (const TADSGePoint3d& p : {a.GetStartPoint(), a.GetEndPoint()})
      if (!IsShared(p, shared) && b.IsOn(p, GeEps)) return true;
    return false;
  }
  TADSGePoint3d p[2];
  const int n = a.Intersection(b, p[0], p[1]);
  for (int i = 0; i < n; ++i)
    if (!IsShared(p[i], shared)) return true;
  return false;
}

}  // namespace

int TGGePoly2D::IsSelfIntersect() const {
  std::vector<TGGeCurveSegment> pieces;
  const int segs = TotalSegments();
  TGGeCurveSegment seg;
  for (int i = 0; i < segs; ++i) {
    Nth(i, seg);
    // Pieces without length are left out, so that the pieces on either side become neighbours by
    // index and their common corner is recognised as shared.
    if (Dist2d(seg.GetStartPoint(), seg.GetEndPoint()) < GeEps) continue;
    pieces.push_back(seg);
  }
  const std::size_t m = pieces.size();
  const bool closed = m_bClosed && m >= 2;
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = i + 1; j < m; ++j) {
      std::vector<TADSGePoint3d> shared;
      if (j == i + 1) shared.push_back(pieces[i].GetEndPoint());
      // The last piece of a closed outline also meets the first at its start. With two pieces both
      // corners are shared, so two half circles forming a full circle do not count as an
      // intersection.
      if (closed && i == 0 && j == m - 1) shared.push_back(pieces[i].GetStartPoint());
      if (PiecesMeet(pieces[i], pieces[j], shared)) return 1;
    }
  }
  return 0;
}
