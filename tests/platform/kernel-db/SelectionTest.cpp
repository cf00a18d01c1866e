// Selection sets over the host's selection.

#include <gtest/gtest.h>

#include "interfaces/host/AcDbEntity.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/ResultBuffer.h"
#include "interfaces/kernel/Selection.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TDbSpace.h"
#include "interfaces/kernel/TGGeRectAngle.h"

namespace {

// An entity that cannot be opened counts as not highlighted, so a false result alone does not
// prove that it was read.
bool IsHighlighted(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  bool result = entity->isHighlighted();
  entity->close();
  return result;
}

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qob::host::ResetSession();
    auto* room = new TDbSpace;
    room->SetOutline(TGGeRectAngle({0, 0, 0}, {4000, 3000, 0}).AsPoly2D());
    room->SetName(L"Room");
    room->SetLabelPoint({2000, 1500, 0});
    room->SetTextHeight(300);
    m_room = qob::host::AddToModelSpace(room);
    TOpeningData data;
    data.m_ptCenter.Set(2000, 0);
    data.m_dWidth = 900;
    data.m_dWallThickness = 200;
    // The door sits on the room's lower edge, so the filters have to tell the two apart by class.
    m_door = qob::host::AddToModelSpace(new TDbOpening(data));
    // Everything in view.
    qob::host::SetCurrentView(qob::host::ViewOf({-1000, -1000}, {5000, 4000}));
  }

  // A crossing polygon around the room's lower edge only (UCS = world).
  TGGePoly2D LowerEdge() const { return TGGeRectAngle({-500, -500, 0}, {4500, 500, 0}).AsPoly2D(); }

  AcDbObjectId m_room, m_door;
};

TEST_F(SelectionTest, GetReplacesTheSetAndAFailedSelectionEmptiesIt) {
  TPickEntSet set(2);
  ASSERT_EQ(set.Get(L"X", nullptr, nullptr, TRBList(RTDXF0, L"QOB_SPACE")), 5100);
  ASSERT_EQ(set.Length(), 1);
  EXPECT_EQ(set[0], m_room);
  ASSERT_EQ(set.Get(L"X", nullptr, nullptr, TRBList(RTDXF0, L"QOB_OPENING")), 5100);
  ASSERT_EQ(set.Length(), 1) << "replaced, not added";
  EXPECT_EQ(set[0], m_door);
  // Nothing matches, which gives -5001. The door from the previous call must not survive in the
  // set, or a caller could go on working with stale entities.
  EXPECT_EQ(set.Get(L"X", nullptr, nullptr, TRBList(RTDXF0, L"QOB_FLOORRECT")), -5001);
  EXPECT_TRUE(set.IsEmpty());
  // Counted while the set object still lives, so the host's selection sets are given back during
  // Get and not in the destructor.
  EXPECT_EQ(qob::host::SelectionSetCount(), 0) << "every host set freed";
}

TEST_F(SelectionTest, ARoomIsCrossedByItsOutlineOnlyWhileItIsShown) {
  TGGePoly2D poly = LowerEdge();
  TRBList filter(RTDXF0, L"QOB_SPACE");
  TPickEntSet set;
  EXPECT_EQ(set.Get(L"CP", poly.Polygon(30), nullptr, filter), 5100);
  {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, m_room, AcDb::kForWrite), Acad::eOk);
    TDbSpace::cast(entity)->SetShowOutline(0);
    // The entity has to be closed before the next selection, so that the host can read its new
    // state.
    entity->close();
  }
  EXPECT_EQ(set.Get(L"CP", poly.Polygon(30), nullptr, filter), -5001);
  // The four narrow characters at height 300 are 4 x 0.6 x 300 = 720 wide, so this box encloses
  // the label and stays away from the outline.
  TGGePoly2D label = TGGeRectAngle({1500, 1000, 0}, {2500, 2000, 0}).AsPoly2D();
  EXPECT_EQ(set.Get(L"CP", label.Polygon(30), nullptr, filter), 5100) << "its label is still hit";
}

TEST_F(SelectionTest, AddingKeepsOrderWithoutDuplicates) {
  TEntitySet a, b;
  a += m_room;
  a += m_door;
  a += m_room;
  EXPECT_EQ(a.Length(), 2);
  b += m_door;
  // The set b holds the door already, so just the room is appended, although a lists the room
  // first. The order is that of first arrival in the receiving set.
  b += a;
  ASSERT_EQ(b.Length(), 2);
  EXPECT_EQ(b[0], m_door);
  EXPECT_EQ(b[1], m_room);
  EXPECT_TRUE(a == b) << "same entities in another order";
  EXPECT_EQ(b.Find(m_room), 1);
  // An index past the end gives the null identifier.
  EXPECT_TRUE(b.GetAt(5).isNull());
  EXPECT_TRUE(b.Remove(m_room));
  EXPECT_FALSE(a == b);
}

TEST_F(SelectionTest, RedrawHighlightsAndUnhighlightsThroughTheHost) {
  TPickEntSet set;
  set += m_room;
  set += m_door;
  // 3 turns highlighting on and 4 turns it off. The entities must be closed again afterwards, as
  // IsHighlighted opens them itself.
  EXPECT_EQ(set.Redraw(3), 5100);
  EXPECT_TRUE(IsHighlighted(m_room));
  EXPECT_TRUE(IsHighlighted(m_door));
  EXPECT_EQ(set.Redraw(4), 5100);
  EXPECT_FALSE(IsHighlighted(m_room));
  EXPECT_FALSE(IsHighlighted(m_door));
}

}  // namespace
