// The point-polygon test in both intersection modes, and the polyline
// offset, on generated outlines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "check/QobChkFuncExport.h"
#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/GeTolerance.h"

namespace {

// A star-shaped outline of n vertices (radius 4000 to 6000 mm), clockwise.
TGGePoly2D Star(int n) {
  // The fixed seed gives both modes the same outline for a given n, so their times can be
  // compared.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> radius(4000, 6000);
  TGGePoly2D poly(1);
  for (int i = 0; i < n; ++i) {
    // The minus sign makes the walk clockwise: with n = 8, i = 2 gives -pi/2, a vertex straight
    // below the origin.
    const double a = -2 * std::numbers::pi * i / n;
    const double r = radius(rng);
    poly.AppendNode(TADSGePoint3d(r * std::cos(a), r * std::sin(a), 0), 0.0, 0);
  }
  return poly;
}

std::vector<TADSGePoint3d> Probes() {
  std::mt19937 rng(11);
  // The square reaches 500 mm past the largest star radius, so probes can land outside the outline
  // as well as inside.
  std::uniform_real_distribution<double> c(-6500, 6500);
  std::vector<TADSGePoint3d> pts;
  for (int i = 0; i < 256; ++i) pts.emplace_back(c(rng), c(rng), 0);
  return pts;
}

void PointInPolygon(benchmark::State& state, int fastMode) {
  TGGePoly2D poly = Star(static_cast<int>(state.range(0)));
  const std::vector<TADSGePoint3d> probes = Probes();
  // The mode is a global: it is put back to 0 after the loop, or the next benchmark in this
  // process would inherit it.
  QobGeLib::g_bFastCalMode = fastMode;
  std::size_t i = 0;
  int inside = 0;
  for (auto _ : state) {
    // Cycles through the 256 probes (i = 256 takes probe 0 again) and counts results equal to 3,
    // so that the answer is used.
    inside += RelationPointPoly(probes[i++ % probes.size()], poly) == 3;
    benchmark::DoNotOptimize(inside);
  }
  QobGeLib::g_bFastCalMode = 0;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_PointInPolygonKernel(benchmark::State& state) { PointInPolygon(state, 0); }
void BM_PointInPolygonFast(benchmark::State& state) { PointInPolygon(state, 1); }
BENCHMARK(BM_PointInPolygonKernel)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_PointInPolygonFast)->Arg(8)->Arg(64)->Arg(512);

// A comb: n teeth 400 wide with gaps of 400; an offset of 100 stays clean,
// one of 300 closes the gaps and is repaired.
TGGePoly2D Comb(int teeth) {
  TGGePoly2D poly(1);
  poly.AppendNode(TADSGePoint3d(0, 0, 0), 0.0, 0);
  // Each tooth adds four vertices and ends at the x where the next one starts: 4 teeth give 1 + 16
  // + 1 = 18 vertices.
  for (int t = 0; t < teeth; ++t) {
    const double x = t * 800.0;
    poly.AppendNode(TADSGePoint3d(x, 2000, 0), 0.0, 0);
    poly.AppendNode(TADSGePoint3d(x + 400, 2000, 0), 0.0, 0);
    poly.AppendNode(TADSGePoint3d(x + 400, 1000, 0), 0.0, 0);
    poly.AppendNode(TADSGePoint3d(x + 800, 1000, 0), 0.0, 0);
  }
  poly.AppendNode(TADSGePoint3d(teeth * 800.0, 0, 0), 0.0, 0);
  return poly;
}

void Offset(benchmark::State& state, double dist) {
  const TGGePoly2D comb = Comb(static_cast<int>(state.range(0)));
  TGGePoly2D result;
  for (auto _ : state) {
    QobChkFuncExport::OffsetPolyline(dist, comb, result);
    benchmark::DoNotOptimize(result.Length());
  }
}

void BM_OffsetClean(benchmark::State& state) { Offset(state, 100.0); }
void BM_OffsetRepaired(benchmark::State& state) { Offset(state, 300.0); }
BENCHMARK(BM_OffsetClean)->Arg(4)->Arg(32);
BENCHMARK(BM_OffsetRepaired)->Arg(4)->Arg(32);

}  // namespace
