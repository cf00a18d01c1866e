// route_bench: the route search on generated floor plans, three ways side
// by side in one run:
//   reference  the plain search (one segment test per table entry, three
//              tables per request);
//   GEOS       the table built with GEOS prepared geometry (covers of each
//              pair's segment), vertex pairs once per request, the plain
//              Dijkstra;
//   fast       the module's search (RouteSearcher, CalMinRoute).
// Figures that would take too long are extrapolated from a random sample of
// the table's entries (marked ~): the sample's mean time per segment test
// times the number of tests the full run makes.
//
// Usage: route_bench [--cap seconds] [n ...]   (default n: 250 500 1000 2000 5000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/route/FloorPlan.h"
#include "bench/route/GeosPeer.h"
#include "check/MinRouteArea.h"
#include "check/geometry/GeometryPrimitives.h"
#include "check/route/RouteSearch.h"
#include "check/route/RouteSearcher.h"

using namespace QobRoute;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Estimate {
  double seconds = 0.0;
  bool sampled = false;
  long long tests = 0;  // segment tests actually run
};

// Mean time of test(i, j) over random table entries until cap seconds have
// passed or every entry has been tried; the figure for all entries.
template <class Test>
Estimate TimeEntries(int n, double cap, Test&& test, std::vector<std::pair<int, int>>* done = nullptr) {
  const long long total = static_cast<long long>(n + 1) * (n + 2) / 2 - (n + 1);
  Estimate e;
  std::mt19937_64 rng(12345);
  const auto t0 = Clock::now();
  // Small tables: every entry, in table order (the real run).
  std::vector<std::pair<int, int>> order;
  if (total <= 60000) {
    for (int i = 1; i <= n; ++i)
      for (int j = 0; j < i; ++j) order.push_back({i, j});
  }
  long long k = 0;
  while (true) {
    int i, j;
    if (!order.empty()) {
      if (k >= static_cast<long long>(order.size())) break;
      std::tie(i, j) = order[static_cast<std::size_t>(k)];
    } else {
      // A uniformly random entry of the lower triangle.
      const long long r = static_cast<long long>(rng() % static_cast<unsigned long long>(total));
      i = static_cast<int>((std::sqrt(8.0 * static_cast<double>(r) + 1.0) + 1.0) / 2.0);
      while (static_cast<long long>(i) * (i - 1) / 2 > r) --i;
      while (static_cast<long long>(i + 1) * i / 2 <= r) ++i;
      j = static_cast<int>(r - static_cast<long long>(i) * (i - 1) / 2);
    }
    test(i, j);
    if (done) done->push_back({i, j});
    ++k;
    if ((k & 15) == 0 && Since(t0) > cap) break;
  }
  const double el = Since(t0);
  e.tests = k;
  e.sampled = k < total;
  e.seconds = el / static_cast<double>(k) * static_cast<double>(total);
  return e;
}

std::string Fmt(double s, bool approx) {
  char buf[64];
  if (s >= 100)
    std::snprintf(buf, sizeof buf, "%s%.0f s", approx ? "~" : "", s);
  else if (s >= 1)
    std::snprintf(buf, sizeof buf, "%s%.2f s", approx ? "~" : "", s);
  else
    std::snprintf(buf, sizeof buf, "%s%.1f ms", approx ? "~" : "", s * 1e3);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  double cap = 3.0;
  std::vector<int> sizes;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--cap") == 0 && a + 1 < argc)
      cap = std::atof(argv[++a]);
    else
      sizes.push_back(std::atoi(argv[a]));
  }
  if (sizes.empty()) sizes = {250, 500, 1000, 2000, 5000};

  std::printf("Route search on generated floor plans (corridors with rooms on both sides).\n");
  std::printf("table: one visibility table (vertex pairs and one start row); request: one whole\n");
  std::printf("CalMinRoute to the exits (union, three starts, searches). ~ = extrapolated from a\n");
  std::printf("random sample of segment tests (sampling capped at %.1f s per figure).\n\n", cap);
  std::printf("%6s | %10s %10s %10s %8s %8s | %10s %10s %10s %8s %8s\n", "n", "table ref", "GEOS", "fast",
              "ref/fast", "GEOS/f", "req. ref", "GEOS", "fast", "ref/fast", "GEOS/f");
  std::vector<std::string> notes;
  for (int target : sizes) {
    Bench::FloorPlan plan = Bench::MakeFloorPlan(Bench::OptionsForVertices(target));
    auto t0 = Clock::now();
    TGGePoly2D area;
    if (!WalkableArea(plan.rooms, plan.passages, area)) {
      std::printf("%6d | the plan's rooms do not unite\n", target);
      continue;
    }
    const double unionTime = Since(t0);
    const int n = area.Length();
    TADSGePoint3d start;
    GetNearestFootOnPoly(area, plan.start->GetOpeningData().m_ptCenter, start);
    std::vector<TADSGePoint3d> ends;
    for (TDbOpening* e : plan.exits) {
      TADSGePoint3d s1, s2, f;
      e->GetOpeningData().GetSidePoints(s1, s2);
      for (const TADSGePoint3d& p : {s1, e->GetOpeningData().m_ptCenter, s2})
        if (GetNearestFootOnPoly(area, p, f)) ends.push_back(f);
    }
    const std::vector<TADSGePoint3d> v = VerticesOf(area);
    const auto node = [&](int i) -> const TADSGePoint3d& { return i == n ? start : v[static_cast<std::size_t>(i)]; };

    // Fast table (the vertex pairs included: a new searcher).
    const int reps = n <= 1000 ? 3 : 1;
    double fastTable = 1e300;
    std::vector<int> table;
    long long segTests = 0;
    AreaVisibility::Stats vstats;
    for (int r = 0; r < reps; ++r) {
      table.clear();
      t0 = Clock::now();
      RouteSearcher rs(area);
      rs.BuildTable(start, table);
      fastTable = std::min(fastTable, Since(t0));
      segTests = rs.SegmentTests();
      vstats = rs.VisibilityStats();
    }

    // Reference table: the segment test of each entry; checked against the fast table.
    TGGePoly2D work(area);
    long long mismatches = 0;
    const Estimate ref = TimeEntries(n, cap, [&](int i, int j) {
      const int s = i < n ? SegmentSight(node(i), node(j), work) : SegmentSight(node(j), node(i), work);
      if (s != table[TableIndex(i, j)]) ++mismatches;
    });
    // GEOS table.
    t0 = Clock::now();
    Bench::GeosPeer geos(area);
    const double prepare = Since(t0);
    long long geosDiff = 0;
    Estimate peer = TimeEntries(n, cap, [&](int i, int j) {
      if (geos.Covers(node(i), node(j)) != table[TableIndex(i, j)]) ++geosDiff;
    });
    peer.seconds += prepare;

    // Requests.
    double fastReq = 1e300;
    TGGePoly2D fastRoute;
    for (int r = 0; r < reps; ++r) {
      TGGePoly2D route;
      t0 = Clock::now();
      MinRouteToOpenings(plan.start, plan.exits, plan.rooms, plan.passages, route, SearchKind::kFast);
      fastReq = std::min(fastReq, Since(t0));
      fastRoute = route;
    }
    // Reference request: the union, three tables, three searches (a segment
    // test per target and settled vertex, plus the direct one).
    const double perTest = ref.seconds / (static_cast<double>(n + 1) * (n + 2) / 2 - (n + 1));
    const double searchTests = 3.0 * static_cast<double>(ends.size()) * (n + 1);
    double refReq = unionTime + 3.0 * ref.seconds + searchTests * perTest;
    bool refReqApprox = true;
    if (refReq < cap) {
      TGGePoly2D route;
      t0 = Clock::now();
      MinRouteToOpenings(plan.start, plan.exits, plan.rooms, plan.passages, route, SearchKind::kReference);
      refReq = Since(t0);
      refReqApprox = false;
      bool same = route.Length() == fastRoute.Length();
      for (int i = 0; same && i < route.Length(); ++i) same = *route.GetAt(i) == *fastRoute.GetAt(i);
      if (!same) notes.push_back("n=" + std::to_string(n) + ": reference and fast routes DIFFER");
    }
    // GEOS request: union, vertex pairs once, three start rows and the
    // targets' rows, three plain Dijkstra searches.
    const double perCover = (peer.seconds - prepare) / (static_cast<double>(n + 1) * (n + 2) / 2 - (n + 1));
    t0 = Clock::now();
    for (int s = 0; s < 3; ++s) {
      std::vector<PathRecord> paths;
      ShortestVertexPaths(table, v, start, paths);
    }
    const double dijkstra = Since(t0);
    const double geosReq = unionTime + prepare +
                           perCover * (static_cast<double>(n) * (n - 1) / 2 + 3.0 * n + static_cast<double>(ends.size()) * n) +
                           dijkstra;
    std::printf("%6d | %10s %10s %10s %8.0f %8.1f | %10s %10s %10s %8.0f %8.1f\n", n, Fmt(ref.seconds, ref.sampled).c_str(),
                Fmt(peer.seconds, peer.sampled).c_str(), Fmt(fastTable, false).c_str(), ref.seconds / fastTable,
                peer.seconds / fastTable, Fmt(refReq, refReqApprox).c_str(), Fmt(geosReq, true).c_str(),
                Fmt(fastReq, false).c_str(), refReq / fastReq, geosReq / fastReq);
    std::fflush(stdout);
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "n=%d: reference %lld of %lld entries timed, %lld differ from fast; GEOS %lld timed, %lld differ; "
                  "fast: %lld triangles entered, %lld walks, %lld segment tests; union %.1f ms; route %d points",
                  n, ref.tests, static_cast<long long>(n + 1) * (n + 2) / 2 - (n + 1), mismatches, peer.tests, geosDiff,
                  static_cast<long long>(vstats.expanded), static_cast<long long>(vstats.walked), segTests, unionTime * 1e3,
                  fastRoute.Length());
    notes.push_back(buf);
  }
  std::printf("\n");
  for (const std::string& s : notes) std::printf("%s\n", s.c_str());
  return 0;
}
