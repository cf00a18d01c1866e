// Matrices, point utilities, wildcard matching, the UCS and acedTrans.

#include <cmath>
#include <numbers>

#include "tests/platform/host/HostFixture.h"

namespace {

// Checks the host's geometry without drawing anything: matrix composition and inversion, plane
// transforms, the ads_point helpers, wildcard matching and acedTrans. Most tests are pure calls
// whose expected values can be worked out by hand, so they use plain TEST. The UCS test changes
// session state, so it runs on HostTest, which resets the session around it. ExpectNear compares
// points one coordinate at a time, because rotations through kPi leave rounding errors that exact
// equality would reject.
constexpr double kPi = std::numbers::pi;

void ExpectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MatrixTest, ComposesInverseAndOrder) {
  AcGeMatrix3d t = AcGeMatrix3d::translation({10, 0, 0});
  AcGeMatrix3d r = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
  // t * r rotates first, then moves.
  ExpectNear((t * r) * AcGePoint3d(1, 0, 0), AcGePoint3d(10, 1, 0));
  // Here the move comes first: (1,0,0) goes to (11,0,0), and the quarter turn then carries it to
  // (0,11,0).
  ExpectNear((r * t) * AcGePoint3d(1, 0, 0), AcGePoint3d(0, 11, 0));
  AcGeMatrix3d m = t;
  // postMultBy puts its argument on the right, so r acts before what m already held; preMultBy
  // below puts it on the left, so r acts last.
  m.postMultBy(r);
  EXPECT_TRUE(m.isEqualTo(t * r));
  m = t;
  m.preMultBy(r);
  EXPECT_TRUE(m.isEqualTo(r * t));

  AcGeMatrix3d s = AcGeMatrix3d::scaling(AcGeScale3d(2, 3, 4), AcGePoint3d(1, 1, 1));
  // The scaling acts first, about (1,1,1): (5,-7,2) becomes (9,-23,5), then (-(-23),9,5) =
  // (23,9,5) by the turn and (33,9,5) by the move. The inverse has to undo all three in reverse.
  AcGeMatrix3d all = t * r * s;
  EXPECT_TRUE((all * all.inverse()).isIdentity());
  ExpectNear(all.inverse() * (all * AcGePoint3d(5, -7, 2)), AcGePoint3d(5, -7, 2));
  // Rotation about a centre: the offset (1,0) from (5,5) turns into (-1,0), which gives (4,5).
  ExpectNear(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis, AcGePoint3d(5, 5, 0)) * AcGePoint3d(6, 5, 0), AcGePoint3d(4, 5, 0));

  // A zero Y scale flattens space onto a plane, so the determinant is zero and no inverse exists.
  AcGeMatrix3d singular = AcGeMatrix3d::scaling(AcGeScale3d(1, 0, 1));
  EXPECT_TRUE(singular.isSingular());
  EXPECT_TRUE(singular.inverse().isEqualTo(singular));  // left as it is
}

TEST(MatrixTest, PlaneToWorldFollowsTheArbitraryAxisRule) {
  AcGeMatrix3d z = AcGeMatrix3d::planeToWorld(AcGeVector3d::kZAxis);
  EXPECT_TRUE(z.isIdentity());
  // For a normal this close to the Z axis the rule takes X as world Y cross normal, here (0,1,0) x
  // (0,0,-1) = (-1,0,0), so plane X points along world -X.
  AcGeVector3d n(0, 0, -1);
  AcGeMatrix3d down = AcGeMatrix3d::planeToWorld(n);
  ExpectNear(down * AcGePoint3d(1, 0, 0), AcGePoint3d(-1, 0, 0));
  EXPECT_TRUE((AcGeMatrix3d::worldToPlane(n) * down).isIdentity());
}

TEST(PointUtilitiesTest, AngleDistancePolarAndIntersection) {
  ads_point o = {0, 0, 0}, p = {0, -1, 5};
  // The angle is taken in the XY plane and ignores Z: straight down is 270 degrees, not -90. The
  // distance below does use Z: 1 + 25 = 26.
  EXPECT_NEAR(acutAngle(o, p), 1.5 * kPi, 1e-12);
  EXPECT_NEAR(acutDistance(o, p), std::sqrt(26.0), 1e-12);
  ads_point r;
  // Two units up from (0,-1) gives (0,1), and Z stays that of the base point.
  acutPolar(p, kPi / 2, 2, r);
  EXPECT_NEAR(r[0], 0, 1e-12);
  EXPECT_NEAR(r[1], 1, 1e-12);
  EXPECT_EQ(r[2], 5);

  // The second segment lies on x = 5 but ends at y = -1, so it meets the X axis only when
  // extended, which the fifth argument 0 allows.
  ads_point a1 = {0, 0, 0}, a2 = {10, 0, 0}, b1 = {5, -5, 0}, b2 = {5, -1, 0};
  EXPECT_EQ(acdbInters(a1, a2, b1, b2, 1, r), RTNONE);  // bounded: the second stops short
  ASSERT_EQ(acdbInters(a1, a2, b1, b2, 0, r), RTNORM);
  EXPECT_NEAR(r[0], 5, 1e-12);
  EXPECT_NEAR(r[1], 0, 1e-12);
  ads_point c1 = {0, 1, 0}, c2 = {10, 1, 0};
  EXPECT_EQ(acdbInters(a1, a2, c1, c2, 0, r), RTNONE);  // parallel
}

TEST(WildcardTest, HostRules) {
  struct Case {
    const wchar_t* text;
    const wchar_t* pattern;
    bool match;
  } cases[] = {
      {L"QOB_TEXT", L"QOB_MTEXT,QOB_TEXT", true}, {L"QOB_MTEXT", L"QOB_MTEXT,QOB_TEXT", true}, {L"TEXT", L"QOB_MTEXT,QOB_TEXT", false},
      {L"QOB_SPACE", L"QOB_*", true},             {L"LINE", L"~LINE", false},                  {L"ARC", L"~LINE", true},
      {L"A1", L"@#", true},                       {L"1A", L"@#", false},                       {L"A-B", L"A.B", true},
      {L"B", L"[A-C]", true},                     {L"D", L"[~A-C]", true},                     {L"A,B", L"A`,B", true},
      {L"ABC", L"A?C", true},                     {L"AC", L"A?C", false},                      {L"", L"*", true},
  };
  // The streamed text and pattern tell which row failed, since all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(acutWcMatch(c.text, c.pattern) == RTNORM, c.match) << c.text << " / " << c.pattern;
  // Matching is case-sensitive unless the third argument of the Ex variant asks to ignore case.
  EXPECT_EQ(acutWcMatch(L"line", L"LINE"), RTERROR);
  EXPECT_EQ(acutWcMatchEx(L"line", L"LINE", true), RTNORM);
}

class UcsTest : public HostTest {};

TEST_F(UcsTest, TransConvertsPointsAndDisplacementsBetweenWorldAndUcs) {
  AcGeMatrix3d world;
  ASSERT_EQ(acedGetCurrentUCS(world), Acad::eOk);
  EXPECT_TRUE(world.isIdentity());
  resbuf rb;
  ASSERT_EQ(acedGetVar(L"WORLDUCS", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 1);

  // A UCS turned by 90 degrees about Z, its origin at (100, 0, 0).
  AcGeMatrix3d ucs;
  // UCS X runs along world Y, so UCS (10,0,0) is the origin plus 10 along world Y: (100,10,0).
  ucs.setCoordSystem(AcGePoint3d(100, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  ASSERT_EQ(acedGetVar(L"WORLDUCS", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 0);

  resbuf fromUcs, toWorld;
  fromUcs.restype = RTSHORT;
  fromUcs.resval.rint = 1;
  toWorld.restype = RTSHORT;
  toWorld.resval.rint = 0;
  ads_point in = {10, 0, 0}, out;
  ASSERT_EQ(acedTrans(in, &fromUcs, &toWorld, 0, out), RTNORM);
  ExpectNear({out[0], out[1], out[2]}, {100, 10, 0});
  ASSERT_EQ(acedTrans(in, &fromUcs, &toWorld, 1, out), RTNORM);  // a displacement ignores the origin
  ExpectNear({out[0], out[1], out[2]}, {0, 10, 0});
  ads_point back;
  // out now holds the displacement (0,10,0), so the way back needs flag 1 as well; as a point it
  // would have the origin subtracted.
  ASSERT_EQ(acedTrans(out, &toWorld, &fromUcs, 1, back), RTNORM);
  ExpectNear({back[0], back[1], back[2]}, {10, 0, 0});

  resbuf bad;
  bad.restype = RTSHORT;
  bad.resval.rint = 9;
  EXPECT_EQ(acedTrans(in, &bad, &toWorld, 0, out), RTERROR);

  // Its axes stay perpendicular but are two units long, and a UCS needs unit axes.
  AcGeMatrix3d skewed = AcGeMatrix3d::scaling(2.0);
  EXPECT_EQ(acedSetCurrentUCS(skewed), Acad::eInvalidInput);
}

}  // namespace
