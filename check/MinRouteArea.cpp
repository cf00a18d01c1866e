/*
 * Builds one walkable outline from rooms and door passages, then looks for the shortest route
 * across it from a door. The two entry functions first call WalkableArea, which turns each passage
 * door into a polygon and unites everything, then move their destinations onto the outline as
 * needed. RouteFromDoor tries up to three start points and keeps the shortest result. The caller's
 * route is written only there, once a candidate exists, so each earlier return leaves it as it
 * was.
 */
#include "check/MinRouteArea.h"

#include <memory>
#include <numbers>

#include "check/geometry/GeometryPrimitives.h"
#include "check/route/RouteSearch.h"
#include "check/route/RouteSearcher.h"
#include "interfaces/host/AcutGeometry.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/QobExport2.h"

namespace QobRoute {

namespace {

constexpr double kPi = std::numbers::pi;

TADSGePoint3d Polar(const TADSGePoint3d& from, double angle, double dist) {
  const ads_point p = {from.x, from.y, from.z};
  ads_point r;
  acutPolar(p, angle, dist, r);
  return {r[0], r[1], r[2]};
}

// One union of two outlines; counts only when it gives exactly one polygon.
bool Unite(const TGGePoly2D& a, const TGGePoly2D& b, TGGePoly2D& result) {
  TDPtrList<TGGePoly2D> out(1);
  if (QobExport2::PolyBoolOper(a, b, out, 0) == 0 || out.Length() != 1) return false;
  result = *out.GetAt(0);
  return true;
}

}  // namespace

bool PassagePolygon(const TOpeningData& data, TGGePoly2D& passage) {
  TGGePoly2D poly(1);
  const double t = data.GetWallThickness(1);
  // A linear opening becomes a rectangle as wide as the opening and three wall thicknesses deep,
  // centred on it. Width 900, thickness 200 and angle 0 give corners at x = ±450 and y = ±300.
  // Other openings, or a thickness near zero, use their own outline.
  if (data.IsLinear() != 0 && 3.0 * t > GeEps) {
    const TADSGePoint3d c(data.m_ptCenter.x, data.m_ptCenter.y, 0.0);
    const double a = data.m_dAngle, w = data.m_dWidth;
    const TADSGePoint3d A = Polar(c, a, w / 2.0), B = Polar(c, a + kPi, w / 2.0);
    poly.AppendNode(Polar(A, a - kPi / 2.0, 1.5 * t), 0.0, 0);
    poly.AppendNode(Polar(A, a + kPi / 2.0, 1.5 * t), 0.0, 0);
    poly.AppendNode(Polar(B, a + kPi / 2.0, 1.5 * t), 0.0, 0);
    poly.AppendNode(Polar(B, a - kPi / 2.0, 1.5 * t), 0.0, 0);
  } else {
    poly = data.GetOutlinePoly(0.0, 0);
  }
  // Both branches reach Offset with the same orientation, on which the side it moves to depends.
  if (poly.PathArea() > 0.0) poly.Reverse();
  TGGePoly2D widened(1);
  if (poly.Offset(GeEps * 100.0, widened) == 0) return false;
  passage = widened;
  return true;
}

// Grows one outline from rooms[0] and succeeds only if every polygon joins it; a single one that
// stays apart, or an empty list, makes it fail with area unwritten.
bool UniteRooms(const std::vector<TGGePoly2D>& rooms, TGGePoly2D& area) {
  const std::size_t count = rooms.size();
  TGGePoly2D w(1);
  std::vector<char> used(count, 0);
  bool haveW = false;
  if (count == 1) {
    w = rooms[0];
    haveW = true;
    used[0] = 1;
  } else if (count > 1) {
    // Polygons that do not meet the outline yet are retried in the next pass. In the order A, C,
    // B, where only B touches both others, pass 0 joins A with B and pass 1 adds C.
    for (std::size_t pass = 0; pass < count; ++pass) {
      // If nothing could be joined to rooms[0] in the first pass, later passes would fail in the
      // same way.
      if (pass > 0 && (!haveW || w.Length() < 3 || !used[0])) return false;
      for (std::size_t j = 1; j < count; ++j) {
        if (used[j]) continue;
        TGGePoly2D u(1);
        if (!haveW) {
          if (pass == 0 && Unite(rooms[0], rooms[j], u)) {
            w = u;
            haveW = true;
            used[0] = used[j] = 1;
          }
        } else if (Unite(w, rooms[j], u)) {
          w = u;
          used[j] = 1;
        }
      }
    }
  }
  for (char u : used)
    if (!u) return false;
  if (!haveW || w.Length() < 3) return false;
  area = w;
  return true;
}

bool WalkableArea(std::vector<TGGePoly2D> rooms, const std::vector<TDbOpening*>& passageDoors, TGGePoly2D& area) {
  for (TDbOpening* door : passageDoors) {
    if (!door) continue;
    TGGePoly2D passage(1);
    // A door whose polygon cannot be built is skipped; the union then decides whether the rooms
    // connect without it.
    if (PassagePolygon(door->GetOpeningData(), passage)) rooms.push_back(passage);
  }
  return UniteRooms(rooms, area);
}

bool RouteFromDoor(TDbOpening* door, TGGePoly2D& area, const std::vector<TADSGePoint3d>& ends, TGGePoly2D& route,
                   SearchKind kind) {
  const TOpeningData& data = door->GetOpeningData();
  TADSGePoint3d side1, side2;
  data.GetSidePoints(side1, side2);
  TADSGePoint3d starts[3];
  bool projected[3] = {false, true, false};
  // The centre is the one start that must exist, which is why its projected flag is preset to
  // true.
  if (!GetNearestFootOnPoly(area, data.m_ptCenter, starts[1])) return false;
  projected[0] = GetNearestFootOnPoly(area, side1, starts[0]);
  projected[2] = GetNearestFootOnPoly(area, side2, starts[2]);
  // A side point that cannot be moved onto the area gives no start (a
  // default point would start the route at the drawing's origin), and
  // without both side points there is no door line to straighten onto.
  const bool haveDoorLine = projected[0] && projected[2];
  const TGGeLine doorLine(starts[0], starts[2], 1);

  std::unique_ptr<RouteSearcher> searcher;
  // The fast search shares one searcher between the starts, while the other kind builds a
  // visibility table for each start.
  if (kind == SearchKind::kFast) searcher = std::make_unique<RouteSearcher>(area);
  double best = 0.0;
  bool found = false;
  for (int k = 0; k < 3; ++k) {
    if (!projected[k]) continue;
    const TADSGePoint3d& s = starts[k];
    TGGePoly2D r(0);
    if (kind == SearchKind::kFast) {
      searcher->Search(s, ends, r);
    } else {
      std::vector<int> table;
      BuildVisibilityTable(area, s, table);
      if (table.empty()) continue;
      SearchRouteToTargets(table, area, s, ends, r);
    }
    if (r.Length() < 2) continue;
    // Leave the door square from the door line where the area allows it.
    const TADSGePoint3d second = *r.GetAt(1);
    // The start is replaced by the foot of the second point on the door line. With a door line
    // from (0,0) to (900,0), start (450,0) and second point (300,1000), q is (300,0) and the first
    // leg shrinks from about 1011 to 1000.
    const TADSGePoint3d q = second.Project(doorLine);
    if (haveDoorLine && RelationPointLine(q, doorLine) == 3) {
      const int rel = RelationLinePoly(TGGeLine(second, q, 1), area);
      if (rel == 3 || rel == 5) {
        r.RemoveNode(0);
        r.InsertNodeAt(0, q, 0.0, 0);
      }
    }
    // Measured after the straightening, so the starts compete with their final lengths.
    const double len = r.GetLength();
    // The first candidate is taken while best is still 0; a later one must be shorter by more than
    // GeEps, so the earlier start wins ties.
    if (best < GeEps || len + GeEps < best) {
      best = len;
      route.Reset();
      for (int i = 0; i < r.Length(); ++i) route.AppendNode(*r.GetAt(i), r.GetBulgeAt(i), r.GetVisibilityAt(i));
      found = true;
    }
  }
  return found;
}

void MinRouteToOpenings(TDbOpening* door, const std::vector<TDbOpening*>& destinations, std::vector<TGGePoly2D> rooms,
                        const std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route, SearchKind kind) {
  if (!door || destinations.empty()) return;
  TGGePoly2D area(1);
  if (!WalkableArea(std::move(rooms), passageDoors, area)) return;
  TADSGePoint3d probe;
  // The foot itself is not used; this only gives up early when the door's centre cannot be moved
  // onto the area.
  if (!GetNearestFootOnPoly(area, door->GetOpeningData().m_ptCenter, probe)) return;
  std::vector<TADSGePoint3d> ends;
  for (TDbOpening* dest : destinations) {
    if (!dest) continue;
    const TOpeningData& d = dest->GetOpeningData();
    TADSGePoint3d s1, s2;
    d.GetSidePoints(s1, s2);
    // Each destination offers up to three end points, and a point without a foot on the area is
    // left out.
    for (const TADSGePoint3d& p : {s1, d.m_ptCenter, s2}) {
      TADSGePoint3d foot;
      if (GetNearestFootOnPoly(area, p, foot)) ends.push_back(foot);
    }
  }
  if (ends.empty()) return;
  RouteFromDoor(door, area, ends, route, kind);
}

void MinRouteToPoint(TDbOpening* door, TADSGePoint3d destination, std::vector<TGGePoly2D> rooms,
                     const std::vector<TDbOpening*>& passageDoors, TGGePoly2D& route, SearchKind kind) {
  if (!door) return;
  TGGePoly2D area(1);
  if (!WalkableArea(std::move(rooms), passageDoors, area)) return;
  TADSGePoint3d probe;
  if (!GetNearestFootOnPoly(area, door->GetOpeningData().m_ptCenter, probe)) return;
  TADSGePoint3d end = destination;
  // The foot is sought only for relation 0; otherwise end keeps the destination unchanged.
  if (RelationPointPoly(destination, area) == 0 && !GetNearestFootOnPoly(area, destination, end)) return;
  RouteFromDoor(door, area, {end}, route, kind);
}

}  // namespace QobRoute
