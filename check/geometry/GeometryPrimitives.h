#pragma once
// The module's geometry primitives: where a point lies relative to a line
// segment, an arc and a closed polygon, where a segment lies relative to a
// closed polygon, a line's intersections with a polygon and the nearest
// perpendicular foot on a polygon. Lengths are compared with GeEps.
//
// Result codes, compared directly by the callers:
//   RelationPointLine  0 off the segment's line, 1 at the start, 2 at the
//                      end, 3 between start and end, 4 on the line beyond
//                      an end;
//   RelationPointArc   0 off the arc, 1 at its start, 2 at its end, 3 on the
//                      arc between its ends;
//   RelationPointPoly  0 outside, 3 inside, 5 on the boundary;
//   RelationLinePoly   0 outside (or partly), 3 inside, 5 along the
//                      boundary, 6 crossing the boundary.

#include "interfaces/kernel/TGGeArc.h"
#include "interfaces/kernel/TGGeLine.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/kernel/TPointList.h"

int RelationPointLine(const TADSGePoint3d& pt, const TGGeLine& line);
int RelationPointArc(const TADSGePoint3d& pt, const TGGeArc& arc);

// Ray casting. Moves the polygon's list cursor (hence not const). Keeps its
// work objects between calls: main thread only, not re-entrant. With the
// kernel's fast mode (QobGeLib::g_bFastCalMode) straight edges are crossed
// with the host's segment intersection.
int RelationPointPoly(const TADSGePoint3d& pt, TGGePoly2D& poly);

// Inserts the intersections of line with every segment of poly into list
// (built by the caller from the line's start and end). Returns how many
// points the list holds beyond its first two, or -1 when a segment of the
// polygon cannot be fetched (points inserted so far stay).
int IntersectLinePoly(const TGGeLine& line, TGGePoly2D& poly, TPointList& list);

int RelationLinePoly(const TGGeLine& line, TGGePoly2D& poly);

// The foot of the perpendicular from pt onto the polygon's nearest edge
// (the last vertex joined back to the first) that lies inside the polygon or
// on it. True when one was found and written to foot.
bool GetNearestFootOnPoly(TGGePoly2D& poly, TADSGePoint3d pt, TADSGePoint3d& foot);
