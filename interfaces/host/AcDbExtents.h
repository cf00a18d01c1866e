#pragma once
// AcDbExtents: an axis-parallel box in world coordinates. A new box is
// empty (minimum above maximum) until a point is added.

#include "interfaces/host/AcGe.h"

class AcDbExtents {
 public:
  AcDbExtents();
  AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);

  AcGePoint3d minPoint() const { return m_min; }
  AcGePoint3d maxPoint() const { return m_max; }
  // Orders the corners; eInvalidExtents never happens here.
  void set(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint);
  void addPoint(const AcGePoint3d& point);
  void addExt(const AcDbExtents& other);
  void expandBy(const AcGeVector3d& vector);
  // The box of the eight transformed corners.
  void transformBy(const AcGeMatrix3d& xform);
  bool isEmpty() const { return m_min.x > m_max.x; }
  bool contains(const AcGePoint3d& point, double tol = 0.0) const;

 private:
  AcGePoint3d m_min;
  AcGePoint3d m_max;
};
