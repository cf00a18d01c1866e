// QobExport2::IntersectCurves and TdRemoveDupCurves.

#include <vector>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/QobExport2.h"
#include "platform/kernel/geometry/CurveSplit.h"

using namespace qob::kernel::ge;

namespace QobExport2 {

// Gathers the cuts of all pairs before splitting anything, so each pair is tested on whole pieces
// and the order of the list does not affect the cuts. Null entries are skipped. Returns the length
// of the list after the split.
int IntersectCurves(TDPtrList<TGGeCurveSegment>& curves, double tol) {
  if (tol <= 0.0) tol = GeEps;
  const int n = curves.Length();
  std::vector<TGGeCurveSegment> pieces;
  pieces.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (const TGGeCurveSegment* c = curves.GetAt(i)) pieces.push_back(*c);
  const std::size_t m = pieces.size();
  std::vector<std::vector<TADSGePoint3d>> cuts(m);
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = i + 1; j < m; ++j) {
      const TGGeCurveSegment& a = pieces[i];
      const TGGeCurveSegment& b = pieces[j];
      // For a pair with the same support, cuts come only from ends lying on the other piece. Lines
      // from 0 to 10 and from 4 to 14 on one axis cut the first at 4 and the second at 10.
      if (!OnSameSupport(a, b, tol)) {
        TADSGePoint3d p[2];
        const int k = a.Intersection(b, p[0], p[1]);
        for (int q = 0; q < k; ++q) {
          cuts[i].push_back(p[q]);
          cuts[j].push_back(p[q]);
        }
      }
      // Ends of one piece lying on the other (overlaps, touching ends).
      for (const TADSGePoint3d& p : {b.GetStartPoint(), b.GetEndPoint()})
        if (a.IsOn(p, tol)) cuts[i].push_back(p);
      for (const TADSGePoint3d& p : {a.GetStartPoint(), a.GetEndPoint()})
        if (b.IsOn(p, tol)) cuts[j].push_back(p);
    }
  }
  std::vector<TGGeCurveSegment> split;
  for (std::size_t i = 0; i < m; ++i)
    for (const TGGeCurveSegment& part : SplitPiece(pieces[i], cuts[i], tol)) split.push_back(part);
  // The list takes the new pieces: an owning list deletes the old ones, a
  // list that did not own its pieces leaves them to their owner and owns
  // the new ones.
  curves.RemoveAll();
  // Has to follow RemoveAll: switched on earlier, ownership would make the list delete pieces that
  // belong to someone else.
  curves.SetOwner(1);
  for (const TGGeCurveSegment& part : split) curves.Append(new TGGeCurveSegment(part));
  return curves.Length();
}

}  // namespace QobExport2

int TdRemoveDupCurves(TDPtrList<TGGeCurveSegment>& curves, int bSameDirOnly, int bKeepOne) {
  const int n = curves.Length();
  std::vector<bool> drop(static_cast<std::size_t>(n), false);
  for (int j = 1; j < n; ++j) {
    const TGGeCurveSegment* b = curves.GetAt(j);
    for (int i = 0; i < j; ++i) {
      const TGGeCurveSegment* a = curves.GetAt(i);
      if (!a || !b || !a->IsSameAs(*b, GeEps, bSameDirOnly != 0)) continue;
      drop[static_cast<std::size_t>(j)] = true;
      // Three equal pieces lose the second and third when bKeepOne is set, and all three when it
      // is not.
      if (!bKeepOne) drop[static_cast<std::size_t>(i)] = true;
    }
  }
  int removed = 0;
  // Runs from the back so that a removal does not shift the entries still to be visited, which
  // keeps drop and the list in step.
  for (int k = n - 1; k >= 0; --k) {
    if (drop[static_cast<std::size_t>(k)]) {
      curves.Remove(k);
      ++removed;
    }
  }
  return removed;
}
