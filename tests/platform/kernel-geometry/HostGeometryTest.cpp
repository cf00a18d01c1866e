// The kernel geometry with the host: matrices, coordinate systems, point
// chains, host polylines and lines.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbObject.h"
#include "interfaces/host/AcGe.h"
#include "interfaces/host/Editor.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/host/ResultBuffer.h"
#include "interfaces/kernel/QobExport2.h"
#include "interfaces/kernel/TGGeCurveSegment.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "tests/platform/kernel-geometry/GeoTestUtil.h"

namespace {

// Half this angle, kPi / 2, is the quarter turn used in the rotation test.
constexpr double kPi = std::numbers::pi;

// Square 0..1000 counter-clockwise, its top edge bulging outwards by 250.
TGGePoly2D ArchedSquare() {
  // The bulge at index 2 belongs to the side from (1000, 1000) to (0, 1000). An arc rises by its
  // bulge times half the chord, 0.5 * 500 = 250, so the apex is (500, 1250).
  TGGePoly2D poly = MakePoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  poly.SetBulgeAt(2, 0.5);
  return poly;
}

// The mid point is taken on the curve, not on the chord, so its place shows which way the arc
// bulges.
TADSGePoint3d ArcApex(const TGGePoly2D& poly, int segment) {
  TGGeCurveSegment seg;
  poly.Nth(segment, seg);
  return seg.CurveMidPoint();
}

class HostGeometry : public ::testing::Test {
 protected:
  // Reset on both sides of each test, so that session state such as the current UCS set below does
  // not depend on test order.
  void SetUp() override { qob::host::ResetSession(); }
  void TearDown() override { qob::host::ResetSession(); }
};

TEST_F(HostGeometry, TransformByRotatesAndMirrors) {
  AcGeMatrix3d rotation;
  rotation.setToRotation(kPi / 2, AcGeVector3d::kZAxis);
  TGGePoly2D poly = ArchedSquare();
  // The quarter turn takes (1000, 0) to (0, 1000) and the apex (500, 1250) to (-1250, 500); the
  // direction of travel is kept, and so is the bulge.
  poly.TransformBy(rotation);
  EXPECT_NEAR(poly.GetAt(1)->x, 0, 1e-9);
  EXPECT_NEAR(poly.GetAt(1)->y, 1000, 1e-9);
  EXPECT_DOUBLE_EQ(poly.GetBulgeAt(2), 0.5);
  EXPECT_NEAR(ArcApex(poly, 2).x, -1250, 1e-9);

  // A mirror in the YZ plane: the arc must still bulge outwards.
  AcGeMatrix3d mirror;
  mirror.setCoordSystem(AcGePoint3d::kOrigin, AcGeVector3d(-1, 0, 0), AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  TGGePoly2D mirrored = ArchedSquare();
  mirrored.TransformBy(mirror);
  // Mirroring makes the outline run clockwise, so the bulge must change sign too. Left at +0.5,
  // the apex would fall inwards to y = 750 instead of 1250.
  EXPECT_DOUBLE_EQ(mirrored.GetBulgeAt(2), -0.5);
  EXPECT_NEAR(ArcApex(mirrored, 2).x, -500, 1e-9);
  EXPECT_NEAR(ArcApex(mirrored, 2).y, 1250, 1e-9);
  EXPECT_NEAR(mirrored.PathArea(), -ArchedSquare().PathArea(), 1e-6);

  TADSGePoint3d p(1, 2, 3);
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(10, 20, 30));
  p.TransformBy(move);
  EXPECT_DOUBLE_EQ(p.x, 11);
  EXPECT_DOUBLE_EQ(p.z, 33);
}

TEST_F(HostGeometry, PolygonGivesAPointChainThePolylineKeeps) {
  const TGGePoly2D poly = ArchedSquare();
  // Thirty chords add 29 points between the arc's ends; straight sides add none. The chain stays
  // with poly, so it is not released here.
  resbuf* chain = poly.Polygon(30);
  int count = 0;
  for (resbuf* rb = chain; rb; rb = rb->rbnext) {
    EXPECT_EQ(rb->restype, RT3DPOINT);
    ++count;
  }
  EXPECT_EQ(count, 4 + 29);
  // The chord points lie on the arc.
  const TADSGePoint3d centre(500, 625, 0);
  int onArc = 0;
  for (resbuf* rb = chain; rb; rb = rb->rbnext)
    if (std::fabs(std::hypot(rb->resval.rpoint[0] - centre.x, rb->resval.rpoint[1] - centre.y) - 625) < 1e-6)
      ++onArc;
  // The 29 inner points and the arc's two ends. The radius is (500 * 500 + 250 * 250) / (2 * 250)
  // = 625.
  EXPECT_EQ(onArc, 31);
  // A second call replaces the first chain (released by the polyline).
  EXPECT_NE(poly.Polygon(1), nullptr);
  TGGePoly2D empty(1);
  EXPECT_EQ(empty.Polygon(30), nullptr);
}

TEST_F(HostGeometry, HostPolylinesBothWays) {
  TGGePoly2D poly = ArchedSquare();
  // The host polyline has one elevation for all its vertices, so every node gets the same z.
  for (int i = 0; i < poly.Length(); ++i) poly.GetAt(i)->z = 50;
  AcDbCurve* curve = poly.AsAcDbCurve();
  ASSERT_NE(curve, nullptr);
  auto* pline = AcDbPolyline::cast(curve);
  ASSERT_NE(pline, nullptr);
  EXPECT_EQ(pline->numVerts(), 4u);
  EXPECT_TRUE(pline->isClosed());
  EXPECT_DOUBLE_EQ(pline->elevation(), 50);
  double bulge = 0;
  pline->getBulgeAt(2, bulge);
  EXPECT_DOUBLE_EQ(bulge, 0.5);

  TGGePoly2D back;
  ASSERT_EQ(QobExport2::PolyConvert(pline, back), 1);
  ASSERT_EQ(back.Length(), 4);
  EXPECT_EQ(back.IsClosed(), 1);
  EXPECT_DOUBLE_EQ(back.GetAt(2)->x, 1000);
  EXPECT_DOUBLE_EQ(back.GetAt(2)->z, 50);
  EXPECT_DOUBLE_EQ(back.GetBulgeAt(2), 0.5);
  // The curve was never added to a drawing, so the test deletes it itself.
  delete curve;

  EXPECT_EQ(QobExport2::PolyConvert(nullptr, back), 0);
  EXPECT_EQ(TGGePoly2D(1).AsAcDbCurve(), nullptr);

  // A polyline seen from below turns its arcs the other way round.
  AcDbPolyline flipped;
  flipped.addVertexAt(0, AcGePoint2d(0, 0), 1.0);
  flipped.addVertexAt(1, AcGePoint2d(100, 0), 0.0);
  // With the normal pointing down, the polyline's own x axis runs along world -x: (100, 0) lands
  // at (-100, 0).
  flipped.setNormal(AcGeVector3d(0, 0, -1));
  TGGePoly2D seen;
  QobExport2::PolyConvert(&flipped, seen);
  EXPECT_DOUBLE_EQ(seen.GetBulgeAt(0), -1.0);
  EXPECT_NEAR(seen.GetAt(1)->x, -100, 1e-9);
}

TEST_F(HostGeometry, TransUcsConvertsBetweenWorldAndUcs) {
  AcGeMatrix3d ucs;
  ucs.setToTranslation(AcGeVector3d(100, 200, 0));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  TGGePoly2D poly = MakePoly({{100, 200}, {1100, 200}, {1100, 1200}});
  // Code 0 is the world and 1 the current UCS, so the origin (100, 200) is subtracted.
  ASSERT_EQ(poly.TransUCS(0, 1), RTNORM);
  EXPECT_NEAR(poly.GetAt(0)->x, 0, 1e-9);
  EXPECT_NEAR(poly.GetAt(2)->y, 1000, 1e-9);
  resbuf from{}, to{};
  from.restype = RTSHORT;
  from.resval.rint = 1;
  to.restype = RTSHORT;
  to.resval.rint = 0;
  ASSERT_EQ(poly.TransUCS(&from, &to), RTNORM);
  EXPECT_NEAR(poly.GetAt(2)->x, 1100, 1e-9);
}

}  // namespace
