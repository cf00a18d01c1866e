#pragma once
// The polygon with which GetEntityInPoly selects.

#include "interfaces/kernel/TGGePoly2D.h"

namespace QobChkFuncExport {

// A closed copy of poly without the vertices that coincide with a
// neighbour or lie on the straight line through their two neighbours
// (within GeEps): each removal is followed by a look at the same index
// again, the last vertex counting as the first one's predecessor.
TGGePoly2D SelectionPolygon(const TGGePoly2D& poly);

}  // namespace QobChkFuncExport
