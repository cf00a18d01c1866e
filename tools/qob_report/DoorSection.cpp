// Rooms and doors: the room each door faces, found from the door's facing
// point, and the doors in reach of the corridor, selected graphically
// inside its widened outline.
#include <cmath>
#include <ostream>

#include "check/QobChkFuncExport.h"
#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/ResultBuffer.h"
#include "interfaces/kernel/Selection.h"
#include "interfaces/kernel/TDbOpening.h"
#include "tools/qob_report/Report.h"

namespace qob::report {
namespace {

// The name of the room whose outline holds the point, or "-".
std::wstring RoomAt(const SamplePlan& plan, const TADSGePoint3d& point) {
  for (const SampleRoom& room : plan.rooms) {
    TGGePoly2D outline = room.outline;
    if (RelationPointPoly(point, outline) == 3) return room.name;
  }
  return L"-";
}

}  // namespace

void DoorSection(Context& context) {
  std::ostream& out = context.out;
  const SamplePlan& plan = context.plan;
  Heading(out, "Doors");
  int facingTheirRoom = 0;
  for (const SampleDoor& door : plan.doors) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, door.id, AcDb::kForWrite) != Acad::eOk) continue;
    TDbOpening* opening = TDbOpening::cast(object);
    TADSGePoint3d towards;
    if (opening && QobChkFuncExport::GetOpeningTowards(opening, towards)) {
      const std::wstring faced = RoomAt(plan, towards);
      if (door.room >= 0 && faced == plan.rooms[static_cast<size_t>(door.room)].name) ++facingTheirRoom;
      if (door.room < 0) out << "the exit faces: " << Utf8(faced == L"-" ? L"outside" : faced) << "\n";
    }
    object->close();
  }
  out << facingTheirRoom << " of " << plan.doors.size() - 1 << " room doors face into their own room\n";

  // The corridor widened by half a wall reaches every door set in its walls.
  const TGGePoly2D& corridor = plan.rooms.back().outline;
  TGGePoly2D reach(1);
  QobChkFuncExport::OffsetPolyline(150.0, corridor, reach);
  TPickEntSet inReach;
  TRBList filter(0, L"QOB_OPENING");
  QobChkFuncExport::GetEntityInPoly(reach, inReach, filter);
  out << "corridor outline widened by 150 mm: " << reach.Length() << " vertices, area "
      << std::abs(reach.PathArea()) / 1e6 << " m2; doors in reach: " << inReach.Length() << "\n";
}

}  // namespace qob::report
