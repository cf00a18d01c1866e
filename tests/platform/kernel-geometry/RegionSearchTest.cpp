/*
 * Finds the closed faces bounded by a loose set of lines and arcs, and tests each step on the way.
 * Outlines are broken into segments, duplicates are removed, and IntersectCurves cuts the rest in
 * place wherever they meet. InitStart then counts the faces, SearchRegions gives the largest, and
 * CenterPoly2D turns a face back into a polyline. Pieces that cross must be cut before InitStart,
 * because faces are followed from end point to end point.
 */
#include <gtest/gtest.h>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/QobExport2.h"
#include "interfaces/kernel/TGGeRegion.h"
#include "tests/platform/kernel-geometry/GeoTestUtil.h"

namespace {

// Makes one new segment for each side, the closing side included; Nth copies the bulge along, so
// arcs stay arcs.
TDPtrList<TGGeCurveSegment> PiecesOf(const TGGePoly2D& poly) {
  TDPtrList<TGGeCurveSegment> pieces(1);
  for (int i = 0; i < poly.TotalSegments(); ++i) {
    auto* seg = new TGGeCurveSegment(1);
    poly.Nth(i, *seg);
    pieces.Append(seg);
  }
  return pieces;
}

TEST(IntersectCurves, SplitsCrossingAndOverlappingPieces) {
  TDPtrList<TGGeCurveSegment> pieces(1);
  pieces.Append(new TGGeCurveSegment(TADSGePoint3d(0, 0, 0), TADSGePoint3d(1000, 0, 0), 0.0));
  pieces.Append(new TGGeCurveSegment(TADSGePoint3d(500, -500, 0), TADSGePoint3d(500, 500, 0), 0.0));
  // Overlaps the first one from 800 to 1000.
  pieces.Append(new TGGeCurveSegment(TADSGePoint3d(800, 0, 0), TADSGePoint3d(1500, 0, 0), 0.0));
  // The first piece is cut at 500 and 800, the upright one at y = 0 and the last at 1000. The
  // stretch from 800 to 1000 is then present twice, since splitting removes no duplicates.
  EXPECT_EQ(QobExport2::IntersectCurves(pieces, GeEps), 3 + 2 + 2);
  // Each part ends where the next begins (the first piece's parts in order).
  EXPECT_NEAR(pieces.GetAt(0)->GetEndPoint().x, 500, 1e-9);
  EXPECT_NEAR(pieces.GetAt(1)->GetEndPoint().x, 800, 1e-9);
  EXPECT_NEAR(pieces.GetAt(2)->GetEndPoint().x, 1000, 1e-9);
}

TEST(IntersectCurves, SplitsArcsAtLineCrossings) {
  TDPtrList<TGGeCurveSegment> pieces(1);
  pieces.Append(new TGGeCurveSegment(TADSGePoint3d(-100, 0, 0), TADSGePoint3d(100, 0, 0), -1.0));  // upper half
  pieces.Append(new TGGeCurveSegment(TADSGePoint3d(0, -500, 0), TADSGePoint3d(0, 500, 0), 0.0));
  // The line meets the half circle only at its top, (0, 100), so each piece gives two parts.
  ASSERT_EQ(QobExport2::IntersectCurves(pieces, GeEps), 4);
  const TGGeCurveSegment& left = *pieces.GetAt(0);
  ASSERT_TRUE(left.Is(1));
  EXPECT_NEAR(left.GetEndPoint().y, 100, 1e-9);
  EXPECT_NEAR(left.GetRadius(), 100, 1e-9);
  // The two quarter arcs together must be as long as the half circle they came from.
  EXPECT_NEAR(left.GetLength() + pieces.GetAt(1)->GetLength(), 100 * 3.141592653589793, 1e-9);
}

TEST(RemoveDupCurves, DirectionAndKeepFlags) {
  // The call changes its list, so every case starts from a fresh one.
  const auto build = [] {
    TDPtrList<TGGeCurveSegment> list(1);
    list.Append(new TGGeCurveSegment(TADSGePoint3d(0, 0, 0), TADSGePoint3d(100, 0, 0), 0.0));
    list.Append(new TGGeCurveSegment(TADSGePoint3d(100, 0, 0), TADSGePoint3d(0, 0, 0), 0.0));
    list.Append(new TGGeCurveSegment(TADSGePoint3d(0, 0, 0), TADSGePoint3d(100, 0, 0), 0.5));  // an arc: different
    return list;
  };
  auto a = build();
  // With the second argument 0, a line and its reverse count as the same; with 1, as below,
  // direction matters and nothing goes.
  EXPECT_EQ(TdRemoveDupCurves(a, 0, 1), 1);
  EXPECT_EQ(a.Length(), 2);
  auto b = build();
  EXPECT_EQ(TdRemoveDupCurves(b, 1, 1), 0);
  auto c = build();
  // With the last argument 0 no copy of a duplicate is kept, so both lines go and just the arc is
  // left.
  EXPECT_EQ(TdRemoveDupCurves(c, 0, 0), 2);
  ASSERT_EQ(c.Length(), 1);
  EXPECT_TRUE(c.GetAt(0)->Is(1));
}

TEST(RegionSearch, FacesOfTwoOverlappingSquares) {
  TDPtrList<TGGeCurveSegment> pieces = PiecesOf(MakePoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}));
  TDPtrList<TGGeCurveSegment> more = PiecesOf(MakePoly({{500, 500}, {1500, 500}, {1500, 1500}, {500, 1500}}));
  // Copied, so that no segment object is held by both lists.
  for (TGGeCurveSegment* s : more) pieces.Append(new TGGeCurveSegment(*s));
  // A dangling piece bounds nothing.
  pieces.Append(new TGGeCurveSegment(TADSGePoint3d(1500, 1500, 0), TADSGePoint3d(3000, 3000, 0), 0.0));
  QobExport2::IntersectCurves(pieces, GeEps);
  TSearchRegionFromCurve search;
  // The overlap of 500 * 500 and the two L-shaped rests; the unbounded outside is not counted.
  EXPECT_EQ(search.InitStart(pieces), 3);
  TGGeRegion* best = search.SearchRegions();
  ASSERT_NE(best, nullptr);
  // Both L shapes have this area, so the test does not say which of them comes first.
  EXPECT_NEAR(best->GetArea(), 750000, 1e-6);
  // Regions are ordered by falling area, so the overlap is last.
  EXPECT_NEAR(search.GetRegion(2)->GetArea(), 250000, 1e-6);
  TGGePoly2D poly;
  ASSERT_EQ(best->CenterPoly2D(poly), 1);
  EXPECT_EQ(poly.IsClosed(), 1);
  EXPECT_NEAR(poly.PathArea(), 750000, 1e-6);
}

TEST(RegionSearch, KeepsArcs) {
  TGGePoly2D disc(1);
  disc.AppendNode(TADSGePoint3d(-100, 0, 0), 1.0, 0);
  disc.AppendNode(TADSGePoint3d(100, 0, 0), 1.0, 0);
  TDPtrList<TGGeCurveSegment> pieces = PiecesOf(disc);
  TSearchRegionFromCurve search;
  // The half circles meet only at their ends, so no splitting is needed first.
  ASSERT_EQ(search.InitStart(pieces), 1);
  TGGePoly2D poly;
  search.SearchRegions()->CenterPoly2D(poly);
  EXPECT_NEAR(poly.PathArea(), disc.PathArea(), 1e-6);
}

TEST(RegionSearch, NoPiecesNoRegion) {
  TDPtrList<TGGeCurveSegment> none(1);
  TSearchRegionFromCurve search;
  EXPECT_EQ(search.InitStart(none), 0);
  // Without faces the result is null, so callers must check it before using the region.
  EXPECT_EQ(search.SearchRegions(), nullptr);
}

// The repair of a self-intersecting offset: pieces, split, faces, and the
// face of greatest area is a clean outline.
TEST(RegionSearch, RebuildsASelfIntersectingOffset) {
  const TGGePoly2D u = Reversed(MakePoly({{0, 0}, {3000, 0}, {3000, 2000}, {2000, 2000}, {2000, 1000},
                                          {1000, 1000}, {1000, 2000}, {0, 2000}}));
  TGGePoly2D offset;
  // The outline is clockwise, so a positive distance widens it to 4200 by 3200. The notch walls at
  // x = 1000 and 2000 move to 1600 and 1400 and so change places.
  u.Offset(600, offset);
  ASSERT_EQ(offset.IsSelfIntersect(), 1);
  TDPtrList<TGGeCurveSegment> pieces = PiecesOf(offset);
  TdRemoveDupCurves(pieces, 0, 1);
  QobExport2::IntersectCurves(pieces, GeEps);
  TSearchRegionFromCurve search;
  // At least the outline and the loop between the crossed walls must be found.
  ASSERT_GE(search.InitStart(pieces), 2);
  TGGePoly2D poly;
  ASSERT_EQ(search.SearchRegions()->CenterPoly2D(poly), 1);
  EXPECT_EQ(poly.IsSelfIntersect(), 0);
  // The moved notch walls cross and leave a loop 200 wide and 1000 deep;
  // the greatest face is the widened outline around that loop.
  EXPECT_NEAR(poly.PathArea(), 4200.0 * 3200.0 - 200.0 * 1000.0, 1e-3);
  EXPECT_NEAR(search.GetRegion(1)->GetArea(), 200.0 * 1000.0, 1e-3);
}

}  // namespace
