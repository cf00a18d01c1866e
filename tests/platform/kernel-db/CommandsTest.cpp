// Command registration and the undo guard.

#include <gtest/gtest.h>

#include "interfaces/host/CommandStack.h"
#include "interfaces/host/DemandLoad.h"
#include "interfaces/host/Documents.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/Commands.h"
#include "interfaces/kernel/KernelControl.h"

namespace {

// Has no effect when run; the tests need just its address, to fill table rows and to compare with
// what functionAddr() gives back.
void Nothing() {}

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { qob::host::ResetSession(); }
  // Undoes by hand what a test may leave in the command stack and in the kernel setting. A
  // leftover group would keep its names taken, and adding the same table without replacing would
  // then return 0 instead of the count.
  void TearDown() override {
    acedRegCmds->removeGroup(L"KDB_TEST");
    qob::kernel::SetCustomFlag(0);
  }
};

TEST_F(CommandsTest, AddCommandRegistersTheTableAsOneGroup) {
  const STArxCommandTable table[] = {{L"One", &Nothing, ACRX_CMD_TRANSPARENT}, {L"Two", &Nothing, ACRX_CMD_MODAL}};
  // The result is the number of commands added, here both rows of the table.
  EXPECT_EQ(QobAddCommand(L"KDB_TEST", table, 2, 0), 2);
  ASSERT_TRUE(acedRegCmds->hasGroup(L"KDB_TEST"));
  AcEdCommand* one = acedRegCmds->lookupGlobalCmd(L"One");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->commandFlags(), ACRX_CMD_TRANSPARENT);
  EXPECT_EQ(one->functionAddr(), &Nothing);
  EXPECT_STREQ(one->localName(), L"One");
  // Again: the names are taken; with replacing, the group is made anew.
  EXPECT_EQ(QobAddCommand(L"KDB_TEST", table, 2, 0), 0);
  // The count of 1 passes just the first row, so the group must shrink from two commands to one.
  // Had the old group been merged instead of dropped, the size below would still be 2.
  EXPECT_EQ(QobAddCommand(L"KDB_TEST", table, 1, 1), 1);
  EXPECT_EQ(acedRegCmds->commandsOfGroup(L"KDB_TEST").size(), 1u);
}

TEST_F(CommandsTest, WithoutACommandStackOrATableNothingIsRegistered) {
  const STArxCommandTable table[] = {{L"One", &Nothing, 0}};
  EXPECT_EQ(QobAddCommand(nullptr, table, 1, 0), -1);
  EXPECT_EQ(QobAddCommand(L"KDB_TEST", nullptr, 1, 0), -1);
  // The stack is taken out of the system registry for a single call and put back before the result
  // is checked. The order matters: later tests look the stack up under the same key, so it must be
  // back whatever the outcome was.
  AcRxObject* stack = acrxSysRegistry()->remove(L"ACAD_REGISTERED_COMMANDS");
  ASSERT_NE(stack, nullptr);
  int added = QobAddCommand(L"KDB_TEST", table, 1, 0);
  acrxSysRegistry()->atPut(L"ACAD_REGISTERED_COMMANDS", stack);
  EXPECT_EQ(added, -1);
  EXPECT_FALSE(acedRegCmds->hasGroup(L"KDB_TEST"));
}

TEST_F(CommandsTest, DemandLoadEntriesNeedAModuleTheHostKnows) {
  qob::host::DemandLoadRegistry::instance().clear();
  EXPECT_EQ(InitDLRegistry(nullptr, L"KDB_TEST"), -1) << "no module has this instance handle";
  EXPECT_FALSE(qob::host::DemandLoadRegistry::instance().find(L"KDB_TEST").has_value());
  EXPECT_EQ(UpdateDLRegistry(nullptr, nullptr, 1), -1);
  const STArxCommandTable table[] = {{L"One", &Nothing, 0}};
  // Succeeds although InitDLRegistry failed above, so an update does not depend on an earlier
  // successful init. The one name in the row serves as both the global and the local name of the
  // entry.
  ASSERT_EQ(UpdateDLRegistry(L"KDB_TEST", table, 1), 0);
  auto entry = qob::host::DemandLoadRegistry::instance().find(L"KDB_TEST");
  ASSERT_TRUE(entry.has_value());
  ASSERT_EQ(entry->commands.size(), 1u);
  EXPECT_EQ(entry->commands[0], (qob::host::DemandLoadCommand{L"KDB_TEST", L"One", L"One"}));
  qob::host::DemandLoadRegistry::instance().clear();
}

TEST_F(CommandsTest, FullCommandNamesAreTheTableNames) { EXPECT_EQ(GetFullCmdName(L"Test1"), L"Test1"); }

TEST_F(CommandsTest, CustomFlagsAreTheKernelsSetting) {
  EXPECT_EQ(GetCustomFlag(), 0u);
  qob::kernel::SetCustomFlag(8);
  EXPECT_EQ(GetCustomFlag(), 8u);
}

TEST_F(CommandsTest, UndoGuardBracketsAnUndoGroup) {
  AcApDocument* doc = acDocManagerPtr()->curDocument();
  int before = doc->undoGroupCount();
  {
    // The guard opens the group when constructed and ends it when destroyed, so the inner braces
    // decide when the depth falls back to 0 and the count rises by one.
    TPushAcadUndo undo;
    EXPECT_EQ(doc->undoGroupDepth(), 1);
  }
  EXPECT_EQ(doc->undoGroupDepth(), 0);
  EXPECT_EQ(doc->undoGroupCount(), before + 1);
}

TEST_F(CommandsTest, UndoGuardOutlivingItsDocumentEndsNothing) {
  AcApDocument* other = qob::host::NewDrawing();
  AcApDocument* first = nullptr;
  // Picks a document other than the new one, to see later whether the guard touched it.
  for (AcApDocument* doc : acDocManagerPtr()->documents())
    if (doc != other) first = doc;
  ASSERT_NE(first, nullptr);
  int firstDepth = first->undoGroupDepth();
  {
    TPushAcadUndo undo;  // in the new drawing
    EXPECT_EQ(other->undoGroupDepth(), 1);
    // The document goes away while the guard still lives, and the guard's destructor runs at the
    // next brace. From here on the other pointer must not be used, which is why the last check
    // looks at the remaining drawing.
    ASSERT_TRUE(qob::host::CloseDrawing(other));
  }
  EXPECT_EQ(first->undoGroupDepth(), firstDepth) << "the group is not ended in another document";
}

}  // namespace
