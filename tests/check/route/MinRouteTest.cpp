// The minimum route from a door: to openings, to a point, to a line.
// Every room-set case runs the fast search and the plain one and expects the
// same route.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

#include "check/MinRoute.h"
#include "check/MinRouteArea.h"
#include "check/QobChkFuncExport.h"
#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/GeTolerance.h"
#include "tests/check/route/RouteTestSupport.h"

using RouteTest::Door;
using RouteTest::Points;
using RouteTest::Poly;
using RouteTest::Rect;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;

using Route = std::vector<std::pair<double, double>>;

// Runs both searches; expects the same route and returns it.
Route ToOpenings(TDbOpening& door, std::vector<TDbOpening*> dests, const std::vector<TGGePoly2D>& rooms,
                 std::vector<TDbOpening*> passages) {
  TGGePoly2D fast, plain;
  QobChkFuncExport::CalMinRoute(&door, dests, rooms, passages, fast);
  QobRoute::MinRouteToOpenings(&door, dests, rooms, passages, plain, QobRoute::SearchKind::kReference);
  EXPECT_EQ(Points(fast), Points(plain));
  return Points(fast);
}

Route ToPoint(TDbOpening& door, TADSGePoint3d dest, const std::vector<TGGePoly2D>& rooms,
              std::vector<TDbOpening*> passages) {
  TGGePoly2D fast, plain;
  QobChkFuncExport::CalMinRoute(&door, dest, rooms, passages, fast);
  QobRoute::MinRouteToPoint(&door, dest, rooms, passages, plain, QobRoute::SearchKind::kReference);
  EXPECT_EQ(Points(fast), Points(plain));
  return Points(fast);
}


// Two rooms side by side, a 200 wall between them at x 4000..4200; the
// start door in room A's west wall, the exit in room B's east wall, the
// joining door in the middle of the wall.
struct TwoRooms : ::testing::Test {
  std::vector<TGGePoly2D> rooms = {Rect(0, 0, 4000, 3000), Rect(4200, 0, 8200, 3000)};
  TDbOpening start = Door(-100, 1500, kHalfPi);
  TDbOpening between = Door(4100, 2500, kHalfPi);
  TDbOpening exit = Door(8300, 1500, kHalfPi);
};

}  // namespace

TEST_F(TwoRooms, RouteGoesThroughTheListedPassageDoor) {
  const Route r = ToOpenings(start, {&exit}, rooms, {&between});
  ASSERT_GE(r.size(), 3u);
  EXPECT_DOUBLE_EQ(r.front().first, 0.0);       // on the door line
  EXPECT_NEAR(r.back().first, 8200.0, 1e-9);   // at the exit, on room B's edge
  // It bends at the passage's corners, near the door's lower jamb.
  bool throughDoor = false;
  for (const auto& [x, y] : r)
    if (x > 3900 && x < 4300 && y > 2000 && y < 2100) throughDoor = true;
  EXPECT_TRUE(throughDoor);
}

TEST_F(TwoRooms, WithoutThePassageDoorThereIsNoRoute) {
  TGGePoly2D route = Poly({{1, 2}, {3, 4}}, 0);
  std::vector<TDbOpening*> dests = {&exit}, none;
  QobChkFuncExport::CalMinRoute(&start, dests, rooms, none, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(1, 2), Pair(3, 4)));
  QobChkFuncExport::CalMinRoute(&start, TADSGePoint3d(1000, 1000, 0), rooms, none, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(1, 2), Pair(3, 4)));
}

TEST_F(TwoRooms, AnIslandRoomPreventsTheRouteEvenInTheConnectedPart) {
  rooms.push_back(Rect(20000, 0, 24000, 3000));
  EXPECT_TRUE(ToOpenings(start, {&exit}, rooms, {&between}).empty());
  EXPECT_TRUE(ToPoint(start, {1000, 1000, 0}, rooms, {&between}).empty());
}

TEST_F(TwoRooms, NullDoorAndEmptyDestinationsReturnAtOnce) {
  TGGePoly2D route = Poly({{1, 2}, {3, 4}}, 0);
  std::vector<TDbOpening*> dests = {&exit}, none, passages = {&between, nullptr};
  QobChkFuncExport::CalMinRoute(nullptr, dests, rooms, passages, route);
  QobChkFuncExport::CalMinRoute(&start, none, rooms, passages, route);
  QobChkFuncExport::CalMinRoute(nullptr, TADSGePoint3d(), rooms, passages, route);
  std::vector<TGGePoly2D> noRooms;
  QobChkFuncExport::CalMinRoute(&start, dests, noRooms, passages, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(1, 2), Pair(3, 4)));
  // Null passage entries are skipped, the rest still works.
  EXPECT_FALSE(ToOpenings(start, {nullptr, &exit}, rooms, passages).empty());
}

TEST_F(TwoRooms, DestinationPointOutsideIsMovedOntoTheArea) {
  const Route outside = ToPoint(start, {9000, 1500, 0}, rooms, {&between});
  ASSERT_FALSE(outside.empty());
  EXPECT_THAT(outside.back(), Pair(8200, 1500));
  const Route inside = ToPoint(start, {6000, 1000, 0}, rooms, {&between});
  ASSERT_FALSE(inside.empty());
  EXPECT_THAT(inside.back(), Pair(6000, 1000));
}

TEST(MinRoute, NearestDestinationCandidateWinsAndFirstStartWinsATie) {
  // One square room; the start door in the middle of the west wall, two
  // exits in the east wall mirrored about it. The first side point's best
  // route (to the low exit's second side point) and the second side point's
  // (to the high exit's first) are equally long: the first start wins, in
  // either order of the destinations.
  const std::vector<TGGePoly2D> rooms = {Rect(0, 0, 4000, 4000)};
  TDbOpening start = Door(-100, 2000, kHalfPi);  // side points at y 1550 and 2450
  TDbOpening low = Door(4100, 1000, kHalfPi), high = Door(4100, 3000, kHalfPi);
  for (const auto& dests : {std::vector<TDbOpening*>{&low, &high}, std::vector<TDbOpening*>{&high, &low}}) {
    const Route r = ToOpenings(start, dests, rooms, {});
    EXPECT_THAT(r, ElementsAre(Pair(0, 1550), Pair(4000, 1450)));
  }
  // Moving the high exit closer makes it win.
  TDbOpening nearer = Door(4100, 2900, kHalfPi);
  EXPECT_THAT(ToOpenings(start, {&low, &nearer}, rooms, {}), ElementsAre(Pair(0, 2450), Pair(4000, 2450)));
}

TEST(MinRoute, EarlierDestinationCandidateWinsATie) {
  // A door far narrower than the tolerance: its three start points give
  // routes of the same length, so the first start's route stands, and from
  // it the two mirrored exits tie: the first listed wins.
  const std::vector<TGGePoly2D> rooms = {Rect(0, 0, 4000, 4000)};
  TDbOpening start = Door(-100, 2000, kHalfPi, 0.0002);
  TDbOpening low = Door(4100, 1000, kHalfPi), high = Door(4100, 3000, kHalfPi);
  const Route a = ToOpenings(start, {&low, &high}, rooms, {});
  const Route b = ToOpenings(start, {&high, &low}, rooms, {});
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_THAT(a.back(), Pair(4000, 1450));
  EXPECT_THAT(b.back(), Pair(4000, 2550));
}

TEST(MinRoute, LShapedCorridorBendsAtTheReflexVertex) {
  const std::vector<TGGePoly2D> rooms = {
      Poly({{0, 0}, {10000, 0}, {10000, 2000}, {2000, 2000}, {2000, 10000}, {0, 10000}})};
  TDbOpening start = Door(10100, 1000, kHalfPi);
  const Route r = ToPoint(start, {1000, 9000, 0}, rooms, {});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_THAT(r[1], Pair(2000, 2000));
  EXPECT_THAT(r[2], Pair(1000, 9000));
}

TEST(MinRoute, FirstLegLeavesTheDoorLineSquare) {
  const std::vector<TGGePoly2D> rooms = {Rect(0, 0, 4000, 4000)};
  TDbOpening start = Door(2000, -100, 0.0);  // south wall, 1550..2450
  const Route r = ToPoint(start, {2200, 3000, 0}, rooms, {});
  EXPECT_THAT(r, ElementsAre(Pair(2200, 0), Pair(2200, 3000)));
  // Beside the door the perpendicular foot misses the door line: the route
  // starts at the nearest start candidate (the second side point).
  const Route side = ToPoint(start, {3500, 3000, 0}, rooms, {});
  ASSERT_EQ(side.size(), 2u);
  EXPECT_THAT(side.front(), Pair(2450, 0));
}

TEST(MinRoutePassage, StraightDoorGivesAWidenedClockwiseRectangle) {
  TDbOpening door = Door(1000, 0, 0.0, 900.0, 200.0);
  TGGePoly2D passage;
  ASSERT_TRUE(QobRoute::PassagePolygon(door.GetOpeningData(), passage));
  EXPECT_LT(passage.PathArea(), 0.0);
  TADSGePoint3d lo, hi;
  ASSERT_TRUE(passage.GetExtend(lo, hi));
  EXPECT_NEAR(hi.x - lo.x, 900.0 + 200 * GeEps, 1e-9);
  EXPECT_NEAR(hi.y - lo.y, 600.0 + 200 * GeEps, 1e-9);
  EXPECT_NEAR(lo.x, 550.0 - 100 * GeEps, 1e-9);
}

TEST(MinRoutePassage, ArcOrThinDoorUsesItsOutline) {
  TOpeningData thin = Door(1000, 0, 0.0, 900.0, 0.0).GetOpeningData();
  TOpeningData arc = Door(1000, 0, 0.0, 900.0, 200.0).GetOpeningData();
  arc.m_bLinear = 0;
  arc.m_dRadius = 3000.0;
  for (const TOpeningData& d : {thin, arc}) {
    TGGePoly2D passage, outline = d.GetOutlinePoly(0.0, 0);
    ASSERT_TRUE(QobRoute::PassagePolygon(d, passage));
    EXPECT_LT(passage.PathArea(), 0.0);
    EXPECT_EQ(passage.Length(), outline.Length());
    EXPECT_GT(std::fabs(passage.PathArea()), std::fabs(outline.PathArea()));
  }
}

TEST(MinRouteToLine, SquareToTheLineFromTheDoor) {
  TGGePoly2D room = Rect(0, 0, 4000, 4000);
  TDbOpening door = Door(2000, -100, 0.0);
  TGGeLine line({500, 3000, 0}, {3500, 3000, 0});
  TGGePoly2D route;
  QobChkFuncExport::CalMinRoute(line, &door, room, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(2000, 0), Pair(2000, 3000)));
}

TEST(MinRouteToLine, SecondPassWhenThePerpendicularLeavesTheRoom) {
  // An L-shaped room; the line lies beyond the missing quadrant, so the
  // perpendicular from the door crosses outside. The second pass ends on
  // the room's edge nearest to the perpendicular's foot.
  TGGePoly2D room = Poly({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}});
  TDbOpening door = Door(3000, -100, 0.0);
  TGGeLine line({2500, 3000, 0}, {3500, 3000, 0});
  TGGePoly2D route;
  QobChkFuncExport::CalMinRoute(line, &door, room, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(3000, 0), Pair(3000, 2000)));
  // A line shorter than the tolerance, a null door, a degenerate room: no route.
  TGGePoly2D untouched = Poly({{1, 1}, {2, 2}}, 0);
  TGGeLine dot({100, 100, 0}, {100, 100, 0});
  QobChkFuncExport::CalMinRoute(dot, &door, room, untouched);
  QobChkFuncExport::CalMinRoute(line, nullptr, room, untouched);
  TGGePoly2D flat = Poly({{0, 0}, {1000, 0}});
  QobChkFuncExport::CalMinRoute(line, &door, flat, untouched);
  EXPECT_THAT(Points(untouched), ElementsAre(Pair(1, 1), Pair(2, 2)));
}
