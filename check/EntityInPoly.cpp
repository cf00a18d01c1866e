/*
 * Cleans a polygon of redundant vertices and hands its flattened outline to a crossing-polygon
 * selection.
 */
#include "check/EntitySelection.h"
#include "check/SelectionPolygon.h"

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/TGGeLine.h"

namespace QobChkFuncExport {

TGGePoly2D SelectionPolygon(const TGGePoly2D& poly) {
  TGGePoly2D result(poly);
  int i = 0;
  while (i < result.Length()) {
    const int last = result.Length() - 1;
    const TGGeLine neighbours(*result.GetAt(i == 0 ? last : i - 1), *result.GetAt(i == last ? 0 : i + 1), 0);
    // After a removal i stays put, so the vertex that moves into its place is tested against its
    // new neighbours; the ends wrap round.
    if (RelationPointLine(*result.GetAt(i), neighbours) != 0)
      result.RemoveNode(i);
    else
      ++i;
  }
  result.SetClosed(1);
  return result;
}

void GetEntityInPoly(const TGGePoly2D& poly, TPickEntSet& result, const TRBList& filter) {
  const TGGePoly2D selection = SelectionPolygon(poly);
  result.Get(L"CP", selection.Polygon(30), nullptr, filter);
}

}  // namespace QobChkFuncExport
