/*
 * Runs PolyBoolOper on pairs of closed outlines and checks the count, vertices and areas of what
 * it puts in the caller's list. The last argument picks the operation: 0 unites, 1 intersects and
 * 2 takes the second outline from the first. A return of 0 means failure, so it is checked before
 * the list is read. PathArea is signed, so a positive expected area also proves that the result
 * runs counter-clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "interfaces/kernel/QobExport2.h"
#include "tests/platform/kernel-geometry/GeoTestUtil.h"

namespace {

TEST(PolyBoolOper, UnitesRectanglesThatTouchAlongAnEdge) {
  const TGGePoly2D a = MakePoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  // Given clockwise on purpose: the input's direction must not change the result.
  const TGGePoly2D b = Reversed(MakePoly({{1000, 200}, {2000, 200}, {2000, 800}, {1000, 800}}));
  TDPtrList<TGGePoly2D> out(1);
  ASSERT_NE(QobExport2::PolyBoolOper(a, b, out, 0), 0);
  ASSERT_EQ(out.Length(), 1);
  const TGGePoly2D& u = *out.GetAt(0);
  EXPECT_EQ(u.IsClosed(), 1);
  // The shared part of the edge vanishes, but (1000, 200) and (1000, 800) stay as inner corners,
  // so all 4 + 4 vertices remain.
  EXPECT_EQ(u.Length(), 8);
  EXPECT_NEAR(u.PathArea(), 1000.0 * 1000 + 1000.0 * 600, 1e-3);
}

TEST(PolyBoolOper, SameSizeNeighboursMergeIntoOneRectangle) {
  const TGGePoly2D a = MakePoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  // The whole side x = 1000 is shared, so its two ends fall in the middle of straight sides of the
  // union.
  const TGGePoly2D b = MakePoly({{1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}});
  TDPtrList<TGGePoly2D> out(1);
  ASSERT_NE(QobExport2::PolyBoolOper(a, b, out, 0), 0);
  ASSERT_EQ(out.Length(), 1);
  EXPECT_EQ(out.GetAt(0)->Length(), 4);  // collinear vertices dropped
  EXPECT_NEAR(out.GetAt(0)->PathArea(), 2e6, 1e-3);
}

TEST(PolyBoolOper, SeparateOutlinesStaySeparate) {
  const TGGePoly2D a = MakePoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  const TGGePoly2D b = MakePoly({{1500, 0}, {2000, 0}, {2000, 1000}, {1500, 1000}});
  TDPtrList<TGGePoly2D> out(1);
  ASSERT_NE(QobExport2::PolyBoolOper(a, b, out, 0), 0);
  EXPECT_EQ(out.Length(), 2);
  // Largest first, both counter-clockwise.
  EXPECT_NEAR(out.GetAt(0)->PathArea(), 1e6, 1e-3);
  EXPECT_NEAR(out.GetAt(1)->PathArea(), 5e5, 1e-3);
}

TEST(PolyBoolOper, IntersectionSubtractionAndErrors) {
  const TGGePoly2D a = MakePoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  // The squares overlap in 500 * 500 = 250000, which leaves 1000000 - 250000 = 750000 for the
  // subtraction.
  const TGGePoly2D b = MakePoly({{500, 500}, {1500, 500}, {1500, 1500}, {500, 1500}});
  TDPtrList<TGGePoly2D> out(1);
  ASSERT_NE(QobExport2::PolyBoolOper(a, b, out, 1), 0);
  ASSERT_EQ(out.Length(), 1);
  EXPECT_NEAR(out.GetAt(0)->PathArea(), 250000, 1e-3);
  // Emptied between calls, so that GetAt(0) is the result of the latest operation.
  out.RemoveAll();
  ASSERT_NE(QobExport2::PolyBoolOper(a, b, out, 2), 0);
  ASSERT_EQ(out.Length(), 1);
  EXPECT_NEAR(out.GetAt(0)->PathArea(), 750000, 1e-3);
  out.RemoveAll();
  EXPECT_EQ(QobExport2::PolyBoolOper(a, b, out, 7), 0);
  // Two points enclose nothing, so this fails like the unknown operation 7 above, and neither adds
  // to the list.
  EXPECT_EQ(QobExport2::PolyBoolOper(a, MakePoly({{0, 0}, {1, 1}}), out, 0), 0);
  EXPECT_EQ(out.Length(), 0);
}

TEST(PolyBoolOper, ArcsAreFlattenedWithinTheChordTolerance) {
  // Two half circles of bulge 1 make a full circle of radius 1000 round the origin; the box covers
  // its right half.
  TGGePoly2D circle(1);
  circle.AppendNode(TADSGePoint3d(-1000, 0, 0), 1.0, 0);
  circle.AppendNode(TADSGePoint3d(1000, 0, 0), 1.0, 0);
  const TGGePoly2D box = MakePoly({{0, -2000}, {3000, -2000}, {3000, 2000}, {0, 2000}});
  TDPtrList<TGGePoly2D> out(1);
  ASSERT_NE(QobExport2::PolyBoolOper(circle, box, out, 1), 0);
  ASSERT_EQ(out.Length(), 1);
  const double half = std::numbers::pi * 1e6 / 2;
  // Chords lie inside the arc by at most the tolerance.
  EXPECT_LT(out.GetAt(0)->PathArea(), half);
  // The area lost is less than a strip as long as the half circle, pi * 1000, and as wide as the
  // tolerance.
  EXPECT_GT(out.GetAt(0)->PathArea(), half - QobExport2::PolyBoolChordTol * std::numbers::pi * 1000);
  for (int i = 0; i < out.GetAt(0)->Length(); ++i) {
    const TADSGePoint3d& p = *out.GetAt(0)->GetAt(i);
    // Points on the cut x = 0 are left out, since they may lie on a chord, slightly inside the
    // circle.
    if (p.x > 1e-3) {
      EXPECT_NEAR(std::hypot(p.x, p.y), 1000.0, 1e-3);
    }
  }
}

}  // namespace
