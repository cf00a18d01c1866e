#pragma once
// Widening (or narrowing) of closed outlines.

#include "interfaces/kernel/TGGePoly2D.h"

namespace QobChkFuncExport {

// Writes into result the outline of source moved by dist: redundant vertices
// are removed, the outline is made clockwise (a counter-clockwise one loses
// its arcs), the kernel moves every segment to its left by dist (a positive
// distance widens), and an offset that intersects itself is rebuilt as the
// largest region its pieces enclose. source is not changed and may be the
// same object as result.
void OffsetPolyline(const double& dist, const TGGePoly2D& source, TGGePoly2D& result);

}  // namespace QobChkFuncExport
