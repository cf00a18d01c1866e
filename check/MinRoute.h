#pragma once
// Minimum walking routes from a door (TDbOpening), as open polylines:
//  - to the nearest of several destination openings, walking through a set
//    of rooms joined by the passages of the doors the walk may use;
//  - to a point, through the same kind of room set;
//  - to a straight line inside one room (one straight leg).
//
// The first two unite the rooms and a passage polygon for every passage
// door into one walkable outline, and search from three start points at the
// door (its first side point, its centre, its second side point, each moved
// onto the outline); the shortest route wins, its first leg leaving the
// door line square where the outline allows. The route is written only
// when one is found; otherwise it is left as the caller passed it. The
// drawing is not changed.

#include <vector>

#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TGGeLine.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace QobChkFuncExport {

// To the nearest of the destination openings (their side points and
// centres, in list order; earlier ones win ties within GeEps). Rooms are
// taken by value; null entries of the door lists are skipped.
void CalMinRoute(TDbOpening* pDoor, std::vector<TDbOpening*>& destinations, std::vector<TGGePoly2D> rooms,
                 std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route);

// To a point: used as it is when it lies inside the walkable outline or on
// it, else moved to the outline's nearest edge.
void CalMinRoute(TDbOpening* pDoor, TADSGePoint3d destination, std::vector<TGGePoly2D> rooms,
                 std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route);

// To a line inside one room: the shortest straight leg from the door's
// centre or a side point (moved onto the room outline) square to the line,
// or, when none stays in the room, to the room's nearest edge from there.
void CalMinRoute(TGGeLine& line, TDbOpening* pDoor, TGGePoly2D& room, TGGePoly2D& route);

}  // namespace QobChkFuncExport
