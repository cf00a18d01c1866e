/*
 * Keeps points along a line ordered by their signed distance from the start. The constructor
 * enters both ends, and Insert projects a point on the line to find its place.
 */
#include "interfaces/kernel/TPointList.h"

#include "interfaces/kernel/GeTolerance.h"

TPointList::TPointList(const TADSGePoint3d& start, const TADSGePoint3d& end, double tol)
    : m_ptStart(start), m_dTol(tol > 0.0 ? tol : GeEps) {
  const TADSGePoint3d d = end - start;
  m_dLength = d.Length();
  // Coinciding ends have no direction, and dividing by their length must be avoided.
  if (m_dLength > 0.0) m_dir = d * (1.0 / m_dLength);
  m_points.push_back({start, 0.0});
  m_points.push_back({end, m_dLength});
}

int TPointList::Insert(const TADSGePoint3d& pt, int bExtend) {
  const TADSGePoint3d v = pt - m_ptStart;
  const double t = v.x * m_dir.x + v.y * m_dir.y + v.z * m_dir.z;
  const TADSGePoint3d foot = m_ptStart + m_dir * t;
  if (pt.Distance(foot) > m_dTol) return -1;  // off the segment's line
  if (!bExtend && (t < -m_dTol || t > m_dLength + m_dTol)) return -1;
  // A point already present within tolerance is not added again; its index is returned.
  for (std::size_t i = 0; i < m_points.size(); ++i)
    if (m_points[i].pt.Distance(pt) < m_dTol) return static_cast<int>(i);
  // With entries at 0 and 10, t = 4 gives index 1; an extending t = -2 gives index 0, ahead of the
  // start.
  std::size_t at = 0;
  while (at < m_points.size() && m_points[at].param <= t) ++at;
  m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), Entry{pt, t});
  return static_cast<int>(at);
}

const TADSGePoint3d* TPointList::GetAt(int index) const {
  if (index < 0 || index >= Length()) return nullptr;
  return &m_points[static_cast<std::size_t>(index)].pt;
}
