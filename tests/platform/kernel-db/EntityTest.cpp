// What the kernel's entities draw, and so how the host measures, selects
// and copies them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "interfaces/host/AcDbText.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/KernelControl.h"
#include "interfaces/kernel/TDbFloorRect.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TDbSpace.h"
#include "interfaces/kernel/TDbSymbModi.h"
#include "interfaces/kernel/TDbText.h"
#include "interfaces/kernel/TGGeRectAngle.h"

namespace {

// Compares x and y within the tolerance; z is not looked at.
void ExpectPoint(const TADSGePoint3d& pt, double x, double y, double tol = 1e-6) {
  EXPECT_NEAR(pt.x, x, tol);
  EXPECT_NEAR(pt.y, y, tol);
}

// Builds a room of 4000 x 3000 with its label centred in it. At height 300 the two wide characters
// make a label 600 wide and 300 tall, the size that the extents tests below count on. The caller
// owns the room, which is in no database.
std::unique_ptr<TDbSpace> Room() {
  auto room = std::make_unique<TDbSpace>();
  room->SetOutline(TGGeRectAngle({0, 0, 0}, {4000, 3000, 0}).AsPoly2D());
  room->SetName(L"卧室");  // two wide characters: 2 heights wide
  room->SetLabelPoint({2000, 1500, 0});
  room->SetTextHeight(300);
  return room;
}

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qob::host::ResetSession();
    // Plot scale 1:100, from which the paper sizes in the MText test are converted.
    qob::kernel::SetDocPScale(100.0);
  }
};

TEST_F(EntityTest, ClassesCarryTheirDxfNames) {
  struct Case {
    AcRxClass* cls;
    const wchar_t* dxf;
  };
  const Case cases[] = {
      {TDbSpace::desc(), L"QOB_SPACE"},   {TDbOpening::desc(), L"QOB_OPENING"}, {TDbFloorRect::desc(), L"QOB_FLOORRECT"},
      {TDbText::desc(), L"QOB_TEXT"},     {TDbMText::desc(), L"QOB_MTEXT"},     {TDbSymbModi::desc(), L"QOB_SYMBMODI"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.cls->dxfName(), c.dxf);
    EXPECT_TRUE(c.cls->isDerivedFrom(TDbEntity::desc()));
    EXPECT_TRUE(c.cls->isDerivedFrom(AcDbEntity::desc()));
  }
  EXPECT_NE(acrxFindClass(L"TDbSpace"), nullptr) << "registered when the kernel is loaded";
}

TEST_F(EntityTest, ARoomMeasuresAsItsOutlineOnlyWhileTheOutlineIsShown) {
  auto room = Room();
  TADSGePoint3d lo, hi;
  // 5100 is the success result and 5000 the one for nothing to report. The label lies inside the
  // outline, so it does not widen the box.
  ASSERT_EQ(room->GetExtents(lo, hi), 5100);
  ExpectPoint(lo, 0, 0);
  ExpectPoint(hi, 4000, 3000);

  room->SetShowOutline(0);
  ASSERT_EQ(room->GetExtents(lo, hi), 5100);
  ExpectPoint(lo, 2000 - 300, 1500 - 150);  // the label, 600 x 300 about its point
  ExpectPoint(hi, 2000 + 300, 1500 + 150);

  room->SetFlag(TDbSpace::kLabelHidden);
  // A marker value: the failing call must leave the caller's points as they were, and the check
  // afterwards finds -1 still there.
  lo.Set(-1, -1);
  EXPECT_EQ(room->GetExtents(lo, hi), 5000) << "nothing drawn";
  ExpectPoint(lo, -1, -1);
}

TEST_F(EntityTest, ARoomOutlineQueryGivesTheOutlineClosed) {
  auto room = Room();
  TGGePoly2D outline;
  AcGeVector3d vec;
  ASSERT_EQ(room->GetSpaceOutline(outline, vec), 5100);
  // The closing edge is held as a flag and not as a repeated first vertex, so a closed rectangle
  // has four nodes.
  EXPECT_EQ(outline.Length(), 4);
  EXPECT_TRUE(outline.IsClosed());
  TDbSpace empty;
  EXPECT_EQ(empty.GetSpaceOutline(outline, vec), 5000);
}

TEST_F(EntityTest, ACloneIsAnIndependentCopyThatMovesByTransformBy) {
  auto room = Room();
  // The smart pointer owns the clone; the cast below gives a second, non-owning view of the same
  // object.
  std::unique_ptr<AcRxObject> copy(room->clone());
  TDbSpace* moved = TDbSpace::cast(copy.get());
  ASSERT_NE(moved, nullptr);
  AcGeMatrix3d shift;
  shift.setToTranslation(AcGeVector3d(1000, 0, 0));
  ASSERT_EQ(moved->transformBy(shift), Acad::eOk);
  // The label point moves with the outline, from 2000 to 3000, while the source room keeps its own
  // 2000.
  ExpectPoint(moved->GetLabelPoint(), 3000, 1500);
  ExpectPoint(room->GetLabelPoint(), 2000, 1500);
  TADSGePoint3d lo, hi;
  moved->GetExtents(lo, hi);
  ExpectPoint(lo, 1000, 0);
}

TEST_F(EntityTest, ARoomsLabelTurnsWithTheRoom) {
  auto room = Room();
  room->SetShowOutline(0);
  AcGeMatrix3d turn;
  // The turn is about the label point itself, so that point stays put and just the direction
  // changes. Half sizes of 300 across and 150 up become 150 across and 300 up.
  turn.setToRotation(std::numbers::pi / 2, AcGeVector3d(0, 0, 1), AcGePoint3d(2000, 1500, 0));
  ASSERT_EQ(room->transformBy(turn), Acad::eOk);
  EXPECT_NEAR(room->GetLabelAngle(), std::numbers::pi / 2, 1e-12);
  TADSGePoint3d lo, hi;
  ASSERT_EQ(room->GetExtents(lo, hi), 5100);
  ExpectPoint(lo, 2000 - 150, 1500 - 300);  // the 600 x 300 label now runs up
  ExpectPoint(hi, 2000 + 150, 1500 + 300);
  TADSGePoint3d olo, ohi;
  // The label's outline has to agree with the box measured from what is drawn, also after a turn.
  ASSERT_TRUE(room->GetLabelOutline().GetExtend(olo, ohi));
  ExpectPoint(olo, lo.x, lo.y);
  ExpectPoint(ohi, hi.x, hi.y);
}

TEST_F(EntityTest, TextOutlineIsTheBoxThatTheTextDraws) {
  // The location is the lower left corner of the text. The width is 2 characters x 0.6 x 100 =
  // 120, so the box runs from 100 to 220 in x and from 200 to 300 in y.
  TDbText text({100, 200, 0}, L"AB", 100);
  TGGePoly2D outline;
  text.GetTextOutline(outline);
  TADSGePoint3d lo, hi, elo, ehi;
  ASSERT_TRUE(outline.GetExtend(lo, hi));
  ExpectPoint(lo, 100, 200);
  ExpectPoint(hi, 100 + 120, 300);  // two narrow characters of 0.6 height
  ASSERT_EQ(text.GetExtents(elo, ehi), 5100);
  ExpectPoint(elo, lo.x, lo.y);
  ExpectPoint(ehi, hi.x, hi.y);
}

TEST_F(EntityTest, MTextHeightsInPaperUnitsFollowThePlotScale) {
  TDbMText note;
  // With 1 as second argument the value is in paper units and is multiplied by the plot scale: 3.5
  // x 100 = 350. With 0 it is taken as it stands, as the last call shows.
  note.SetHeight(3.5, 1);
  EXPECT_DOUBLE_EQ(note.GetHeight(), 350);
  note.SetPageWidth(200, 1);
  EXPECT_DOUBLE_EQ(note.GetPageWidth(), 20000);
  note.SetHeight(3.5, 0);
  EXPECT_DOUBLE_EQ(note.GetHeight(), 3.5);
}

TEST_F(EntityTest, MTextOutlineFollowsTheAlignmentAndTheLines) {
  struct Case {
    int alignment;
    double x0, y0;  // lower left corner relative to the location
  };
  // One line of "修改" at height 100: 200 wide, 100 tall.
  const Case cases[] = {{1, 0, -100}, {5, -100, -50}, {9, -200, 0}, {10, 0, 0}};
  for (const auto& c : cases) {
    TDbMText note;
    note.SetHeight(100, 0);
    note.SetText(L"修改");
    note.SetAlignment(c.alignment);
    note.SetLocation({1000, 1000, 0});
    TGGePoly2D outline;
    note.GetTextOutline(outline);
    TADSGePoint3d lo, hi;
    ASSERT_TRUE(outline.GetExtend(lo, hi));
    ExpectPoint(lo, 1000 + c.x0, 1000 + c.y0);
    ExpectPoint(hi, 1000 + c.x0 + 200, 1000 + c.y0 + 100);
    TADSGePoint3d elo, ehi;
    ASSERT_EQ(note.GetExtents(elo, ehi), 5100);
    // The drawn extents are compared with the outline under a looser tolerance than the outline
    // has against the computed corners.
    ExpectPoint(elo, lo.x, lo.y, 1e-3);
    ExpectPoint(ehi, hi.x, hi.y, 1e-3);
  }
  // Two lines at line space 1.4: the box is one height plus one pitch tall.
  TDbMText two;
  two.SetHeight(100, 0);
  two.SetLineSpace(1.4, 1);
  // \P is the MText code for a new paragraph; the second backslash is C++ escaping.
  two.SetText(L"A\\PBB");
  TGGePoly2D outline;
  two.GetTextOutline(outline);
  TADSGePoint3d lo, hi;
  outline.GetExtend(lo, hi);
  // One pitch is the height x 5/3 x the line space factor: 100 x 5/3 x 1.4 = 233.33, so the box is
  // 333.33 tall. The width is that of the longer line, two narrow characters of 60 each.
  EXPECT_NEAR(hi.y - lo.y, 100 + 100 * 5.0 / 3.0 * 1.4, 1e-6);
  EXPECT_NEAR(hi.x - lo.x, 120, 1e-6);
}

TEST_F(EntityTest, RevisionCloudKeepsItsPathAndDrawsOneArcPerStep) {
  TGGePoly2D path;
  // Clockwise, each corner twice but the first.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 800.0}, {0.0, 800.0}, {800.0, 800.0}, {800.0, 800.0}, {800.0, 0.0}})
    path.AppendNode({x, y, 0});
  // Closing adds the edge from (800,0) back to (0,0), which makes the fourth side of the square.
  path.SetClosed(1);
  TDbSymbModi cloud;
  cloud.SetModiPoly(path);
  cloud.SetArcAngle(0.5);
  EXPECT_EQ(cloud.GetModiPoly().Length(), 6) << "the path as given";
  TGGePoly2D drawn = cloud.GetCloudPoly();
  // Two of the six nodes repeat the one before them and would give segments of no length. They are
  // dropped from the drawn path but stay in the stored one.
  ASSERT_EQ(drawn.Length(), 4) << "repeated points draw nothing";
  // A bulge is the tangent of a quarter of the arc's angle, so 0.5 radians gives tan(0.125), about
  // 0.126. The minus sign means that the arc turns clockwise.
  for (int i = 0; i < drawn.Length(); ++i) EXPECT_NEAR(drawn.GetBulgeAt(i), -std::tan(0.125), 1e-12);
  TADSGePoint3d lo, hi;
  ASSERT_EQ(cloud.GetExtents(lo, hi), 5100);
  // The height of each arc is bulge x half the chord, about 0.126 x 400 = 50, so the drawing
  // reaches some 50 units past the square. Testing against the tolerance is enough to tell arcs
  // from straight edges.
  EXPECT_LT(lo.x, -GeEps) << "arcs bulge to the left, out of a clockwise path";
  EXPECT_LT(lo.y, -GeEps);
  EXPECT_GT(hi.x, 800 + GeEps);
}

TEST_F(EntityTest, FloorFrameCornersRunCounterClockwiseFromTheLowerLeft) {
  // The corners are given upper right first, so the frame has to sort them itself.
  TDbFloorRect frame({1000, 500, 0}, {0, 0, 0}, L"3");
  ExpectPoint(frame.GetLowLeft(), 0, 0);
  ExpectPoint(frame.GetLowRight(), 1000, 0);
  ExpectPoint(frame.GetUpRight(), 1000, 500);
  ExpectPoint(frame.GetUpLeft(), 0, 500);
  EXPECT_EQ(frame.m_strFloorNum, L"3");
}

}  // namespace
