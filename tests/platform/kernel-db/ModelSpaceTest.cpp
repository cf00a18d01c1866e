// Adding entities to model space, scoped opening, layers.

#include <gtest/gtest.h>

#include <memory>

#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/AcDbSymbolTable.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/ModelSpace.h"
#include "interfaces/kernel/TAcDbObjectPtr.h"
#include "interfaces/kernel/TDbSpace.h"

namespace {

class ModelSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override { qob::host::ResetSession(); }
  // Asks for the working database at each call, so a test sees the one that is current after the
  // reset in SetUp.
  AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }
};

TEST_F(ModelSpaceTest, AddingWithCloseLeavesTheEntityClosedInModelSpace) {
  auto* room = new TDbSpace;
  // The 1 asks for the entity to be closed after adding. The database owns it from then on, so the
  // test does not delete it.
  AcDbObjectId id = QobExport::AddToModelSpace(room, 1, 0);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(room->objectId(), id);
  EXPECT_EQ(room->ownerId(), Db()->modelSpaceId());
  EXPECT_FALSE(room->isWriteEnabled());
  TAcDbObjectPtr again(id, AcDb::kForWrite);
  // The negation operator is true when opening failed, so a false result means that the object is
  // open.
  EXPECT_FALSE(!again) << "closed, so it opens for write again";
}

TEST_F(ModelSpaceTest, AddingWithoutCloseLeavesTheEntityOpenForTheCaller) {
  auto* room = new TDbSpace;
  AcDbObjectId id = QobExport::AddToModelSpace(room, 0, 0);
  ASSERT_FALSE(id.isNull());
  EXPECT_TRUE(room->isWriteEnabled());
  room->SetShowOutline(0);
  // Erasing does not close the entity. The caller who asked for it to stay open still has to call
  // close(), or it would remain open for write.
  EXPECT_EQ(room->erase(true), Acad::eOk);
  room->close();
  EXPECT_EQ(qob::host::OpenViolationCount(), 0u);
}

TEST_F(ModelSpaceTest, AnEntityThatCannotBeAddedGivesTheNullIdentifierAndStaysTheCallers) {
  EXPECT_TRUE(QobExport::AddToModelSpace(nullptr, 1, 0).isNull());
  auto* room = new TDbSpace;
  ASSERT_FALSE(QobExport::AddToModelSpace(room, 1, 0).isNull());
  // Already in the drawing: not added a second time (and not to be deleted).
  EXPECT_TRUE(QobExport::AddToModelSpace(room, 1, 0).isNull());
}

TEST_F(ModelSpaceTest, ScopedOpenClosesAtTheEndAndReportsFailures) {
  AcDbObjectId id = QobExport::AddToModelSpace(new TDbSpace, 1, 0);
  {
    TAcDbObjectPtr writer(id, AcDb::kForWrite);
    ASSERT_FALSE(!writer);
    EXPECT_NE(TDbSpace::cast(writer.get()), nullptr);
    // One writer shuts out readers too. The failed pointer holds null, and it leaves the first
    // opening undisturbed.
    TAcDbObjectPtr second(id, AcDb::kForRead);
    EXPECT_TRUE(!second) << "open for write elsewhere";
    EXPECT_EQ(second.get(), nullptr);
  }
  // Opens because the writer above closed the object when its scope ended.
  TAcDbObjectPtr afterwards(id, AcDb::kForWrite);
  EXPECT_FALSE(!afterwards);
  TAcDbObjectPtr none(AcDbObjectId::kNull, AcDb::kForRead);
  EXPECT_TRUE(!none);
}

TEST_F(ModelSpaceTest, InitLayerFindsOrCreatesAndRefusesBadNames) {
  AcDbObjectId made = InitLayer(LAY_MODI_DIM, 1);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(InitLayer(LAY_MODI_DIM, 1), made) << "found the second time";
  EXPECT_TRUE(InitLayer(L"bad<name", 1).isNull());
  EXPECT_TRUE(InitLayer(L"", 1).isNull());
  // With 0 a missing layer is just looked for and not created.
  EXPECT_TRUE(InitLayer(L"missing", 0).isNull());
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(Db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(table->has(LAY_MODI_DIM));
  table->close();
}

TEST_F(ModelSpaceTest, TextStylesAreTheKernelsNumbers) {
  EXPECT_EQ(InitTextStyle(0), 0);
  EXPECT_EQ(InitTextStyle(21), 21);
  // A negative number is refused with -1; the two valid ones come back unchanged.
  EXPECT_EQ(InitTextStyle(-3), -1);
}

}  // namespace
