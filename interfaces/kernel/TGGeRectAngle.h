#pragma once
// TGGeRectAngle: the axis-parallel rectangle spanned by two corners given in
// any order.

#include "interfaces/kernel/TGGePoly2D.h"

class TGGeRectAngle {
 public:
  TGGeRectAngle() = default;
  TGGeRectAngle(const TADSGePoint3d& corner1, const TADSGePoint3d& corner2);

  const TADSGePoint3d& GetMinPoint() const { return m_ptMin; }
  const TADSGePoint3d& GetMaxPoint() const { return m_ptMax; }
  double Width() const { return m_ptMax.x - m_ptMin.x; }
  double Height() const { return m_ptMax.y - m_ptMin.y; }
  bool Contains(const TADSGePoint3d& pt, double tol = 0.0) const;

  // Closed counter-clockwise polyline (min,min), (max,min), (max,max),
  // (min,max), z 0, bulges 0.
  TGGePoly2D AsPoly2D() const;

 private:
  TADSGePoint3d m_ptMin;
  TADSGePoint3d m_ptMax;
};
