// TGGeLine::Make: a kernel line made into a drawing entity.

#include <gtest/gtest.h>

#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbObject.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/TGGeLine.h"

namespace {

class LineMake : public ::testing::Test {
 protected:
  // The line is made in the host's current drawing, so each test starts and ends with a reset
  // session.
  void SetUp() override { qob::host::ResetSession(); }
  void TearDown() override { qob::host::ResetSession(); }
};

TEST_F(LineMake, AddsAHostLineToModelSpace) {
  const TGGeLine line(TADSGePoint3d(0, 0, 0), TADSGePoint3d(100, 50, 0), 1);
  const AcDbObjectId id = line.Make(L"0");
  ASSERT_FALSE(id.isNull());
  AcDbObject* obj = nullptr;
  // Make gives back only an id, so the entity is opened through it to read the ends.
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
  auto* host = AcDbLine::cast(obj);
  ASSERT_NE(host, nullptr);
  EXPECT_DOUBLE_EQ(host->startPoint().x, 0);
  EXPECT_DOUBLE_EQ(host->endPoint().x, 100);
  EXPECT_DOUBLE_EQ(host->endPoint().y, 50);
  // The line now belongs to the drawing, so it is closed, not deleted.
  obj->close();
}

}  // namespace
