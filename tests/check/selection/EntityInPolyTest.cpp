/*
 * Checks the selection of entities by a polygon. The first tests call SelectionPolygon alone,
 * which returns a closed copy of the outline without its redundant vertices. The others run
 * GetEntityInPoly on a small drawing made by the fixture and expect it to select what the reduced
 * polygon crosses or encloses, narrowed by the filter and read in UCS coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "check/QobChkFuncExport.h"
#include "check/SelectionPolygon.h"
#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/Editor.h"
#include "interfaces/host/HostControl.h"

using QobChkFuncExport::GetEntityInPoly;

namespace {

TGGePoly2D Poly(std::initializer_list<TADSGePoint3d> points, int closed = 0) {
  TGGePoly2D poly(closed);
  for (const TADSGePoint3d& pt : points) poly.AppendNode(pt);
  return poly;
}

std::vector<TADSGePoint3d> Vertices(const TGGePoly2D& poly) {
  std::vector<TADSGePoint3d> points;
  for (int i = 0; i < poly.Length(); ++i) points.push_back(*poly.GetAt(i));
  return points;
}

// Allocated with new because the entity passes to the drawing it is added to.
AcDbLine* Line(double x1, double y1, double x2, double y2) {
  return new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
}

}  // namespace

TEST(SelectionPolygon, RedundantVerticesAreDropped) {
  const TGGePoly2D given = Poly({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
  const TGGePoly2D polygon = QobChkFuncExport::SelectionPolygon(given);
  // (500,0) goes because it lies between (0,0) and (1000,0). Of the two (0,0) at the ends the last
  // one stays, so the result starts at (1000,0).
  const std::vector<TADSGePoint3d> expected = {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  EXPECT_EQ(Vertices(polygon), expected);
  EXPECT_EQ(polygon.IsClosed(), 1);
  EXPECT_EQ(given.Length(), 6);  // the caller's polygon is not touched
}

TEST(SelectionPolygon, SpikeOnTheLineOfItsNeighboursIsDropped) {
  // (0,3000) lies on the line through (0,1000) and (0,0), beyond them.
  const TGGePoly2D polygon =
      QobChkFuncExport::SelectionPolygon(Poly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 3000}}));
  const std::vector<TADSGePoint3d> expected = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  EXPECT_EQ(Vertices(polygon), expected);
}

TEST(SelectionPolygon, CollapsedPolygonKeepsWhatRemains) {
  EXPECT_EQ(QobChkFuncExport::SelectionPolygon(Poly({{5, 5}, {5, 5}, {5, 5}})).Length(), 0);
  // (0,0) lies on the line through (20,0) and (10,0); the two left are
  // not on the "line" of a neighbour and itself.
  const std::vector<TADSGePoint3d> remaining = {{10, 0}, {20, 0}};
  EXPECT_EQ(Vertices(QobChkFuncExport::SelectionPolygon(Poly({{0, 0}, {10, 0}, {20, 0}}))), remaining);
}

class EntityInPoly : public ::testing::Test {
 protected:
  void SetUp() override {
    qob::host::ResetSession();
    qob::host::OpenDrawing([this](AcDbDatabase& db) {
      // Placed around the square from (0,0) to (1000,1000) that the tests select with: crossing
      // passes its right side at x=1000, and onSpike crosses the line x=0 at y=2000, above the
      // square. shifted is the inside line moved by 5000 in x.
      inside = qob::host::AddToModelSpace(Line(100, 100, 200, 200), &db);
      crossing = qob::host::AddToModelSpace(Line(900, 500, 1100, 500), &db);
      outside = qob::host::AddToModelSpace(Line(2000, 500, 2100, 500), &db);
      circle = qob::host::AddToModelSpace(new AcDbCircle(AcGePoint3d(500, 500, 0), AcGeVector3d(0, 0, 1), 50), &db);
      onSpike = qob::host::AddToModelSpace(Line(-100, 2000, 100, 2000), &db);
      shifted = qob::host::AddToModelSpace(Line(5100, 100, 5200, 200), &db);
    });
  }
  AcDbObjectId inside, crossing, outside, circle, onSpike, shifted;
};

TEST_F(EntityInPoly, SelectsWhatThePolygonCrossesOrEncloses) {
  TPickEntSet result;
  result += outside;  // replaced, not added to
  GetEntityInPoly(Poly({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}), result, TRBList());
  // The count also rules out onSpike and shifted, which are not checked by name.
  EXPECT_EQ(result.Length(), 3);
  EXPECT_TRUE(result.Has(inside));
  EXPECT_TRUE(result.Has(crossing));
  EXPECT_TRUE(result.Has(circle));
  EXPECT_FALSE(result.Has(outside));
}

TEST_F(EntityInPoly, DroppedSpikeSelectsNothingAlongIt) {
  TPickEntSet result;
  // With (0,3000) kept, the polygon's edge along x=0 would meet onSpike at (0,2000).
  GetEntityInPoly(Poly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 3000}}), result, TRBList());
  EXPECT_FALSE(result.Has(onSpike));
  EXPECT_TRUE(result.Has(inside));
}

TEST_F(EntityInPoly, FilterIsApplied) {
  TPickEntSet result;
  // The filter asks for the entity type CIRCLE, so the lines inside and across the square are left
  // out.
  GetEntityInPoly(Poly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1), result, TRBList(RTDXF0, L"CIRCLE"));
  ASSERT_EQ(result.Length(), 1);
  EXPECT_EQ(result[0], circle);
}

TEST_F(EntityInPoly, PolygonIsInUcsCoordinates) {
  AcGeMatrix3d ucs;
  // The square now covers world x from 5000 to 6000. That takes in shifted, at 5100 to 5200, and
  // no longer inside.
  ucs.setToTranslation(AcGeVector3d(5000, 0, 0));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  TPickEntSet result;
  GetEntityInPoly(Poly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1), result, TRBList());
  ASSERT_EQ(result.Length(), 1);
  EXPECT_EQ(result[0], shifted);
}

TEST_F(EntityInPoly, CollapsedPolygonSelectsNothing) {
  TPickEntSet result;
  // The polygon collapses onto (100,100), where this line starts. It must still not be selected,
  // and the entry already in the result must go.
  result += inside;
  GetEntityInPoly(Poly({{100, 100}, {100, 100}}), result, TRBList());
  EXPECT_TRUE(result.IsEmpty());
  // No selection set may stay open in the host on this path either.
  EXPECT_EQ(qob::host::SelectionSetCount(), 0);
}
