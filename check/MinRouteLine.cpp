// The minimum route from a door to a line inside one room.

#include "check/MinRoute.h"
#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/GeTolerance.h"

namespace QobChkFuncExport {

void CalMinRoute(TGGeLine& line, TDbOpening* pDoor, TGGePoly2D& room, TGGePoly2D& route) {
  if (!pDoor || line.GetLength() < GeEps || room.Length() < 3) return;
  const TOpeningData& data = pDoor->GetOpeningData();
  TADSGePoint3d side1, side2;
  data.GetSidePoints(side1, side2);
  const TADSGePoint3d candidates[3] = {data.m_ptCenter, side1, side2};

  double best = 0.0;
  const auto consider = [&](const TADSGePoint3d& from, const TADSGePoint3d& to) {
    const int rel = RelationLinePoly(TGGeLine(from, to, 1), room);
    if (rel != 5 && rel != 3) return;
    const double len = from.Distance(to);
    if (best < GeEps || len + GeEps < best) {
      route.Reset();
      route.AppendNode(from, 0.0, 0);
      route.AppendNode(to, 0.0, 0);
      best = len;
    }
  };
  // First pass: square to the line.
  for (const TADSGePoint3d& c : candidates) {
    TADSGePoint3d f;
    if (!GetNearestFootOnPoly(room, c, f)) continue;
    consider(f, f.Project(line));
  }
  if (best >= GeEps) return;
  // Second pass: from there to the room's nearest edge.
  for (const TADSGePoint3d& c : candidates) {
    TADSGePoint3d f, h;
    if (!GetNearestFootOnPoly(room, c, f)) continue;
    if (!GetNearestFootOnPoly(room, f.Project(line), h)) continue;
    consider(f, h);
  }
}

}  // namespace QobChkFuncExport
