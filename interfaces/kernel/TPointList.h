#pragma once
// TPointList: points along a segment, kept in order from its start.
//
// The list starts with the segment's start and end point. Insert adds a point
// at its place along the segment; a point within the tolerance (GeEps when
// the given tolerance is not positive) of a point already held is merged
// with it, not added. So the intersections of a segment with an outline
// that it touches only at one of its own ends do not lengthen the list.

#include <vector>

#include "interfaces/kernel/TADSGePoint3d.h"

class TPointList {
 public:
  TPointList(const TADSGePoint3d& start, const TADSGePoint3d& end, double tol = 0.0);

  // Inserts a point. With bExtend 0 only points on the segment (from the
  // start to the end point, within the tolerance) are taken; with bExtend 1
  // also points on its line beyond either end. Returns the point's position
  // in the list (that of the point it merged with), or -1 when the point is
  // off the segment (or off its line) and was not taken.
  int Insert(const TADSGePoint3d& pt, int bExtend = 0);

  int Length() const { return static_cast<int>(m_points.size()); }
  // nullptr outside [0, Length()).
  const TADSGePoint3d* GetAt(int index) const;
  const TADSGePoint3d& operator[](int index) const { return m_points[static_cast<std::size_t>(index)].pt; }
  // Signed distance of entry index from the start along the segment.
  double ParamAt(int index) const { return m_points[static_cast<std::size_t>(index)].param; }
  double Tolerance() const { return m_dTol; }

 private:
  struct Entry {
    TADSGePoint3d pt;
    double param;
  };
  std::vector<Entry> m_points;
  TADSGePoint3d m_ptStart;
  TADSGePoint3d m_dir;  // unit direction (zero for a segment of no length)
  double m_dLength = 0.0;
  double m_dTol = 0.0;
};
