#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "check/QobChkFuncExport.h"
#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGeCurveSegment.h"

namespace {

constexpr double kPi = std::numbers::pi;

TGGePoly2D Square() {
  TGGePoly2D poly(1);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}})
    poly.AppendNode(TADSGePoint3d(x, y, 0), 0.0, 0);
  return poly;
}

struct PointCase {
  double x, y;
  int expected;
};

class PointInSquare : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { QobGeLib::g_bFastCalMode = GetParam(); }
  void TearDown() override { QobGeLib::g_bFastCalMode = 0; }
};

// Both intersection modes classify alike.
TEST_P(PointInSquare, InsideOnBoundaryVertexOutside) {
  TGGePoly2D square = Square();
  const std::vector<PointCase> cases = {
      {500, 500, 3}, {1000, 500, 5}, {0, 0, 5},   {1000, 1000, 5}, {2000, 500, 0},
      {-1, 500, 0},  {1, 999, 3},    {500, 0, 5}, {999.9999, 500, 5},
  };
  for (const PointCase& c : cases)
    EXPECT_EQ(RelationPointPoly(TADSGePoint3d(c.x, c.y, 0), square), c.expected) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(FastMode, PointInSquare, ::testing::Values(0, 1));

TEST(RelationPointPoly, FastModeCrossesStraightEdgesWithTheHostsIntersection) {
  // The kernel's curve intersection works in the plan; the host's segment
  // intersection in space, so an outline below the point is not crossed by
  // the point's ray in the fast mode.
  struct FastMode {
    explicit FastMode(int on) { QobGeLib::g_bFastCalMode = on; }
    ~FastMode() { QobGeLib::g_bFastCalMode = 0; }
  };
  TGGePoly2D square = Square();
  // A circle of two half circles: arcs are crossed with the kernel's
  // intersection in either mode.
  TGGePoly2D circle(1);
  circle.AppendNode(TADSGePoint3d(0, 0, 0), 1.0, 0);
  circle.AppendNode(TADSGePoint3d(1000, 0, 0), 1.0, 0);
  const TADSGePoint3d above(500, 200, 100);
  for (int on : {0, 1}) {
    FastMode mode(on);
    EXPECT_EQ(RelationPointPoly(above, square), on ? 0 : 3) << "fast mode " << on;
    EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 200, 0), square), 3) << "fast mode " << on;
    EXPECT_EQ(RelationPointPoly(above, circle), 3) << "fast mode " << on;
  }
}

TEST(RelationPointPoly, FewerThanTwoSegmentsIsOutside) {
  TGGePoly2D oneSegment(0);
  oneSegment.AppendNode(TADSGePoint3d(0, 0, 0), 0.0, 0);
  oneSegment.AppendNode(TADSGePoint3d(1000, 0, 0), 0.0, 0);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 0, 0), oneSegment), 0);
  TGGePoly2D empty(1);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(0, 0, 0), empty), 0);
}

TEST(RelationPointPoly, RayThroughVerticesIsTurned) {
  // Points all round the centre of a diamond, some of whose first rays run
  // through a vertex and are turned: every one is inside.
  TGGePoly2D diamond(1);
  diamond.AppendNode(TADSGePoint3d(500, 0, 0), 0.0, 0);
  diamond.AppendNode(TADSGePoint3d(1000, 500, 0), 0.0, 0);
  diamond.AppendNode(TADSGePoint3d(500, 1000, 0), 0.0, 0);
  diamond.AppendNode(TADSGePoint3d(0, 500, 0), 0.0, 0);
  for (int i = 0; i < 8; ++i) {
    const double a = 0.13 * kPi + i * 0.25 * kPi;
    EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500 + 100 * std::cos(a), 500 + 100 * std::sin(a), 0), diamond), 3);
  }
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(900, 900, 0), diamond), 0);
}

TEST(RelationPointPoly, PolygonWithAnArcEdge) {
  // The top edge bulges outwards by 250 (bulge 0.5 over a chord of 1000).
  TGGePoly2D poly = Square();
  poly.SetBulgeAt(2, 0.5);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 1200, 0), poly), 3);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 1250, 0), poly), 5);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 1300, 0), poly), 0);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(50, 1010, 0), poly), 3);
  // Bulging inwards instead, the same points are outside.
  poly.SetBulgeAt(2, -0.5);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 900, 0), poly), 0);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 750, 0), poly), 5);
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 700, 0), poly), 3);
}

// A ring whose two segments are full circles of radius 1000 and 500 around
// the origin (the kernel's polylines give lines and arcs; circles come from
// pieces of other curves).
class RingPoly : public TGGePoly2D {
 public:
  RingPoly() : TGGePoly2D(1) {
    AppendNode(TADSGePoint3d(0, 1000, 0), 0.0, 0);
    AppendNode(TADSGePoint3d(0, -1000, 0), 0.0, 0);
  }
  int Nth(int index, TGGeCurveSegment& seg, int* pVis = nullptr) const override {
    if (index < 0 || index > 1) return -5001;
    seg.SetCircle(TADSGePoint3d(0, 0, 0), index == 0 ? 1000.0 : 500.0);
    if (pVis) *pVis = 0;
    return 5100;
  }
};

TEST(RelationPointPoly, CircleSegments) {
  RingPoly ring;
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(700, 0, 0), ring), 3);   // between the circles
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(200, 0, 0), ring), 0);   // in the hole
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(1000, 0, 0), ring), 5);  // on the outer circle
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(0, -500, 0), ring), 5);  // on the inner circle
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(2000, 0, 0), ring), 0);
}

// A polygon whose third segment cannot be fetched.
class BrokenPoly : public TGGePoly2D {
 public:
  BrokenPoly() : TGGePoly2D(Square()) {}
  int Nth(int index, TGGeCurveSegment& seg, int* pVis = nullptr) const override {
    if (index == 2) return -5001;
    return TGGePoly2D::Nth(index, seg, pVis);
  }
};

TEST(RelationPointPoly, UnfetchableSegmentGivesOutside) {
  BrokenPoly poly;
  EXPECT_EQ(RelationPointPoly(TADSGePoint3d(500, 500, 0), poly), 0);
}

TEST(RelationPointLine, CodesAlongTheSegment) {
  const TGGeLine seg(TADSGePoint3d(0, 0, 0), TADSGePoint3d(1000, 0, 0), 1);
  const std::vector<PointCase> cases = {
      {0, 0, 1}, {1000, 0, 2}, {500, 0, 3}, {1500, 0, 4}, {-1, 0, 4}, {500, 100, 0}, {GeEps / 2, 0, 1},
  };
  for (const PointCase& c : cases)
    EXPECT_EQ(RelationPointLine(TADSGePoint3d(c.x, c.y, 0), seg), c.expected) << c.x << "," << c.y;
  // Distances are three-dimensional.
  EXPECT_EQ(RelationPointLine(TADSGePoint3d(500, 0, 10), seg), 0);
  // The end tests come first: a segment of no length reports its start.
  const TGGeLine dot(TADSGePoint3d(5, 5, 0), TADSGePoint3d(5, 5, 0), 1);
  EXPECT_EQ(RelationPointLine(TADSGePoint3d(5, 5, 0), dot), 1);
}

TEST(RelationPointArc, ArcThroughAngleZero) {
  const TGGeArc arc(TADSGePoint3d(0, 0, 0), 100, 350 * kPi / 180, 10 * kPi / 180);
  const TADSGePoint3d c(0, 0, 0);
  EXPECT_EQ(RelationPointArc(c.Polar(0, 100), arc), 3);
  EXPECT_EQ(RelationPointArc(c.Polar(5 * kPi / 180, 100), arc), 3);
  EXPECT_EQ(RelationPointArc(c.Polar(355 * kPi / 180, 100), arc), 3);
  EXPECT_EQ(RelationPointArc(c.Polar(kPi, 100), arc), 0);
  EXPECT_EQ(RelationPointArc(c.Polar(20 * kPi / 180, 100), arc), 0);
  EXPECT_EQ(RelationPointArc(arc.StartPoint(), arc), 1);
  EXPECT_EQ(RelationPointArc(arc.EndPoint(), arc), 2);
  EXPECT_EQ(RelationPointArc(TADSGePoint3d(100, 0, 1), arc), 0);  // other elevation
  EXPECT_EQ(RelationPointArc(TADSGePoint3d(101, 0, 0), arc), 0);  // off the radius
}

TEST(RelationPointArc, OrdinaryArc) {
  const TGGeArc arc(TADSGePoint3d(10, 10, 0), 50, 0, kPi / 2);
  EXPECT_EQ(RelationPointArc(TADSGePoint3d(10 + 50 * std::cos(kPi / 4), 10 + 50 * std::sin(kPi / 4), 0), arc), 3);
  EXPECT_EQ(RelationPointArc(TADSGePoint3d(10, 60, 0), arc), 2);
  EXPECT_EQ(RelationPointArc(TADSGePoint3d(-40, 10, 0), arc), 0);
}

TEST(RelationLinePoly, InsideCrossingOutsideAlongTouching) {
  TGGePoly2D square = Square();
  struct Case {
    double x1, y1, x2, y2;
    int expected;
  };
  const std::vector<Case> cases = {
      {200, 200, 800, 800, 3},
      {500, 500, 1500, 500, 6},
      {2000, 0, 3000, 0, 0},
      {0, 0, 1000, 0, 5},        // along an edge
      {0, 0, 1000, 1000, 3},     // corner to corner: ends on the boundary
      {500, 500, 1000, 500, 3},  // ends on the boundary from inside
      {1000, 500, 2000, 500, 0}, // starts on the boundary, goes out
      {-500, 500, 1500, 500, 6}, // through the whole square
      {1000, 1000, 2000, 2000, 0},
  };
  for (const Case& c : cases) {
    const TGGeLine line(TADSGePoint3d(c.x1, c.y1, 0), TADSGePoint3d(c.x2, c.y2, 0), 1);
    EXPECT_EQ(RelationLinePoly(line, square), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(RelationLinePoly, AcrossAndInsideAnArcEdge) {
  // The top edge bulges outwards by 250 (circle of radius 625 about
  // (500,625)): a segment above the square's top crosses the arc twice.
  TGGePoly2D poly = Square();
  poly.SetBulgeAt(2, 0.5);
  const TGGeLine across(TADSGePoint3d(-500, 1200, 0), TADSGePoint3d(1500, 1200, 0), 1);
  TPointList list(across.GetStartPoint(), across.GetEndPoint(), 0.0);
  EXPECT_EQ(IntersectLinePoly(across, poly, list), 2);
  EXPECT_EQ(RelationLinePoly(across, poly), 6);
  EXPECT_EQ(RelationLinePoly(TGGeLine(TADSGePoint3d(300, 1100, 0), TADSGePoint3d(700, 1100, 0), 1), poly), 3);
  EXPECT_EQ(RelationLinePoly(TGGeLine(TADSGePoint3d(-500, 1300, 0), TADSGePoint3d(1500, 1300, 0), 1), poly), 0);
}

TEST(RelationLinePoly, UnboundedLineIsJudgedBetweenItsPoints) {
  // A line flagged unbounded still counts only the crossings between its two
  // points.
  TGGePoly2D square = Square();
  const TGGeLine line(TADSGePoint3d(200, 500, 0), TADSGePoint3d(800, 500, 0), 0);
  EXPECT_EQ(RelationLinePoly(line, square), 3);
}

TEST(IntersectLinePoly, CountsAndOrdersTheCrossings) {
  TGGePoly2D square = Square();
  const TGGeLine line(TADSGePoint3d(-500, 500, 0), TADSGePoint3d(1500, 500, 0), 1);
  TPointList list(line.GetStartPoint(), line.GetEndPoint(), 0.0);
  EXPECT_EQ(IntersectLinePoly(line, square, list), 2);
  ASSERT_EQ(list.Length(), 4);
  EXPECT_NEAR(list[1].x, 0, 1e-9);
  EXPECT_NEAR(list[2].x, 1000, 1e-9);
  // Through a vertex: the two edges' common point is held once.
  const TGGeLine diagonal(TADSGePoint3d(-500, -500, 0), TADSGePoint3d(500, 500, 0), 1);
  TPointList list2(diagonal.GetStartPoint(), diagonal.GetEndPoint(), 0.0);
  EXPECT_EQ(IntersectLinePoly(diagonal, square, list2), 1);
}

TEST(IntersectLinePoly, FetchFailureKeepsWhatWasInserted) {
  BrokenPoly poly;
  const TGGeLine line(TADSGePoint3d(500, -500, 0), TADSGePoint3d(1500, 500, 0), 1);  // crosses edges 0 and 1
  TPointList list(line.GetStartPoint(), line.GetEndPoint(), 0.0);
  EXPECT_EQ(IntersectLinePoly(line, poly, list), -1);
  EXPECT_EQ(list.Length(), 3);  // (1000,0) is a vertex of edges 0 and 1: held once
}

TEST(GetNearestFootOnPoly, NearestAcceptableFoot) {
  TGGePoly2D square = Square();
  TADSGePoint3d foot;
  ASSERT_TRUE(GetNearestFootOnPoly(square, TADSGePoint3d(500, 200, 0), foot));
  EXPECT_NEAR(foot.x, 500, 1e-9);
  EXPECT_NEAR(foot.y, 0, 1e-9);
  ASSERT_TRUE(GetNearestFootOnPoly(square, TADSGePoint3d(2000, 600, 0), foot));
  EXPECT_NEAR(foot.x, 1000, 1e-9);
  EXPECT_NEAR(foot.y, 600, 1e-9);
  // A tie within GeEps goes to the earlier edge.
  ASSERT_TRUE(GetNearestFootOnPoly(square, TADSGePoint3d(500, 500, 0), foot));
  EXPECT_NEAR(foot.y, 0, 1e-9);
  TGGePoly2D empty(1);
  foot = TADSGePoint3d(7, 7, 7);
  EXPECT_FALSE(GetNearestFootOnPoly(empty, TADSGePoint3d(0, 0, 0), foot));
  EXPECT_DOUBLE_EQ(foot.x, 7);
}

TEST(GetNearestFootOnPoly, FeetOutsideThePolygonAreNotTaken) {
  // An L-shaped room and a point in its missing corner.
  TGGePoly2D room(1);
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {2000.0, 0.0}, {2000.0, 1000.0}, {1000.0, 1000.0}, {1000.0, 2000.0},
                             {0.0, 2000.0}})
    room.AppendNode(TADSGePoint3d(x, y, 0), 0.0, 0);
  TADSGePoint3d foot;
  ASSERT_TRUE(GetNearestFootOnPoly(room, TADSGePoint3d(1900, 1900, 0), foot));
  // The edge (2000,0)-(2000,1000) is nearer than the bottom edge, but its
  // foot (2000,1900) is outside; the inner edge (2000,1000)-(1000,1000)
  // gives (1900,1000).
  EXPECT_NEAR(foot.x, 1900, 1e-9);
  EXPECT_NEAR(foot.y, 1000, 1e-9);
}

TEST(GetExPolyByTwoCorner, CornersInAnyOrder) {
  const std::vector<std::pair<TADSGePoint3d, TADSGePoint3d>> corners = {
      {TADSGePoint3d(1000, 0, 5), TADSGePoint3d(0, 1000, 7)},
      {TADSGePoint3d(0, 1000, 7), TADSGePoint3d(1000, 0, 5)},
      {TADSGePoint3d(0, 0, 1), TADSGePoint3d(1000, 1000, 2)},
      {TADSGePoint3d(1000, 1000, 2), TADSGePoint3d(0, 0, 1)},
  };
  const double expected[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (const auto& [a, b] : corners) {
    const TGGePoly2D poly = QobChkFuncExport::GetExPolyByTwoCorner(a, b);
    ASSERT_EQ(poly.Length(), 4);
    EXPECT_EQ(poly.IsClosed(), 1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(poly.GetAt(i)->x, expected[i][0]);
      EXPECT_DOUBLE_EQ(poly.GetAt(i)->y, expected[i][1]);
      EXPECT_DOUBLE_EQ(poly.GetAt(i)->z, 0.0);
      EXPECT_DOUBLE_EQ(poly.GetBulgeAt(i), 0.0);
      EXPECT_EQ(poly.GetVisibilityAt(i), 0);
    }
  }
}

}  // namespace
