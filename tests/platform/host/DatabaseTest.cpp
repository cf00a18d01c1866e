// The drawing database: open conflicts, erase, dictionaries and extension
// records, handles and owners.

#include <array>

#include "tests/platform/host/HostFixture.h"

namespace {

// Pins down the status codes and object state the drawing database gives back when objects are
// opened, erased, extended, cloned and named. The class adds nothing to HostTest; the helpers
// db(), AddLine and Add supply the drawing and turn new entities into ids. A test opens an id,
// works on the pointer it gets and closes it again. The close matters, because an object left open
// makes a later conflicting open of the same id fail. Objects that never entered a database have
// no such cycle and are deleted by the test instead.
class DatabaseTest : public HostTest {};

TEST_F(DatabaseTest, OpenModesConflictAsTheHostReports) {
  AcDbObjectId id = AddLine(0, 0, 10, 0);
  AcDbObject* writer = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(writer, id, AcDb::kForWrite), Acad::eOk);
  AcDbObject* other = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(other, id, AcDb::kForWrite), Acad::eWasOpenedForWrite);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(acdbOpenAcDbObject(other, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
  // A notify open gets through while the writer is still open, unlike read and write. It counts as
  // an open of its own, so both pointers are closed below.
  ASSERT_EQ(acdbOpenAcDbObject(other, id, AcDb::kForNotify), Acad::eOk);
  EXPECT_EQ(other->close(), Acad::eOk);
  EXPECT_EQ(writer->close(), Acad::eOk);

  // Readers share; a reader blocks a writer until it closes.
  AcDbObject* r1 = nullptr;
  AcDbObject* r2 = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(r1, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(r2, id, AcDb::kForRead), Acad::eOk);
  // Both opens hand out the same object, not copies, so the two closes below count down the
  // readers of one object.
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(acdbOpenAcDbObject(writer, id, AcDb::kForWrite), Acad::eWasOpenedForRead);
  EXPECT_EQ(r1->upgradeOpen(), Acad::eWasOpenedForRead);  // not the only reader
  r2->close();
  EXPECT_EQ(r1->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(r1->isWriteEnabled());
  r1->close();
  EXPECT_EQ(r1->close(), Acad::eNotOpenForRead);  // nothing left to close
  // The refused close must leave the open state intact: a fresh write open still succeeds.
  ASSERT_EQ(acdbOpenAcDbObject(writer, id, AcDb::kForWrite), Acad::eOk);
  writer->close();
}

TEST_F(DatabaseTest, NullAndVanishedIdentifiers) {
  AcDbObject* obj = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  AcDbObjectId id = AddLine(0, 0, 1, 1);
  // Opens a second drawing before the line's own one is closed. The id itself leads back to the
  // drawing to close.
  qob::host::NewDrawing();
  qob::host::CloseDrawing(acDocManagerPtr()->document(id.database()));
  EXPECT_FALSE(id.isValid());
  // The id is not null, only its object is gone, so the code differs from the eNullObjectId above.
  EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::ePermanentlyErased);
}

TEST_F(DatabaseTest, EraseHidesAnObjectUntilUnerased) {
  AcDbObjectId id = AddLine(0, 0, 10, 0);
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
  // Erasing needs a write open. The refusal leaves the read open in place, so it still has to be
  // closed.
  EXPECT_EQ(ent->erase(), Acad::eNotOpenForWrite);
  ent->close();
  ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(ent->erase(), Acad::eOk);
  EXPECT_EQ(ent->erase(), Acad::eWasErased);
  ent->close();

  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eWasErased);
  // The fourth argument admits erased objects. Without it the open fails as on the line before,
  // and the line could not be reached to unerase it.
  ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(ent->erase(false), Acad::eOk);
  EXPECT_EQ(ent->erase(false), Acad::eWasNotErased);
  ent->close();
  ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
  ent->close();

  // Iteration skips erased entities unless asked not to.
  AcDbObjectId gone = AddLine(5, 5, 6, 6);
  ASSERT_EQ(acdbOpenAcDbEntity(ent, gone, AcDb::kForWrite), Acad::eOk);
  ent->erase();
  ent->close();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // The flag goes to both calls: newIterator uses it to choose the first entry, step to choose the
  // next ones. Passing it to one only would mix the two ways of counting.
  auto count = [ms](bool skipDeleted) {
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it, true, skipDeleted);
    int n = 0;
    for (; !it->done(); it->step(true, skipDeleted)) ++n;
    delete it;
    return n;
  };
  // Model space holds the unerased first line and the erased second one: 1 when erased entities
  // are skipped, 2 when they are not.
  EXPECT_EQ(count(true), 1);
  EXPECT_EQ(count(false), 2);
  ms->close();
}

TEST_F(DatabaseTest, ExtensionRecordRoundTripThroughTheExtensionDictionary) {
  AcDbObjectId id = AddLine(0, 0, 10, 0);
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(obj->extensionDictionary().isNull());
  ASSERT_EQ(obj->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId dictId = obj->extensionDictionary();
  // A second creation is refused and the first dictionary stays, which the unchanged id below
  // confirms.
  EXPECT_EQ(obj->createExtensionDictionary(), Acad::eAlreadyInDb);
  // Fixes the number behind the name, so renumbering the enum fails here.
  EXPECT_EQ(static_cast<int>(Acad::eAlreadyInDb), 26);
  EXPECT_EQ(obj->extensionDictionary(), dictId);
  obj->close();

  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(dict->ownerId(), id);
  auto* rec = new AcDbXrecord;
  AcDbObjectId recId;
  // From here the dictionary owns the record, so it is closed and not deleted. It stays open after
  // setAt, which is why it can still be filled once the dictionary is closed.
  ASSERT_EQ(dict->setAt(L"Pellmor_ObjectARX", rec, recId), Acad::eOk);
  dict->close();
  // Three nodes: a 64-bit integer, a text and a point. The cast gives the variadic argument the
  // width that code 160 is read with, and the temporary array lives until the call has returned.
  resbuf* chain = acutBuildList(160, static_cast<std::int64_t>(id.asOldId()), 1, L"tag", 10, std::array<double, 3>{1, 2, 3}.data(), RTNONE);
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(rec->setFromRbChain(*chain), Acad::eOk);
  rec->close();

  // Read back by a case-insensitive key, as a chain equal to the one written.
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForRead), Acad::eOk);
  AcDbObject* missing = nullptr;
  EXPECT_EQ(dict->getAt(L"other", missing, AcDb::kForRead), Acad::eKeyNotFound);
  AcDbObject* entry = nullptr;
  // getAt opens the entry itself, so it needs its own close, apart from the dictionary's.
  ASSERT_EQ(dict->getAt(L"PELLMOR_OBJECTARX", entry, AcDb::kForRead), Acad::eOk);
  dict->close();
  auto* read = AcDbXrecord::cast(entry);
  ASSERT_NE(read, nullptr);
  resbuf* back = nullptr;
  // rbChain hands out a chain the caller must free, so it can be read after the record is closed.
  // The record also left the chain it was filled from to the test, hence two releases at the end.
  ASSERT_EQ(read->rbChain(&back), Acad::eOk);
  read->close();
  EXPECT_TRUE(qob::host::ChainsEqual(chain, back));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->restype, 160);
  EXPECT_EQ(back->resval.mnInt64, id.asOldId());
  EXPECT_EQ(AcDbObjectId().setFromOldId(back->resval.mnInt64), id);
  acutRelRb(back);
  acutRelRb(chain);
}

TEST_F(DatabaseTest, XrecordRefusesCodesOutsideTheDxfRange) {
  auto* rec = new AcDbXrecord;
  // RTSHORT is a result type, 5003, and not a DXF group code. The record never joined a
  // dictionary, so the test deletes it.
  resbuf* bad = acutBuildList(RTSHORT, 1, RTNONE);
  EXPECT_EQ(rec->setFromRbChain(*bad), Acad::eInvalidDxfCode);
  acutRelRb(bad);
  delete rec;
}

TEST_F(DatabaseTest, ExtensionDictionaryNeedsADatabaseAndAWriteOpen) {
  AcDbLine loose(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(loose.createExtensionDictionary(), Acad::eNotInDatabase);
  AcDbObjectId id = AddLine(0, 0, 1, 0);
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(obj->createExtensionDictionary(), Acad::eNotOpenForWrite);
  obj->close();
}

TEST_F(DatabaseTest, ClonesStartOutsideTheDatabaseWithoutExtensionDictionary) {
  AcDbObjectId id = AddLine(0, 0, 10, 0);
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite), Acad::eOk);
  // Gives the source a dictionary first, as otherwise the null check on the copy would prove
  // nothing.
  ASSERT_EQ(ent->createExtensionDictionary(), Acad::eOk);
  auto* copy = AcDbLine::cast(ent->clone());
  ent->close();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->objectId().isNull());
  EXPECT_TRUE(copy->extensionDictionary().isNull());
  EXPECT_EQ(copy->database(), nullptr);
  EXPECT_EQ(copy->layerId(), db()->layerZero());
  EXPECT_EQ(copy->endPoint(), AcGePoint3d(10, 0, 0));
  // Appending an entity that is already in a database is refused.
  AcDbBlockTableRecord* ms = nullptr;
  // Model space is open for write, so the refusal can only come from the entity already having a
  // database.
  ASSERT_EQ(acdbOpenObject(ms, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ms->appendAcDbEntity(ent), Acad::eAlreadyInDb);
  ent->close();
  ms->close();
  delete copy;
}

TEST_F(DatabaseTest, ObjectsHaveHandlesOwnersAndOrderedIdentifiers) {
  AcDbObjectId a = AddLine(0, 0, 1, 0);
  AcDbObjectId b = AddLine(0, 0, 2, 0);
  EXPECT_LT(a, b);
  EXPECT_TRUE(c5ObjIdIsLessThan(a, b));
  EXPECT_FALSE(a.handle().isNull());
  EXPECT_NE(a.handle(), b.handle());
  AcDbObjectId found;
  // The handle goes through its text form and back. The false argument asks for a lookup only,
  // without creating an id for an unknown handle.
  ASSERT_EQ(db()->getAcDbObjectId(found, false, AcDbHandle(b.handle().asString().c_str())), Acad::eOk);
  EXPECT_EQ(found, b);
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(ent, a, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ent->ownerId(), db()->modelSpaceId());
  EXPECT_EQ(ent->layer(), AcString(L"0"));
  EXPECT_EQ(ent->linetype(), AcString(L"ByLayer"));
  ent->close();
  auto ids = db()->objectIds();
  // Strictly ascending handles also rule out duplicates. A list with fewer than two ids passes
  // without a comparison.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1].handle(), ids[i].handle());
}

TEST_F(DatabaseTest, SymbolTablesAddFindAndRefuseDuplicates) {
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord;
  ASSERT_EQ(layer->setName(L"Walls"), Acad::eOk);
  AcDbObjectId layerId;
  // A successful add passes ownership to the table and leaves the record open, so it is closed.
  // The refused duplicate below stays with the test and is deleted.
  ASSERT_EQ(layers->add(layerId, layer), Acad::eOk);
  layer->close();
  auto* dup = new AcDbLayerTableRecord;
  dup->setName(L"WALLS");
  EXPECT_EQ(layers->add(dup), Acad::eDuplicateRecordName);
  delete dup;
  auto* bad = new AcDbLayerTableRecord;
  EXPECT_EQ(bad->setName(L"a<b"), Acad::eInvalidSymbolTableName);
  delete bad;
  AcDbObjectId found;
  EXPECT_EQ(layers->getAt(L"walls", found), Acad::eOk);
  EXPECT_EQ(found, layerId);
  layers->close();

  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
  line->setColorIndex(1);
  EXPECT_EQ(line->setLayer(L"Walls"), Acad::eOk);
  // The failed call leaves the earlier layer in place, as the layerId check below shows.
  EXPECT_EQ(line->setLayer(L"NoSuchLayer"), Acad::eKeyNotFound);
  AcDbObjectId id = Add(line);
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(line->layerId(), layerId);
  EXPECT_EQ(line->colorIndex(), 1);  // appending keeps what was set
  EXPECT_EQ(line->linetypeId(), db()->byLayerLinetype());
  line->close();
}

}  // namespace
