// The walking distance from every room's door to the exit, through the
// corridor, as the checking modules measure it.
#include <cstdio>
#include <ostream>
#include <vector>

#include "check/QobChkFuncExport.h"
#include "interfaces/kernel/TAcDbObjectPtr.h"
#include "tools/qob_report/Report.h"

namespace qob::report {

void RouteSection(Context& context) {
  std::ostream& out = context.out;
  const SamplePlan& plan = context.plan;
  Heading(out, "Walking routes to the exit");

  // Open every door for read for the duration of the requests.
  std::vector<TDbOpening*> doors;
  // Doors are collected in plan order, so that doors[i] and plan.doors[i] are the same door
  // further down.
  for (const SampleDoor& door : plan.doors) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, door.id, AcDb::kForRead) != Acad::eOk) continue;
    if (TDbOpening* opening = TDbOpening::cast(object)) doors.push_back(opening);
    else object->close();
  }
  // One skipped door would shift the indexes and could put another door in the exit's place, so
  // the section gives up, closing those already open.
  if (doors.size() != plan.doors.size()) {
    out << "could not open the plan's doors\n";
    for (TDbOpening* door : doors) door->close();
    return;
  }
  // The last door is the exit and the only target; the others are the passages.
  std::vector<TDbOpening*> exits{doors.back()};
  std::vector<TDbOpening*> passages(doors.begin(), doors.end() - 1);
  std::vector<TGGePoly2D> rooms;
  for (const SampleRoom& room : plan.rooms) rooms.push_back(room.outline);

  out << "  from the door of   route m  vertices\n";
  double longest = 0.0;
  std::wstring longestRoom;
  // Written as i + 1 to leave out the exit without subtracting from an unsigned size.
  for (size_t i = 0; i + 1 < doors.size(); ++i) {
    TGGePoly2D route;
    // A fresh copy for each request, so nothing done to the list in one call carries over to the
    // next.
    std::vector<TDbOpening*> doorPassages = passages;
    QobChkFuncExport::CalMinRoute(doors[i], exits, rooms, doorPassages, route);
    // Needs a valid room index on each door but the exit.
    const std::wstring& name = plan.rooms[static_cast<size_t>(plan.doors[i].room)].name;
    int columns = 0;
    // Wide characters fill two terminal columns: a name of four Chinese characters takes 8,
    // leaving 8 spaces to reach 16.
    for (wchar_t c : name) columns += c > 0x2E80 ? 2 : 1;
    char figures[64];
    // Fewer than two vertices make no line, so this counts as no route and stays out of the
    // longest walk.
    if (route.Length() < 2) {
      std::snprintf(figures, sizeof figures, "%9s", "none");
    } else {
      std::snprintf(figures, sizeof figures, "%9.2f  %8d", route.GetLength() / 1000.0, route.Length());
      if (route.GetLength() > longest) {
        longest = route.GetLength();
        longestRoom = name;
      }
    }
    out << "  " << Utf8(name) << std::string(columns < 16 ? 16 - columns : 0, ' ') << figures << "\n";
  }
  // Still empty when no door had a route; the summary line is then left out.
  if (!longestRoom.empty()) {
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f", longest / 1000.0);
    out << "longest walk: " << figure << " m, from " << Utf8(longestRoom) << "\n";
  }
  // Closed only now, because each CalMinRoute call works on the open doors.
  for (TDbOpening* door : doors) door->close();
}

}  // namespace qob::report
