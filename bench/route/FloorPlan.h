#pragma once
// Generated floor plans for the route benchmark and tests: parallel
// corridors with rooms on both sides, a door from every room into its
// corridor, and a spine corridor along the west end joined to every
// corridor by a door. All walls are axis-parallel and share lines, as in
// real plans (many collinear vertices).

#include <cstdint>
#include <memory>
#include <vector>

#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace QobRoute::Bench {

struct PlanOptions {
  int corridors = 1;          // parallel corridor bands
  int roomsPerSide = 4;       // rooms on each side of every corridor
  double roomWidth = 3600.0;  // mm, varied by up to +-jitter
  double roomDepth = 5000.0;
  double corridorWidth = 1800.0;
  double wall = 200.0;
  double doorWidth = 900.0;
  double jitter = 600.0;      // random variation of room widths (multiples of snap)
  double snap = 100.0;        // coordinates are multiples of this
  bool doorsAtCorners = false;  // some doors flush with a room corner
  std::uint32_t seed = 1;
};

struct FloorPlan {
  std::vector<TGGePoly2D> rooms;                  // room outlines (the spine and corridors first)
  std::vector<std::unique_ptr<TDbOpening>> doors; // every door (room doors, then spine doors)
  std::vector<TDbOpening*> passages;              // the doors the walk may use (all of them)
  std::vector<TDbOpening*> exits;                 // destination openings: the spine's far end doors
  TDbOpening* start = nullptr;                    // the door a request starts from (far end room)
};

FloorPlan MakeFloorPlan(const PlanOptions& options);

// Options whose plan has a walkable outline of about n vertices.
PlanOptions OptionsForVertices(int n, std::uint32_t seed = 1);

}  // namespace QobRoute::Bench
