#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "tests/platform/kernel-geometry/GeoTestUtil.h"

namespace {

void ExpectVertices(const TGGePoly2D& poly, std::initializer_list<std::pair<double, double>> pts) {
  ASSERT_EQ(poly.Length(), static_cast<int>(pts.size()));
  int i = 0;
  for (const auto& [x, y] : pts) {
    EXPECT_NEAR(poly.GetAt(i)->x, x, 1e-6) << "vertex " << i;
    EXPECT_NEAR(poly.GetAt(i)->y, y, 1e-6) << "vertex " << i;
    ++i;
  }
}

const TGGePoly2D kSquareCcw = MakePoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});

TEST(PolyOffset, PositiveDistanceWidensClockwiseAndNarrowsCounterClockwise) {
  TGGePoly2D out;
  ASSERT_EQ(Reversed(kSquareCcw).Offset(100, out), 1);
  EXPECT_EQ(out.IsClosed(), 1);
  ExpectVertices(out, {{-100, 1100}, {1100, 1100}, {1100, -100}, {-100, -100}});
  EXPECT_NEAR(out.PathArea(), -1200.0 * 1200.0, 1e-6);

  ASSERT_EQ(kSquareCcw.Offset(100, out), 1);
  ExpectVertices(out, {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
}

TEST(PolyOffset, CollinearNeighboursAndOpenPolylines) {
  // A vertex in the middle of a side stays where the moved side runs on.
  TGGePoly2D out;
  MakePoly({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}).Offset(100, out);
  ExpectVertices(out, {{100, 100}, {500, 100}, {900, 100}, {900, 900}, {100, 900}});
  // Open: the ends are moved square to their segments.
  MakePoly({{0, 0}, {1000, 0}, {1000, 1000}}, 0).Offset(100, out);
  EXPECT_EQ(out.IsClosed(), 0);
  ExpectVertices(out, {{0, 100}, {900, 100}, {900, 1000}});
}

TEST(PolyOffset, ArcsKeepTheirCentres) {
  // Clockwise rounded corner: from (0,1000) a clockwise quarter arc of radius
  // 500 round (500,500)... built as a clockwise outline with one arc.
  TGGePoly2D poly(1);
  poly.AppendNode(TADSGePoint3d(0, 0, 0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(0, 500, 0), -std::tan(std::numbers::pi / 8), 0);  // cw arc centre (500,500)
  poly.AppendNode(TADSGePoint3d(500, 1000, 0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(1000, 1000, 0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(1000, 0, 0), 0.0, 0);
  ASSERT_LT(poly.PathArea(), 0.0);
  TGGePoly2D out;
  ASSERT_EQ(poly.Offset(100, out), 1);
  ExpectVertices(out, {{-100, -100}, {-100, 500}, {500, 1100}, {1100, 1100}, {1100, -100}});
  TGGeCurveSegment arc;
  ASSERT_EQ(out.Nth(1, arc), 5100);
  ASSERT_TRUE(arc.Is(1));
  EXPECT_NEAR(arc.GetCenter().x, 500, 1e-6);
  EXPECT_NEAR(arc.GetCenter().y, 500, 1e-6);
  EXPECT_NEAR(arc.GetRadius(), 600, 1e-6);
  EXPECT_EQ(out.IsSelfIntersect(), 0);
}

// A U-shaped outline, clockwise, with a notch 1000 wide and 1000 deep.
TGGePoly2D UShapeCw() {
  return Reversed(MakePoly({{0, 0}, {3000, 0}, {3000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000},
                            {1000, 2000}, {0, 2000}}));
}

TEST(PolyOffset, LargeOffsetOfConcaveOutlineIntersectsItself) {
  const TGGePoly2D u = UShapeCw();
  EXPECT_EQ(u.IsSelfIntersect(), 0);
  TGGePoly2D small, large;
  u.Offset(300, small);
  EXPECT_EQ(small.IsSelfIntersect(), 0);
  // 600 on each side closes the notch of 1000: the moved notch walls cross.
  u.Offset(600, large);
  EXPECT_EQ(large.Length(), 8);
  EXPECT_EQ(large.IsSelfIntersect(), 1);
}

TEST(PolySelfIntersect, DetectsCrossingsTouchesAndBacktracks) {
  EXPECT_EQ(MakePoly({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}).IsSelfIntersect(), 1);  // bow tie
  EXPECT_EQ(kSquareCcw.IsSelfIntersect(), 0);
  // An open polyline that doubles back along itself.
  EXPECT_EQ(MakePoly({{0, 0}, {1000, 0}, {500, 0}}, 0).IsSelfIntersect(), 1);
  // Two loops touching at a vertex.
  EXPECT_EQ(MakePoly({{0, 0}, {500, 500}, {1000, 0}, {1000, 1000}, {500, 500}, {0, 1000}}).IsSelfIntersect(), 1);
  // A repeated vertex alone is no intersection.
  EXPECT_EQ(MakePoly({{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}).IsSelfIntersect(), 0);
}

TEST(PolyOffset, NothingToOffset) {
  TGGePoly2D out = MakePoly({{7, 7}});
  EXPECT_EQ(MakePoly({{0, 0}}).Offset(10, out), 0);
  EXPECT_EQ(out.Length(), 1);  // untouched
}

}  // namespace
