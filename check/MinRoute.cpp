/*
 * Forwards both overloads to the shared route search in its fast mode, in which one searcher
 * serves all start points. The rooms are already this function's own copy, so they are moved on.
 */
#include "check/MinRoute.h"

#include "check/MinRouteArea.h"

namespace QobChkFuncExport {

void CalMinRoute(TDbOpening* pDoor, std::vector<TDbOpening*>& destinations, std::vector<TGGePoly2D> rooms,
                 std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route) {
  QobRoute::MinRouteToOpenings(pDoor, destinations, std::move(rooms), passageDoors, route, QobRoute::SearchKind::kFast);
}

void CalMinRoute(TDbOpening* pDoor, TADSGePoint3d destination, std::vector<TGGePoly2D> rooms,
                 std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route) {
  QobRoute::MinRouteToPoint(pDoor, destination, std::move(rooms), passageDoors, route, QobRoute::SearchKind::kFast);
}

}  // namespace QobChkFuncExport
