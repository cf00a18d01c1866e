// The module loader with a small test module: messages, per-drawing LISP
// functions, commands, locking and unloading; the system registry.

#include <dlfcn.h>

#include <cstdlib>

#include "interfaces/win32/CodePage.h"
#include "tests/platform/host/HostFixture.h"

namespace {

// Drives the dynamic linker with a real shared library and checks what the module was told, and in
// what order. The module prints a tag for each DllMain call and entry-point message, so the
// command line serves as the record that Line() reads and empties. Environment variables choose
// the module's behaviour and must be set before the call during which it reads them. TearDown
// clears them and unloads the module, so a test that stops halfway does not affect the next one.
const std::wstring kModule = qob::win32::Utf8ToWide(QOB_HOST_TEST_MODULE);

class LinkerTest : public HostTest {
 protected:
  // The order matters. The variables go first because the module reads
  // QOB_TEST_MODULE_KEEP_COMMANDS while unloading, and with it cleared this unload removes the
  // command group. A locked module refuses to unload, so it is unlocked before that. The session
  // is reset last, once the module has had its unload message.
  void TearDown() override {
    unsetenv("QOB_TEST_MODULE_LOCKED");
    unsetenv("QOB_TEST_MODULE_REFUSE");
    unsetenv("QOB_TEST_MODULE_KEEP_COMMANDS");
    if (acrxDynamicLinker->isModuleLoaded(kModule.c_str())) {
      if (acrxDynamicLinker->isApplicationLocked(kModule.c_str())) Unlock();
      acrxDynamicLinker->unloadModule(kModule.c_str());
    }
    HostTest::TearDown();
  }
  static void Unlock() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so this reaches
    // the loaded instance and its g_appId. It still adds a reference, which dlclose below gives
    // back; otherwise the library would stay mapped after the linker unloads it.
    void* h = dlopen(QOB_HOST_TEST_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(h, nullptr);
    auto unlock = reinterpret_cast<void (*)()>(dlsym(h, "TestModuleUnlock"));
    ASSERT_NE(unlock, nullptr);
    unlock();
    dlclose(h);
  }
  // Reading also clears, so each expectation sees only the output since the previous call. A bare
  // Line() throws away earlier output.
  static std::wstring Line() {
    std::wstring text = qob::host::CommandLineText();
    qob::host::ClearCommandLine();
    return text;
  }
};

TEST_F(LinkerTest, LoadSendsAttachInitialiseAndDrawingLoadedPerDrawing) {
  AcApDocument* first = qob::host::CurrentDocument();
  AcApDocument* second = qob::host::NewDrawing(L"Second.dwg");
  acDocManagerPtr()->setCurDocument(first);
  Line();
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kModule.c_str())) << acrxDynamicLinker->lastError();
  // Attach (dll 1) and initialise (msg 1) come once; msg 3 comes once for each of the two open
  // drawings.
  EXPECT_EQ(Line(), L"[dll 1][msg 1][msg 3][msg 3]");
  EXPECT_EQ(qob::host::CurrentDocument(), first);  // put back after the messages
  EXPECT_TRUE(acrxDynamicLinker->isAppMDIAware(kModule.c_str()));
  EXPECT_TRUE(acrxDynamicLinker->loadModule(kModule.c_str()));  // already loaded: nothing sent
  EXPECT_EQ(Line(), L"");

  // The LISP function is defined in each drawing and invoked with its code.
  for (AcApDocument* doc : {first, second}) {
    auto fns = qob::host::LispFunctions(doc);
    ASSERT_EQ(fns.size(), 1u);
    EXPECT_EQ(fns[0], (std::pair<std::wstring, int>{L"C:TESTFN", 7}));
  }
  // The lookup ignores case. The module answers msg 5 by printing the code it gave acedDefun,
  // hence [fun 7] below.
  qob::host::LispResult r = qob::host::InvokeLisp(L"c:testfn");
  EXPECT_EQ(r.status, RTNORM);
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.type, RTVOID);
  EXPECT_EQ(Line(), L"[msg 5][fun 7]");
  EXPECT_EQ(acedGetFunCode(), RTERROR);  // outside an invocation
  EXPECT_EQ(qob::host::InvokeLisp(L"C:NOSUCH").status, RTERROR);

  // Its command runs through acedCommand.
  ASSERT_NE(acedRegCmds->lookupGlobalCmd(L"testcmd"), nullptr);
  EXPECT_EQ(acedCommand(RTSTR, L"_TESTCMD", RTNONE), RTNORM);
  EXPECT_EQ(Line(), L"[command 1]");

  // A drawing opened later gets the message too.
  qob::host::NewDrawing();
  EXPECT_EQ(Line(), L"[msg 3]");
  EXPECT_EQ(qob::host::LispFunctions().size(), 1u);

  ASSERT_TRUE(acrxDynamicLinker->unloadModule(kModule.c_str())) << acrxDynamicLinker->lastError();
  // The unload message comes before the detach, so the module can still remove its commands while
  // its code is mapped.
  EXPECT_EQ(Line(), L"[msg 2][dll 0]");
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kModule.c_str()));
  EXPECT_FALSE(acedRegCmds->hasGroup(L"QOB_TESTMOD"));
  EXPECT_TRUE(qob::host::LispFunctions(first).empty());  // the host forgets an unloaded module's functions
}

TEST_F(LinkerTest, ALockedModuleStaysLoaded) {
  // Set before loading, because the module decides whether to unlock itself while handling the
  // initialise message.
  setenv("QOB_TEST_MODULE_LOCKED", "1", 1);
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kModule.c_str()));
  EXPECT_TRUE(acrxDynamicLinker->isApplicationLocked(kModule.c_str()));
  Line();
  EXPECT_FALSE(acrxDynamicLinker->unloadModule(kModule.c_str()));
  EXPECT_EQ(Line(), L"");  // nothing sent
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kModule.c_str()));
  Unlock();
  EXPECT_TRUE(acrxDynamicLinker->unloadModule(kModule.c_str()));
}

TEST_F(LinkerTest, AModuleThatRefusesToInitialiseIsUnloadedAgain) {
  setenv("QOB_TEST_MODULE_REFUSE", "1", 1);
  Line();
  EXPECT_FALSE(acrxDynamicLinker->loadModule(kModule.c_str()));
  // After the refusal the library is detached at once: no drawing message (msg 3) and no unload
  // message (msg 2) is sent.
  EXPECT_EQ(Line(), L"[dll 1][msg 1][dll 0]");
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kModule.c_str()));
  EXPECT_FALSE(acrxDynamicLinker->loadModule(L"/no/such/module.arx"));
  EXPECT_FALSE(acrxDynamicLinker->lastError().empty());
}

TEST_F(LinkerTest, CommandsOfAnUnloadedModuleDoNotRun) {
  // Makes the module skip removeGroup at unload, so the command stack keeps an entry whose
  // function pointer leads into unloaded code.
  setenv("QOB_TEST_MODULE_KEEP_COMMANDS", "1", 1);
  ASSERT_TRUE(acrxDynamicLinker->loadModule(kModule.c_str()));
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(kModule.c_str()));
  unsetenv("QOB_TEST_MODULE_KEEP_COMMANDS");
  ASSERT_TRUE(acedRegCmds->hasGroup(L"QOB_TESTMOD"));  // left behind by the module
  Line();
  EXPECT_EQ(acedCommand(RTSTR, L"TESTCMD", RTNONE), RTERROR);  // its code is gone: not called
  // Both failures return RTERROR, so the text tells them apart: "not loaded" while the entry
  // remains, "Unknown command" once the group is removed.
  EXPECT_NE(Line().find(L"not loaded"), std::wstring::npos);
  EXPECT_EQ(acedRegCmds->removeGroup(L"QOB_TESTMOD"), Acad::eOk);
  EXPECT_EQ(acedRegCmds->removeGroup(L"QOB_TESTMOD"), Acad::eKeyNotFound);
  EXPECT_EQ(acedCommand(RTSTR, L"TESTCMD", RTNONE), RTERROR);
  EXPECT_NE(Line().find(L"Unknown command"), std::wstring::npos);
}

TEST_F(LinkerTest, SystemRegistryHoldsTheLinkerAndTheCommandStack) {
  AcRxObject* linker = acrxSysRegistry()->at(L"DynamicLinker");
  ASSERT_NE(linker, nullptr);
  EXPECT_TRUE(linker->isKindOf(AcRxDynamicLinker::desc()));
  EXPECT_EQ(AcRxDynamicLinker::cast(linker), acrxDynamicLinker);
  AcRxObject* stack = acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS");
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(stack->isA()->isDerivedFrom(AcEdCommandStack::desc()));
  // remove hands back the object without deleting it, so the same pointer can be put back and the
  // registry ends as it began.
  EXPECT_EQ(acrxSysRegistry()->remove(L"DynamicLinker"), linker);
  EXPECT_EQ(acrxSysRegistry()->at(L"DynamicLinker"), nullptr);
  acrxSysRegistry()->atPut(L"DynamicLinker", linker);
  EXPECT_EQ(acrxSysRegistry()->at(L"DynamicLinker"), linker);
}

}  // namespace
