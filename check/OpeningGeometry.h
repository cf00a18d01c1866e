#pragma once
// Plain geometry of a door or window (TDbOpening): its facing point, which
// side of a room outline it faces, its side line, the lines on both faces
// of its wall, and its outline rectangle.
//
// Each function asks for the opening's side points as the opening has them
// by itself, without its host wall: GetOpeningTowards clears the opening's
// host-wall identifier for the call and puts it back; the others work on a
// copy of the opening.

#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TGGeLine.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace QobChkFuncExport {

// The facing point: half the opening's width from the middle of its side
// points, at 45 degrees off the wall direction in the facing quadrant
// (q * 90 + 45 degrees from the wall direction), z 0. True, or false (the
// point unchanged) for a null opening. The opening's host-wall identifier
// is cleared during the call (the object is not opened for write).
bool GetOpeningTowards(TDbOpening* pOpening, TADSGePoint3d& ptTowards);

// True when the facing point is not strictly inside the outline (outside
// or on it); false when it is inside, or for a null opening.
bool JudegeOpeningDirec(TGGePoly2D outline, TDbOpening* pOpening);

// The side line from the first to the second side point, elevation 0.
// A null opening leaves the line unchanged.
void GetOpeningSideLine(const TDbOpening* pOpening, TGGeLine& line);

// The side line (unbounded) moved to both faces of the host wall and a
// further dDist away: line1 to its left by half the wall's width plus
// dDist, line2 to its right by as much. Without a wall that can be read,
// they lie dDist from the side line. A null opening leaves both unchanged.
void GetOpeningOffsetLine(const TDbOpening* pOpening, double dDist, TGGeLine& line1, TGGeLine& line2);

// The rectangle of the opening's extents along the axes of the current
// UCS, in world coordinates, with its opposite corners ptMin and ptMax
// (world coordinates too). With the world UCS current, an opening without
// extents leaves all three unchanged. In a user UCS, extents that the host
// cannot give print "\n获取几何轮廓失败!" and leave the outline unchanged.
void GetEntPoly2D(const TDbOpening* pOpening, TGGePoly2D& outline, TADSGePoint3d& ptMin, TADSGePoint3d& ptMax);

}  // namespace QobChkFuncExport
