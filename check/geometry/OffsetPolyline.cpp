#include "check/geometry/OffsetPolyline.h"

#include <cmath>

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/host/AcadStatus.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/QobExport2.h"
#include "interfaces/kernel/TDPtrList.h"
#include "interfaces/kernel/TGGeCurveSegment.h"
#include "interfaces/kernel/TGGeRegion.h"

namespace {

// Removes every vertex that coincides with a neighbour or lies on the line
// through its two neighbours (bulges play no part).
void RemoveRedundantVertices(TGGePoly2D& poly) {
  for (int i = 0; i < poly.Length();) {
    const int count = poly.Length();
    const int prev = i == 0 ? count - 1 : i - 1;
    const int next = i == count - 1 ? 0 : i + 1;
    const TGGeLine chord(*poly.GetAt(prev), *poly.GetAt(next), 0);
    if (RelationPointLine(*poly.GetAt(i), chord) != 0) {
      poly.RemoveNode(i);
    } else {
      ++i;
    }
  }
}

// The pieces of a self-intersecting offset, split at their crossings, and
// the largest region they enclose; false when there is none of any area.
bool RebuildFromPieces(const TGGePoly2D& offset, TGGePoly2D& rebuilt) {
  TDPtrList<TGGeCurveSegment> pieces(1);
  for (int j = 0; j < offset.Length(); ++j) {
    auto* piece = new TGGeCurveSegment(1);
    offset.Nth(j, *piece);
    pieces.Append(piece);
  }
  // Forward arcs are set aside while duplicates are removed.
  TDPtrList<TGGeCurveSegment> arcs(1);
  for (int k = 0; k < pieces.Length(); ++k) {
    if (pieces.GetAt(k)->GetBulge() > GeEps2) {
      arcs.Append(new TGGeCurveSegment(*pieces.GetAt(k)));
      pieces.Remove(k);
      --k;
    }
  }
  TdRemoveDupCurves(pieces, 0, 1);
  for (const TGGeCurveSegment* arc : arcs) pieces.Append(new TGGeCurveSegment(*arc));
  QobExport2::IntersectCurves(pieces, GeEps);
  for (int k = pieces.Length() - 1; k >= 0; --k)
    if (pieces.GetAt(k)->GetLength() < GeEps) pieces.Remove(k);

  TSearchRegionFromCurve search;
  search.InitStart(pieces);
  const TGGeRegion* region = search.SearchRegions();
  if (!region) return false;
  TGGePoly2D outline;
  region->CenterPoly2D(outline);
  if (std::fabs(outline.PathArea()) <= GeEps2) return false;
  rebuilt = std::move(outline);
  return true;
}

}  // namespace

namespace QobChkFuncExport {

void OffsetPolyline(const double& dist, const TGGePoly2D& source, TGGePoly2D& result) {
  // Everything works on a copy: source and result may be one polygon, and
  // dist may refer into it.
  const double distance = dist;
  TGGePoly2D work(source);
  RemoveRedundantVertices(work);

  // Clockwise before the offset; a counter-clockwise outline is reversed
  // vertex by vertex, its arcs becoming straight edges.
  work.SetClosed(1);
  TGGePoly2D oriented(1);
  if (work.PathArea() > 0.0) {
    for (int j = work.Length() - 1; j >= 0; --j) oriented.AppendNode(*work.GetAt(j), 0.0, AcDb::kVisible);
    oriented.SetClosed(1);
  } else {
    oriented = work;
  }

  oriented.Offset(distance, result);
  if (result.IsSelfIntersect() == 0) return;

  TGGePoly2D rebuilt;
  if (RebuildFromPieces(result, rebuilt)) result = std::move(rebuilt);
}

}  // namespace QobChkFuncExport
