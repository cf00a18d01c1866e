/*
 * Lays out a plan from south to north in bands of rooms, corridor, rooms, with a spine corridor to
 * the west at negative x. Room widths are drawn once and reused on both sides of each corridor,
 * which keeps the cross walls in line. Doors are heap objects owned by the plan; start, passages
 * and exits are plain pointers into them, so they stay valid when the vectors grow but not after
 * the plan is gone.
 */
#include "bench/route/FloorPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace QobRoute::Bench {

namespace {

TGGePoly2D Rect(double x1, double y1, double x2, double y2) {
  TGGePoly2D p(1);
  p.AppendNode({x1, y1, 0.0});
  p.AppendNode({x2, y1, 0.0});
  p.AppendNode({x2, y2, 0.0});
  p.AppendNode({x1, y2, 0.0});
  return p;
}

std::unique_ptr<TDbOpening> Door(double cx, double cy, double angle, double width, double wall) {
  TOpeningData d;
  d.m_ptCenter = {cx, cy, 0.0};
  d.m_dAngle = angle;
  d.m_dWidth = width;
  d.m_dWallThickness = wall;
  d.m_bLinear = 1;
  return std::make_unique<TDbOpening>(d);
}

}  // namespace

FloorPlan MakeFloorPlan(const PlanOptions& o) {
  FloorPlan plan;
  std::mt19937 rng(o.seed);
  const auto snapped = [&](double v) { return std::round(v / o.snap) * o.snap; };
  const double t = o.wall;
  // Jitter is drawn in whole snaps: 600 / 100 gives -6 to 6, so a 3600 room becomes 3000 to 4200
  // wide.
  const int steps = std::max(0, static_cast<int>(o.jitter / o.snap));
  std::uniform_int_distribution<int> jit(-steps, steps);
  // Room x ranges along a corridor (shared by both sides: walls in line).
  std::vector<std::pair<double, double>> xs;
  double x = 0.0;
  for (int i = 0; i < o.roomsPerSide; ++i) {
    const double w = snapped(o.roomWidth + jit(rng) * o.snap);
    xs.push_back({x, x + w});
    x += w + t;
  }
  const double corridorEnd = x - t;
  const double band = 2.0 * (o.roomDepth + t) + o.corridorWidth;  // one band: rooms, corridor, rooms
  const double spineW = o.corridorWidth;
  const double spineX1 = -t - spineW, spineX2 = -t;
  // Walls separate the bands but do not close the ends: with the defaults a band is 12200, and
  // three make 3 * 12200 + 2 * 200 = 37000.
  const double totalH = o.corridors * band + (o.corridors - 1) * t;
  plan.rooms.push_back(Rect(spineX1, 0.0, spineX2, totalH));
  std::vector<TGGePoly2D> rooms;
  // Held back until the room doors are in, because the start door is found by its index among
  // those.
  std::vector<std::unique_ptr<TDbOpening>> spineDoors;
  for (int b = 0; b < o.corridors; ++b) {
    const double y0 = b * (band + t);
    const double cy1 = y0 + o.roomDepth + t, cy2 = cy1 + o.corridorWidth;
    plan.rooms.push_back(Rect(0.0, cy1, corridorEnd, cy2));
    spineDoors.push_back(Door(-t / 2.0, (cy1 + cy2) / 2.0, std::numbers::pi / 2.0, o.doorWidth, t));
    for (int side = 0; side < 2; ++side) {
      const double ry1 = side == 0 ? y0 : cy2 + t;
      const double ry2 = ry1 + o.roomDepth;
      const double wallY = side == 0 ? cy1 - t / 2.0 : cy2 + t / 2.0;
      for (const auto& [rx1, rx2] : xs) {
        rooms.push_back(Rect(rx1, ry1, rx2, ry2));
        const double free = rx2 - rx1 - o.doorWidth;
        double dx;
        // A room narrower than its door would give a negative upper bound, which the distribution
        // does not allow. With 2700 free, the draw is 0 to 27 snaps, then clamped to 100 to 2600.
        std::uniform_int_distribution<int> pos(0, std::max(0, static_cast<int>(free / o.snap)));
        if (o.doorsAtCorners && rng() % 3 == 0)
          dx = (rng() % 2 == 0) ? 0.0 : free;
        else
          dx = std::clamp(pos(rng) * o.snap, o.snap, std::max(o.snap, free - o.snap));
        plan.doors.push_back(Door(rx1 + dx + o.doorWidth / 2.0, wallY, 0.0, o.doorWidth, t));
      }
    }
  }
  for (auto& r : rooms) plan.rooms.push_back(std::move(r));
  // The start: the door of the last room of the first corridor's south side.
  plan.start = plan.doors[static_cast<std::size_t>(o.roomsPerSide - 1)].get();
  for (auto& d : spineDoors) plan.doors.push_back(std::move(d));
  // Runs before the exit doors are added, so passages holds the room and spine doors but not the
  // exits.
  for (auto& d : plan.doors) plan.passages.push_back(d.get());
  // Exits: two doors in the spine's end walls.
  plan.doors.push_back(Door((spineX1 + spineX2) / 2.0, -t / 2.0, 0.0, o.doorWidth, t));
  plan.exits.push_back(plan.doors.back().get());
  plan.doors.push_back(Door((spineX1 + spineX2) / 2.0, totalH + t / 2.0, 0.0, o.doorWidth, t));
  plan.exits.push_back(plan.doors.back().get());
  return plan;
}

PlanOptions OptionsForVertices(int n, std::uint32_t seed) {
  // About 8 vertices per room (4 corners, 2 at its door, 2 where the door
  // meets the corridor), 6 per corridor.
  PlanOptions o;
  o.seed = seed;
  // For n = 1000: 124 rooms, sqrt(3.1) rounds to 2 corridors, and 124 / 4 gives 31 rooms per side.
  // The square root makes the plan grow in both directions.
  const int rooms = std::max(2, (n - 8) / 8);
  o.corridors = std::max(1, static_cast<int>(std::lround(std::sqrt(rooms / 40.0))));
  o.roomsPerSide = std::max(1, rooms / (2 * o.corridors));
  return o;
}

}  // namespace QobRoute::Bench
