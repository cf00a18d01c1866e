#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "check/QobChkFuncExport.h"
#include "interfaces/kernel/TGGeCurveSegment.h"

namespace {

using QobChkFuncExport::OffsetPolyline;
using Pts = std::initializer_list<std::pair<double, double>>;

TGGePoly2D Poly(Pts pts) {
  TGGePoly2D poly(1);
  for (const auto& [x, y] : pts) poly.AppendNode(TADSGePoint3d(x, y, 0), 0.0, 0);
  return poly;
}

TGGePoly2D Reversed(TGGePoly2D poly) {
  poly.Reverse();
  return poly;
}

// The vertices as a set of points, whatever the starting vertex.
void ExpectSameVertices(const TGGePoly2D& poly, Pts pts) {
  ASSERT_EQ(poly.Length(), static_cast<int>(pts.size()));
  for (const auto& [x, y] : pts) {
    bool found = false;
    for (int i = 0; i < poly.Length(); ++i)
      if (std::hypot(poly.GetAt(i)->x - x, poly.GetAt(i)->y - y) < 1e-6) found = true;
    EXPECT_TRUE(found) << "no vertex at " << x << "," << y;
  }
}

const Pts kWidenedSquare = {{-100, -100}, {1100, -100}, {1100, 1100}, {-100, 1100}};

TEST(OffsetPolyline, RedundantVerticesAreRemovedFirst) {
  const Pts cases[] = {
      {{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},               // middle of a side
      {{0, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},              // repeated vertex
      {{0, 0}, {1000, 0}, {1500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},   // spike along a side
      {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}},                 // closing vertex repeated
  };
  for (const Pts& pts : cases) {
    TGGePoly2D result;
    OffsetPolyline(100.0, Poly(pts), result);
    ExpectSameVertices(result, kWidenedSquare);
    EXPECT_EQ(result.IsClosed(), 1);
  }
}

TEST(OffsetPolyline, EitherOrientationGivesTheSameClockwiseResult) {
  const TGGePoly2D ccw = Poly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  TGGePoly2D a, b;
  OffsetPolyline(100.0, ccw, a);
  OffsetPolyline(100.0, Reversed(ccw), b);
  ExpectSameVertices(a, kWidenedSquare);
  ExpectSameVertices(b, kWidenedSquare);
  EXPECT_LT(a.PathArea(), 0.0);
  EXPECT_NEAR(a.PathArea(), b.PathArea(), 1e-6);
  // A negative distance narrows.
  TGGePoly2D c;
  OffsetPolyline(-100.0, ccw, c);
  ExpectSameVertices(c, {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
}

TEST(OffsetPolyline, CounterClockwiseLosesArcsClockwiseKeepsThem) {
  // Square whose top edge bulges outwards by 250.
  TGGePoly2D ccw = Poly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  ccw.SetBulgeAt(2, 0.5);
  TGGePoly2D fromCcw;
  OffsetPolyline(100.0, ccw, fromCcw);
  ExpectSameVertices(fromCcw, kWidenedSquare);
  for (int i = 0; i < fromCcw.Length(); ++i) EXPECT_EQ(fromCcw.GetBulgeAt(i), 0.0);

  TGGePoly2D fromCw;
  OffsetPolyline(100.0, Reversed(ccw), fromCw);
  ASSERT_EQ(fromCw.Length(), 4);
  int arcs = 0;
  TGGeCurveSegment seg;
  for (int i = 0; i < fromCw.TotalSegments(); ++i) {
    fromCw.Nth(i, seg);
    if (!seg.Is(1)) continue;
    ++arcs;
    // The arc keeps its centre and grows by the distance.
    EXPECT_NEAR(seg.GetCenter().x, 500, 1e-6);
    EXPECT_NEAR(seg.GetCenter().y, 625, 1e-6);
    EXPECT_NEAR(seg.GetRadius(), 625 + 100, 1e-6);
  }
  EXPECT_EQ(arcs, 1);
}

TEST(OffsetPolyline, CleanOffsetIsTheKernelOffset) {
  const TGGePoly2D cw = Reversed(Poly({{0, 0}, {3000, 0}, {3000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000},
                                       {1000, 2000}, {0, 2000}}));
  TGGePoly2D kernel, result;
  cw.Offset(300.0, kernel);
  ASSERT_EQ(kernel.IsSelfIntersect(), 0);
  OffsetPolyline(300.0, cw, result);
  ASSERT_EQ(result.Length(), kernel.Length());
  for (int i = 0; i < kernel.Length(); ++i) {
    EXPECT_DOUBLE_EQ(result.GetAt(i)->x, kernel.GetAt(i)->x);
    EXPECT_DOUBLE_EQ(result.GetAt(i)->y, kernel.GetAt(i)->y);
  }
}

TEST(OffsetPolyline, SelfIntersectingOffsetComesBackAsOneRegion) {
  // A U whose notch (1000 wide) is closed by widening 600 on each side: the
  // kernel's offset crosses itself.
  const TGGePoly2D u = Poly({{0, 0}, {3000, 0}, {3000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000},
                             {1000, 2000}, {0, 2000}});
  TGGePoly2D kernel;
  Reversed(u).Offset(600.0, kernel);
  ASSERT_EQ(kernel.IsSelfIntersect(), 1);

  TGGePoly2D result;
  OffsetPolyline(600.0, u, result);
  EXPECT_EQ(result.IsClosed(), 1);
  EXPECT_EQ(result.IsSelfIntersect(), 0);
  // The region around the loop the crossing notch walls leave (200 x 1000).
  EXPECT_NEAR(std::fabs(result.PathArea()), 4200.0 * 3200.0 - 200.0 * 1000.0, 1e-3);
  TADSGePoint3d lo, hi;
  ASSERT_TRUE(result.GetExtend(lo, hi));
  EXPECT_NEAR(lo.x, -600, 1e-6);
  EXPECT_NEAR(hi.y, 2600, 1e-6);
}

TEST(OffsetPolyline, RepairKeepsForwardArcs) {
  // The U again, clockwise, its notch bottom a forward arc (positive bulge)
  // dipping 150 into the material.
  TGGePoly2D u = Reversed(Poly({{0, 0}, {3000, 0}, {3000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000},
                                {1000, 2000}, {0, 2000}}));
  ASSERT_DOUBLE_EQ(u.GetAt(2)->y, 1000);  // (1000,1000) -> (2000,1000)
  u.SetBulgeAt(2, 0.3);
  TGGePoly2D kernel;
  u.Offset(600.0, kernel);
  ASSERT_EQ(kernel.IsSelfIntersect(), 1);

  TGGePoly2D result;
  OffsetPolyline(600.0, u, result);
  EXPECT_EQ(result.IsSelfIntersect(), 0);
  TADSGePoint3d lo, hi;
  ASSERT_TRUE(result.GetExtend(lo, hi));
  EXPECT_NEAR(lo.x, -600, 1e-6);
  EXPECT_NEAR(lo.y, -600, 1e-6);
  EXPECT_NEAR(hi.x, 3600, 1e-6);
  EXPECT_NEAR(hi.y, 2600, 1e-6);
  // Nothing beyond the widened box; left out only the loop between the
  // crossed notch walls (200 wide), down to the moved arc (y above 1440).
  EXPECT_LT(std::fabs(result.PathArea()), 4200.0 * 3200.0);
  EXPECT_GT(std::fabs(result.PathArea()), 4200.0 * 3200.0 - 200.0 * (2600 - 1440));
  // The loop's bottom is the moved arc, and it is kept as an arc.
  int arcs = 0;
  TGGeCurveSegment seg;
  for (int i = 0; i < result.TotalSegments(); ++i) {
    result.Nth(i, seg);
    if (seg.Is(1)) {
      ++arcs;
      EXPECT_NEAR(seg.GetRadius(), 1000.0 * 1.09 / 1.2 - 600.0, 1e-6);
    }
  }
  EXPECT_GE(arcs, 1);
}

TEST(OffsetPolyline, SourceUntouchedAndMayBeTheResult) {
  const TGGePoly2D original = Poly({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  TGGePoly2D source = original;
  TGGePoly2D result;
  OffsetPolyline(100.0, source, result);
  ASSERT_EQ(source.Length(), original.Length());
  for (int i = 0; i < original.Length(); ++i) EXPECT_DOUBLE_EQ(source.GetAt(i)->x, original.GetAt(i)->x);

  TGGePoly2D same = original;
  OffsetPolyline(100.0, same, same);
  ExpectSameVertices(same, kWidenedSquare);

  // Also when the offset has to be repaired.
  TGGePoly2D u = Poly({{0, 0}, {3000, 0}, {3000, 2000}, {2000, 2000}, {2000, 1000}, {1000, 1000}, {1000, 2000},
                       {0, 2000}});
  const TGGePoly2D reference = [&] {
    TGGePoly2D r;
    OffsetPolyline(600.0, u, r);
    return r;
  }();
  OffsetPolyline(600.0, u, u);
  EXPECT_NEAR(u.PathArea(), reference.PathArea(), 1e-6);
}

}  // namespace
