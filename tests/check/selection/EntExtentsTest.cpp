/*
 * Pins down the rectangle that GetEntExtents gives for an entity: measured along the axes of the
 * current UCS, enlarged or shrunk by a factor, and left alone for a null or foreign entity. A room
 * is measured by its label, through a temporary copy placed in the drawing. Some room tests
 * therefore also compare the entities of model space, the number of database objects or the host's
 * open violations with what they should be after the call. The host session is global state, which
 * the fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "check/QobChkFuncExport.h"
#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/AcDbSymbolTable.h"
#include "interfaces/host/Editor.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/TDbFloorRect.h"
#include "interfaces/kernel/TDbSpace.h"

using QobChkFuncExport::GetEntExtents;

namespace {

std::vector<TADSGePoint3d> Vertices(const TGGePoly2D& poly) {
  std::vector<TADSGePoint3d> points;
  for (int i = 0; i < poly.Length(); ++i) points.push_back(*poly.GetAt(i));
  return points;
}

// The closed counter-clockwise rectangle from (x0,y0) to (x1,y1).
std::vector<TADSGePoint3d> Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Vertices are compared in order, so the expected list must start at the same corner and run the
// same way round. A size mismatch returns from this helper before the loop can index past the
// shorter list, but the calling test carries on.
void ExpectRect(const TGGePoly2D& poly, const std::vector<TADSGePoint3d>& expected, const char* what) {
  const std::vector<TADSGePoint3d> got = Vertices(poly);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-6) << what << " vertex " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-6) << what << " vertex " << i;
  }
  EXPECT_EQ(poly.IsClosed(), 1) << what;
}

// The entities of model space that are not erased.
std::vector<AcDbObjectId> ModelSpaceEntities() {
  AcDbBlockTableRecord* space = nullptr;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  std::vector<AcDbObjectId> ids;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  // With its default arguments the iterator skips erased entities, so a room's copy drops out of
  // the list once it is erased. The iterator belongs to the caller and is deleted below, before
  // the block is closed.
  space->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbObjectId id;
    it->getEntityId(id);
    ids.push_back(id);
  }
  delete it;
  space->close();
  return ids;
}

class EntExtents : public ::testing::Test {
 protected:
  void SetUp() override { qob::host::ResetSession(); }
  // Never added to a drawing, only passed by address. Its sides differ in length, so a swap of the
  // axes shows in the result.
  TDbFloorRect frame{TADSGePoint3d(0, 0), TADSGePoint3d(100, 50), L"1"};
};

}  // namespace

TEST_F(EntExtents, KernelEntityWithAndWithoutEnlargement) {
  struct Case {
    double factor;
    std::vector<TADSGePoint3d> expected;
  };
  // Each side moves outwards by the factor times the size in its own direction: 0.1 of 100 is 10
  // in x and 0.1 of 50 is 5 in y, which gives (-10,-5) to (110,55). A negative factor moves the
  // sides inwards by the same amounts.
  const Case cases[] = {
      {0.0, Rect(0, 0, 100, 50)},
      {0.1, Rect(-10, -5, 110, 55)},
      {-0.1, Rect(10, 5, 90, 45)},
  };
  for (const Case& c : cases) {
    TGGePoly2D rect;
    GetEntExtents(&frame, rect, c.factor);
    ExpectRect(rect, c.expected, "factor");
  }
}

TEST_F(EntExtents, AlongTheAxesOfTheCurrentUcs) {
  struct Case {
    const char* name;
    AcGeMatrix3d ucs;
    std::vector<TADSGePoint3d> expected;
  };
  AcGeMatrix3d turned, moved;
  // Turned by 90 degrees: the world point (x,y) has the UCS coordinates (y,-x).
  turned.setToRotation(std::numbers::pi / 2, AcGeVector3d(0, 0, 1));
  moved.setToTranslation(AcGeVector3d(5000, -200, 0));
  // The corner (100,50) turns into (50,-100), so with (0,0) the box spans x 0 to 50 and y -100 to
  // 0. Moving the UCS origin to (5000,-200) subtracts it from both corners: (0,0) becomes
  // (-5000,200) and (100,50) becomes (-4900,250).
  const Case cases[] = {
      {"turned", turned, Rect(0, -100, 50, 0)},
      {"moved", moved, Rect(-5000, 200, -4900, 250)},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(acedSetCurrentUCS(c.ucs), Acad::eOk);
    TGGePoly2D rect;
    GetEntExtents(&frame, rect, 0.0);
    ExpectRect(rect, c.expected, c.name);
  }
  // The entity itself did not move.
  EXPECT_TRUE(frame.GetUpRight() == TADSGePoint3d(100, 50));
}

TEST_F(EntExtents, NullOrForeignEntityLeavesTheRectangle) {
  // A single vertex is no rectangle, so it shows whether the call cleared or rewrote its output.
  TGGePoly2D rect(1);
  rect.AppendNode(TADSGePoint3d(1, 2));
  GetEntExtents(nullptr, rect, 0.5);
  ASSERT_EQ(rect.Length(), 1);

  // A caller holding a host entity passes it cast to the kernel's base.
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0));
  // The cast changes only the pointer's type; the object behind it is still a host line. The call
  // has to notice that and leave the output as it was.
  GetEntExtents(reinterpret_cast<const TDbEntity*>(static_cast<const AcDbEntity*>(&line)), rect, 0.0);
  ASSERT_EQ(rect.Length(), 1);
  EXPECT_TRUE(*rect.GetAt(0) == TADSGePoint3d(1, 2));
}

TEST_F(EntExtents, RoomIsMeasuredByItsLabelThroughATemporaryCopy) {
  TDbSpace room;
  TGGePoly2D outline(1);
  for (const TADSGePoint3d& pt : Rect(0, 0, 1000, 1000)) outline.AppendNode(pt);
  room.SetOutline(outline);
  room.SetLabelPoint(TADSGePoint3d(500, 500));
  // The label is hidden on the room itself, yet the label's extents are still expected. Both bits
  // are checked again at the end.
  room.SetFlag(TDbSpace::kLabelHidden | 0x01);
  // A clone goes into the drawing, so model space is not empty to begin with, while the measured
  // room stays on the stack and outside the database.
  const AcDbObjectId placed = qob::host::AddToModelSpace(static_cast<TDbSpace*>(room.clone()));
  ASSERT_TRUE(placed.isValid());
  const std::vector<AcDbObjectId> before = ModelSpaceEntities();
  const std::size_t objectsBefore = acdbHostApplicationServices()->workingDatabase()->objectIds().size();

  TADSGePoint3d labelMin, labelMax;
  ASSERT_TRUE(room.GetLabelOutline().GetExtend(labelMin, labelMax));
  TGGePoly2D rect;
  GetEntExtents(&room, rect, 0.0);
  ExpectRect(rect, Rect(labelMin.x, labelMin.y, labelMax.x, labelMax.y), "room label");

  // The copy went into the drawing and was erased again.
  EXPECT_EQ(ModelSpaceEntities(), before);
  // An erased object still counts among the database's objects, although the model space list
  // skips it. One more than before therefore means that exactly one copy was placed.
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase()->objectIds().size(), objectsBefore + 1);
  // The room itself keeps its flags and its outline display.
  EXPECT_EQ(room.GetFlag(), TDbSpace::kLabelHidden | 0x01);
  EXPECT_EQ(room.IsShowOutline(), 1);
  EXPECT_EQ(qob::host::OpenViolationCount(), 0u);
}

TEST_F(EntExtents, RoomCopyThatCannotBePlacedGivesTheOrigin) {
  TDbSpace room;
  room.SetLabelPoint(TADSGePoint3d(500, 500));
  // Model space held open for read: nothing can be appended to it.
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForRead),
            Acad::eOk);
  const std::size_t objectsBefore = acdbHostApplicationServices()->workingDatabase()->objectIds().size();
  // Enlarging a box of no size adds nothing, as 0.25 of 0 is 0, so both factors give four vertices
  // at the origin.
  for (double factor : {0.0, 0.25}) {
    TGGePoly2D rect;
    GetEntExtents(&room, rect, factor);
    ExpectRect(rect, Rect(0, 0, 0, 0), "not placed");
  }
  space->close();
  // Unlike in the test above, the count stays the same: the copy never joined the database.
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase()->objectIds().size(), objectsBefore);
}

TEST_F(EntExtents, RoomCopyIsMeasuredInUcsCoordinates) {
  TDbSpace room;
  room.SetLabelPoint(TADSGePoint3d(500, 500));
  TADSGePoint3d labelMin, labelMax;
  ASSERT_TRUE(room.GetLabelOutline().GetExtend(labelMin, labelMax));
  AcGeMatrix3d ucs;
  ucs.setToTranslation(AcGeVector3d(1000, 2000, 0));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  TGGePoly2D rect;
  GetEntExtents(&room, rect, 0.0);
  // The label outline is in world coordinates, and the UCS origin is at (1000,2000), so that
  // offset comes off both corners.
  ExpectRect(rect, Rect(labelMin.x - 1000, labelMin.y - 2000, labelMax.x - 1000, labelMax.y - 2000), "moved UCS");
}

TEST_F(EntExtents, RoomOfTheDrawingOpenForReadIsMeasuredThroughItsCopy) {
  // What callers do: the room lives in the drawing and is open for read.
  auto* stored = new TDbSpace;
  stored->SetLabelPoint(TADSGePoint3d(500, 500));
  TGGePoly2D outline(1);
  for (const TADSGePoint3d& pt : Rect(0, 0, 1000, 1000)) outline.AppendNode(pt);
  stored->SetOutline(outline);
  // From here on the drawing owns the room; it is reached through its id and not deleted here.
  const AcDbObjectId id = qob::host::AddToModelSpace(stored);
  ASSERT_TRUE(id.isValid());
  const std::vector<AcDbObjectId> before = ModelSpaceEntities();

  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  const TDbSpace* room = TDbSpace::cast(entity);
  ASSERT_NE(room, nullptr);
  TADSGePoint3d labelMin, labelMax;
  ASSERT_TRUE(room->GetLabelOutline().GetExtend(labelMin, labelMax));
  TGGePoly2D rect;
  GetEntExtents(room, rect, 0.0);
  ExpectRect(rect, Rect(labelMin.x, labelMin.y, labelMax.x, labelMax.y), "stored room");
  EXPECT_EQ(room->IsShowOutline(), 1);
  entity->close();

  EXPECT_EQ(ModelSpaceEntities(), before);
  EXPECT_EQ(qob::host::OpenViolationCount(), 0u);
  // Opening for write fails while a reader is left, so success shows that the call left the room
  // closed behind it.
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
  entity->close();
}

TEST_F(EntExtents, NamedRoomIsMeasuredAlongTheAxesOfATurnedUcs) {
  // The label of a named room is wider than tall; in a UCS turned by 90
  // degrees its width runs along the UCS Y axis.
  TDbSpace room;
  room.SetName(L"Meeting room");
  room.SetLabelPoint(TADSGePoint3d(500, 200));
  TADSGePoint3d labelMin, labelMax;
  ASSERT_TRUE(room.GetLabelOutline().GetExtend(labelMin, labelMax));
  // The turned case proves little with a square label, so the test first makes sure that width and
  // height differ.
  ASSERT_GT(labelMax.x - labelMin.x, labelMax.y - labelMin.y);
  AcGeMatrix3d turned;
  turned.setToRotation(std::numbers::pi / 2, AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(turned), Acad::eOk);
  TGGePoly2D rect;
  // The UCS x range is the label's world y range. The UCS y range is the world x range negated,
  // which swaps its ends: -labelMax.x is the lower one and -labelMin.x the upper.
  GetEntExtents(&room, rect, 0.0);
  // The world point (x,y) has the UCS coordinates (y,-x).
  ExpectRect(rect, Rect(labelMin.y, -labelMax.x, labelMax.y, -labelMin.x), "turned UCS");
}
