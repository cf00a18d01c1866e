/*
 * Runs scripted user input through SelectEnts, SelectionPass and SelectionMessageFilter on a
 * simulated drawing host. Picks and keys are queued through UserInput before the call under test,
 * which then takes them in order. The results pinned here are 5000 for a selection the user ended,
 * 5100 for a pass that took a pick, -5001 for an error, -5002 for a cancel and -5005 for a keyword
 * key. Input left in the queue and an end left pending by the message filter outlast a single
 * call, so sessions are reset and queues cleared between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/QobChkFuncExport.h"
#include "check/SelectionPass.h"
#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/Editor.h"
#include "interfaces/host/HostControl.h"

using QobChkFuncExport::SelectEnts;
namespace UserInput = qob::host::UserInput;

namespace {

// Also gives false when the entity cannot be opened. The entity has to be closed before returning,
// since an object left open for read blocks a later open for write.
bool IsHighlighted(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  const bool lit = entity->isHighlighted();
  entity->close();
  return lit;
}

// Counts matches that do not overlap, since each search resumes behind the last match: L"aa"
// occurs once in L"aaa". The part must not be empty; an empty one would be found at the same place
// for ever.
std::size_t Occurrences(const std::wstring& text, const std::wstring& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Three lines and a circle, all in view.
class SelectEntsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qob::host::ResetSession();
    qob::host::OpenDrawing([this](AcDbDatabase& db) {
      a = qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)), &db);
      b = qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(0, 100, 0), AcGePoint3d(100, 100, 0)), &db);
      c = qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(0, 200, 0), AcGePoint3d(100, 200, 0)), &db);
      circle = qob::host::AddToModelSpace(new AcDbCircle(AcGePoint3d(300, 100, 0), AcGeVector3d(0, 0, 1), 20), &db);
    });
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the four
    // identifiers without checking them again.
    ASSERT_TRUE(a.isValid() && b.isValid() && c.isValid() && circle.isValid());
  }
  // Some tests end with input still queued, such as the one with the refused filter, and the next
  // test must not receive it.
  void TearDown() override { UserInput::Clear(); }

  // The two prompts differ so that their counts on the command line tell how many first and later
  // passes ran. The filter is empty unless the test appends to it.
  int Select(TPickEntSet& result) { return SelectEnts(L"First entity:", L"Next entity:", result, filter); }

  AcDbObjectId a, b, c, circle;
  TRBList filter;
  // A point where nothing is drawn.
  const AcGePoint3d nowhere{200, 300, 0};
};

}  // namespace

TEST_F(SelectEntsTest, TwoPicksThenEnterKeepsBothHighlighted) {
  UserInput::PickEntity(a);
  UserInput::PickEntity(b);
  UserInput::Enter();
  TPickEntSet result;
  EXPECT_EQ(Select(result), 5000);
  ASSERT_EQ(result.Length(), 2);
  EXPECT_EQ(result[0], a);
  EXPECT_EQ(result[1], b);
  EXPECT_TRUE(IsHighlighted(a));
  EXPECT_TRUE(IsHighlighted(b));
  EXPECT_FALSE(IsHighlighted(c));
  const std::wstring line = qob::host::CommandLineText();
  EXPECT_EQ(Occurrences(line, L"First entity:"), 1u);
  // The first of these prompts is answered by the pick of b, the second by Enter.
  EXPECT_EQ(Occurrences(line, L"Next entity:"), 2u);
  EXPECT_EQ(UserInput::Pending(), 0u);
}

TEST_F(SelectEntsTest, EveryEndingKeyEndsWithNoValue) {
  struct Case {
    const char* name;
    void (*end)();
  };
  const Case cases[] = {{"Enter", UserInput::Enter}, {"Space", UserInput::Space}, {"right click", UserInput::RightClick}};
  for (const Case& k : cases) {
    UserInput::Clear();
    // One pick goes first, so the ending key is met at the second prompt with a single entity in
    // the set.
    UserInput::PickEntity(c);
    k.end();
    TPickEntSet result;
    EXPECT_EQ(Select(result), 5000) << k.name;
    EXPECT_EQ(result.Length(), 1) << k.name;
    EXPECT_TRUE(IsHighlighted(c)) << k.name;
  }
}

TEST_F(SelectEntsTest, EscapeInTheThirdPassDropsEverything) {
  TPickEntSet result;
  result += c;  // what the caller had
  // The caller's entity is redrawn before the selection starts, so the last check covers its
  // highlight as well as those of the two new picks.
  ASSERT_EQ(result.Redraw(3), 5100);
  UserInput::PickEntity(a);
  UserInput::PickEntity(b);
  UserInput::Escape();
  EXPECT_EQ(Select(result), -5002);
  // A cancel after successful picks empties the whole set, including c, which was there before the
  // call. At the first prompt the same key changes nothing.
  EXPECT_TRUE(result.IsEmpty());
  for (AcDbObjectId id : {a, b, c}) EXPECT_FALSE(IsHighlighted(id));
}

TEST_F(SelectEntsTest, EnterAtTheFirstPromptLeavesTheSetUntouched) {
  TPickEntSet result;
  result += c;
  UserInput::Enter();
  EXPECT_EQ(Select(result), 5000);
  ASSERT_EQ(result.Length(), 1);
  EXPECT_EQ(result[0], c);
  // Nothing was redrawn before the call, so this shows that ending at once does not light up the
  // entities already held.
  EXPECT_FALSE(IsHighlighted(c));
  EXPECT_EQ(Occurrences(qob::host::CommandLineText(), L"Next entity:"), 0u);
}

TEST_F(SelectEntsTest, EscapeAtTheFirstPromptLeavesTheSetUntouched) {
  TPickEntSet result;
  result += c;
  UserInput::Escape();
  EXPECT_EQ(Select(result), -5002);
  ASSERT_EQ(result.Length(), 1);
  EXPECT_EQ(result[0], c);
}

// A script that runs out acts like Escape, so a test that forgets its ending key gets -5002 rather
// than waiting for input.
TEST_F(SelectEntsTest, EmptyInputQueueCancels) {
  TPickEntSet result;
  EXPECT_EQ(Select(result), -5002);
  EXPECT_TRUE(result.IsEmpty());
}

TEST_F(SelectEntsTest, FailedPickInTheFirstPassRepeatsThePrompt) {
  UserInput::PickPoint(nowhere);
  UserInput::PickEntity(a);
  UserInput::Enter();
  TPickEntSet result;
  EXPECT_EQ(Select(result), 5000);
  ASSERT_EQ(result.Length(), 1);
  EXPECT_EQ(result[0], a);
  // The miss uses up one first prompt and the pick of a another; Enter then answers the later
  // prompt.
  EXPECT_EQ(Occurrences(qob::host::CommandLineText(), L"First entity:"), 2u);
}

TEST_F(SelectEntsTest, FailedPickInALaterPassGoesOn) {
  UserInput::PickEntity(a);
  UserInput::PickPoint(nowhere);
  UserInput::PickEntity(b);
  UserInput::Enter();
  TPickEntSet result;
  EXPECT_EQ(Select(result), 5000);
  EXPECT_EQ(result.Length(), 2);
  // The miss, the pick of b and Enter each take one later prompt; the pick of a took the first
  // one.
  EXPECT_EQ(Occurrences(qob::host::CommandLineText(), L"Next entity:"), 3u);
}

TEST_F(SelectEntsTest, PickingTwiceAddsOnce) {
  UserInput::PickEntity(a);
  UserInput::PickEntity(a);
  UserInput::Enter();
  TPickEntSet result;
  EXPECT_EQ(Select(result), 5000);
  EXPECT_EQ(result.Length(), 1);
  EXPECT_TRUE(IsHighlighted(a));
}

TEST_F(SelectEntsTest, FilterDecidesWhatAPickSelects) {
  // With only lines admitted, picking the circle selects nothing, just like a pick on an empty
  // spot, and b becomes the first entry.
  filter.Append(RTDXF0, L"LINE");
  UserInput::PickEntity(circle);
  UserInput::PickEntity(b);
  UserInput::Enter();
  TPickEntSet result;
  EXPECT_EQ(Select(result), 5000);
  ASSERT_EQ(result.Length(), 1);
  EXPECT_EQ(result[0], b);
  EXPECT_FALSE(IsHighlighted(circle));
}

TEST_F(SelectEntsTest, MessagesAreChangedAndTheFilterIsRemoved) {
  UserInput::PickEntity(a);
  UserInput::RightClick();
  TPickEntSet result;
  EXPECT_EQ(Select(result), 5000);
  UserInput::Enter();
  EXPECT_EQ(Select(result), 5000);

  const std::vector<MSG> messages = qob::host::DeliveredMessages();
  // One left press for the pick, one right press that ends the first call, and one key press that
  // ends the second.
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(messages[1].message, WM_RBUTTONDOWN);
  // The message stays a right button press; only its wParam is replaced, by 0x20, the code of the
  // space key.
  EXPECT_EQ(messages[1].wParam, 0x20u);
  EXPECT_EQ(messages[2].message, WM_KEYDOWN);
  EXPECT_EQ(messages[2].wParam, VK_SPACE);
  // Registered only while a pass runs.
  EXPECT_FALSE(acedRemoveFilterWinMsg(QobChkFuncExport::SelectionMessageFilter));
}

TEST(SelectionPass, KeywordKeyIsEchoedAndEndsThePass) {
  qob::host::ResetSession();
  const AcDbObjectId line = qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(100, 10, 0)));
  TPickEntSet set;
  TRBList noFilter;
  UserInput::Key('K');
  EXPECT_EQ(QobChkFuncExport::SelectionPass(set, L"Pick:", noFilter, L"QK"), -5005);
  // The search is case-sensitive and the prompt "Pick:" has only a small k, so the one match is
  // the echoed key.
  EXPECT_EQ(Occurrences(qob::host::CommandLineText(), L"K"), 1u);
  const std::vector<MSG> messages = qob::host::DeliveredMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].wParam, VK_SPACE);

  // The pending status was consumed: the next pass reports its pick.
  UserInput::PickEntity(line);
  EXPECT_EQ(QobChkFuncExport::SelectionPass(set, L"Pick:", noFilter, L"QK"), 5100);
  EXPECT_TRUE(set.Has(line));

  // A key that is no keyword is left alone.
  UserInput::Key('Z');
  // Z does not end the pass, so an Escape has to follow it, and the result is the cancel's -5002
  // rather than -5005.
  UserInput::Escape();
  EXPECT_EQ(QobChkFuncExport::SelectionPass(set, L"Pick:", noFilter, L"QK"), -5002);
  EXPECT_EQ(qob::host::DeliveredMessages().back().wParam, static_cast<WPARAM>(VK_ESCAPE));
  UserInput::Clear();
}

TEST_F(SelectEntsTest, FilterTheHostRefusesEndsWithAnError) {
  // An unbalanced group: the host refuses the filter before asking the
  // user anything, so asking again would fail for ever.
  filter.Append(-4, L"<AND");
  UserInput::PickEntity(a);
  TPickEntSet result;
  result += c;
  EXPECT_EQ(Select(result), -5001);
  // The pick is still queued, which proves that the refusal came before any input was read.
  EXPECT_EQ(UserInput::Pending(), 1u);
  ASSERT_EQ(result.Length(), 1);
  EXPECT_EQ(result[0], c);
}

TEST(SelectionPass, MissedPickEndsThePassWithAnError) {
  qob::host::ResetSession();
  const AcDbObjectId line = qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(100, 10, 0)));
  TPickEntSet set;
  set += line;
  UserInput::PickPoint(AcGePoint3d(300, 250, 0));  // nothing there
  UserInput::PickEntity(line);
  EXPECT_EQ(QobChkFuncExport::SelectionPass(set, L"Pick:", TRBList(), L""), -5001);
  // A single pass reports the miss and drops what the set held, whereas SelectEnts prompts again
  // after one.
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(UserInput::Pending(), 1u);  // the next pick is for the next pass
  EXPECT_EQ(QobChkFuncExport::SelectionPass(set, L"Pick:", TRBList(), L""), 5100);
  EXPECT_TRUE(set.Has(line));
}

TEST(SelectionMessageFilter, OnlyEndingKeysAndTheRightButtonEndAPass) {
  // Each message goes through the filter as the host would send it; the
  // next pass shows whether it left a pending end (5000) or not (the pick
  // counts: 5100).
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    WPARAM after;
    int nextPass;
  };
  // Each row gives the message sent, its wParam before and after the filter, and the result of the
  // next pass. Only a message that ends a pass is rewritten to a space: Enter goes in as VK_RETURN
  // and comes out as VK_SPACE, while its release keeps VK_RETURN.
  const Case cases[] = {
      {"Enter", WM_KEYDOWN, VK_RETURN, VK_SPACE, 5000},
      {"Space", WM_KEYDOWN, VK_SPACE, VK_SPACE, 5000},
      {"right button", WM_RBUTTONDOWN, 0x0002, 0x20, 5000},
      {"other key", WM_KEYDOWN, 'A', 'A', 5100},
      {"Enter released", 0x0101, VK_RETURN, VK_RETURN, 5100},
      {"Enter as a character", 0x0102, VK_RETURN, VK_RETURN, 5100},
      {"right button released", 0x0205, 0x0000, 0x0000, 5100},
      {"left button", WM_LBUTTONDOWN, 0x0001, 0x0001, 5100},
  };
  for (const Case& c : cases) {
    // A fresh session for each row keeps an end left pending by one row from deciding the next.
    qob::host::ResetSession();
    const AcDbObjectId line = qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(100, 10, 0)));
    MSG message{};
    message.message = c.message;
    message.wParam = c.wParam;
    // False lets the host go on handling the message, so even a rewritten key is passed along and
    // not swallowed.
    EXPECT_FALSE(QobChkFuncExport::SelectionMessageFilter(&message)) << c.name;
    EXPECT_EQ(message.wParam, c.after) << c.name;
    TPickEntSet set;
    UserInput::PickEntity(line);
    EXPECT_EQ(QobChkFuncExport::SelectionPass(set, L"Pick:", TRBList(), L""), c.nextPass) << c.name;
    UserInput::Clear();
  }
}
