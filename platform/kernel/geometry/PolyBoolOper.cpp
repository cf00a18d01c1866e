// QobExport2::PolyBoolOper: boolean operations of closed outlines through
// Clipper, arcs flattened within a chord tolerance.

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/QobExport2.h"
#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

namespace {

// Clipper works on integers: 1e4 units per millimetre keeps rounding far
// below GeEps and leaves room for coordinates up to 1e14 mm.
constexpr double kScale = 1.0e4;

ClipperLib::IntPoint ToInt(const TADSGePoint3d& p) {
  return {static_cast<ClipperLib::cInt>(std::llround(p.x * kScale)),
          static_cast<ClipperLib::cInt>(std::llround(p.y * kScale))};
}

// The outline as a Clipper path, arcs flattened so that no chord strays more
// than the chord tolerance from its arc.
ClipperLib::Path ToPath(const TGGePoly2D& poly) {
  ClipperLib::Path path;
  const int n = poly.Length();
  TGGeCurveSegment seg;
  for (int i = 0; i < n; ++i) {
    path.push_back(ToInt(*poly.GetAt(i)));
    if (poly.Nth(i, seg) != 5100 || !seg.Is(TGGeCurveSegment::kArc)) continue;
    const double r = seg.GetRadius();
    const double sweep = std::fabs(seg.GetSweep());
    const double tol = std::min(QobExport2::PolyBoolChordTol, r);
    const double step = 2.0 * std::acos(1.0 - tol / r);
    const int chords = std::clamp(static_cast<int>(std::ceil(sweep / std::max(step, 1e-6))), 1, 100000);
    const double len = seg.GetLength();
    for (int k = 1; k < chords; ++k) path.push_back(ToInt(seg.Polar(len * k / chords)));
  }
  return path;
}

}  // namespace

namespace QobExport2 {

int PolyBoolOper(const TGGePoly2D& a, const TGGePoly2D& b, TDPtrList<TGGePoly2D>& result, int nOperType) {
  ClipperLib::ClipType type;
  switch (nOperType) {
    case 0:
      type = ClipperLib::ctUnion;
      break;
    case 1:
      type = ClipperLib::ctIntersection;
      break;
    case 2:
      type = ClipperLib::ctDifference;
      break;
    default:
      return 0;
  }
  const ClipperLib::Path pathA = ToPath(a);
  const ClipperLib::Path pathB = ToPath(b);
  if (pathA.size() < 3 || pathB.size() < 3) return 0;
  ClipperLib::Paths solution;
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPath(pathA, ClipperLib::ptSubject, true);
    clipper.AddPath(pathB, ClipperLib::ptClip, true);
    if (!clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return 0;
  } catch (const ClipperLib::clipperException&) {
    return 0;
  }
  ClipperLib::CleanPolygons(solution, 1.415);
  // Outer outlines first, then holes; each group largest first.
  std::stable_sort(solution.begin(), solution.end(), [](const ClipperLib::Path& x, const ClipperLib::Path& y) {
    const double ax = ClipperLib::Area(x);
    const double ay = ClipperLib::Area(y);
    if ((ax > 0) != (ay > 0)) return ax > 0;
    return std::fabs(ax) > std::fabs(ay);
  });
  const double z = a.GetAt(0)->z;
  for (const ClipperLib::Path& path : solution) {
    if (path.size() < 3) continue;
    auto* poly = new TGGePoly2D(1);
    for (const ClipperLib::IntPoint& p : path)
      poly->AppendNode(TADSGePoint3d(static_cast<double>(p.X) / kScale, static_cast<double>(p.Y) / kScale, z), 0.0, 0);
    result.Append(poly);
  }
  return 1;
}

}  // namespace QobExport2
