/*
 * Supplies the basic operations of a line given by two points: measuring, moving, turning,
 * offsetting and intersecting. Intersection hands the work to TGGeCurveSegment, so a curve piece
 * passed as a line is treated by its real shape.
 */
#include "interfaces/kernel/TGGeLine.h"

#include <cmath>

#include "interfaces/kernel/TGGeCurveSegment.h"
#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

double TGGeLine::GetLength() const { return m_ptStart.Distance(m_ptEnd); }

TADSGePoint3d TGGeLine::MidPoint() const {
  return {(m_ptStart.x + m_ptEnd.x) * 0.5, (m_ptStart.y + m_ptEnd.y) * 0.5, (m_ptStart.z + m_ptEnd.z) * 0.5};
}

double TGGeLine::Angle() const { return m_ptStart.Angle(m_ptEnd); }

int TGGeLine::Intersection(const TGGeLine& other, TADSGePoint3d& pt) const {
  // Both operands as curve pieces, so that arcs among them are intersected
  // as arcs.
  const auto asPiece = [](const TGGeLine& line) {
    if (const auto* piece = dynamic_cast<const TGGeCurveSegment*>(&line)) return *piece;
    TGGeCurveSegment piece(line.GetLineFlag());
    piece = line;
    return piece;
  };
  const TGGeCurveSegment a = asPiece(*this);
  const TGGeCurveSegment b = asPiece(other);
  TADSGePoint3d p[2];
  const int n = a.Intersection(b, p[0], p[1]);
  if (n == 0) return 0;
  // Of two points the one nearer to the start of this line is returned; pt stays untouched when
  // there is none.
  pt = (n == 2 && p[1].Distance2d(m_ptStart) < p[0].Distance2d(m_ptStart)) ? p[1] : p[0];
  return 1;
}

TGGeLine TGGeLine::Offset(double dist) const {
  TGGeLine result(*this);
  Offset(dist, result);
  return result;
}

// Moves the line to its left in plan for a positive distance. The shift is worked out before
// result is written, so result may be this line itself, as in TGGeCurveSegment::Offset. A line
// without plan length is copied unmoved.
void TGGeLine::Offset(double dist, TGGeLine& result) const {
  const TADSGePoint3d d = m_ptEnd - m_ptStart;
  const double len = Len2d(d);
  result = *this;
  if (len == 0.0) return;
  const TADSGePoint3d n(-d.y / len * dist, d.x / len * dist, 0.0);
  result.m_ptStart = m_ptStart + n;
  result.m_ptEnd = m_ptEnd + n;
}

void TGGeLine::Move(const TADSGePoint3d& vec) {
  m_ptStart += vec;
  m_ptEnd += vec;
}

void TGGeLine::RotateBy(double angle, const TADSGePoint3d& base) {
  m_ptStart = m_ptStart.RotateBy(angle, base);
  m_ptEnd = m_ptEnd.RotateBy(angle, base);
}

void TGGeLine::Reverse() { std::swap(m_ptStart, m_ptEnd); }
