/*
 * Checks how RelationEntity places an entity against a closed outline: 3 for inside, 6 for
 * crossing, 0 for outside and -1 when there is no answer. Plain curves and rooms are passed in
 * directly, without a database. Block references need more steps: DefineBlock stores the
 * definition in the working database, the reference goes into model space, and RelationOf reopens
 * it by its identifier. The fixture resets the host session before each test and supplies a square
 * of side 1000 with a corner at the origin. The last test covers GetEntityPoint, which supplies a
 * representative point of an entity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "check/QobChkFuncExport.h"
#include "interfaces/host/AcDbBlockReference.h"
#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/AcDbSymbolTable.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/TDbSpace.h"

using QobChkFuncExport::RelationEntity;

namespace {

// The four corners run counterclockwise, and the closed flag supplies the edge from the last
// corner back to the first. The polyline is not in a database, so the caller owns it.
std::unique_ptr<AcDbPolyline> Square(double x0, double y0, double side) {
  auto poly = std::make_unique<AcDbPolyline>();
  poly->addVertexAt(0, AcGePoint2d(x0, y0));
  poly->addVertexAt(1, AcGePoint2d(x0 + side, y0));
  poly->addVertexAt(2, AcGePoint2d(x0 + side, y0 + side));
  poly->addVertexAt(3, AcGePoint2d(x0, y0 + side));
  poly->setClosed(true);
  return poly;
}

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// A new block definition holding the entities, in order; its identifier.
AcDbObjectId DefineBlock(const wchar_t* name, std::vector<AcDbEntity*> entities) {
  AcDbBlockTable* table = nullptr;
  if (WorkingDb()->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  auto* record = new AcDbBlockTableRecord();
  // The name is set before the record is added, because a symbol table files its records by name.
  record->setName(name);
  AcDbObjectId id;
  // Until the add succeeds the record belongs to this function and must be deleted. Afterwards the
  // database owns it and it may only be closed.
  if (table->add(id, record) != Acad::eOk) {
    delete record;
    table->close();
    return AcDbObjectId::kNull;
  }
  table->close();
  for (AcDbEntity* entity : entities) {
    // The same ownership rule holds for each entity: an appended one is closed, a refused one is
    // deleted.
    if (record->appendAcDbEntity(entity) == Acad::eOk)
      entity->close();
    else
      delete entity;
  }
  // The record stays open for write up to here. Left open, it would block later attempts to open
  // the definition.
  record->close();
  return id;
}

// Returns a bare pointer that the caller must hand on, either to a database or to a smart pointer.
AcDbLine* Line(double x1, double y1, double x2, double y2, bool invisible = false) {
  auto* line = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
  if (invisible) line->setVisibility(AcDb::kInvisible);
  return line;
}

// The scale is uniform and acts about the insertion point (x, y), given that the block's origin is
// its base point.
AcDbBlockReference* Reference(AcDbObjectId block, double x, double y, double scale = 1.0) {
  auto* ref = new AcDbBlockReference(AcGePoint3d(x, y, 0), block);
  ref->setScaleFactors(AcGeScale3d(scale));
  return ref;
}

// The relation of the entity with the identifier, opened for read as the
// callers do.
int RelationOf(AcDbObjectId id, const AcDbPolyline* outline) {
  AcDbEntity* entity = nullptr;
  // -100 is none of the relation codes expected here, so a failed open can't pass for a result
  // such as -1.
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return -100;
  const int code = RelationEntity(entity, outline);
  // Closed before returning, so that a test can ask about the same reference again.
  entity->close();
  return code;
}

class EntityRelation : public ::testing::Test {
 protected:
  void SetUp() override { qob::host::ResetSession(); }
  // Built anew for each test and never added to the database.
  std::unique_ptr<AcDbPolyline> outline = Square(0, 0, 1000);
};

struct PlainCase {
  const char* name;
  // Shared rather than unique, because filling a vector from a braced list copies its elements.
  std::shared_ptr<AcDbEntity> entity;
  int expected;
};

}  // namespace

TEST_F(EntityRelation, PlainEntitiesAgainstTheSquare) {
  // Two cases look closer than they are. The line along an edge lies on the top edge's extension,
  // y = 1000, but starts at x = 2000 and so never touches the square. The circle of radius 2000
  // encloses the square, whose corners are only about 707 from the centre, so nothing crosses and
  // its own points are outside. The enclosing polyline gives 0 in the same way: enclosing the
  // outline is not being inside it.
  const std::vector<PlainCase> cases = {
      {"line inside", std::shared_ptr<AcDbEntity>(Line(100, 100, 200, 200)), 3},
      {"line crossing", std::shared_ptr<AcDbEntity>(Line(500, 500, 1500, 500)), 6},
      {"line outside", std::shared_ptr<AcDbEntity>(Line(2000, 0, 3000, 0)), 0},
      {"line along an edge", std::shared_ptr<AcDbEntity>(Line(2000, 1000, 3000, 1000)), 0},
      {"circle inside", std::make_shared<AcDbCircle>(AcGePoint3d(500, 500, 0), AcGeVector3d(0, 0, 1), 50), 3},
      {"circle around the square", std::make_shared<AcDbCircle>(AcGePoint3d(500, 500, 0), AcGeVector3d(0, 0, 1), 2000), 0},
      {"circle crossing", std::make_shared<AcDbCircle>(AcGePoint3d(1000, 500, 0), AcGeVector3d(0, 0, 1), 50), 6},
      {"arc inside", std::make_shared<AcDbArc>(AcGePoint3d(500, 500, 0), 100, 0.0, 3.0), 3},
      {"polyline inside", std::shared_ptr<AcDbEntity>(Square(100, 100, 50).release()), 3},
      {"polyline enclosing", std::shared_ptr<AcDbEntity>(Square(-100, -100, 1200).release()), 0},
  };
  for (const PlainCase& c : cases) EXPECT_EQ(RelationEntity(c.entity.get(), outline.get()), c.expected) << c.name;
}

TEST_F(EntityRelation, NullArgumentsGiveMinusOne) {
  // This line gives 3 against the real outline, so the -1 below comes from the null argument
  // alone.
  std::unique_ptr<AcDbLine> line(Line(100, 100, 200, 200));
  EXPECT_EQ(RelationEntity(nullptr, outline.get()), -1);
  EXPECT_EQ(RelationEntity(line.get(), nullptr), -1);
  EXPECT_EQ(RelationEntity(nullptr, nullptr), -1);
}

TEST_F(EntityRelation, PolylineWithoutVerticesHasNoDecidingPoint) {
  AcDbPolyline empty;
  // With no vertex there is neither a crossing nor a start point to test, and the answer is -1
  // rather than 0 for outside.
  EXPECT_EQ(RelationEntity(&empty, outline.get()), -1);
}

TEST_F(EntityRelation, BlockReferenceIsTestedPieceByPieceInItsPlacement) {
  // The bar is 200 long and centred on the insertion point. Placed at x = 1000 it spans 900 to
  // 1100 and cuts the right edge; at 500 it spans 400 to 600, and at 3000 it spans 2900 to 3100.
  const AcDbObjectId block = DefineBlock(L"BAR", {Line(-100, 0, 100, 0)});
  ASSERT_TRUE(block.isValid());
  const AcDbObjectId crossing = qob::host::AddToModelSpace(Reference(block, 1000, 500));
  const AcDbObjectId inside = qob::host::AddToModelSpace(Reference(block, 500, 500));
  const AcDbObjectId outside = qob::host::AddToModelSpace(Reference(block, 3000, 500));
  // Scaled by 6 around (500,500): the bar reaches from -100 to 1100.
  const AcDbObjectId scaled = qob::host::AddToModelSpace(Reference(block, 500, 500, 6.0));
  EXPECT_EQ(RelationOf(crossing, outline.get()), 6);
  EXPECT_EQ(RelationOf(inside, outline.get()), 3);
  EXPECT_EQ(RelationOf(outside, outline.get()), 0);
  EXPECT_EQ(RelationOf(scaled, outline.get()), 6);
}

TEST_F(EntityRelation, NestedBlockComposesThePlacements) {
  // The inner bar sits 250 to the right in the outer block, which is placed
  // at (500,500) with scale 2: the bar runs from (900,500) to (1100,500).
  const AcDbObjectId inner = DefineBlock(L"INNER", {Line(-50, 0, 50, 0)});
  // The inner block has to exist first, since the reference stores its identifier.
  const AcDbObjectId outer = DefineBlock(L"OUTER", {Reference(inner, 250, 0)});
  ASSERT_TRUE(outer.isValid());
  const AcDbObjectId placed = qob::host::AddToModelSpace(Reference(outer, 500, 500, 2.0));
  // Without the scale the bar runs from x = 700 to 800 and stays inside. Only a search that
  // applies the outer scale to the inner offset as well gets both answers right.
  const AcDbObjectId unscaled = qob::host::AddToModelSpace(Reference(outer, 500, 500));
  EXPECT_EQ(RelationOf(placed, outline.get()), 6);
  EXPECT_EQ(RelationOf(unscaled, outline.get()), 3);
}

TEST_F(EntityRelation, InvisibleEntitiesOfABlockAreSkipped) {
  // The invisible line crosses the outline and comes first; the visible one
  // lies inside and so decides.
  const AcDbObjectId block = DefineBlock(L"HIDDEN", {Line(-600, 0, 0, 0, true), Line(0, 0, 100, 0)});
  const AcDbObjectId ref = qob::host::AddToModelSpace(Reference(block, 500, 500));
  EXPECT_EQ(RelationOf(ref, outline.get()), 3);

  const AcDbObjectId onlyHidden = DefineBlock(L"ONLYHIDDEN", {Line(-600, 0, 0, 0, true)});
  const AcDbObjectId hiddenRef = qob::host::AddToModelSpace(Reference(onlyHidden, 500, 500));
  // With nothing visible left there is no crossing and no deciding point, hence -1 and not 0.
  EXPECT_EQ(RelationOf(hiddenRef, outline.get()), -1);
}

TEST_F(EntityRelation, EmptyBlockYieldsNoPoint) {
  const AcDbObjectId block = DefineBlock(L"EMPTY", {});
  const AcDbObjectId ref = qob::host::AddToModelSpace(Reference(block, 500, 500));
  EXPECT_EQ(RelationOf(ref, outline.get()), -1);
}

TEST_F(EntityRelation, DefinitionThatCannotBeOpenedCountsAsNotCrossing) {
  const AcDbObjectId block = DefineBlock(L"BUSY", {Line(-100, 0, 100, 0)});
  const AcDbObjectId ref = qob::host::AddToModelSpace(Reference(block, 1000, 500));
  AcDbObject* definition = nullptr;
  // The open held here keeps RelationEntity from opening the definition, so its crossing test
  // finds nothing although the bar spans x = 900 to 1100.
  ASSERT_EQ(acdbOpenAcDbObject(definition, block, AcDb::kForRead), Acad::eOk);
  // Not crossing, so the exploded bar's start (900,500) decides: inside.
  EXPECT_EQ(RelationOf(ref, outline.get()), 3);
  definition->close();
  // The same reference now gives 6, which shows that only the held definition changed the answer.
  EXPECT_EQ(RelationOf(ref, outline.get()), 6);
}

TEST_F(EntityRelation, DefinitionsAreClosedAgain) {
  const AcDbObjectId inner = DefineBlock(L"IN2", {Line(-50, 0, 50, 0)});
  const AcDbObjectId outer = DefineBlock(L"OUT2", {Reference(inner, 0, 0)});
  const AcDbObjectId ref = qob::host::AddToModelSpace(Reference(outer, 500, 500));
  EXPECT_EQ(RelationOf(ref, outline.get()), 3);
  for (AcDbObjectId id : {inner, outer}) {
    AcDbObject* definition = nullptr;
    // Opening for write fails while any other opener remains, so this finds a definition left open
    // for read as well as for write. Both nesting levels are checked.
    ASSERT_EQ(acdbOpenAcDbObject(definition, id, AcDb::kForWrite), Acad::eOk);
    definition->close();
  }
}

TEST_F(EntityRelation, RoomsAreTestedByTheirOutline) {
  struct Case {
    const char* name;
    double x0, y0, side;
    int expected;
  };
  // The crossing room spans 800 to 1200 on both axes, so the square's corner (1000,1000) lies
  // within it.
  const Case cases[] = {
      {"room inside", 100, 100, 300, 3},
      {"room crossing", 800, 800, 400, 6},
      {"room outside", 2000, 2000, 300, 0},
  };
  for (const Case& c : cases) {
    TDbSpace room;
    TGGePoly2D shape(1);
    shape.AppendNode(TADSGePoint3d(c.x0, c.y0));
    shape.AppendNode(TADSGePoint3d(c.x0 + c.side, c.y0));
    shape.AppendNode(TADSGePoint3d(c.x0 + c.side, c.y0 + c.side));
    shape.AppendNode(TADSGePoint3d(c.x0, c.y0 + c.side));
    room.SetOutline(shape);
    room.SetShowOutline(0);  // the outline counts whether or not it is shown
    room.SetLabelPoint(TADSGePoint3d(c.x0 + c.side / 2, c.y0 + c.side / 2));
    EXPECT_EQ(RelationEntity(&room, outline.get()), c.expected) << c.name;
  }
}

TEST_F(EntityRelation, RoomWithoutOutlineGivesMinusOne) {
  TDbSpace room;
  // The label point lies inside the square, so a fallback to it would give 3. The expected -1
  // shows that the label does not stand in for an outline.
  room.SetLabelPoint(TADSGePoint3d(500, 500));
  EXPECT_EQ(RelationEntity(&room, outline.get()), -1);
}

TEST_F(EntityRelation, EntityPointIsACurveStartOrTheFirstVisiblePart) {
  // Preset to an unlikely value to show that a failed call leaves the output untouched.
  AcGePoint3d point(7, 7, 7);
  EXPECT_FALSE(GetEntityPoint(nullptr, point));
  EXPECT_TRUE(point == AcGePoint3d(7, 7, 7));

  std::unique_ptr<AcDbLine> line(Line(10, 20, 30, 40));
  ASSERT_TRUE(GetEntityPoint(line.get(), point));
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(10, 20, 0)));

  // The hidden line comes first and would give (100,200). The visible one starts at (1,2) and,
  // moved by the insertion point, gives (101,202).
  const AcDbObjectId block = DefineBlock(L"PARTS", {Line(0, 0, 5, 0, true), Line(1, 2, 3, 4)});
  // The reference itself is never added to the database, so the smart pointer may delete it; only
  // its block definition is stored there.
  std::unique_ptr<AcDbBlockReference> ref(Reference(block, 100, 200));
  ASSERT_TRUE(GetEntityPoint(ref.get(), point));
  EXPECT_TRUE(point.isEqualTo(AcGePoint3d(101, 202, 0)));
}
