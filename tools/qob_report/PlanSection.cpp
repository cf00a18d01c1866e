// The sample plan's rooms: area, pinyin initials of the name, the room type
// from the bundled keyword list, and the floor number of the floor frame.
#include <cstdio>
#include <ostream>

#include "check/QobChkFuncExport.h"
#include "config/ParaseCfgFile.h"
#include "tools/qob_report/Report.h"

namespace qob::report {

void PlanSection(Context& context) {
  std::ostream& out = context.out;
  const SamplePlan& plan = context.plan;
  Heading(out, "Floor plan");
  out << plan.rooms.size() << " rooms, " << plan.doors.size() << " doors (the last is the exit)\n";
  out << "floor frame text \"" << Utf8(plan.floorText) << "\" is floor "
      << QobChkFuncExport::GetFloorRectNum(CString(plan.floorText.c_str())) << "\n";

  CParaseCfgFile types(CString((context.dataDir / "room-types.ini").wstring().c_str()));
  out << "keyword list: " << (context.dataDir / "room-types.ini").filename().string() << ", report title \""
      << Utf8(types.GetTypeValue(L"Report", L"Title").str()) << "\"\n\n";
  out << "  room        area m2  initials  type\n";
  for (const SampleRoom& room : plan.rooms) {
    CString initials;
    QobChkFuncExport::GetWord1stLetter(CString(room.name.c_str()), initials);
    CString type;
    if (!types.GetMainType(L"RoomType", CString(room.name.c_str()), type, false)) type = L"-";
    char area[32];
    std::snprintf(area, sizeof area, "%8.2f", room.outline.PathArea() / 1e6);
    std::string name = Utf8(room.name);
    // Chinese characters take two columns on a terminal.
    int columns = 0;
    for (wchar_t c : room.name) columns += c > 0x2E80 ? 2 : 1;
    out << "  " << name << std::string(columns < 10 ? 10 - columns : 0, ' ') << area << "  "
        << Utf8(initials.str()) << std::string(initials.GetLength() < 8 ? 8 - initials.GetLength() : 0, ' ')
        << "  " << Utf8(type.str()) << "\n";
  }
}

}  // namespace qob::report
