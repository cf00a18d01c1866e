// The plain route search: table layout, the Dijkstra's order, target choice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "check/route/RouteSearch.h"
#include "interfaces/kernel/GeTolerance.h"
#include "tests/check/route/RouteTestSupport.h"

using namespace QobRoute;
using RouteTest::Points;
using RouteTest::Poly;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// An L: the east arm along the bottom, the north arm up the west side; the
// reflex corner is vertex 3 (1000, 1000).
TGGePoly2D LShape() { return Poly({{0, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}}); }

}  // namespace

TEST(RouteSearchTable, LowerTriangleRowByRow) {
  const TGGePoly2D area = LShape();
  std::vector<int> table;
  BuildVisibilityTable(area, {500, 500, 0}, table);
  const int n = 6;
  ASSERT_EQ(table.size(), static_cast<std::size_t>((n + 1) * (n + 2) / 2));
  for (int i = 0; i <= n; ++i) EXPECT_EQ(table[TableIndex(i, i)], 0) << i;
  EXPECT_EQ(TableIndex(3, 1), 7u);
  // Through the reflex corner (1→5 passes (1000,1000) inside): visible.
  EXPECT_EQ(TableAt(table, 1, 5), 1);
  // Across the missing quadrant: not visible.
  EXPECT_EQ(TableAt(table, 1, 4), -1);
  EXPECT_EQ(TableAt(table, 2, 4), -1);
  EXPECT_EQ(TableAt(table, 2, 5), -1);
  // Along an edge.
  EXPECT_EQ(TableAt(table, 0, 1), 1);
  // The start (row n) sees every vertex from (500,500).
  for (int j = 0; j < n; ++j) EXPECT_EQ(table[TableIndex(n, j)], 1) << j;
}

TEST(RouteSearchTable, SegmentAlongSeveralEdgesAndThroughVertices) {
  // Vertices on the bottom edge and a notch: (0,0) to (3000,0) runs along
  // two edges and past vertex 1.
  const TGGePoly2D area = Poly({{0, 0}, {1500, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}, {2000, 500}, {1000, 500},
                                {1000, 1000}, {0, 1000}});
  std::vector<int> table;
  BuildVisibilityTable(area, {500, 200, 0}, table);
  EXPECT_EQ(TableAt(table, 0, 2), 1);
  // Along the notch's floor line y=500 from (1000,500) to (2000,500) is an edge.
  EXPECT_EQ(TableAt(table, 5, 6), 1);
  // From (0,1000) to (3000,1000): crosses the notch (outside between 1000
  // and 2000).
  EXPECT_EQ(TableAt(table, 8, 3), -1);
  // From (1000,1000) to (2000,1000) across the notch's mouth: outside.
  EXPECT_EQ(TableAt(table, 7, 4), -1);
}

TEST(RouteSearchPaths, EqualDistancesSettleLowestIndexFirst) {
  const TGGePoly2D area = RouteTest::Rect(0, 0, 1000, 1000);
  const TADSGePoint3d start(500, 500, 0);
  std::vector<int> table;
  BuildVisibilityTable(area, start, table);
  std::vector<PathRecord> paths;
  ShortestVertexPaths(table, VerticesOf(area), start, paths);
  ASSERT_EQ(paths.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_THAT(paths[static_cast<std::size_t>(i)].nodes, ElementsAre(4, i));
    EXPECT_DOUBLE_EQ(paths[static_cast<std::size_t>(i)].length, std::hypot(500.0, 500.0));
  }
}

TEST(RouteSearchPaths, UnreachableVerticesAreLeftOut) {
  // A hand-made table: the start sees vertex 0 only, vertex 0 sees 1, and
  // nobody sees 2.
  const std::vector<TADSGePoint3d> v = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
  std::vector<int> table(TableIndex(4, 0), -1);
  for (int i = 0; i <= 3; ++i) table[TableIndex(i, i)] = 0;
  table[TableIndex(3, 0)] = 1;
  table[TableIndex(1, 0)] = 1;
  std::vector<PathRecord> paths;
  ShortestVertexPaths(table, v, {0, 50, 0}, paths);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_THAT(paths[0].nodes, ElementsAre(3, 0));
  EXPECT_THAT(paths[1].nodes, ElementsAre(3, 0, 1));
  EXPECT_DOUBLE_EQ(paths[1].length, 50.0 + 100.0);
}

TEST(RouteSearchTargets, LShapeBendsAtTheReflexVertex) {
  const TGGePoly2D area = LShape();
  const TADSGePoint3d start(1800, 400, 0);
  std::vector<int> table;
  BuildVisibilityTable(area, start, table);
  TGGePoly2D route;
  const double len = SearchRouteToTargets(table, area, start, {{200, 1800, 0}}, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(1800, 400), Pair(1000, 1000), Pair(200, 1800)));
  EXPECT_NEAR(len, 1000.0 + std::hypot(800.0, 800.0), 1e-9);
}

TEST(RouteSearchTargets, VisibleTargetGivesTheDirectRouteEvenWhenAVertexIsOnTheWay) {
  // Vertex 1 (500,0) lies on the segment from the start to the target.
  const TGGePoly2D area = Poly({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  const TADSGePoint3d start(100, 0, 0);
  std::vector<int> table;
  BuildVisibilityTable(area, start, table);
  TGGePoly2D route;
  SearchRouteToTargets(table, area, start, {{900, 0, 0}}, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(100, 0), Pair(900, 0)));
}

TEST(RouteSearchTargets, LaterTargetWinsOnlyWhenShorterByMoreThanTheTolerance) {
  const TGGePoly2D area = RouteTest::Rect(0, 0, 1000, 1000);
  const TADSGePoint3d start(500, 500, 0);
  std::vector<int> table;
  BuildVisibilityTable(area, start, table);
  struct Case {
    double secondY;  // second target at (500, secondY); the first is at (500, 100), 400 away
    double expectY;
  };
  for (const Case c : {Case{900.0, 100.0}, Case{900.0 - GeEps / 2, 100.0}, Case{900.0 - 2 * GeEps, 900.0 - 2 * GeEps}}) {
    TGGePoly2D route;
    SearchRouteToTargets(table, area, start, {{500, 100, 0}, {500, c.secondY, 0}}, route);
    ASSERT_EQ(route.Length(), 2);
    EXPECT_DOUBLE_EQ(route.GetAt(1)->y, c.expectY) << c.secondY;
  }
}

TEST(RouteSearchTargets, UnreachableTargetsLeaveTheRouteAlone) {
  const TGGePoly2D area = LShape();
  const TADSGePoint3d start(500, 500, 0);
  std::vector<int> table;
  BuildVisibilityTable(area, start, table);
  TGGePoly2D route = Poly({{7, 7}, {8, 8}}, 0);
  EXPECT_EQ(SearchRouteToTargets(table, area, start, {{1500, 1500, 0}, {5000, 0, 0}}, route), 0.0);
  EXPECT_THAT(Points(route), ElementsAre(Pair(7, 7), Pair(8, 8)));
  // An unreachable target before a reachable one is skipped.
  SearchRouteToTargets(table, area, start, {{1500, 1500, 0}, {1500, 500, 0}}, route);
  EXPECT_THAT(Points(route), ElementsAre(Pair(500, 500), Pair(1500, 500)));
}
