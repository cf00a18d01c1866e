// The module frame as the host sees it: loading, drawing loaded, LISP
// invocation under the system-variable and undo guards, unloading.

#include <gtest/gtest.h>

#include <cwctype>
#include <stdexcept>
#include <string>

#include "frame/CommandTables.h"
#include "frame/ModuleEntry.h"
#include "interfaces/host/Host.h"
#include "interfaces/kernel/KernelControl.h"
#include "interfaces/mfc/ExtensionModule.h"

namespace {

// Widens the path byte by byte, which keeps the characters right only for a plain ASCII path.
std::wstring ModuleFile() {
  std::string narrow = QOB_MODULE_FILE;
  return std::wstring(narrow.begin(), narrow.end());
}

// Gives -1 when the variable cannot be read or is not a short, so a failed read cannot pass for
// the 0 or 1 the tests expect.
int GetShort(const wchar_t* name) {
  resbuf value{};
  if (acedGetVar(name, &value) != RTNORM || value.restype != RTSHORT) return -1;
  return value.resval.rint;
}

// ASSERT_EQ needs a void function and leaves only this helper: a failed set marks the test as
// failed, but the test body goes on.
void SetShort(const wchar_t* name, int v) {
  resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = static_cast<short>(v);
  ASSERT_EQ(acedSetVar(name, &value), RTNORM);
}

// What the LISP function's handler saw while it ran.
struct Seen {
  int calls = 0;
  // The -1 defaults differ from every value the tests expect, so a handler that never ran cannot
  // look like one that saw 0.
  int cmdEcho = -1;
  int blipMode = -1;
  int undoDepth = -1;
};
// Global because the handlers are plain functions without arguments and have no other way to
// report back; SetUp resets it.
Seen g_seen;

void RecordingHandler() {
  ++g_seen.calls;
  g_seen.cmdEcho = GetShort(L"CMDECHO");
  g_seen.blipMode = GetShort(L"BLIPMODE");
  g_seen.undoDepth = acDocManagerPtr()->curDocument()->undoGroupDepth();
}

// Defines one more LISP function of the module, with code 1: one past the
// table's end.
void DefiningHandler() { acedDefun(L"C:OUTSIDE", 1); }

// Records first and throws afterwards, so a test can tell that the handler ran under the guards
// before it failed.
void ThrowingHandler() {
  RecordingHandler();
  throw std::runtime_error("handler failed");
}

// The host session, the demand-load registry, the custom flag and the module's handler table
// outlive a single test. SetUp therefore starts them from a known state and TearDown undoes what a
// test changed, even when a failed ASSERT ended it early.
class ModuleEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qob::host::ResetSession();
    qob::host::DemandLoadRegistry::instance().clear();
    qob::kernel::SetCustomFlag(0);
    qob::mfc::ResetExtensionModuleRecords();
    g_seen = Seen{};
    // Tests overwrite this table entry to plant their own handler; without the saved pointer the
    // replacement would leak into later tests.
    m_savedHandler = qob::frame::g_LispFunctionTable[0].pFunc;
  }
  void TearDown() override {
    qob::frame::g_LispFunctionTable[0].pFunc = m_savedHandler;
    if (acrxDynamicLinker->isModuleLoaded(ModuleFile().c_str())) acrxDynamicLinker->unloadModule(ModuleFile().c_str());
    // The unload does not always take the group away: the test that hides the command stack leaves
    // it registered on purpose.
    acedRegCmds->removeGroup(L"QOB_COMMON");
    qob::kernel::SetCustomFlag(0);
  }
  bool Load() { return acrxDynamicLinker->loadModule(ModuleFile().c_str()); }
  bool Unload() { return acrxDynamicLinker->unloadModule(ModuleFile().c_str()); }
  // The name is compared without regard to case, the code exactly.
  static bool HasLispFunction(const std::wstring& name, int code) {
    for (const auto& [fn, fc] : qob::host::LispFunctions())
      if (SameNoCase(fn, name) && fc == code) return true;
    return false;
  }
  static bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
  }

  AcRxFunctionPtr m_savedHandler = nullptr;
};

// Follows one load through each place it leaves a trace: the command stack, the demand-load
// registry, the LISP function list and the class library's record.
TEST_F(ModuleEntryTest, LoadingRegistersTheCommandGroupTheDemandLoadEntriesAndTheLispFunction) {
  ASSERT_TRUE(Load()) << acrxDynamicLinker->lastError().size();
  ASSERT_TRUE(acedRegCmds->hasGroup(L"QOB_COMMON"));
  auto commands = acedRegCmds->commandsOfGroup(L"QOB_COMMON");
  // Test1 is a LISP function, so it is missing from the command group, though the demand-load
  // entries checked below list both names.
  ASSERT_EQ(commands.size(), 1u) << "only the command table";
  EXPECT_STREQ(commands[0]->globalName(), L"Test2");
  EXPECT_EQ(commands[0]->commandFlags(), 1);
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware(ModuleFile().c_str()));
  EXPECT_FALSE(acrxDynamicLinker->isApplicationLocked(ModuleFile().c_str()));

  auto entry = qob::host::DemandLoadRegistry::instance().find(L"QOB_COMMON");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->moduleName, ModuleFile());
  std::vector<std::wstring> names;
  for (const auto& command : entry->commands) names.push_back(command.globalName);
  // Compares order as well as content: Test1 has to come before Test2.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Test1", L"Test2"}));

  EXPECT_TRUE(HasLispFunction(L"C:Test1", 0));
  // A drawing opened later gets the function too.
  qob::host::NewDrawing();
  EXPECT_TRUE(HasLispFunction(L"C:Test1", 0));

  // Attached to the class library once, with one CDynLinkLibrary.
  auto record = qob::mfc::GetExtensionModuleRecord(qob::frame::g_hInstance);
  EXPECT_TRUE(qob::frame::g_bAttached);
  EXPECT_EQ(record.nInitialised, 1);
  EXPECT_EQ(record.nLibraries, 1);
}

TEST_F(ModuleEntryTest, CustomFlagBit8SuppressesOnlyTheDemandLoadEntries) {
  struct Case {
    unsigned flags;
    bool entries;
  };
  // Only the bit with value 8 counts: 9 is 8 + 1 and 0xff contains it, so both suppress the
  // entries, while 1 does not.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{8, false}, Case{9, false}, Case{0xff, false}}) {
    // Without this, an entry written by an earlier case could still be found in a case that
    // expects none.
    qob::host::DemandLoadRegistry::instance().clear();
    // Has to come before Load, because the entries are made while the module loads.
    qob::kernel::SetCustomFlag(c.flags);
    ASSERT_TRUE(Load());
    EXPECT_TRUE(acedRegCmds->hasGroup(L"QOB_COMMON")) << c.flags;
    EXPECT_EQ(qob::host::DemandLoadRegistry::instance().find(L"QOB_COMMON").has_value(), c.entries) << c.flags;
    ASSERT_TRUE(Unload());
  }
}

TEST_F(ModuleEntryTest, UnloadingRemovesTheGroupAndDetachesOnce) {
  ASSERT_TRUE(Load());
  // Taken before the unload, so the lookup below does not depend on what the global holds
  // afterwards.
  HINSTANCE instance = qob::frame::g_hInstance;
  ASSERT_TRUE(Unload());
  EXPECT_FALSE(acedRegCmds->hasGroup(L"QOB_COMMON"));
  EXPECT_FALSE(qob::frame::g_bAttached);
  auto record = qob::mfc::GetExtensionModuleRecord(instance);
  // The initialised and terminated counts add up events, so both end at 1, while the library count
  // is the current number and returns to 0.
  EXPECT_EQ(record.nInitialised, 1);
  EXPECT_EQ(record.nTerminated, 1);
  EXPECT_EQ(record.nLibraries, 0);
}

TEST_F(ModuleEntryTest, UnloadingWithoutACommandStackRemovesNothing) {
  ASSERT_TRUE(Load());
  // Takes the stack out of the system registry without destroying it; the returned pointer is the
  // only handle for putting it back.
  AcRxObject* stack = acrxSysRegistry()->remove(L"ACAD_REGISTERED_COMMANDS");
  ASSERT_NE(stack, nullptr);
  bool unloaded = Unload();
  // Restored before the checks, because the check on the group and TearDown both need the command
  // stack again. No ASSERT stands between removal and this line, so a failure cannot skip it.
  acrxSysRegistry()->atPut(L"ACAD_REGISTERED_COMMANDS", stack);
  EXPECT_TRUE(unloaded);
  EXPECT_TRUE(acedRegCmds->hasGroup(L"QOB_COMMON")) << "nothing to remove it from";
}

TEST_F(ModuleEntryTest, TheLispFunctionRunsWithCmdechoAndBlipmodeOffAndPutsThemBack) {
  ASSERT_TRUE(Load());
  qob::frame::g_LispFunctionTable[0].pFunc = &RecordingHandler;
  // Both variables start at 1, so the 0 seen by the handler proves a change and the 1 read
  // afterwards proves the restore.
  SetShort(L"CMDECHO", 1);
  SetShort(L"BLIPMODE", 1);
  AcApDocument* doc = acDocManagerPtr()->curDocument();
  int undoGroups = doc->undoGroupCount();

  qob::host::LispResult result = qob::host::InvokeLisp(L"C:Test1");
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.cmdEcho, 0);
  EXPECT_EQ(g_seen.blipMode, 0);
  EXPECT_EQ(g_seen.undoDepth, 1) << "inside an undo group";
  EXPECT_EQ(GetShort(L"CMDECHO"), 1);
  EXPECT_EQ(GetShort(L"BLIPMODE"), 1);
  EXPECT_EQ(doc->undoGroupDepth(), 0);
  // Exactly one group was opened, and the depth of 0 above shows that it was closed again.
  EXPECT_EQ(doc->undoGroupCount(), undoGroups + 1);
  EXPECT_TRUE(result.returned);
  EXPECT_EQ(result.type, RTVOID) << "no value for the LISP caller";
}

TEST_F(ModuleEntryTest, AHandlerThatThrowsStillGetsTheVariablesAndTheUndoGroupBack) {
  ASSERT_TRUE(Load());
  qob::frame::g_LispFunctionTable[0].pFunc = &ThrowingHandler;
  SetShort(L"CMDECHO", 1);
  SetShort(L"BLIPMODE", 1);
  // The exception has to be caught on the way: if it got out of this call, the test would fail
  // before reaching the checks.
  qob::host::InvokeLisp(L"C:Test1");
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.cmdEcho, 0);
  EXPECT_EQ(GetShort(L"CMDECHO"), 1);
  EXPECT_EQ(GetShort(L"BLIPMODE"), 1);
  EXPECT_EQ(acDocManagerPtr()->curDocument()->undoGroupDepth(), 0);
}

TEST_F(ModuleEntryTest, AFunctionCodeOutsideTheTableRunsNoHandler) {
  ASSERT_TRUE(Load());
  // The first call only serves to run acedDefun from inside an invocation of the module, so that
  // the new name is sent to that module.
  qob::frame::g_LispFunctionTable[0].pFunc = &DefiningHandler;
  qob::host::InvokeLisp(L"C:Test1");
  ASSERT_TRUE(HasLispFunction(L"C:OUTSIDE", 1));
  // Entry 0 now records, so a count of 0 shows that code 1 was not answered by the table's only
  // handler.
  qob::frame::g_LispFunctionTable[0].pFunc = &RecordingHandler;
  // Two different values, so a variable left switched off or a mix-up of the two would show in the
  // checks.
  SetShort(L"CMDECHO", 1);
  SetShort(L"BLIPMODE", 0);
  AcApDocument* doc = acDocManagerPtr()->curDocument();
  int undoGroups = doc->undoGroupCount();

  qob::host::LispResult result = qob::host::InvokeLisp(L"C:OUTSIDE");
  EXPECT_EQ(result.status, RTNORM) << "sent to the module";
  EXPECT_EQ(g_seen.calls, 0);
  EXPECT_TRUE(result.returned);
  EXPECT_EQ(result.type, RTVOID);
  EXPECT_EQ(GetShort(L"CMDECHO"), 1);
  EXPECT_EQ(GetShort(L"BLIPMODE"), 0);
  EXPECT_EQ(doc->undoGroupCount(), undoGroups) << "no undo group without a handler";

  // Outside an invocation the host gives no function code (RTERROR).
  EXPECT_EQ(acrxEntryPoint(AcRx::kInvkSubrMsg, nullptr), AcRx::kRetOK);
  EXPECT_EQ(g_seen.calls, 0);
  EXPECT_EQ(GetShort(L"CMDECHO"), 1);
  EXPECT_EQ(GetShort(L"BLIPMODE"), 0);
}

TEST_F(ModuleEntryTest, OtherMessagesAreIgnored) {
  ASSERT_TRUE(Load());
  // A snapshot of the whole list, so the comparison at the end notices functions added as well as
  // removed.
  auto functions = qob::host::LispFunctions();
  for (int msg : {0, 4, 6, 7, 9, 16, 99}) {
    EXPECT_EQ(acrxEntryPoint(static_cast<AcRx::AppMsgCode>(msg), nullptr), AcRx::kRetOK) << msg;
  }
  EXPECT_TRUE(acedRegCmds->hasGroup(L"QOB_COMMON"));
  EXPECT_EQ(qob::host::LispFunctions(), functions);
}

TEST_F(ModuleEntryTest, AFailedAttachCreatesNoLibraryAndStillSucceeds) {
  // The module must not be loaded here, because the direct DllMain calls below work on the same
  // attach state.
  ASSERT_FALSE(acrxDynamicLinker->isModuleLoaded(ModuleFile().c_str()));
  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr), TRUE);
  EXPECT_FALSE(qob::frame::g_bAttached);
  EXPECT_EQ(qob::mfc::GetExtensionModuleRecord(nullptr).nLibraries, 0);
  // A detach after a failed attach also reports success, and the termination count of 0 shows that
  // nothing was ended that had never begun.
  EXPECT_EQ(DllMain(nullptr, DLL_PROCESS_DETACH, nullptr), TRUE);
  EXPECT_EQ(qob::mfc::GetExtensionModuleRecord(nullptr).nTerminated, 0);
}

TEST_F(ModuleEntryTest, AVariableThatIsNoShortIntegerComesBackAs80) {
  // DIMSCALE is a real: it cannot be saved as a 16-bit integer.
  {
    // The guard lives only in this block, so its destructor has already put a value back when the
    // variable is read below.
    TPushAcadVar<int, 0> guard(L"DIMSCALE");
  }
  resbuf value{};
  ASSERT_EQ(acedGetVar(L"DIMSCALE", &value), RTNORM);
  // Read through rreal because DIMSCALE is still a real after the guard has written to it.
  EXPECT_EQ(value.resval.rreal, 80.0);
}

}  // namespace
