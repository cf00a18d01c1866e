// The scripted user: the input queue and the messages its events become.

#include <deque>

#include "platform/host/DocumentImpl.h"
#include "platform/host/InputQueue.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

namespace {

// Keeps a first-in, first-out queue of scripted input events and a log of window messages. The
// UserInput functions append events at the back, and NextInputEvent takes them from the front.
// MessageOf turns an event into a Windows message, and RecordDelivered logs a message for
// DeliveredMessages to return as a copy. Queue and log live in one state shared by the whole
// process.
struct InputState {
  std::deque<InputEvent> queue;
  std::vector<MSG> delivered;
};

InputState& State() {
  // As a heap object that is not deleted, it stays usable while other statics are destroyed at
  // exit.
  static InputState* state = new InputState;  // lives for the process
  return *state;
}

void Push(InputEvent e) { State().queue.push_back(e); }

constexpr WPARAM kLeftButton = 0x0001;
constexpr WPARAM kRightButton = 0x0002;

}  // namespace

namespace qob::host::detail {

InputEvent NextInputEvent() {
  auto& q = State().queue;
  // An empty queue is answered at once with a default event instead of waiting for input.
  if (q.empty()) return InputEvent{};  // Esc
  InputEvent e = q.front();
  q.pop_front();
  return e;
}

MSG MessageOf(const InputEvent& event, const AcGePoint3d& where) {
  MSG m;
  ViewRect view = CurrentView();
  AcGePoint2d lo = view.minPoint();
  double px = (where.x - lo.x) / view.width() * kScreenWidth;
  // Drawing y grows upward and screen y downward, so y is measured from the top edge: a point at
  // the view's maximum y gets 0.
  double py = (view.maxPoint().y - where.y) / view.height * kScreenHeight;
  m.pt.x = static_cast<LONG>(px);
  m.pt.y = static_cast<LONG>(py);
  // x goes into the low word and y into the high word. The masks keep a negative x out of y's
  // half: x = -1, y = 2 gives 0x0002FFFF.
  LPARAM pos = static_cast<LPARAM>((static_cast<unsigned>(m.pt.y) & 0xFFFF) << 16 | (static_cast<unsigned>(m.pt.x) & 0xFFFF));
  switch (event.kind) {
    case InputEvent::Kind::Key:
      m.message = WM_KEYDOWN;
      m.wParam = event.key;
      // The low word of a key message's lParam is the repeat count, so this is a single press.
      m.lParam = 1;
      break;
    case InputEvent::Kind::RightClick:
      m.message = WM_RBUTTONDOWN;
      m.wParam = kRightButton;
      m.lParam = pos;
      break;
    case InputEvent::Kind::PickEntity:
    case InputEvent::Kind::PickPoint:
      m.message = WM_LBUTTONDOWN;
      m.wParam = kLeftButton;
      m.lParam = pos;
      break;
  }
  return m;
}

void RecordDelivered(const MSG& message) { State().delivered.push_back(message); }

void ClearInput() {
  State().queue.clear();
  State().delivered.clear();
}

}  // namespace qob::host::detail

namespace qob::host {

namespace UserInput {
void PickEntity(AcDbObjectId entity) {
  InputEvent e;
  e.kind = InputEvent::Kind::PickEntity;
  e.entity = entity;
  Push(e);
}
void PickPoint(const AcGePoint3d& wcs) {
  InputEvent e;
  e.kind = InputEvent::Kind::PickPoint;
  e.point = wcs;
  Push(e);
}
void Key(WPARAM keyCode) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = keyCode;
  Push(e);
}
void Enter() { Key(VK_RETURN); }
void Space() { Key(VK_SPACE); }
void Escape() { Key(VK_ESCAPE); }
void RightClick() {
  InputEvent e;
  e.kind = InputEvent::Kind::RightClick;
  Push(e);
}
std::size_t Pending() { return State().queue.size(); }
// Drops pending events only; the message log stays, unlike in ClearInput.
void Clear() { State().queue.clear(); }
}  // namespace UserInput

std::vector<MSG> DeliveredMessages() { return State().delivered; }

}  // namespace qob::host
