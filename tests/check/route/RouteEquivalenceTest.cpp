// The fast route search against the plain one: over generated floor plans,
// random rectilinear outlines and near-degenerate ones, every table entry,
// every path record and every route must be the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "bench/route/FloorPlan.h"
#include "check/MinRouteArea.h"
#include "check/geometry/GeometryPrimitives.h"
#include "check/route/RouteSearch.h"
#include "check/route/IndexedSegmentTest.h"
#include "check/route/RouteSearcher.h"
#include "interfaces/kernel/GeTolerance.h"
#include "tests/check/route/RouteTestSupport.h"

using namespace QobRoute;
using RouteTest::Points;
using RouteTest::Poly;
using RouteTest::Rect;

namespace {

// Start points and targets for an outline: feet of random points on it,
// random points inside it, and a few vertices.
std::vector<TADSGePoint3d> ProbePoints(TGGePoly2D& area, std::mt19937& rng, int count) {
  TADSGePoint3d lo, hi;
  area.GetExtend(lo, hi);
  std::uniform_real_distribution<double> ux(lo.x - 500, hi.x + 500), uy(lo.y - 500, hi.y + 500);
  std::vector<TADSGePoint3d> out;
  for (int k = 0; k < 4 * count && static_cast<int>(out.size()) < count; ++k) {
    const TADSGePoint3d p(std::round(ux(rng)), std::round(uy(rng)), 0.0);
    if (k % 3 == 0) {
      if (RelationPointPoly(p, area) == 3) out.push_back(p);
    } else {
      TADSGePoint3d foot;
      if (GetNearestFootOnPoly(area, p, foot)) out.push_back(foot);
    }
  }
  out.push_back(*area.GetAt(static_cast<int>(rng() % static_cast<unsigned>(area.Length()))));
  return out;
}

// Compares everything for one outline; returns the number of table entries.
void ExpectSameSearch(const TGGePoly2D& area, std::mt19937& rng, int starts, const std::string& what) {
  TGGePoly2D work(area);
  const std::vector<TADSGePoint3d> points = ProbePoints(work, rng, starts + 3);
  // The indexed segment test on its own: vertex pairs and probe points.
  IndexedSegmentTest indexed(area);
  ASSERT_TRUE(indexed.Usable()) << what;
  const std::vector<TADSGePoint3d> v = VerticesOf(area);
  for (int k = 0; k < 60; ++k) {
    const TADSGePoint3d& a = k % 2 ? v[rng() % v.size()] : points[rng() % points.size()];
    const TADSGePoint3d& b = v[rng() % v.size()];
    ASSERT_EQ(indexed.Sight(a, b), SegmentSight(a, b, work)) << what << " segment " << k;
  }
  RouteSearcher fast(area);
  const std::vector<TADSGePoint3d> targets(points.begin() + starts, points.end());
  for (int s = 0; s < starts && s < static_cast<int>(points.size()); ++s) {
    const TADSGePoint3d start = points[static_cast<std::size_t>(s)];
    std::vector<int> plainTable, fastTable;
    BuildVisibilityTable(area, start, plainTable);
    fast.BuildTable(start, fastTable);
    ASSERT_EQ(plainTable.size(), fastTable.size()) << what;
    for (std::size_t k = 0; k < plainTable.size(); ++k) {
      if (plainTable[k] != fastTable[k] && getenv("ROUTE_DUMP")) {
        for (auto& [x, y] : Points(area)) printf("{%.17g,%.17g},", x, y);
        printf("\nstart %.17g %.17g\n", start.x, start.y);
      }
      ASSERT_EQ(plainTable[k], fastTable[k]) << what << " start " << s << " entry " << k << " of " << plainTable.size();
    }
    std::vector<PathRecord> plainPaths, fastPaths;
    ShortestVertexPaths(plainTable, VerticesOf(area), start, plainPaths);
    fast.Paths(start, fastPaths);
    ASSERT_EQ(plainPaths, fastPaths) << what << " start " << s;
    TGGePoly2D plainRoute, fastRoute;
    const double a = SearchRouteToTargets(plainTable, area, start, targets, plainRoute);
    const double b = fast.Search(start, targets, fastRoute);
    EXPECT_EQ(a, b) << what;
    EXPECT_EQ(Points(plainRoute), Points(fastRoute)) << what << " start " << s;
  }
}

// Union of random rectangles on a coarse grid: rectilinear outlines with
// many collinear vertices, notches one grid step wide, touching corners.
bool RandomRectilinear(std::mt19937& rng, TGGePoly2D& area) {
  std::uniform_int_distribution<int> c(0, 8), s(1, 4);
  std::vector<TGGePoly2D> rects;
  int x = 0, y = 0;
  const int count = 3 + static_cast<int>(rng() % 4);
  for (int k = 0; k < count; ++k) {
    const int w = s(rng), h = s(rng);
    rects.push_back(Rect(x * 500.0, y * 500.0, (x + w) * 500.0, (y + h) * 500.0));
    // The next one overlaps this one.
    x = x + static_cast<int>(rng() % static_cast<unsigned>(w)) - static_cast<int>(rng() % 2);
    y = y + static_cast<int>(rng() % static_cast<unsigned>(h)) + (rng() % 2 == 0 ? 1 : -1);
    (void)c;
  }
  return UniteRooms(rects, area);
}

}  // namespace

TEST(RouteEquivalence, GeneratedFloorPlans) {
  // Small plans (one or two rooms a side) keep the plain tables quick.
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    Bench::PlanOptions o;
    o.seed = seed;
    o.corridors = seed == 8 ? 1 : 1 + static_cast<int>(seed % 2);
    o.roomsPerSide = seed == 8 ? 2 : 1;
    o.jitter = seed % 4 == 0 ? 0.0 : 600.0;
    o.doorsAtCorners = seed % 3 != 0;
    Bench::FloorPlan plan = Bench::MakeFloorPlan(o);
    TGGePoly2D area;
    ASSERT_TRUE(WalkableArea(plan.rooms, plan.passages, area)) << seed;
    std::mt19937 rng(seed);
    ExpectSameSearch(area, rng, seed == 8 || o.corridors == 2 ? 1 : 2, "plan " + std::to_string(seed) + " n=" + std::to_string(area.Length()));
  }
}

TEST(RouteEquivalence, RandomRectilinearOutlines) {
  int tried = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    TGGePoly2D area;
    if (!RandomRectilinear(rng, area)) continue;
    ++tried;
    ExpectSameSearch(area, rng, 2, "rectilinear " + std::to_string(seed));
  }
  EXPECT_GT(tried, 20);
}

TEST(RouteEquivalence, NearDegenerateOutlines) {
  const double e = GeEps;
  std::vector<std::pair<std::string, TGGePoly2D>> cases = {
      // Two rooms joined by a passage one tolerance wide.
      {"sliver passage", Poly({{0, 0}, {1000, 0}, {1000, 500}, {1500, 500}, {1500, 0}, {2500, 0}, {2500, 1000},
                               {1500, 1000}, {1500, 500 + e}, {1000, 500 + e}, {1000, 1000}, {0, 1000}})},
      // Collinear vertices nudged off their line by less than, about and
      // more than the tolerance.
      {"nudged", Poly({{0, 0}, {500, e / 2}, {1000, 0}, {1500, -e}, {2000, 0}, {2500, 3 * e}, {3000, 0}, {3000, 1000},
                       {2000, 1000}, {2000, 400}, {1000, 400 + 2 * e}, {1000, 1000}, {0, 1000}})},
      // A notch whose mouth corners are a tolerance from the far wall's line.
      {"notch", Poly({{0, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}, {2000, 200}, {1000, 200}, {1000, 1000 - e},
                      {0, 1000 - e}})},
      // A door flush with a room corner, its passage 100 tolerances proud.
      {"door at corner", Poly({{0, 0}, {4000, 0}, {4000, 3000}, {900.1, 3000}, {900.1, 3200}, {-0.1, 3200},
                               {-0.1, 3000}, {0, 3000}})},
      // Vertices in line across a gap: segments through vertices.
      {"aligned teeth", Poly({{0, 0}, {4000, 0}, {4000, 1000}, {3000, 1000}, {3000, 2000}, {2000, 2000}, {2000, 1000},
                              {1000, 1000}, {1000, 2000}, {0, 2000}})},
  };
  // Random small nudges of a rectilinear outline's vertices.
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    std::mt19937 rng(seed * 7919u);
    TGGePoly2D area;
    if (!RandomRectilinear(rng, area)) continue;
    std::uniform_int_distribution<int> pick(0, 5);
    const double nudges[] = {0.0, e / 4, e / 2, e, 2 * e, 5 * e};
    TGGePoly2D moved(1);
    for (int i = 0; i < area.Length(); ++i) {
      TADSGePoint3d p = *area.GetAt(i);
      p.x += nudges[pick(rng)] * (rng() % 2 ? 1 : -1);
      p.y += nudges[pick(rng)] * (rng() % 2 ? 1 : -1);
      moved.AppendNode(p);
    }
    cases.push_back({"nudged rectilinear " + std::to_string(seed), moved});
  }
  for (auto& [name, area] : cases) {
    std::mt19937 rng(42);
    ExpectSameSearch(area, rng, 3, name);
  }
}

TEST(RouteEquivalence, RandomStarOutlinesOnAGrid) {
  // Star-shaped outlines with vertices snapped to a 100 grid (many collinear
  // triples, segments through vertices), some nudged by tolerance-sized
  // amounts.
  const double e = GeEps;
  const double nudges[] = {0.0, 0.0, e / 3, e, 3 * e, 6 * e};
  for (std::uint32_t seed = 1; seed <= 80; ++seed) {
    std::mt19937 rng(seed * 104729u);
    const int k = 6 + static_cast<int>(rng() % 14);
    std::vector<double> angles;
    std::uniform_real_distribution<double> ua(0.0, 2.0 * 3.14159265358979), ur(300.0, 1500.0);
    for (int i = 0; i < k; ++i) angles.push_back(ua(rng));
    std::sort(angles.begin(), angles.end());
    TGGePoly2D area(1);
    for (double a : angles) {
      const double r = ur(rng);
      TADSGePoint3d p(std::round(r * std::cos(a) / 100.0) * 100.0, std::round(r * std::sin(a) / 100.0) * 100.0, 0.0);
      if (seed % 2 == 0) {
        p.x += nudges[rng() % 6] * (rng() % 2 ? 1 : -1);
        p.y += nudges[rng() % 6] * (rng() % 2 ? 1 : -1);
      }
      if (area.Length() > 0 && *area.GetAt(area.Length() - 1) == p) continue;
      area.AppendNode(p);
    }
    if (area.Length() < 3 || *area.GetAt(0) == *area.GetAt(area.Length() - 1)) continue;
    ExpectSameSearch(area, rng, 2, "star " + std::to_string(seed));
  }
}

TEST(RouteEquivalence, PassagesAFewTolerancesWide) {
  // Two rooms joined by a channel whose width is about the tolerance, with
  // its mouth corners in line with other vertices or not.
  const double e = GeEps;
  int k = 0;
  for (double w : {e / 2, e, 2 * e, 4 * e, 8 * e}) {
    for (double y : {500.0, 500.0 + e / 3}) {
      const TGGePoly2D area = Poly({{0, 0}, {1000, 0}, {1000, y}, {1500, y}, {1500, 0}, {2500, 0}, {2500, 1000},
                                    {1500, 1000}, {1500, y + w}, {1000, y + w}, {1000, 1000}, {0, 1000}});
      std::mt19937 rng(++k);
      ExpectSameSearch(area, rng, 3, "channel " + std::to_string(w) + " at " + std::to_string(y));
    }
  }
}

TEST(RouteEquivalence, StartInLineWithASliverTriangle) {
  // The start lies on an edge whose line runs on through two more vertices
  // (a sliver of the triangulation): it must be placed in the triangle it
  // is in, not in the one whose sides' lines pass through it.
  const TGGePoly2D area = Poly({{-500.001, 499.998}, {-0.002, 500.0005}, {-0.002, 0.00025}, {500, 0.002},
                                {499.99975, 500.00025}, {999.9995, 500.001}, {999.9995, 1500}, {2000.00025, 1500.001},
                                {1999.9995, 3500.0005}, {-0.001, 3500.002}, {0.001, 1499.9995}, {-500.005, 1500}});
  const TADSGePoint3d start(0.00099399885750124694, 1506.0006500001812, 0.0);
  std::vector<int> plain, fast;
  BuildVisibilityTable(area, start, plain);
  RouteSearcher(area).BuildTable(start, fast);
  EXPECT_EQ(plain, fast);
  EXPECT_EQ(plain[TableIndex(12, 0)], -1);
}

TEST(RouteEquivalence, OutlineWithArcsUsesTheSegmentTest) {
  // A single room is used as it is, arcs included; the segment test follows
  // the arcs, so the fast search must too (it leaves such outlines to it).
  TGGePoly2D area(1);
  area.AppendNode({0, 0, 0});
  area.AppendNode({2000, 0, 0});
  area.AppendNode({2000, 1000, 0}, -0.6);  // the top bulges into the room
  area.AppendNode({0, 1000, 0});
  for (const TADSGePoint3d& start : {TADSGePoint3d(1000, 100, 0), TADSGePoint3d(1000, 0, 0)}) {
    std::vector<int> plain, fast;
    BuildVisibilityTable(area, start, plain);
    RouteSearcher(area).BuildTable(start, fast);
    EXPECT_EQ(plain, fast);
    // The corners under the arc do not see each other.
    EXPECT_EQ(plain[TableIndex(3, 2)], -1);
  }
}

TEST(RouteEquivalence, WholeRequestsOnFloorPlans) {
  for (std::uint32_t seed = 11; seed <= 12; ++seed) {
    Bench::PlanOptions o;
    o.seed = seed;
    o.roomsPerSide = 1;
    o.corridors = 1;
    o.doorsAtCorners = seed == 12;
    Bench::FloorPlan plan = Bench::MakeFloorPlan(o);
    TGGePoly2D fast, plain;
    MinRouteToOpenings(plan.start, plan.exits, plan.rooms, plan.passages, fast, SearchKind::kFast);
    MinRouteToOpenings(plan.start, plan.exits, plan.rooms, plan.passages, plain, SearchKind::kReference);
    EXPECT_GE(fast.Length(), 2) << seed;
    EXPECT_EQ(Points(fast), Points(plain)) << seed;
  }
}
