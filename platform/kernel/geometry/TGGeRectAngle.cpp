/*
 * Axis-aligned rectangle in the XY plane, kept as its minimum and maximum corners, so two opposite
 * corners may be given in any order; z is dropped.
 */
#include "interfaces/kernel/TGGeRectAngle.h"

#include <algorithm>

TGGeRectAngle::TGGeRectAngle(const TADSGePoint3d& corner1, const TADSGePoint3d& corner2)
    : m_ptMin(std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y), 0.0),
      m_ptMax(std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y), 0.0) {}

// Edges count as inside, and a positive tol widens each side; z is not tested.
bool TGGeRectAngle::Contains(const TADSGePoint3d& pt, double tol) const {
  return pt.x >= m_ptMin.x - tol && pt.x <= m_ptMax.x + tol && pt.y >= m_ptMin.y - tol && pt.y <= m_ptMax.y + tol;
}

// Counter-clockwise from the minimum corner, with zero bulges for straight sides.
TGGePoly2D TGGeRectAngle::AsPoly2D() const {
  TGGePoly2D poly(1);
  poly.AppendNode(TADSGePoint3d(m_ptMin.x, m_ptMin.y, 0.0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(m_ptMax.x, m_ptMin.y, 0.0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(m_ptMax.x, m_ptMax.y, 0.0), 0.0, 0);
  poly.AppendNode(TADSGePoint3d(m_ptMin.x, m_ptMax.y, 0.0), 0.0, 0);
  return poly;
}
