// Facing point, side line, offset lines and outline of doors and windows.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "check/QobChkFuncExport.h"
#include "interfaces/host/Editor.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TDbWall.h"
#include "interfaces/kernel/TGGeRectAngle.h"

using namespace QobChkFuncExport;

namespace {

// Checks the opening functions of QobChkFuncExport by comparing the coordinates they return with
// values worked out by hand. Each test starts from a fresh host session holding one wall, builds
// its doors with Door and attaches the wall only where it matters. Output arguments are often
// filled with marker values first, so that an untouched result can be told from a written one.
// Some tests set a user UCS and leave it set, relying on the next SetUp to reset the session.
constexpr double kPi = std::numbers::pi;

// The default tolerance allows for expected values rounded to three decimals, such as 318.198 for
// 450 / sqrt(2).
void ExpectPoint(const TADSGePoint3d& pt, double x, double y, double z, double tol = 1e-3) {
  EXPECT_NEAR(pt.x, x, tol);
  EXPECT_NEAR(pt.y, y, tol);
  EXPECT_NEAR(pt.z, z, tol);
}

// The centre is left at its default, which the tests expect to be the origin. With the default
// width the side points are at x = -450 and 450, and the thickness of 200 puts the body between y
// = -100 and 100.
TDbOpening Door(unsigned quadrant, double angle = 0.0, double width = 900) {
  TOpeningData data;
  data.m_dWidth = width;
  data.m_dAngle = angle;
  data.m_nQuadrant = static_cast<unsigned char>(quadrant);
  data.m_dWallThickness = 200;
  return TDbOpening(data);
}

class OpeningGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first so that the wall is added to the new session and m_wall stays valid
    // for the test.
    qob::host::ResetSession();
    // A wall whose axis runs 100 above the door's centre line: side points
    // projected onto it would be moved.
    m_wall = qob::host::AddToModelSpace(new TDbWall({-3000, 100, 0}, {3000, 100, 0}, 240));
  }
  AcDbObjectId m_wall;
};

TEST_F(OpeningGeometryTest, FacingPointLiesHalfTheWidthOffAtFortyFiveDegreesInTheQuadrant) {
  const double d = 450 / std::sqrt(2.0);
  struct Case {
    unsigned quadrant;
    double angle;
    double x, y;
  };
  // Quadrants 0 to 3 run counter-clockwise from (+,+). A door angle of 90 degrees turns (d, d)
  // into (-d, d), and quadrant 5 must give the same point as quadrant 1.
  const Case cases[] = {
      {0, 0, d, d}, {1, 0, -d, d}, {2, 0, -d, -d}, {3, 0, d, -d}, {0, kPi / 2, -d, d}, {5, 0, -d, d},
  };
  for (const auto& c : cases) {
    TDbOpening door = Door(c.quadrant, c.angle);
    // The raised centre shows that the facing point is put at elevation 0, not at the door's.
    door.GetOpeningData().m_ptCenter.z = 700;
    TADSGePoint3d pt(9, 9, 9);
    EXPECT_TRUE(GetOpeningTowards(&door, pt));
    ExpectPoint(pt, c.x, c.y, 0.0);
  }
}

TEST_F(OpeningGeometryTest, FacingPointOfAnArcShapedOpeningStartsFromTheMiddleOfItsSidePoints) {
  // In a curved wall of radius 2000 (centre 2000 to the left), the chord
  // between the side points lies off the opening's centre on the wall axis.
  TDbOpening door = Door(0);
  door.GetOpeningData().m_bLinear = 0;
  door.GetOpeningData().m_dRadius = 2000;
  TADSGePoint3d s1, s2;
  door.GetSidePoints(s1, s2);
  // The chord's distance from the wall axis: 2000 - sqrt(4000000 - 202500), about 51.28. The
  // facing point is then expected at y = 51.28 + 318.20, about 369.48.
  const double chordY = 2000 - std::sqrt(2000.0 * 2000.0 - 450.0 * 450.0);
  ExpectPoint(s1, -450, chordY, 0);
  ExpectPoint(s2, 450, chordY, 0);
  TADSGePoint3d pt;
  ASSERT_TRUE(GetOpeningTowards(&door, pt));
  const double d = 450 / std::sqrt(2.0);
  ExpectPoint(pt, d, chordY + d, 0.0);
}

TEST_F(OpeningGeometryTest, FacingPointIgnoresTheHostWallAndPutsItBack) {
  TDbOpening door = Door(0);
  door.SetWallId(m_wall);
  TADSGePoint3d pt;
  ASSERT_TRUE(GetOpeningTowards(&door, pt));
  // Side points projected onto the wall axis would lie at y = 100 and give a facing point at y =
  // 418.198 instead.
  ExpectPoint(pt, 318.198, 318.198, 0.0);
  EXPECT_EQ(door.GetWallId(), m_wall);
  // The kernel itself would have used the wall.
  TADSGePoint3d s1, s2;
  door.GetSidePoints(s1, s2);
  EXPECT_NEAR(s1.y, 100, 1e-9);
}

// Runs the functions on a door that is open only for read, first in the world UCS and then in a
// rotated one, where the outline is measured on a copy. The wall id must be unchanged and the host
// must have counted no open violation.
TEST_F(OpeningGeometryTest, AnOpeningOfTheDrawingOpenForReadServesEveryFunction) {
  TDbOpening* door = new TDbOpening(Door(0));
  door->SetWallId(m_wall);
  AcDbObjectId id = qob::host::AddToModelSpace(door);
  ASSERT_FALSE(id.isNull());
  TDbOpening* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForRead), Acad::eOk);
  TADSGePoint3d pt;
  EXPECT_TRUE(GetOpeningTowards(opened, pt));
  ExpectPoint(pt, 318.198, 318.198, 0.0);
  TGGeLine l1, l2;
  GetOpeningOffsetLine(opened, 100, l1, l2);
  // Half the wall's 240 plus the distance of 100.
  EXPECT_NEAR(l1.GetStartPoint().y, 220, 1e-9);
  TGGePoly2D outline;
  TADSGePoint3d lo, hi;
  GetEntPoly2D(opened, outline, lo, hi);
  EXPECT_EQ(outline.Length(), 4);
  AcGeMatrix3d ucs;
  ucs.setToRotation(kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  TGGePoly2D inUcs;
  GetEntPoly2D(opened, inUcs, lo, hi);
  EXPECT_EQ(inUcs.Length(), 4);
  EXPECT_EQ(qob::host::CommandLineText(), L"");
  EXPECT_EQ(opened->GetWallId(), m_wall);
  opened->close();
  EXPECT_EQ(qob::host::OpenViolationCount(), 0u);
}

// An opening whose copies are walls, counting the copies it makes and the
// copies still alive.
class OpeningCopiedAsWall : public TDbOpening {
 public:
  explicit OpeningCopiedAsWall(const TDbOpening& door) : TDbOpening(door) {}
  // A function that clones the opening gets a valid object of the wrong class here, so its check
  // of the copy's type is exercised rather than a null check.
  AcRxObject* clone() const override {
    ++s_copies;
    return new CountedWall;
  }
  struct CountedWall : TDbWall {
    CountedWall() : TDbWall({0, 0, 0}, {1000, 0, 0}, 240) { ++s_alive; }
    // The destructor is virtual, so a copy deleted through a base pointer is counted as well.
    ~CountedWall() override { --s_alive; }
  };
  static inline int s_copies = 0;
  static inline int s_alive = 0;
};

TEST_F(OpeningGeometryTest, ACopyThatIsNoOpeningEndsTheCopyingFunctionsWithoutOutput) {
  OpeningCopiedAsWall door(Door(0));
  door.SetWallId(m_wall);
  // The counter is static and outlives a single test. s_alive is not reset: it has to return to 0
  // by itself.
  OpeningCopiedAsWall::s_copies = 0;

  // The facing point is taken from the opening itself: no copy.
  TADSGePoint3d pt;
  EXPECT_TRUE(GetOpeningTowards(&door, pt));
  ExpectPoint(pt, 318.198, 318.198, 0.0);
  EXPECT_EQ(OpeningCopiedAsWall::s_copies, 0);
  EXPECT_EQ(door.GetWallId(), m_wall);

  TGGeLine a({1, 1, 1}, {2, 2, 2}), b = a;
  GetOpeningSideLine(&door, a);
  // The rising count proves that a copy was made, so the unchanged lines below come from the
  // rejected copy and not from an earlier exit.
  EXPECT_EQ(OpeningCopiedAsWall::s_copies, 1);
  GetOpeningOffsetLine(&door, 100, a, b);
  EXPECT_EQ(OpeningCopiedAsWall::s_copies, 2);
  ExpectPoint(a.GetStartPoint(), 1, 1, 1);
  ExpectPoint(a.GetEndPoint(), 2, 2, 2);
  ExpectPoint(b.GetStartPoint(), 1, 1, 1);

  // In a user UCS the outline is measured on a copy too; none that is an
  // opening: nothing changes and nothing is printed.
  AcGeMatrix3d ucs;
  ucs.setToRotation(kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  TGGePoly2D outline = GetExPolyByTwoCorner({1, 1, 0}, {2, 2, 0});
  TADSGePoint3d lo(7, 7, 7), hi(8, 8, 8);
  GetEntPoly2D(&door, outline, lo, hi);
  EXPECT_EQ(OpeningCopiedAsWall::s_copies, 3);
  ASSERT_EQ(outline.Length(), 4);
  ExpectPoint(*outline.GetAt(2), 2, 2, 0);
  ExpectPoint(lo, 7, 7, 7);
  ExpectPoint(hi, 8, 8, 8);
  EXPECT_EQ(qob::host::CommandLineText(), L"");

  // A copy of the wrong class still has to be deleted by the function that made it.
  EXPECT_EQ(OpeningCopiedAsWall::s_alive, 0) << "every copy is destroyed";
  EXPECT_EQ(door.GetWallId(), m_wall);
}

TEST_F(OpeningGeometryTest, NullOpeningsChangeNothing) {
  TADSGePoint3d pt(1, 2, 3);
  EXPECT_FALSE(GetOpeningTowards(nullptr, pt));
  ExpectPoint(pt, 1, 2, 3);
  TGGeLine a({1, 1, 1}, {2, 2, 2}), b = a;
  GetOpeningSideLine(nullptr, a);
  GetOpeningOffsetLine(nullptr, 100, a, b);
  ExpectPoint(a.GetStartPoint(), 1, 1, 1);
  ExpectPoint(b.GetEndPoint(), 2, 2, 2);
  TGGePoly2D outline;
  // The same point serves as both corners; with a null opening neither may be written.
  GetEntPoly2D(nullptr, outline, pt, pt);
  EXPECT_EQ(outline.Length(), 0);
  // False is also the answer for a facing point inside the outline, so callers cannot tell a null
  // opening from that case.
  EXPECT_FALSE(JudegeOpeningDirec(GetExPolyByTwoCorner({0, 0, 0}, {1000, 1000, 0}), nullptr));
}

TEST_F(OpeningGeometryTest, DirectionAgainstARoomOutline) {
  TGGePoly2D square = GetExPolyByTwoCorner({0, 0, 0}, {1000, 1000, 0});
  TDbOpening inwards = Door(0), outwards = Door(2);
  // The facing points are about (318, 318) and (-318, -318); the result is true for the one that
  // is not inside the square.
  EXPECT_FALSE(JudegeOpeningDirec(square, &inwards)) << "facing point inside";
  EXPECT_TRUE(JudegeOpeningDirec(square, &outwards));
  // A facing point on the outline counts as not inside.
  TGGePoly2D touching = GetExPolyByTwoCorner({450 / std::sqrt(2.0), 0, 0}, {1000, 1000, 0});
  // The outline's left edge runs at x = 318.198, exactly through the facing point.
  EXPECT_TRUE(JudegeOpeningDirec(touching, &inwards));
}

TEST_F(OpeningGeometryTest, SideLineIsTheOpeningsOwnAtElevationZero) {
  TDbOpening door = Door(0);
  door.GetOpeningData().m_ptCenter.Set(0, 0, 500);
  door.SetWallId(m_wall);
  TGGeLine line;
  GetOpeningSideLine(&door, line);
  // Neither the centre's elevation of 500 nor the wall axis at y = 100 may show in the line.
  ExpectPoint(line.GetStartPoint(), -450, 0, 0);
  ExpectPoint(line.GetEndPoint(), 450, 0, 0);
  EXPECT_EQ(door.GetWallId(), m_wall) << "the opening itself is not touched";
}

TEST_F(OpeningGeometryTest, OffsetLinesLieOnTheWallFacesAndTheDistanceBeyond) {
  struct Case {
    const char* name;
    bool withWall;
    double expected;
  };
  // With the wall it is 240 / 2 + 100 = 220. Without one the distance alone counts: the door's own
  // thickness of 200 is not used, or 200 would be expected.
  for (const Case& c : {Case{"wall of 240", true, 220.0}, Case{"no wall", false, 100.0}}) {
    TDbOpening door = Door(0);
    if (c.withWall) door.SetWallId(m_wall);
    TGGeLine l1, l2;
    GetOpeningOffsetLine(&door, 100, l1, l2);
    EXPECT_NEAR(l1.GetStartPoint().y, c.expected, 1e-9) << c.name << ": the first to the left";
    EXPECT_NEAR(l1.GetEndPoint().y, c.expected, 1e-9) << c.name;
    // The lines lie evenly about the door's centre line at y = 0, not about the wall axis, which
    // would give 320 and -120.
    EXPECT_NEAR(l2.GetStartPoint().y, -c.expected, 1e-9) << c.name;
    EXPECT_NEAR(l1.GetStartPoint().x, -450, 1e-9) << c.name << ": from the own side points";
    // Flag 0 marks an unbounded line.
    EXPECT_EQ(l1.GetLineFlag(), 0) << c.name;
  }
  // A wall that cannot be opened now counts as none.
  TDbOpening door = Door(0);
  door.SetWallId(m_wall);
  AcDbObject* writer = nullptr;
  // While the wall is open for write, no one else can open it for read, so the door has a wall id
  // but no thickness can be read.
  ASSERT_EQ(acdbOpenAcDbObject(writer, m_wall, AcDb::kForWrite), Acad::eOk);
  TGGeLine l1, l2;
  GetOpeningOffsetLine(&door, 100, l1, l2);
  writer->close();
  EXPECT_NEAR(l1.GetStartPoint().y, 100, 1e-9);
}

TEST_F(OpeningGeometryTest, OutlineInTheWorldUcsIsTheRectangleOfTheExtents) {
  // Turned by 30 degrees, the door has extents larger than its body, so the two cannot be
  // confused.
  TDbOpening door = Door(0, kPi / 6);
  TGGePoly2D outline;
  TADSGePoint3d lo, hi;
  GetEntPoly2D(&door, outline, lo, hi);
  TADSGePoint3d elo, ehi;
  ASSERT_EQ(door.GetExtents(elo, ehi), 5100);
  ExpectPoint(lo, elo.x, elo.y, 0);
  ExpectPoint(hi, ehi.x, ehi.y, 0);
  ASSERT_EQ(outline.Length(), 4);
  ExpectPoint(*outline.GetAt(0), elo.x, elo.y, 0);
  ExpectPoint(*outline.GetAt(2), ehi.x, ehi.y, 0);
}

TEST_F(OpeningGeometryTest, OutlineInARotatedUcsRunsAlongTheUcsAxes) {
  AcGeMatrix3d ucs;
  ucs.setToRotation(kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  AcGeMatrix3d shift;
  shift.setToTranslation(AcGeVector3d(500, 200, 0));
  // Rotation first, then the shift: the UCS origin lands at (500, 200), where the door's centre is
  // placed below. The other order would turn the shift as well.
  ucs.preMultBy(shift);
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  // A door along the UCS X axis: its outline is its own body.
  TDbOpening door = Door(0, kPi / 6);
  door.GetOpeningData().m_ptCenter.Set(500, 200, 0);
  TGGePoly2D outline;
  TADSGePoint3d lo, hi;
  GetEntPoly2D(&door, outline, lo, hi);
  ASSERT_EQ(outline.Length(), 4);
  TGGePoly2D inUcs = outline;
  inUcs.TransformBy(ucs.inverse());
  ExpectPoint(*inUcs.GetAt(0), -450, -100, 0);
  ExpectPoint(*inUcs.GetAt(1), 450, -100, 0);
  ExpectPoint(*inUcs.GetAt(2), 450, 100, 0);
  ExpectPoint(*inUcs.GetAt(3), -450, 100, 0);
  // The two points are opposite corners in world coordinates, not the world minimum and maximum:
  // lo.x is about 160.3, while corner 3 lies at about 60.3.
  ExpectPoint(lo, outline.GetAt(0)->x, outline.GetAt(0)->y, 0);
  ExpectPoint(hi, outline.GetAt(2)->x, outline.GetAt(2)->y, 0);
  EXPECT_EQ(qob::host::CommandLineText(), L"");

  // A door along the world X axis: the UCS box holds its whole body.
  TDbOpening level = Door(0, 0);
  GetEntPoly2D(&level, outline, lo, hi);
  inUcs = outline;
  inUcs.TransformBy(ucs.inverse());
  TADSGePoint3d bmin, bmax;
  ASSERT_TRUE(inUcs.GetExtend(bmin, bmax));
  TGGePoly2D body = level.GetOpeningData().GetOutlinePoly(0.0, 0);
  body.TransformBy(ucs.inverse());
  for (int i = 0; i < body.Length(); ++i) {
    EXPECT_GE(body.GetAt(i)->x, bmin.x - 1e-6);
    EXPECT_LE(body.GetAt(i)->x, bmax.x + 1e-6);
    EXPECT_GE(body.GetAt(i)->y, bmin.y - 1e-6);
    EXPECT_LE(body.GetAt(i)->y, bmax.y + 1e-6);
  }
  // A rectangle fills its bounding box only when its sides run along the axes; a tilted one would
  // have the smaller area. PathArea is signed by orientation, hence the fabs.
  EXPECT_NEAR(std::fabs(inUcs.PathArea()), (bmax.x - bmin.x) * (bmax.y - bmin.y), 1e-3) << "axis-parallel in the UCS";
}

TEST_F(OpeningGeometryTest, AnOpeningWithoutExtentsLeavesTheOutlineAndReportsInAUserUcs) {
  TDbOpening empty = Door(0, 0, 0.0);  // no width: draws nothing
  TGGePoly2D outline = GetExPolyByTwoCorner({1, 1, 0}, {2, 2, 0});
  TADSGePoint3d lo(7, 7, 7), hi(8, 8, 8);
  GetEntPoly2D(&empty, outline, lo, hi);
  ExpectPoint(*outline.GetAt(0), 1, 1, 0);
  ExpectPoint(lo, 7, 7, 7);
  EXPECT_EQ(qob::host::CommandLineText(), L"") << "silent in the world UCS";

  AcGeMatrix3d ucs;
  ucs.setToRotation(kPi / 6, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  GetEntPoly2D(&empty, outline, lo, hi);
  ExpectPoint(*outline.GetAt(0), 1, 1, 0);
  // The same failure that passes silently in the world UCS is reported here, and the outline and
  // its marker values stay as they were.
  EXPECT_EQ(qob::host::CommandLineText(), L"\n获取几何轮廓失败!");
  ExpectPoint(*outline.GetAt(2), 2, 2, 0);
}

}  // namespace
