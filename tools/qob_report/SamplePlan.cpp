/*
 * Draws a small floor into a new drawing and returns a record of what was drawn. The callback
 * handed to OpenDrawing does the work and fills the captured plan as it goes: each outline is
 * computed once, then used both for the drawn entity and for the stored room. A door records the
 * index of the room appended just before it, so a room must be pushed before its door. The
 * corridor and the exit follow the loops, which keeps them last in their lists.
 */
#include "tools/qob_report/SamplePlan.h"

#include <array>
#include <cmath>
#include <numbers>

#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/TDbFloorRect.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TDbSpace.h"

namespace qob::report {
namespace {

// This is the grid step, not the clear width. Half a wall comes off at each inner partition, so
// end rooms are 5900 wide and the three between them 5800.
constexpr double kRoomWidth = 6000.0;
constexpr double kRoomDepth = 5000.0;
constexpr double kCorridorWidth = 2400.0;
constexpr double kWall = 200.0;
constexpr double kDoorWidth = 900.0;
constexpr int kRoomsPerSide = 5;

// With x0 < x1 and y0 < y1 the corners run counter-clockwise; the first corner is not repeated at
// the end.
TGGePoly2D Rectangle(double x0, double y0, double x1, double y1) {
  TGGePoly2D poly(1);
  poly.AppendNode(TADSGePoint3d(x0, y0, 0));
  poly.AppendNode(TADSGePoint3d(x1, y0, 0));
  poly.AppendNode(TADSGePoint3d(x1, y1, 0));
  poly.AppendNode(TADSGePoint3d(x0, y1, 0));
  return poly;
}

// The label goes to the middle of the extents, which lies inside the outline because the outlines
// passed here are rectangles.
AcDbObjectId AddRoom(AcDbDatabase& db, const std::wstring& name, const TGGePoly2D& outline) {
  auto* room = new TDbSpace();
  room->SetOutline(outline);
  room->SetName(name.c_str());
  TADSGePoint3d min, max;
  outline.GetExtend(min, max);
  room->SetLabelPoint(TADSGePoint3d((min.x + max.x) / 2, (min.y + max.y) / 2, 0));
  return qob::host::AddToModelSpace(room, &db);
}

AcDbObjectId AddDoor(AcDbDatabase& db, double x, double y, double angle, unsigned char quadrant) {
  TOpeningData data;
  data.m_ptCenter = TADSGePoint3d(x, y, 0);
  data.m_dWidth = kDoorWidth;
  data.m_dAngle = angle;
  data.m_nQuadrant = quadrant;
  data.m_dWallThickness = kWall;
  return qob::host::AddToModelSpace(new TDbOpening(data), &db);
}

}  // namespace

SamplePlan OpenSamplePlan() {
  // The first five names go to the north side, the last five to the south: side 1, i 2 reads index
  // 7. Raising kRoomsPerSide without adding names would leave null entries, from which no
  // std::wstring can be built.
  static const std::array<const wchar_t*, 2 * kRoomsPerSide> names = {
      L"主卧", L"次卧", L"经理室", L"会议室", L"卫生间",
      L"办公室", L"厕所", L"楼梯间", L"盥洗室", L"门厅"};
  SamplePlan plan;
  plan.floorText = L"1-3";
  plan.document = qob::host::OpenDrawing([&](AcDbDatabase& db) {
    const double length = kRoomsPerSide * kRoomWidth;
    const double north = kCorridorWidth + kWall;  // first y of the north rooms
    const double south = -kWall;                  // last y of the south rooms
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < kRoomsPerSide; ++i) {
        const double x0 = i * kRoomWidth + (i ? kWall / 2 : 0);
        const double x1 = (i + 1) * kRoomWidth - (i + 1 < kRoomsPerSide ? kWall / 2 : 0);
        SampleRoom room;
        room.name = names[static_cast<size_t>(side * kRoomsPerSide + i)];
        room.outline = side == 0 ? Rectangle(x0, north, x1, north + kRoomDepth)
                                 : Rectangle(x0, south - kRoomDepth, x1, south);
        room.id = AddRoom(db, room.name, room.outline);
        plan.rooms.push_back(room);
        // The door sits in the wall between room and corridor, centred on
        // the wall's axis, facing into the room.
        const double doorX = (x0 + x1) / 2;
        // The wall axis is at y 2500 on the north side (between 2400 and 2600) and at -100 on the
        // south side.
        const double doorY = side == 0 ? kCorridorWidth + kWall / 2 : -kWall / 2;
        plan.doors.push_back({AddDoor(db, doorX, doorY, 0.0, side == 0 ? 0 : 2),
                              static_cast<int>(plan.rooms.size()) - 1});
      }
    }
    SampleRoom corridor;
    corridor.name = L"走廊";
    corridor.outline = Rectangle(0, 0, length, kCorridorWidth);
    corridor.id = AddRoom(db, corridor.name, corridor.outline);
    plan.rooms.push_back(corridor);
    // The exit: a door in the corridor's east wall.
    plan.doors.push_back({AddDoor(db, length + kWall / 2, kCorridorWidth / 2,
                                  std::numbers::pi / 2, 3), -1});

    // The corners come to (-1000, -7000) and (31000, 8600), so the frame encloses every room and
    // the exit's wall.
    auto* frame = new TDbFloorRect(TADSGePoint3d(-1000, -kRoomDepth - 2000, 0),
                                   TADSGePoint3d(length + 1000, north + kRoomDepth + 1000, 0),
                                   plan.floorText.c_str());
    plan.floorFrame = qob::host::AddToModelSpace(frame, &db);
  }, L"sample-floor.dwg");
  return plan;
}

}  // namespace qob::report
