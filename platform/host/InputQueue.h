#pragma once
// The scripted user's input queue.

#include "interfaces/host/Host.h"

namespace qob::host::detail {

struct InputEvent {
  enum class Kind { PickEntity, PickPoint, Key, RightClick };
  Kind kind = Kind::Key;
  AcDbObjectId entity;
  AcGePoint3d point;
  WPARAM key = VK_ESCAPE;
};

// The next event; an empty queue gives Esc.
InputEvent NextInputEvent();
// The window message of an event, at the screen point of a world point.
MSG MessageOf(const InputEvent& event, const AcGePoint3d& where);
void RecordDelivered(const MSG& message);
void ClearInput();

}  // namespace qob::host::detail
