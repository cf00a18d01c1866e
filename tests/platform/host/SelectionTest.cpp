// Selection: "X" with filters, "CP" within the current view and by what
// entities draw, and the scripted user through the message filters.

#include <set>

#include "tests/platform/host/HostFixture.h"
#include "tests/platform/host/TestEntity.h"

namespace {

using qob::host::UserInput::Enter;
using qob::host::UserInput::PickEntity;
using qob::host::UserInput::RightClick;

std::set<AcDbObjectId> Members(const ads_name ss) {
  std::set<AcDbObjectId> out;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    acedSSName(ss, i, e);
    AcDbObjectId id;
    acdbGetObjectId(id, e);
    out.insert(id);
  }
  return out;
}

// A chain of UCS points; released by the caller.
resbuf* Chain(std::initializer_list<std::pair<double, double>> pts) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (auto [x, y] : pts) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

class SelectionTest : public HostTest {
 protected:
  // Selects with "CP" and returns the members (empty when nothing was found).
  std::set<AcDbObjectId> Crossing(std::initializer_list<std::pair<double, double>> pts, const resbuf* filter = nullptr) {
    resbuf* chain = Chain(pts);
    ads_name ss;
    int rc = acedSSGet(L"CP", chain, nullptr, filter, ss);
    acutRelRb(chain);
    if (rc != RTNORM) return {};
    auto out = Members(ss);
    acedSSFree(ss);
    return out;
  }
  std::set<AcDbObjectId> All(const resbuf* filter) {
    ads_name ss;
    if (acedSSGet(L"X", nullptr, nullptr, filter, ss) != RTNORM) return {};
    auto out = Members(ss);
    acedSSFree(ss);
    return out;
  }
};

TEST_F(SelectionTest, CrossingPolygonSeesOnlyTheCurrentView) {
  AcDbObjectId near = AddLine(0, 0, 100, 0);
  AcDbObjectId far = AddLine(5000, 5000, 5100, 5000);
  auto everywhere = {std::pair{-10000.0, -10000.0}, {10000.0, -10000.0}, {10000.0, 10000.0}, {-10000.0, 10000.0}};
  // A new drawing shows its limits: the far line is out of view.
  EXPECT_EQ(Crossing(everywhere), (std::set{near}));
  ASSERT_EQ(acedCommand(RTSTR, L"_.ZOOM", RTSTR, L"_E", RTNONE), RTNORM);
  EXPECT_EQ(Crossing(everywhere), (std::set{near, far}));
  qob::host::ViewRect v = qob::host::CurrentView();
  EXPECT_TRUE(v.contains({5100, 5000}));
  EXPECT_TRUE(v.contains({0, 0}));
  ASSERT_EQ(acedCommand(RTSTR, L"ZOOM", RTSTR, L"P", RTNONE), RTNORM);
  EXPECT_EQ(Crossing(everywhere), (std::set{near}));
  // Nothing left to go back to.
  qob::host::ClearCommandLine();
  acedCommand(RTSTR, L"ZOOM", RTSTR, L"P", RTNONE);
  EXPECT_NE(qob::host::CommandLineText().find(L"No previous view"), std::wstring::npos);
  auto log = qob::host::CommandLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], (std::vector<std::wstring>{L"_.ZOOM", L"_E"}));
}

TEST_F(SelectionTest, CrossingPolygonHitsInsideAndAcrossButNotAround) {
  AcDbObjectId inside = AddLine(10, 10, 20, 20);
  AcDbObjectId across = AddLine(50, 50, 150, 50);
  AcDbObjectId outside = AddLine(200, 200, 250, 250);
  AcDbPolyline* big = new AcDbPolyline;
  for (auto [x, y] : {std::pair{-5.0, -5.0}, {400.0, -5.0}, {400.0, 280.0}, {-5.0, 280.0}}) big->addVertexAt(big->numVerts(), AcGePoint2d(x, y));
  big->setClosed(true);
  AcDbObjectId around = Add(big);  // encloses the polygon without touching it
  EXPECT_EQ(Crossing({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), (std::set{inside, across}));
  (void)outside;
  (void)around;
}

TEST_F(SelectionTest, HiddenGraphicsAreNotFoundButXFindsThem) {
  TestRoom* room = new TestRoom(AcGePoint3d(100, 100, 0), 100);
  room->setShowOutline(false);
  AcDbObjectId roomId = Add(room);
  auto* hiddenLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(50, 50, 0));
  hiddenLine->setVisibility(AcDb::kInvisible);
  AcDbObjectId hidden = Add(hiddenLine);

  // Across the room's outline, away from its label: not hit while hidden.
  auto acrossOutline = {std::pair{90.0, 90.0}, {110.0, 90.0}, {110.0, 110.0}, {90.0, 110.0}};
  EXPECT_TRUE(Crossing(acrossOutline).empty());
  EXPECT_EQ(Crossing({{145, 145}, {155, 145}, {155, 155}, {145, 155}}), (std::set{roomId}));  // the label
  EXPECT_TRUE(Crossing({{0, 0}, {60, 0}, {60, 60}, {0, 60}}).empty());
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(ent, roomId, AcDb::kForWrite), Acad::eOk);
  TestRoom::cast(ent)->setShowOutline(true);
  ent->close();
  EXPECT_EQ(Crossing(acrossOutline), (std::set{roomId}));

  resbuf* all = acutBuildList(RTDXF0, L"*", RTNONE);
  EXPECT_EQ(All(all), (std::set{roomId, hidden}));
  acutRelRb(all);

  // A layer that is off hides its entities too.
  AcDbLayerTable* layers = nullptr;
  db()->getLayerTable(layers, AcDb::kForWrite);
  auto* off = new AcDbLayerTableRecord;
  off->setName(L"OFF");
  off->setIsOff(true);
  layers->add(off);
  off->close();
  layers->close();
  auto* line = new AcDbLine(AcGePoint3d(300, 10, 0), AcGePoint3d(310, 10, 0));
  line->setLayer(L"OFF");
  Add(line);
  EXPECT_TRUE(Crossing({{290, 0}, {320, 0}, {320, 20}, {290, 20}}).empty());
}

TEST_F(SelectionTest, XFiltersByDxfNameLayerAndGroups) {
  AcDbObjectId line = AddLine(0, 0, 1, 1);
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5));
  AcDbObjectId room = Add(new TestRoom(AcGePoint3d(0, 0, 0), 10));
  AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"x"));

  struct Case {
    const wchar_t* types;
    std::set<AcDbObjectId> expected;
  } cases[] = {
      {L"LINE,CIRCLE", {line, circle}},
      {L"line", {line}},
      {L"QOB_*", {room}},
      {L"~LINE", {circle, room, text}},
      {L"QOB_MTEXT,QOB_TEXT", {}},
      {L"*TEXT", {text}},
  };
  for (const auto& c : cases) {
    resbuf* filter = acutBuildList(RTDXF0, c.types, RTNONE);
    EXPECT_EQ(All(filter), c.expected) << c.types;
    acutRelRb(filter);
  }
  resbuf* grouped = acutBuildList(-4, L"<OR", RTDXF0, L"TEXT", RTDXF0, L"CIRCLE", -4, L"OR>", RTNONE);
  EXPECT_EQ(All(grouped), (std::set{circle, text}));
  acutRelRb(grouped);
  resbuf* layer = acutBuildList(RTDXF0, L"LINE", 8, L"0", RTNONE);
  EXPECT_EQ(All(layer), (std::set{line}));
  acutRelRb(layer);
  resbuf* unbalanced = acutBuildList(-4, L"<OR", RTDXF0, L"TEXT", RTNONE);
  ads_name ss;
  EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, unbalanced, ss), RTERROR);
  ASSERT_EQ(acedSSGet(L"_x", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss).size(), 4u);
  acedSSFree(ss);
  acutRelRb(unbalanced);
  EXPECT_EQ(qob::host::SelectionSetCount(), 0);
}

// The message filter of a selection pass, as a module writes one: Enter
// turns into Space, a right click's word parameter into 0x20.
int g_pending = 0;
bool RewritingFilter(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE)) {
    msg->wParam = VK_SPACE;
    g_pending = 5000;
  } else if (msg->message == WM_RBUTTONDOWN) {
    msg->wParam = 0x20;
    g_pending = 5000;
  }
  return false;
}

TEST_F(SelectionTest, UserPicksPassThroughTheMessageFilter) {
  AcDbObjectId a = AddLine(0, 0, 100, 0);
  AcDbObjectId b = AddLine(0, 50, 100, 50);
  ASSERT_TRUE(acedRegisterFilterWinMsg(&RewritingFilter));
  EXPECT_FALSE(acedRegisterFilterWinMsg(&RewritingFilter));
  g_pending = 0;
  PickEntity(a);
  PickEntity(b);
  PickEntity(a);  // twice: held once
  Enter();
  const wchar_t* prompts[2] = {L"Pick walls: ", L"Remove: "};
  ads_name ss;
  ASSERT_EQ(acedSSGet(L"$", prompts, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), (std::set{a, b}));
  acedSSFree(ss);
  EXPECT_EQ(g_pending, 5000);
  auto delivered = qob::host::DeliveredMessages();
  ASSERT_EQ(delivered.size(), 4u);
  EXPECT_EQ(delivered[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(delivered[3].message, WM_KEYDOWN);
  EXPECT_EQ(delivered[3].wParam, VK_SPACE);  // as the filter left it
  EXPECT_NE(qob::host::CommandLineText().find(L"Pick walls: "), std::wstring::npos);

  // A right click ends too; with nothing picked the selection fails.
  RightClick();
  EXPECT_EQ(acedSSGet(L":S:$", prompts, nullptr, nullptr, ss), RTERROR);
  ASSERT_EQ(qob::host::DeliveredMessages().size(), 5u);
  EXPECT_EQ(qob::host::DeliveredMessages().back().message, WM_RBUTTONDOWN);
  EXPECT_EQ(qob::host::DeliveredMessages().back().wParam, 0x20u);
  // ":S:$" with a pick ends at once.
  PickEntity(b);
  ASSERT_EQ(acedSSGet(L":S:$", prompts, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), (std::set{b}));
  acedSSFree(ss);
  // A mode the host does not know is refused.
  EXPECT_EQ(acedSSGet(L":Q", nullptr, nullptr, nullptr, ss), RTERROR);
  ASSERT_TRUE(acedRemoveFilterWinMsg(&RewritingFilter));
  EXPECT_FALSE(acedRemoveFilterWinMsg(&RewritingFilter));
}

bool SwallowClicks(MSG* msg) { return msg->message == WM_LBUTTONDOWN; }

TEST_F(SelectionTest, SinglePickEscapeAndAnEmptyQueue) {
  AcDbObjectId a = AddLine(0, 0, 100, 0);
  AcDbObjectId far = AddLine(5000, 0, 5100, 0);
  ads_name ss;
  // ":S" makes one attempt: a pick of an entity out of view selects
  // nothing and ends the selection with RTERROR; the next one selects.
  PickEntity(far);
  PickEntity(a);
  PickEntity(a);
  EXPECT_EQ(acedSSGet(L":S", nullptr, nullptr, nullptr, ss), RTERROR);
  EXPECT_EQ(qob::host::UserInput::Pending(), 2u);
  ASSERT_EQ(acedSSGet(L":S", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), (std::set{a}));
  acedSSFree(ss);
  EXPECT_EQ(qob::host::UserInput::Pending(), 1u);
  qob::host::UserInput::Clear();

  // A filter list applies to picks.
  resbuf* circles = acutBuildList(RTDXF0, L"CIRCLE", RTNONE);
  PickEntity(a);
  qob::host::UserInput::Escape();
  EXPECT_EQ(acedSSGet(L":S", nullptr, nullptr, circles, ss), RTERROR);  // rejected by the filter
  EXPECT_EQ(acedSSGet(L":S", nullptr, nullptr, circles, ss), RTCAN);
  acutRelRb(circles);
  EXPECT_NE(qob::host::CommandLineText().find(L"*Cancel*"), std::wstring::npos);

  // A swallowed click does not select; the empty queue answers as Esc.
  acedRegisterFilterWinMsg(&SwallowClicks);
  PickEntity(a);
  EXPECT_EQ(acedSSGet(L"", nullptr, nullptr, nullptr, ss), RTCAN);
  acedRemoveFilterWinMsg(&SwallowClicks);

  // Typed letters are no selection: Enter after them asks again.
  qob::host::ClearCommandLine();
  qob::host::UserInput::Key('Q');
  Enter();
  PickEntity(a);
  ASSERT_EQ(acedSSGet(L":S", nullptr, nullptr, nullptr, ss), RTNORM);
  acedSSFree(ss);
  EXPECT_NE(qob::host::CommandLineText().find(L"Q\n*Invalid selection*"), std::wstring::npos);

  // A pick at a point finds the entity under the cursor.
  qob::host::UserInput::PickPoint(AcGePoint3d(50, 0.2, 0));
  ASSERT_EQ(acedSSGet(L":S", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), (std::set{a}));
  acedSSFree(ss);
}

TEST_F(SelectionTest, SelectionSetFunctions) {
  AcDbObjectId a = AddLine(0, 0, 1, 0);
  AcDbObjectId b = AddLine(0, 0, 2, 0);
  ads_name ea, eb, ss, same;
  acdbGetAdsName(ea, a);
  acdbGetAdsName(eb, b);
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  Adesk::Int32 n = -1;
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(acedSSAdd(ea, ss, same), RTNORM);
  EXPECT_EQ(same[0], ss[0]);
  acedSSAdd(eb, ss, same);
  acedSSAdd(ea, ss, same);
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(acedSSMemb(eb, ss), RTNORM);
  EXPECT_EQ(acedSSDel(eb, ss), RTNORM);
  EXPECT_EQ(acedSSMemb(eb, ss), RTERROR);
  ads_name out;
  EXPECT_EQ(acedSSName(ss, 5, out), RTERROR);
  EXPECT_EQ(qob::host::SelectionSetCount(), 1);
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  EXPECT_EQ(acedSSFree(ss), RTERROR);
  EXPECT_EQ(acedSSLength(ss, &n), RTERROR);
}

}  // namespace
