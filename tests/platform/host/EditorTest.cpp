// The editor: system variables, the command line, display counters,
// highlight, commands and undo groups, drawings, the demand-load registry.

#include "tests/platform/host/HostFixture.h"

namespace {

// Drives the editor through its C-style calls and checks what they leave behind: result buffers,
// command-line text, counters, the command log, undo groups and the current view. Effects are read
// back through the qob::host functions or the current document. Exact totals, such as two display
// updates or four logged commands, need this state to be fresh when a test starts. Order inside a
// test matters too, since later checks build on variables set or commands run earlier.
class EditorTest : public HostTest {};

// Returns one zeroed node by value, so it has no successor and nothing to free.
resbuf Short(short v) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = v;
  return rb;
}

TEST_F(EditorTest, SystemVariablesThroughResultBuffers) {
  resbuf rb;
  ASSERT_EQ(acedGetVar(L"CMDECHO", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 1);
  resbuf zero = Short(0);
  // Names ignore case. The 0 stored here is also what the session check at the end looks for.
  ASSERT_EQ(acedSetVar(L"cmdecho", &zero), RTNORM);
  ASSERT_EQ(acedGetVar(L"CMDECHO", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 0);
  // A long is accepted for a short variable and comes back in rint; a string is refused below.
  resbuf asLong{};
  asLong.restype = RTLONG;
  asLong.resval.rlong = 1;
  EXPECT_EQ(acedSetVar(L"BLIPMODE", &asLong), RTNORM);
  acedGetVar(L"BLIPMODE", &rb);
  EXPECT_EQ(rb.resval.rint, 1);

  resbuf text{};
  text.restype = RTSTR;
  text.resval.rstring = const_cast<wchar_t*>(L"x");
  EXPECT_EQ(acedSetVar(L"CMDECHO", &text), RTERROR);      // wrong type
  EXPECT_EQ(acedSetVar(L"WORLDUCS", &zero), RTERROR);     // read-only
  EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &rb), RTERROR);
  ASSERT_EQ(acedGetVar(L"CLAYER", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSTR);
  EXPECT_STREQ(rb.resval.rstring, L"0");
  // acedGetVar allocates the string it returns, so the caller frees it. The literal put into text
  // above must not be freed.
  acutDelString(rb.resval.rstring);

  // Session variables survive a new drawing; drawing variables do not.
  resbuf ortho = Short(1);
  // Set to 1 so that reading 0 later proves a reset, while CMDECHO still reading 0, not its
  // initial 1, proves survival.
  acedSetVar(L"ORTHOMODE", &ortho);
  qob::host::NewDrawing();
  acedGetVar(L"CMDECHO", &rb);
  EXPECT_EQ(rb.resval.rint, 0);
  acedGetVar(L"ORTHOMODE", &rb);
  EXPECT_EQ(rb.resval.rint, 0);
}

TEST_F(EditorTest, PrintfUsesTheWideRulesOfTheWindowsRuntime) {
  acutPrintf(L"\n%s=%d", L"n", 5);
  // In a wide format %s takes a wide string, so a narrow one needs %hs. Output of both calls adds
  // up in one text.
  acutPrintf(L" %hs", "narrow");
  EXPECT_EQ(qob::host::CommandLineText(), L"\nn=5 narrow");
  qob::host::ClearCommandLine();
  EXPECT_EQ(qob::host::CommandLineText(), L"");
}

TEST_F(EditorTest, DisplayUpdatesFlushesAndHighlightAreCounted) {
  acedUpdateDisplay();
  acedUpdateDisplay();
  EXPECT_EQ(qob::host::UpdateDisplayCount(), 2u);
  AcTransactionManager* tm = acDocManagerPtr()->curDocument()->transactionManager();
  tm->queueForGraphicsFlush();
  tm->flushGraphics();
  EXPECT_EQ(tm->queuedFlushCount(), 1u);
  EXPECT_EQ(tm->flushCount(), 1u);

  AcDbObjectId id = AddLine(0, 0, 1, 1);
  ads_name e;
  acdbGetAdsName(e, id);
  // Mode 3 highlights and mode 4 below takes it off again. The entity is reopened to read each
  // state.
  ASSERT_EQ(acedRedraw(e, 3), RTNORM);
  AcDbEntity* ent = nullptr;
  acdbOpenAcDbEntity(ent, id, AcDb::kForRead);
  EXPECT_TRUE(ent->isHighlighted());
  ent->close();
  acedRedraw(e, 4);
  acdbOpenAcDbEntity(ent, id, AcDb::kForRead);
  EXPECT_FALSE(ent->isHighlighted());
  ent->close();
}

TEST_F(EditorTest, CommandsUndoGroupsAndTheLog) {
  AcApDocument* doc = acDocManagerPtr()->curDocument();
  EXPECT_EQ(acedCommand(RTSTR, L"_.UNDO", RTSTR, L"_BE", RTNONE), RTNORM);
  EXPECT_EQ(doc->undoGroupDepth(), 1);
  EXPECT_EQ(acedCommand(RTSTR, L"UNDO", RTSTR, L"E", RTNONE), RTNORM);
  EXPECT_EQ(doc->undoGroupDepth(), 0);
  EXPECT_EQ(doc->undoGroupCount(), 1);
  EXPECT_EQ(acedCommand(RTSTR, L"FROBNICATE", RTNONE), RTERROR);
  ads_point p = {1, 2, 0}, q = {3, 4, 0};
  acedCommand(RTSTR, L"ZOOM", RTSTR, L"W", RTPOINT, p, RT3DPOINT, q, RTNONE);
  auto log = qob::host::CommandLog();
  ASSERT_EQ(log.size(), 4u);
  // An unknown command is logged although it fails. It has index 2, after the two UNDO calls.
  EXPECT_EQ(log[2], (std::vector<std::wstring>{L"FROBNICATE"}));
  EXPECT_EQ(log[3], (std::vector<std::wstring>{L"ZOOM", L"W", L"1,2,0", L"3,4,0"}));
  qob::host::ViewRect v = qob::host::CurrentView();
  EXPECT_TRUE(v.contains({1, 2}) && v.contains({3, 4}));
  // The window runs from y 2 to y 4, so the view is 2 high.
  EXPECT_NEAR(v.height, 2, 1e-12);
  EXPECT_NE(qob::host::CommandLineText().find(L"Unknown command"), std::wstring::npos);
}

TEST_F(EditorTest, ADrawingOpensWithItsExtentsInView) {
  AcApDocument* doc = qob::host::OpenDrawing([](AcDbDatabase& db) {
    qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(10000, 10000, 0), AcGePoint3d(12000, 11000, 0)), &db);
  });
  EXPECT_EQ(acDocManagerPtr()->curDocument(), doc);
  qob::host::ViewRect v = qob::host::CurrentView();
  EXPECT_TRUE(v.contains({10000, 10000}));
  EXPECT_TRUE(v.contains({12000, 11000}));
  // The origin lies outside, so the view was fitted to the line and not left at a default around
  // zero.
  EXPECT_FALSE(v.contains({0, 0}));
  EXPECT_EQ(qob::host::SavedViewCount(), 0);
  EXPECT_EQ(acedCommand(RTSTR, L"ZOOM", RTSTR, L"P", RTNONE), RTNORM);
  EXPECT_TRUE(qob::host::CurrentView().contains({12000, 11000}));  // no previous view: unchanged
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 2);
  EXPECT_TRUE(qob::host::CloseDrawing(doc));
  EXPECT_EQ(acDocManagerPtr()->documentCount(), 1);
}

TEST_F(EditorTest, DemandLoadRegistryStoresApplicationsAndCommands) {
  auto& registry = qob::host::DemandLoadRegistry::instance();
  // The registry is one shared instance, so leftover entries would disturb the checks below.
  registry.clear();
  AcadAppInfo info;
  // Without an application name there is no key to write under.
  EXPECT_EQ(info.writeToRegistry(), AcadApp::eInvalidKey);
  info.setAppName(L"QOB_COMMON");
  info.setModuleName(L"/opt/qob/qob_common.arx");
  info.setLoadReason(AcadApp::kOnCommandInvocation | AcadApp::kOnLoadRequest);
  ASSERT_EQ(info.writeToRegistry(), AcadApp::eOk);
  info.writeGroupNameToRegistry(L"QOB_COMMON");
  info.writeCommandNameToRegistry(L"QOB_COMMON", L"Test2", L"Test2");
  info.writeCommandNameToRegistry(L"QOB_COMMON", L"Test2", L"Test2");  // no duplicate
  auto entry = registry.find(L"qob_common");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->moduleName, L"/opt/qob/qob_common.arx");
  EXPECT_EQ(entry->loadReason, AcadApp::kOnCommandInvocation | AcadApp::kOnLoadRequest);
  EXPECT_EQ(entry->groups, std::vector<std::wstring>{L"QOB_COMMON"});
  ASSERT_EQ(entry->commands.size(), 1u);
  EXPECT_EQ(entry->commands[0].globalName, L"Test2");
  EXPECT_EQ(info.delFromRegistry(), AcadApp::eOk);
  EXPECT_FALSE(registry.find(L"QOB_COMMON").has_value());
}

}  // namespace
