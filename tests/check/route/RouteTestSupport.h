#pragma once
// Small helpers of the route tests.

#include <initializer_list>
#include <utility>
#include <vector>

#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TDbOpening.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace RouteTest {

TGGePoly2D Poly(std::initializer_list<std::pair<double, double>> pts, int closed = 1);
TGGePoly2D Rect(double x1, double y1, double x2, double y2);
std::vector<std::pair<double, double>> Points(const TGGePoly2D& poly);
// A straight door with its centre, wall direction, width and wall thickness.
TDbOpening Door(double cx, double cy, double angle, double width = 900.0, double wall = 200.0);

}  // namespace RouteTest
