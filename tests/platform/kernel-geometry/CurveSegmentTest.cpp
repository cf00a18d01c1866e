#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGeCurveSegment.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "tests/platform/kernel-geometry/GeoTestUtil.h"

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(const TADSGePoint3d& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(PointGeometry, DistancesAndProjection) {
  const TADSGePoint3d p(500, 200, 0);
  EXPECT_DOUBLE_EQ(p.Distance(TADSGePoint3d(500, 0, 0)), 200.0);
  // Two points: the unbounded line through them.
  EXPECT_DOUBLE_EQ(p.Distance(TADSGePoint3d(2000, 0, 0), TADSGePoint3d(3000, 0, 0)), 200.0);
  // A line honours its flag.
  TGGeLine seg(TADSGePoint3d(2000, 0, 0), TADSGePoint3d(3000, 0, 0), 1);
  EXPECT_NEAR(p.Distance(seg), std::hypot(1500.0, 200.0), 1e-9);
  seg.SetLineFlag(0);
  EXPECT_DOUBLE_EQ(p.Distance(seg), 200.0);
  ExpectNear(p.Project(seg), 500, 0);
  EXPECT_TRUE(TADSGePoint3d(1, 1, 0) == TADSGePoint3d(1 + GeEps / 2, 1, 0));
  EXPECT_FALSE(TADSGePoint3d(1, 1, 0) == TADSGePoint3d(1 + GeEps * 2, 1, 0));
}

TEST(LineGeometry, IntersectionHonoursTheLineFlags) {
  const TGGeLine a(TADSGePoint3d(0, 0, 0), TADSGePoint3d(100, 0, 0), 1);
  TGGeLine b(TADSGePoint3d(200, -50, 0), TADSGePoint3d(200, 50, 0), 1);
  TADSGePoint3d pt;
  EXPECT_EQ(a.Intersection(b, pt), 0);  // beyond a's end
  TGGeLine unbounded = a;
  unbounded.SetLineFlag(0);
  ASSERT_EQ(unbounded.Intersection(b, pt), 1);
  ExpectNear(pt, 200, 0);
  // Parallel lines do not meet.
  EXPECT_EQ(a.Intersection(a.Offset(10), pt), 0);
}

TEST(LineGeometry, OffsetGoesLeftForPositiveDistances) {
  const TGGeLine a(TADSGePoint3d(0, 0, 0), TADSGePoint3d(100, 0, 0), 1);
  const TGGeLine left = a.Offset(20);
  ExpectNear(left.GetStartPoint(), 0, 20);
  ExpectNear(left.GetEndPoint(), 100, 20);
  ExpectNear(a.Offset(-20).GetStartPoint(), 0, -20);
  ExpectNear(a.MidPoint(), 50, 0);
}

TEST(ArcGeometry, BulgeGivesCentreRadiusAndSide) {
  // Bulge 1: a half circle; positive bulges turn counter-clockwise, so going
  // from (0,0) to (2,0) the arc passes below the chord.
  TGGeCurveSegment half(TADSGePoint3d(0, 0, 0), TADSGePoint3d(2, 0, 0), 1.0);
  ASSERT_TRUE(half.Is(1));
  ExpectNear(half.GetCenter(), 1, 0);
  EXPECT_NEAR(half.GetRadius(), 1.0, 1e-12);
  EXPECT_NEAR(half.GetLength(), kPi, 1e-12);
  ExpectNear(half.Polar(kPi / 2), 1, -1, 1e-12);
  // The arc as TGGeArc runs counter-clockwise from its start angle.
  const TGGeArc arc = half.GetArc();
  EXPECT_NEAR(arc.GetStartAngle(), kPi, 1e-12);
  EXPECT_NEAR(arc.GetEndAngle(), 0.0, 1e-12);
  // A clockwise quarter arc around the origin, from (0,1) to (1,0).
  TGGeCurveSegment quarter(TADSGePoint3d(0, 1, 0), TADSGePoint3d(1, 0, 0), -std::tan(kPi / 8));
  ExpectNear(quarter.GetCenter(), 0, 0, 1e-12);
  EXPECT_NEAR(quarter.GetSweep(), -kPi / 2, 1e-12);
  const TGGeArc q = quarter.GetArc();
  EXPECT_NEAR(q.GetStartAngle(), 0.0, 1e-12);
  EXPECT_NEAR(q.GetEndAngle(), kPi / 2, 1e-12);
  ExpectNear(quarter.CurveMidPoint(), std::sqrt(0.5), std::sqrt(0.5), 1e-12);
}

TEST(ArcGeometry, ArcAreaLengthAndExtentsInPolylines) {
  // A circle of radius 100 as two half circles, counter-clockwise.
  TGGePoly2D circle(1);
  circle.AppendNode(TADSGePoint3d(-100, 0, 0), 1.0, 0);
  circle.AppendNode(TADSGePoint3d(100, 0, 0), 1.0, 0);
  EXPECT_NEAR(circle.PathArea(), kPi * 100 * 100, 1e-6);
  EXPECT_NEAR(circle.GetLength(), 2 * kPi * 100, 1e-9);
  TADSGePoint3d lo, hi;
  ASSERT_TRUE(circle.GetExtend(lo, hi));
  ExpectNear(lo, -100, -100, 1e-9);
  ExpectNear(hi, 100, 100, 1e-9);
  // Reversing keeps the geometry and flips the sign of the area.
  circle.Reverse();
  EXPECT_NEAR(circle.PathArea(), -kPi * 100 * 100, 1e-6);
  EXPECT_NEAR(circle.GetBulgeAt(0), -1.0, 1e-12);
}

TEST(ArcGeometry, ReverseMovesBulgesWithTheirSegments) {
  // Square 0..1000 counter-clockwise, its top edge an outward arc.
  TGGePoly2D poly(1);
  poly.AppendNode(TADSGePoint3d(0, 0, 0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(1000, 0, 0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(1000, 1000, 0), 0.5, 0);
  poly.AppendNode(TADSGePoint3d(0, 1000, 0), 0.0, 0);
  const double area = poly.PathArea();
  EXPECT_GT(area, 1e6);
  TGGePoly2D rev = Reversed(poly);
  EXPECT_NEAR(rev.PathArea(), -area, 1e-6);
  // The arc now runs from (0,1000) to (1000,1000), which is vertex 0.
  ExpectNear(*rev.GetAt(0), 0, 1000);
  EXPECT_NEAR(rev.GetBulgeAt(0), -0.5, 1e-12);
  TGGeCurveSegment a, b;
  ASSERT_EQ(poly.Nth(2, a), 5100);
  ASSERT_EQ(rev.Nth(0, b), 5100);
  ExpectNear(a.CurveMidPoint(), b.CurveMidPoint().x, b.CurveMidPoint().y, 1e-9);
}

TEST(CurveIntersection, LineArcAndCircle) {
  TGGeCurveSegment arc(TADSGePoint3d(-100, 0, 0), TADSGePoint3d(100, 0, 0), -1.0);  // upper half circle
  const TGGeLine vertical(TADSGePoint3d(0, -500, 0), TADSGePoint3d(0, 500, 0), 1);
  TADSGePoint3d p1, p2;
  ASSERT_EQ(arc.Intersection(vertical, p1, p2), 1);
  ExpectNear(p1, 0, 100, 1e-9);
  TGGeCurveSegment circle;
  circle.SetCircle(TADSGePoint3d(0, 0, 0), 100);
  ASSERT_TRUE(circle.Is(2));
  EXPECT_EQ(circle.Intersection(vertical, p1, p2), 2);
  // An arc seen through a TGGeLine reference is still intersected as an arc.
  const TGGeLine& asLine = arc;
  TADSGePoint3d q;
  ASSERT_EQ(vertical.Intersection(asLine, q), 1);
  ExpectNear(q, 0, 100, 1e-9);
}

TEST(PolylineEditing, NodesSegmentsAndFetchFailure) {
  TGGePoly2D poly = MakePoly({{0, 0}, {1000, 0}, {1000, 1000}}, 0);
  EXPECT_EQ(poly.TotalSegments(), 2);
  poly.SetClosed(1);
  EXPECT_EQ(poly.TotalSegments(), 3);
  TGGeCurveSegment seg;
  EXPECT_EQ(poly.Nth(3, seg), -5001);
  ASSERT_EQ(poly.Nth(2, seg), 5100);
  ExpectNear(seg.GetStartPoint(), 1000, 1000);
  ExpectNear(seg.GetEndPoint(), 0, 0);
  EXPECT_NEAR(poly.PathArea(), 500000.0, 1e-9);
  poly.InsertNodeAt(1, TADSGePoint3d(500, -10, 0), 0.25, 1);
  EXPECT_EQ(poly.Length(), 4);
  EXPECT_DOUBLE_EQ(poly.GetBulgeAt(1), 0.25);
  EXPECT_EQ(poly.GetVisibilityAt(1), 1);
  ASSERT_TRUE(poly.RemoveNode(1));
  EXPECT_DOUBLE_EQ(poly.GetBulgeAt(1), 0.0);
  // Points appended through the plain vertex list get bulge 0.
  poly.Append(TADSGePoint3d(0, 500, 0));
  EXPECT_EQ(poly.Length(), 4);
  EXPECT_DOUBLE_EQ(poly.GetBulgeAt(3), 0.0);
  poly.Reset();
  EXPECT_EQ(poly.Length(), 0);
  EXPECT_EQ(poly.TotalSegments(), 0);
}

}  // namespace
