// Door and window geometry: side points with and without a host wall,
// outlines, wall thickness and transformations.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TDbSpace.h"
#include "interfaces/kernel/TDbWall.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectPoint(const TADSGePoint3d& pt, double x, double y, double tol = 1e-6) {
  EXPECT_NEAR(pt.x, x, tol);
  EXPECT_NEAR(pt.y, y, tol);
}

// Sets the common fields and leaves the rest at their defaults: no host wall, and a straight
// opening unless a test clears m_bLinear. The angle is in radians and the thickness is the
// opening's own 200.
TOpeningData Door(double x, double y, double width, double angle) {
  TOpeningData data;
  data.m_ptCenter.Set(x, y);
  data.m_dWidth = width;
  data.m_dAngle = angle;
  data.m_dWallThickness = 200;
  return data;
}

class OpeningDataTest : public ::testing::Test {
 protected:
  void SetUp() override { qob::host::ResetSession(); }
};

TEST_F(OpeningDataTest, SidePointsOfAStraightOpeningRunAlongItsAngle) {
  TADSGePoint3d s1, s2;
  Door(0, 0, 900, 0).GetSidePoints(s1, s2);
  ExpectPoint(s1, -450, 0);
  ExpectPoint(s2, 450, 0);
  // Turned by a quarter, the half width of 500 runs along y: 100 - 500 = -400 and 100 + 500 = 600.
  // The first point is the one against the direction of the angle.
  Door(100, 100, 1000, kPi / 2).GetSidePoints(s1, s2);
  ExpectPoint(s1, 100, -400);
  ExpectPoint(s2, 100, 600);
}

TEST_F(OpeningDataTest, SidePointsOfAnArcShapedOpeningLieOnItsWallCircleAWidthApart) {
  for (double radius : {1000.0, -1000.0}) {
    TOpeningData data = Door(0, 0, 900, 0);
    data.m_bLinear = 0;
    data.m_dRadius = radius;
    TADSGePoint3d s1, s2;
    data.GetSidePoints(s1, s2);
    // The sign of the radius chooses the side: at angle 0 a positive radius puts the circle's
    // centre above the opening and a negative one below. The distances to it are 1000 in both
    // cases.
    TADSGePoint3d centre(0, radius, 0);
    EXPECT_NEAR(s1.Distance(centre), 1000, 1e-6) << radius;
    EXPECT_NEAR(s2.Distance(centre), 1000, 1e-6) << radius;
    // The width is measured straight across as a chord, not along the arc.
    EXPECT_NEAR(s1.Distance(s2), 900, 1e-6) << radius;
    EXPECT_LT(s1.x, 0) << "the first side point lies behind the centre";
    EXPECT_GT(s2.x, 0);
  }
}

TEST_F(OpeningDataTest, AHostWallProjectsTheSidePointsOntoItsAxis) {
  // The wall's axis runs at y = 100 while the opening is centred at y = 0, so a projected point
  // can be told from an unprojected one.
  AcDbObjectId wall = qob::host::AddToModelSpace(new TDbWall({-2000, 100, 0}, {2000, 100, 0}, 240));
  ASSERT_FALSE(wall.isNull());
  TOpeningData data = Door(0, 0, 900, 0);
  data.m_idWall = wall;
  TADSGePoint3d s1, s2;
  data.GetSidePoints(s1, s2);
  ExpectPoint(s1, -450, 100);
  ExpectPoint(s2, 450, 100);
  // Its own points do not depend on the wall.
  data.GetOwnSidePoints(s1, s2);
  ExpectPoint(s1, -450, 0);
  // 1 asks the host wall for its thickness, 0 gives the value stored in the opening.
  EXPECT_DOUBLE_EQ(data.GetWallThickness(1), 240);
  EXPECT_DOUBLE_EQ(data.GetWallThickness(0), 200);
}

TEST_F(OpeningDataTest, AWallThatIsNotAWallOrCannotBeOpenedCountsAsNoWall) {
  auto* room = new TDbSpace;
  AcDbObjectId notAWall = qob::host::AddToModelSpace(room);
  AcDbObjectId wall = qob::host::AddToModelSpace(new TDbWall({-2000, 100, 0}, {2000, 100, 0}, 240));
  TOpeningData data = Door(0, 0, 900, 0);
  TADSGePoint3d s1, s2;

  // The identifier is valid but leads to a room, so the points must come out as if no wall were
  // set.
  data.m_idWall = notAWall;
  data.GetSidePoints(s1, s2);
  ExpectPoint(s1, -450, 0);

  // Open for write elsewhere: it cannot be read now.
  AcDbObject* writer = nullptr;
  // While the wall is open for write a second opening fails, and the data fall back on their own
  // points and their own 200. The writer has to be closed at the end, since nothing here does it
  // automatically.
  ASSERT_EQ(acdbOpenAcDbObject(writer, wall, AcDb::kForWrite), Acad::eOk);
  data.m_idWall = wall;
  data.GetSidePoints(s1, s2);
  ExpectPoint(s1, -450, 0);
  EXPECT_DOUBLE_EQ(data.GetWallThickness(1), 200);
  writer->close();
}

TEST_F(OpeningDataTest, OutlineOfAStraightOpeningIsItsBodyInTheWall) {
  TGGePoly2D outline = Door(0, 0, 900, 0).GetOutlinePoly(0.0, 0);
  ASSERT_EQ(outline.Length(), 4);
  EXPECT_TRUE(outline.IsClosed());
  // A positive area also proves the direction, as a clockwise outline would give -180000.
  EXPECT_NEAR(outline.PathArea(), 900 * 200, 1e-6) << "counter-clockwise, width by thickness";
  TADSGePoint3d lo, hi;
  ASSERT_TRUE(outline.GetExtend(lo, hi));
  ExpectPoint(lo, -450, -100);
  ExpectPoint(hi, 450, 100);
  // An offset widens it on every side.
  EXPECT_NEAR(Door(0, 0, 900, 0).GetOutlinePoly(50.0, 0).PathArea(), 1000 * 300, 1e-6);
}

TEST_F(OpeningDataTest, OutlineOfAnArcShapedOpeningIsARingSector) {
  TOpeningData data = Door(0, 0, 1000, 0);
  data.m_bLinear = 0;
  data.m_dRadius = 2000;
  TGGePoly2D outline = data.GetOutlinePoly(0.0, 0);
  ASSERT_EQ(outline.Length(), 4);
  // Half the sector's angle, from half the chord over the axis radius: asin(500 / 2000), about
  // 0.2527.
  double half = std::asin(1000.0 / 2 / 2000);
  // The faces lie half the thickness of 200 either side of the axis radius, at 2100 and 1900. A
  // sector's area is half its angle times the squared radius, so the factor is just the half
  // angle: 0.2527 x 800000, about 202144.
  double expected = half * (2100.0 * 2100.0 - 1900.0 * 1900.0);  // sector angle 2*half
  EXPECT_NEAR(outline.PathArea(), expected, 1e-3);
}

struct TransformCase {
  const char* name;
  AcGeMatrix3d mat;
  double angle;        // expected
  unsigned quadrant;   // expected
};

TEST_F(OpeningDataTest, TransformationsMoveTurnScaleAndMirror) {
  AcGeMatrix3d rotate;
  rotate.setToRotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  AcGeMatrix3d mirror;  // about the X axis
  // Negating y in an otherwise unit matrix reverses the handedness, which a rotation cannot do.
  // That is why the quadrant has to change and not just the angle.
  mirror.entry[1][1] = -1;
  AcGeMatrix3d scale;
  scale.entry[0][0] = scale.entry[1][1] = scale.entry[2][2] = 2;
  const TransformCase cases[] = {
      {"rotate", rotate, kPi / 2, 1},
      {"mirror", mirror, 0.0, 2},
      {"scale", scale, 0.0, 1},
  };
  // The mirror case in numbers: quadrant 1 at angle 0 faces 90 + 45 = 135 degrees. Its mirror
  // image faces -135, which is 225 = 2 x 90 + 45, so the quadrant becomes 2.
  for (const auto& c : cases) {
    TOpeningData data = Door(100, 0, 900, 0);
    data.m_nQuadrant = 1;
    data.TransformBy(c.mat);
    EXPECT_NEAR(data.m_dAngle, c.angle, 1e-9) << c.name;
    EXPECT_EQ(data.m_nQuadrant, c.quadrant) << c.name;
  }
  TOpeningData data = Door(100, 0, 900, 0);
  // The scale acts on lengths as well as on the position, so the width and the stored thickness
  // double with the centre.
  data.TransformBy(scale);
  ExpectPoint(data.m_ptCenter, 200, 0);
  EXPECT_NEAR(data.m_dWidth, 1800, 1e-9);
  EXPECT_NEAR(data.m_dWallThickness, 400, 1e-9);
}

TEST_F(OpeningDataTest, AMirroredOpeningFacesTheMirroredSide) {
  // Facing direction angle + q * 90 + 45 degrees, before and after.
  AcGeMatrix3d mirror;
  mirror.entry[1][1] = -1;
  for (unsigned q = 0; q < 4; ++q) {
    TOpeningData data = Door(0, 0, 900, 0.3);
    data.m_nQuadrant = static_cast<unsigned char>(q);
    double before = data.m_dAngle + q * kPi / 2 + kPi / 4;
    data.TransformBy(mirror);
    double after = data.m_dAngle + data.m_nQuadrant * kPi / 2 + kPi / 4;
    // Mirroring about the X axis keeps the cosine and negates the sine. Comparing these instead of
    // the angles ignores full turns and accepts whatever split between angle and quadrant gives
    // the right direction. For q = 0, angle -0.3 with quadrant 3 would do.
    EXPECT_NEAR(std::cos(after), std::cos(before), 1e-9) << q;
    EXPECT_NEAR(std::sin(after), -std::sin(before), 1e-9) << q;
  }
}

}  // namespace
