#pragma once
// Small builders for the kernel geometry tests.

#include <initializer_list>
#include <utility>

#include "interfaces/kernel/TGGePoly2D.h"

// A closed (or open) polyline through points (x, y) with bulge 0.
inline TGGePoly2D MakePoly(std::initializer_list<std::pair<double, double>> pts, int closed = 1) {
  TGGePoly2D poly(closed);
  for (const auto& [x, y] : pts) poly.AppendNode(TADSGePoint3d(x, y, 0.0), 0.0, 0);
  return poly;
}

// The polygon's vertices reversed (bulges negated along), as a new polygon.
inline TGGePoly2D Reversed(TGGePoly2D poly) {
  poly.Reverse();
  return poly;
}
