/*
 * Builds a closed rectangle from two opposite corners by sorting their coordinates first.
 */
#include "check/geometry/ExPolyByTwoCorner.h"

#include <algorithm>

namespace QobChkFuncExport {

TGGePoly2D GetExPolyByTwoCorner(const TADSGePoint3d& corner1, const TADSGePoint3d& corner2) {
  const double minX = std::min(corner1.x, corner2.x);
  const double maxX = std::max(corner1.x, corner2.x);
  const double minY = std::min(corner1.y, corner2.y);
  const double maxY = std::max(corner1.y, corner2.y);
  TGGePoly2D poly(1);
  // Counter-clockwise from the lower left: (5,1) and (2,4) give (2,1), (5,1), (5,4), (2,4).
  poly.AppendNode(TADSGePoint3d(minX, minY, 0.0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(maxX, minY, 0.0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(maxX, maxY, 0.0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(minX, maxY, 0.0), 0.0, 0);
  return poly;
}

}  // namespace QobChkFuncExport
