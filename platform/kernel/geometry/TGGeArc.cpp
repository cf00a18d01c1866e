/*
 * Holds an arc as centre, radius and two normalised angles, running counter-clockwise from start
 * to end.
 */
#include "interfaces/kernel/TGGeArc.h"

#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

double GeNormalizeAngle(double angle) { return Normalize(angle); }

TGGeArc::TGGeArc(const TADSGePoint3d& centre, double radius, double startAngle, double endAngle)
    : m_ptCenter(centre), m_dRadius(radius) {
  SetAngles(startAngle, endAngle);
}

void TGGeArc::SetAngles(double startAngle, double endAngle) {
  m_dStartAngle = Normalize(startAngle);
  m_dEndAngle = Normalize(endAngle);
}

double TGGeArc::Sweep() const {
  // From 270 to 90 degrees the difference of -180 normalises to 180. Equal angles mean a full
  // turn, not an empty arc.
  const double s = Normalize(m_dEndAngle - m_dStartAngle);
  return s == 0.0 ? kTwoPi : s;
}

TADSGePoint3d TGGeArc::StartPoint() const { return PointAtAngle(m_dStartAngle); }
TADSGePoint3d TGGeArc::EndPoint() const { return PointAtAngle(m_dEndAngle); }

TADSGePoint3d TGGeArc::PointAtAngle(double angle) const { return m_ptCenter.Polar(angle, m_dRadius); }

double TGGeArc::GetLength() const { return m_dRadius * Sweep(); }

bool TGGeArc::ContainsAngle(double angle, double tolAngle) const {
  const double rel = Normalize(angle - m_dStartAngle);
  const double sweep = Sweep();
  // The second test accepts an angle just before the start, whose relative angle wraps to nearly a
  // full turn.
  return rel <= sweep + tolAngle || rel >= kTwoPi - tolAngle;
}
