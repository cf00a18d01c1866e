#pragma once
// The pieces of the minimum route to openings or to a point: the passage
// polygon of a door, the walkable outline of a room set, and the search from
// the door's three start points. Internal to the module; the choice of
// search lets tests and the benchmark run the plain search as reference.

#include <vector>

#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace QobRoute {

enum class SearchKind { kReference, kFast };

// The polygon a door adds to the rooms: a rectangle as wide as the door and
// three wall thicknesses deep for a straight door with a wall, else the
// door's outline; clockwise, widened by 100 * GeEps.
bool PassagePolygon(const TOpeningData& data, TGGePoly2D& passage);

// Unites rooms (passages already appended) into one outline. False when
// they do not form one region of at least 3 vertices.
bool UniteRooms(const std::vector<TGGePoly2D>& rooms, TGGePoly2D& area);

// The route from the door to the nearest of ends over area (steps from the
// start candidates on). False, route untouched, when none is found.
bool RouteFromDoor(TDbOpening* door, TGGePoly2D& area, const std::vector<TADSGePoint3d>& ends, TGGePoly2D& route,
                   SearchKind kind);

// The two room-set overloads of CalMinRoute with a choice of search.
void MinRouteToOpenings(TDbOpening* door, const std::vector<TDbOpening*>& destinations, std::vector<TGGePoly2D> rooms,
                        const std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route, SearchKind kind);
void MinRouteToPoint(TDbOpening* door, TADSGePoint3d destination, std::vector<TGGePoly2D> rooms,
                     const std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route, SearchKind kind);

// The walkable outline of a request (rooms plus passages, united), as the
// room-set overloads build it. False when it cannot be built.
bool WalkableArea(std::vector<TGGePoly2D> rooms, const std::vector<TDbOpening*>& passageDoors, TGGePoly2D& area);

}  // namespace QobRoute
