#pragma once
// The axis-parallel rectangle spanned by two corners.

#include "interfaces/kernel/TGGePoly2D.h"

namespace QobChkFuncExport {

// A closed polygon (minX,minY), (maxX,minY), (maxX,maxY), (minX,maxY), each
// vertex at z 0 with bulge 0; the corners may be given in any order.
TGGePoly2D GetExPolyByTwoCorner(const TADSGePoint3d& corner1, const TADSGePoint3d& corner2);

}  // namespace QobChkFuncExport
