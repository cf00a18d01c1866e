// Entities: curves, block references through nested blocks, extents,
// intersection, explode, clip boundaries, dynamic blocks, and an entity
// class of another library.

#include <array>
#include <cmath>
#include <numbers>

#include "tests/platform/host/HostFixture.h"
#include "tests/platform/host/TestEntity.h"

namespace {

// Checks what entities report and produce, such as extents, lengths, intersections, exploded parts
// and transforms, against coordinates worked out by hand. Some entities stay on the stack and
// never enter a drawing. Others go in through DefineBlock or Add, after which the drawing owns
// them and the test reaches them by id. Copies and exploded parts belong to the test, which
// deletes them. Points are compared with a tolerance, because rotations and arcs leave rounding
// errors.
constexpr double kPi = std::numbers::pi;

// The tolerance applies to each coordinate by itself, not to the distance between the points.
void ExpectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class EntityTest : public HostTest {
 protected:
  // A block definition named name holding the entities.
  AcDbObjectId DefineBlock(const wchar_t* name, std::vector<AcDbEntity*> entities) {
    AcDbBlockTable* table = nullptr;
    // EXPECT is needed here: a fatal ASSERT returns without a value, which a function returning an
    // id cannot do.
    EXPECT_EQ(db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name);
    AcDbObjectId id;
    // The record stays open after the add, so the entities can still be appended once the table is
    // closed.
    EXPECT_EQ(table->add(id, btr), Acad::eOk);
    table->close();
    // The block takes ownership of the entities, and appending leaves them open, hence the close.
    // An empty list gives an empty block.
    for (AcDbEntity* e : entities) {
      EXPECT_EQ(btr->appendAcDbEntity(e), Acad::eOk);
      e->close();
    }
    btr->close();
    return id;
  }
};

TEST_F(EntityTest, PolylineWithBulgeDrawsAnArcAndMeasuresIt) {
  // A half circle from (0,0) to (100,0) through (50,-50): bulge 1 is a
  // counter-clockwise half turn.
  AcDbPolyline pl;
  // A bulge is the tangent of a quarter of the arc's angle: 180 / 4 = 45 degrees, whose tangent is
  // 1. It belongs to the segment that starts at this vertex.
  pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0);
  pl.addVertexAt(1, AcGePoint2d(100, 0));
  AcDbExtents ext;
  ASSERT_EQ(pl.getGeomExtents(ext), Acad::eOk);
  ExpectNear(ext.minPoint(), {0, -50, 0});
  ExpectNear(ext.maxPoint(), {100, 0, 0});
  double len;
  double endParam;
  pl.getEndParam(endParam);
  // With one segment the end parameter is 1, so the distance there is the whole length: half the
  // circumference of a circle of radius 50.
  pl.getDistAtParam(endParam, len);
  EXPECT_NEAR(len, 50 * kPi, 1e-9);
  AcGePoint3d mid;
  ASSERT_EQ(pl.getPointAtParam(0.5, mid), Acad::eOk);
  ExpectNear(mid, {50, -50, 0});

  // Explode gives the arc as an AcDbArc.
  AcDbVoidPtrArray parts;
  ASSERT_EQ(pl.explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 1);
  auto* arc = AcDbArc::cast(static_cast<AcDbEntity*>(parts[0]));
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->radius(), 50, 1e-9);
  // The centre is (50,0), so the arc starts in the west at pi and runs counter-clockwise through
  // the south to the east, which is reported as 0 and not as 2 pi.
  EXPECT_NEAR(arc->startAngle(), kPi, 1e-9);
  EXPECT_NEAR(arc->endAngle(), 0, 1e-9);
  // The array holds bare void pointers and frees nothing. The cast is needed so that delete runs
  // the entity's destructor.
  delete static_cast<AcDbEntity*>(parts[0]);
}

TEST_F(EntityTest, MirroredPolylineKeepsAPlanNormal) {
  AcDbPolyline pl;
  pl.addVertexAt(0, AcGePoint2d(0, 0), 0.5);
  pl.addVertexAt(1, AcGePoint2d(100, 0));
  AcDbExtents before;
  pl.getGeomExtents(before);
  AcGeMatrix3d mirror = AcGeMatrix3d::scaling(AcGeScale3d(-1, 1, 1));
  ASSERT_EQ(pl.transformBy(mirror), Acad::eOk);
  // The mirror goes into the vertices and the sign of the bulge instead of flipping the normal:
  // (100,0) becomes (-100,0) and 0.5 becomes -0.5.
  EXPECT_TRUE(pl.normal().isEqualTo(AcGeVector3d::kZAxis));
  AcGePoint2d p;
  pl.getPointAt(1, p);
  EXPECT_NEAR(p.x, -100, 1e-9);
  double bulge;
  pl.getBulgeAt(0, bulge);
  EXPECT_NEAR(bulge, -0.5, 1e-12);
  AcDbExtents after;
  pl.getGeomExtents(after);
  // The chord now runs from right to left, so the negative bulge puts the arc on the same side
  // again. It reaches 0.5 * 50 = 25 below the chord both times.
  EXPECT_NEAR(after.minPoint().y, before.minPoint().y, 1e-9);  // the arc still bulges downwards
}

TEST_F(EntityTest, IntersectWithHonoursBoundsAndExtension) {
  AcDbLine a(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  AcDbLine b(AcGePoint3d(20, -5, 0), AcGePoint3d(20, 5, 0));
  AcGePoint3dArray pts;
  // Line a ends at x = 10 and b stands at x = 20. Finding no point is still eOk, so callers must
  // look at the length.
  ASSERT_EQ(a.intersectWith(&b, AcDb::kOnBothOperands, pts), Acad::eOk);
  EXPECT_EQ(pts.length(), 0);
  // Only a, the object the call is made on, is extended. It reaches x = 20 at y = 0, which lies
  // within b's own range of -5 to 5.
  ASSERT_EQ(a.intersectWith(&b, AcDb::kExtendThis, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 1);
  ExpectNear(pts[0], {20, 0, 0});

  AcDbCircle c(AcGePoint3d(5, 0, 0), AcGeVector3d::kZAxis, 3);
  pts.removeAll();
  a.intersectWith(&c, AcDb::kOnBothOperands, pts);
  // The circle spans x 2 to 8 on the line's axis, both within the segment from 0 to 10.
  EXPECT_EQ(pts.length(), 2);
  AcDbPolyline square;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 1000.0}, {0.0, 1000.0}})
    square.addVertexAt(square.numVerts(), AcGePoint2d(x, y));
  square.setClosed(true);
  AcDbLine crossing(AcGePoint3d(500, 500, 0), AcGePoint3d(1500, 500, 0));
  pts.removeAll();
  square.intersectWith(&crossing, AcDb::kOnBothOperands, pts);
  // The line starts inside the square and leaves through the right side, so there is one crossing
  // and not two.
  ASSERT_EQ(pts.length(), 1);
  ExpectNear(pts[0], {1000, 500, 0});
  AcDbCircle inside(AcGePoint3d(500, 500, 0), AcGeVector3d::kZAxis, 50);
  pts.removeAll();
  square.intersectWith(&inside, AcDb::kOnBothOperands, pts);
  // The circle lies wholly inside and touches no side: only the outline counts, not the area.
  EXPECT_EQ(pts.length(), 0);
}

TEST_F(EntityTest, BlockReferencesComposeThroughNestedBlocks) {
  // Inner block: a line from (0,0) to (10,0). Outer block: the inner block
  // inserted at (100,0) turned by 90 degrees. Model space: the outer block
  // at (1000,1000) scaled by 2.
  AcDbObjectId inner = DefineBlock(L"INNER", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))});
  auto* innerRef = new AcDbBlockReference(AcGePoint3d(100, 0, 0), inner);
  innerRef->setRotation(kPi / 2);
  AcDbObjectId outer = DefineBlock(L"OUTER", {innerRef});
  auto* outerRef = new AcDbBlockReference(AcGePoint3d(1000, 1000, 0), outer);
  outerRef->setScaleFactors(AcGeScale3d(2));
  AcDbObjectId refId = Add(outerRef);

  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(ref->scaleFactors().sx, 2, 1e-12);
  ExpectNear(ref->position(), {1000, 1000, 0});
  AcDbExtents ext;
  ASSERT_EQ(ref->getGeomExtents(ext), Acad::eOk);
  // (0,0)-(10,0) turned: (0,0)-(0,10); at (100,0): x 100, y 0..10; scaled 2 and moved.
  ExpectNear(ext.minPoint(), {1200, 1000, 0});
  ExpectNear(ext.maxPoint(), {1200, 1020, 0});

  // Explode one level: a transformed copy of the inner reference, whose own
  // transform already holds the outer one.
  AcDbVoidPtrArray parts;
  // Exploding needs only the read open. The parts are new objects that outlive the close of the
  // reference.
  ASSERT_EQ(ref->explode(parts), Acad::eOk);
  ref->close();
  ASSERT_EQ(parts.length(), 1);
  auto* nested = AcDbBlockReference::cast(static_cast<AcDbEntity*>(parts[0]));
  ASSERT_NE(nested, nullptr);
  AcGeMatrix3d m = nested->blockTransform();
  // The point (10,0) turns to (0,10), moves to (100,10), doubles to (200,20) and ends at
  // (1200,1020). Another order of the steps would give a different point.
  ExpectNear(m * AcGePoint3d(10, 0, 0), {1200, 1020, 0});
  ExpectNear(nested->position(), {1200, 1000, 0});
  EXPECT_NEAR(nested->rotation(), kPi / 2, 1e-12);
  EXPECT_NEAR(nested->scaleFactors().sy, 2, 1e-12);

  // Setting a transform and setting the old one back restores it exactly.
  AcGeMatrix3d before = nested->blockTransform();
  // The new transform replaces the old one and is not combined with it, so the position becomes
  // (5,5) and not a shifted (1200,1000).
  ASSERT_EQ(nested->setBlockTransform(AcGeMatrix3d::translation({5, 5, 0})), Acad::eOk);
  ExpectNear(nested->position(), {5, 5, 0});
  ASSERT_EQ(nested->setBlockTransform(before), Acad::eOk);
  EXPECT_TRUE(nested->blockTransform().isEqualTo(before));
  delete nested;
}

TEST_F(EntityTest, InvisibleEntitiesOfABlockAreNotDrawn) {
  auto* hidden = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(500, 0, 0));
  // If this line counted, the extents would reach x = 500 instead of 10.
  hidden->setVisibility(AcDb::kInvisible);
  AcDbObjectId block = DefineBlock(L"B", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)), hidden});
  AcDbBlockReference ref(AcGePoint3d(0, 0, 0), block);
  AcDbExtents ext;
  ASSERT_EQ(ref.getGeomExtents(ext), Acad::eOk);
  ExpectNear(ext.maxPoint(), {10, 10, 0});
}

TEST_F(EntityTest, ClipBoundariesLiveInTheExtensionDictionary) {
  AcDbObjectId block = DefineBlock(L"CLIPPED", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))});
  AcDbObjectId refId = Add(new AcDbBlockReference(AcGePoint3d(100, 0, 0), block));
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(AcDbIndexFilterManager::numFilters(ref), 0);
  AcGePoint2dArray corners;
  // Two points stand for opposite corners of a rectangle. They are given in world coordinates,
  // with the reference at x = 100, so they cover the first 5 of the line's 10 units.
  corners.append(AcGePoint2d(100, -5));
  corners.append(AcGePoint2d(105, 5));
  auto* filter = new AcDbSpatialFilter(corners, AcGeVector3d::kZAxis, 0, ACDB_INFINITE_XCLIP_DEPTH, ACDB_INFINITE_XCLIP_DEPTH, true);
  // The filter is kept in the reference's extension dictionary, which is created on demand; the
  // reference is open for write for that.
  ASSERT_EQ(AcDbIndexFilterManager::addFilter(ref, filter), Acad::eOk);
  EXPECT_EQ(AcDbIndexFilterManager::numFilters(ref), 1);
  EXPECT_FALSE(ref->extensionDictionary().isNull());
  // Move the reference after clipping: the clip moves with it.
  ref->setPosition(AcGePoint3d(200, 0, 0));
  AcDbFilter* got = nullptr;
  ASSERT_EQ(AcDbIndexFilterManager::getFilter(ref, 0, AcDb::kForRead, got), Acad::eOk);
  auto* spatial = AcDbSpatialFilter::cast(got);
  ASSERT_NE(spatial, nullptr);
  AcGePoint2dArray pts;
  AcGeVector3d normal;
  double elevation, front, back;
  bool enabled;
  ASSERT_EQ(spatial->getDefinition(pts, normal, elevation, front, back, enabled), Acad::eOk);
  // A rectangle comes back as the two corners it was given, not expanded to four.
  ASSERT_EQ(pts.length(), 2);
  AcGeMatrix3d inverse, clipToWorld;
  spatial->getOriginalInverseBlockXform(inverse);
  spatial->getClipSpaceToWCSMatrix(clipToWorld);
  // Read from right to left: clip space to the world as it was when clipping, back into the block,
  // then out through the present transform. The corner (100,-5) becomes (0,-5) in the block and
  // (200,-5) after the move. Leaving out the inverse would apply the insertion twice.
  AcGeMatrix3d m = ref->blockTransform() * inverse * clipToWorld;
  ExpectNear(m * AcGePoint3d(pts[0], 0), {200, -5, 0});
  spatial->close();
  // The reference shows only what lies inside the clip: half its line.
  AcDbExtents ext;
  ASSERT_EQ(ref->getGeomExtents(ext), Acad::eOk);
  ExpectNear(ext.minPoint(), {200, 0, 0});
  ExpectNear(ext.maxPoint(), {205, 0, 0});
  AcDbVoidPtrArray parts;  // explode ignores the clip
  ASSERT_EQ(ref->explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 1);
  ExpectNear(AcDbLine::cast(static_cast<AcDbEntity*>(parts[0]))->endPoint(), {210, 0, 0});
  delete static_cast<AcDbEntity*>(parts[0]);
  ref->close();

  // Selection sees the clipped reference by its visible part only.
  auto crossing = [](double x0, double x1) {
    // Four corners of a box from y -1 to 1 around the line, for a crossing polygon. The temporary
    // arrays live until the call ends, and acutBuildList has read them by then.
    resbuf* chain = acutBuildList(RTPOINT, std::array<double, 3>{x0, -1, 0}.data(), RTPOINT, std::array<double, 3>{x1, -1, 0}.data(),
                                  RTPOINT, std::array<double, 3>{x1, 1, 0}.data(), RTPOINT, std::array<double, 3>{x0, 1, 0}.data(), RTNONE);
    ads_name ss;
    int rc = acedSSGet(L"CP", chain, nullptr, nullptr, ss);
    acutRelRb(chain);
    // A set exists only if something was found, so it is freed only then.
    if (rc == RTNORM) acedSSFree(ss);
    return rc;
  };
  EXPECT_EQ(crossing(201, 204), RTNORM);
  // The unclipped line would run from 200 to 210 and be hit here, but its visible part ends at
  // 205.
  EXPECT_EQ(crossing(206, 209), RTERROR);
}

TEST_F(EntityTest, DynamicBlockPropertiesOfReferencesAndCopies) {
  AcDbObjectId def = DefineBlock(L"DOORDYN", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(900, 0, 0))});
  AcDbBlockTableRecord* btr = nullptr;
  ASSERT_EQ(acdbOpenObject(btr, def, AcDb::kForWrite), Acad::eOk);
  AcDbDynBlockPropertyDef width;
  width.name = L"Width";
  width.type = AcDb::kDwgReal;
  width.value = qob::host::ResultValue::Real(RTREAL, 900);
  AcDbDynBlockPropertyDef label;
  label.name = L"Label";
  label.type = AcDb::kDwgText;
  label.value = qob::host::ResultValue::Text(RTSTR, L"M1");
  AcDbDynBlockPropertyDef hidden;
  // This property gets neither type nor value, only a name, and is marked as not shown.
  hidden.name = L"Origin";
  hidden.show = false;
  btr->addDynamicProperty(width);
  btr->addDynamicProperty(label);
  btr->addDynamicProperty(hidden);
  btr->close();
  AcDbObjectId refId = Add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), def));

  AcDbDynBlockReference dyn(refId);
  ASSERT_TRUE(dyn.isDynamicBlock());
  EXPECT_EQ(dyn.dynamicBlockTableRecord(), def);
  AcDbDynBlockReferencePropertyArray props;
  dyn.getBlockProperties(props);
  // All three are listed, the hidden one too, in the order they were added. Callers who want only
  // visible ones must ask show().
  ASSERT_EQ(props.length(), 3);
  EXPECT_EQ(props[0].propertyName(), AcString(L"Width"));
  EXPECT_EQ(props[0].value().getType(), AcDb::kDwgReal);
  EXPECT_EQ(props[0].setValue(AcDbEvalVariant(1200.0)), Acad::eOk);
  EXPECT_EQ(props[1].setValue(AcDbEvalVariant(1200.0)), Acad::eInvalidInput);  // a text property
  EXPECT_EQ(props[1].setValue(AcDbEvalVariant(L"M2")), Acad::eOk);
  EXPECT_FALSE(props[2].show());
  double w = 0;
  props[0].value().getValue(w);
  // Exact comparison works because the value is stored and read back, not computed.
  EXPECT_EQ(w, 1200.0);

  // A copy outside the database carries the values and takes new ones.
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, refId, AcDb::kForRead), Acad::eOk);
  AcDbEntity* copy = nullptr;
  // Taken after the values were set, so the copy starts with 1200 and M2 and not with the defaults
  // 900 and M1.
  ASSERT_EQ(ref->getTransformedCopy(AcGeMatrix3d::translation({10, 0, 0}), copy), Acad::eOk);
  ref->close();
  auto* copyRef = AcDbBlockReference::cast(copy);
  ASSERT_NE(copyRef, nullptr);
  // Built from the pointer, since the copy is in no database and has no id to go by.
  AcDbDynBlockReference dynCopy(copyRef);
  AcDbDynBlockReferencePropertyArray copyProps;
  dynCopy.getBlockProperties(copyProps);
  ASSERT_EQ(copyProps.length(), 3);
  AcString text;
  copyProps[1].value().getValue(text);
  EXPECT_EQ(text, AcString(L"M2"));
  EXPECT_EQ(copyProps[0].setValue(AcDbEvalVariant(700.0)), Acad::eOk);
  copyProps[0].value().getValue(w);
  EXPECT_EQ(w, 700.0);
  props[0].value().getValue(w);
  EXPECT_EQ(w, 1200.0);  // the original keeps its value
  delete copy;
}

TEST_F(EntityTest, AnEntityOfAnotherLibraryIsMeasuredFromWhatItDraws) {
  TestRoom room(AcGePoint3d(0, 0, 0), 100);
  AcDbExtents ext;
  ASSERT_EQ(room.getGeomExtents(ext), Acad::eOk);
  ExpectNear(ext.minPoint(), {0, 0, 0});
  ExpectNear(ext.maxPoint(), {100, 100, 0});
  // With the outline off the extents shrink, so they follow what the entity draws at the moment
  // and not its stored size.
  room.setShowOutline(false);
  ASSERT_EQ(room.getGeomExtents(ext), Acad::eOk);
  // Only the label box: "R1" at height 10 is 12 wide.
  ExpectNear(ext.minPoint(), {50, 50, 0});
  ExpectNear(ext.maxPoint(), {62, 60, 0});
  // The checks below count on the outline: two crossings and four exploded lines.
  room.setShowOutline(true);

  AcDbLine through(AcGePoint3d(-10, 20, 0), AcGePoint3d(200, 20, 0));
  AcGePoint3dArray pts;
  room.intersectWith(&through, AcDb::kOnBothOperands, pts);
  // At y = 20 the line crosses the sides at x = 0 and x = 100 and passes below the label box,
  // which begins at y = 50.
  EXPECT_EQ(pts.length(), 2);

  AcDbEntity* copy = nullptr;
  ASSERT_EQ(room.getTransformedCopy(AcGeMatrix3d::translation({1000, 0, 0}), copy), Acad::eOk);
  // The copy keeps the class of its source, so the cast finds a TestRoom and not just some entity.
  ASSERT_NE(TestRoom::cast(copy), nullptr);
  ExpectNear(TestRoom::cast(copy)->corner(), {1000, 0, 0});
  delete copy;

  AcDbVoidPtrArray parts;
  ASSERT_EQ(room.explode(parts), Acad::eOk);
  int lines = 0, polylines = 0;
  for (void* p : parts) {
    auto* e = static_cast<AcDbEntity*>(p);
    // cast gives null for a part of another class, so a part raises only the counter it belongs to
    // before it is deleted.
    if (AcDbLine::cast(e)) ++lines;
    if (AcDbPolyline::cast(e)) ++polylines;
    delete e;
  }
  EXPECT_EQ(lines, 4);      // the outline
  EXPECT_EQ(polylines, 1);  // the label box
  EXPECT_TRUE(TestRoom::desc()->isDerivedFrom(AcDbEntity::desc()));
  EXPECT_STREQ(TestRoom::desc()->dxfName(), L"QOB_TESTROOM");
  // Looking the class up by name must give the same descriptor that desc() returns.
  EXPECT_EQ(acrxFindClass(L"TestRoom"), TestRoom::desc());
}

}  // namespace
