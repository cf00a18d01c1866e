// The kernel's entity classes enter the host's class dictionary when the
// kernel is loaded, so that they can be found by name (and made from a
// drawing file) before the first entity of a class is made.

#include "interfaces/kernel/TDbFloorRect.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TDbSpace.h"
#include "interfaces/kernel/TDbSymbModi.h"
#include "interfaces/kernel/TDbText.h"
#include "interfaces/kernel/TDbWall.h"

namespace {

const bool g_registered = [] {
  TDbSpace::desc();
  TDbOpening::desc();
  TDbWall::desc();
  TDbFloorRect::desc();
  TDbText::desc();
  TDbMText::desc();
  TDbSymbModi::desc();
  return true;
}();

}  // namespace
