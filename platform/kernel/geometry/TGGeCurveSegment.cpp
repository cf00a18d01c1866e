/*
 * Represents a line, an arc or a full circle as one kind of curve piece. Lines and arcs are held
 * by their ends and a bulge, the tangent of a quarter of the included angle, from which centre,
 * radius and sweep are worked out on demand; a circle stores its centre and radius. Positions
 * along a piece are lengths from its start: ParamOf turns a point into such a length and Polar
 * turns a length into a point. Intersection first meets the endless lines or full circles and then
 * keeps the points that IsOn accepts on both pieces.
 */
#include "interfaces/kernel/TGGeCurveSegment.h"

#include <algorithm>
#include <cmath>

#include "interfaces/kernel/GeTolerance.h"
#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

namespace {

// Bulges smaller than this are taken as straight. The radius grows as the bulge shrinks: at this
// limit a chord of 1 already gives a radius of 2.5e8.
constexpr double kMinBulge = 1e-9;

}  // namespace

TGGeCurveSegment::TGGeCurveSegment(const TADSGePoint3d& start, const TADSGePoint3d& end, double bulge,
                                   int lineFlag) {
  m_nLineFlag = lineFlag;
  Set(start, end, bulge);
}

TGGeCurveSegment& TGGeCurveSegment::operator=(const TGGeLine& line) {
  // An arc or circle may arrive as a reference to its base class. The cast finds it and copies the
  // whole piece, so that its bulge or radius is not lost; a plain line clears both.
  if (const auto* piece = dynamic_cast<const TGGeCurveSegment*>(&line)) {
    if (piece != this) *this = *piece;
    return *this;
  }
  m_ptStart = line.GetStartPoint();
  m_ptEnd = line.GetEndPoint();
  m_nLineFlag = line.GetLineFlag();
  m_nKind = kLine;
  m_dBulge = 0.0;
  m_dRadius = 0.0;
  return *this;
}

void TGGeCurveSegment::Set(const TADSGePoint3d& start, const TADSGePoint3d& end, double bulge) {
  m_ptStart = start;
  m_ptEnd = end;
  m_dRadius = 0.0;
  // Ends that coincide in plan leave no chord to build an arc on, so such a piece becomes a line
  // whatever its bulge. A full turn has to be set through SetCircle.
  if (std::fabs(bulge) >= kMinBulge && Dist2d(start, end) > 0.0) {
    m_nKind = kArc;
    m_dBulge = bulge;
  } else {
    m_nKind = kLine;
    m_dBulge = 0.0;
  }
}

void TGGeCurveSegment::SetCircle(const TADSGePoint3d& centre, double radius) {
  m_nKind = kCircle;
  m_dBulge = 0.0;
  m_ptCenter = centre;
  m_dRadius = std::fabs(radius);
  // Both ends sit at angle 0, which is where Polar and ParamOf start counting on a circle.
  m_ptStart = TADSGePoint3d(centre.x + m_dRadius, centre.y, centre.z);
  m_ptEnd = m_ptStart;
}

TADSGePoint3d TGGeCurveSegment::GetCenter() const {
  if (m_nKind == kCircle) return m_ptCenter;
  if (m_nKind != kArc) return MidPoint();
  // The centre lies on the chord's perpendicular bisector, to the left of
  // the chord for a counter-clockwise arc of less than half a turn.
  const TADSGePoint3d d = m_ptEnd - m_ptStart;
  const TADSGePoint3d mid = MidPoint();
  // For a chord from (0,0) to (2,0) and a bulge of 0.5, k is 0.375 and the centre (1,0.75), with a
  // radius of 1.25. At a bulge of 1 the centre is on the chord, and beyond that k changes sign and
  // puts it on the other side.
  const double k = (1.0 - m_dBulge * m_dBulge) / (4.0 * m_dBulge);
  return {mid.x - d.y * k, mid.y + d.x * k, m_ptStart.z};
}

double TGGeCurveSegment::GetRadius() const {
  if (m_nKind == kCircle) return m_dRadius;
  if (m_nKind != kArc) return 0.0;
  const double chord = Dist2d(m_ptStart, m_ptEnd);
  return chord * (1.0 + m_dBulge * m_dBulge) / (4.0 * std::fabs(m_dBulge));
}

double TGGeCurveSegment::GetSweep() const {
  if (m_nKind == kCircle) return kTwoPi;
  if (m_nKind != kArc) return 0.0;
  // The sign of the bulge carries over: positive is counter-clockwise. A bulge of 1 gives half a
  // turn.
  return 4.0 * std::atan(m_dBulge);
}

TGGeArc TGGeCurveSegment::GetArc() const {
  if (m_nKind == kLine) return TGGeArc(MidPoint(), 0.0, 0.0, 0.0);
  const TADSGePoint3d c = GetCenter();
  const double r = GetRadius();
  if (m_nKind == kCircle) return TGGeArc(c, r, 0.0, 0.0);
  const double aStart = AngleOf(m_ptStart - c);
  const double aEnd = AngleOf(m_ptEnd - c);
  // TGGeArc runs counter-clockwise only, so the ends of a clockwise piece are swapped and the
  // start of the arc is then the end of the piece.
  return m_dBulge > 0.0 ? TGGeArc(c, r, aStart, aEnd) : TGGeArc(c, r, aEnd, aStart);
}

bool TGGeCurveSegment::GetCircle(TADSGePoint3d& centre, double& radius) const {
  if (m_nKind == kLine) return false;
  centre = GetCenter();
  radius = GetRadius();
  return true;
}

double TGGeCurveSegment::GetLength() const {
  switch (m_nKind) {
    case kArc:
      return GetRadius() * std::fabs(GetSweep());
    case kCircle:
      return kTwoPi * m_dRadius;
    default:
      return m_ptStart.Distance(m_ptEnd);
  }
}

TADSGePoint3d TGGeCurveSegment::Polar(double dist) const {
  const double len = GetLength();
  // The fraction is not clamped: a distance below 0 or beyond the length continues along the line
  // or circle. A piece without length yields its start.
  const double f = len > 0.0 ? dist / len : 0.0;
  const double z = m_ptStart.z + (m_ptEnd.z - m_ptStart.z) * f;
  if (m_nKind == kLine) {
    return {m_ptStart.x + (m_ptEnd.x - m_ptStart.x) * f, m_ptStart.y + (m_ptEnd.y - m_ptStart.y) * f, z};
  }
  const TADSGePoint3d c = GetCenter();
  const double r = GetRadius();
  const double a0 = AngleOf(m_ptStart - c);
  const double sweep = GetSweep();
  const double a = a0 + sweep * f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a), z};
}

TADSGePoint3d TGGeCurveSegment::CurveMidPoint() const { return Polar(GetLength() * 0.5); }

double TGGeCurveSegment::TangentAngle(double dist) const {
  if (m_nKind == kLine) return Angle();
  const TADSGePoint3d c = GetCenter();
  const TADSGePoint3d p = Polar(dist);
  const double radial = AngleOf(p - c);
  // The tangent stands at right angles to the radius, turned ahead for a counter-clockwise piece
  // and back for a clockwise one.
  return Normalize(radial + (GetSweep() > 0.0 ? kPi / 2.0 : -kPi / 2.0));
}

double TGGeCurveSegment::ParamOf(const TADSGePoint3d& pt) const {
  if (m_nKind == kLine) {
    const TADSGePoint3d d = m_ptEnd - m_ptStart;
    const double len = Len2d(d);
    if (len == 0.0) return 0.0;
    const double t = Dot2d(pt - m_ptStart, d) / len;
    // A point beyond an end gets the length of that end.
    return std::clamp(t, 0.0, len);
  }
  const TADSGePoint3d c = GetCenter();
  const double r = GetRadius();
  const double a = AngleOf(pt - c);
  const double a0 = AngleOf(m_ptStart - c);
  const double sweep = GetSweep();
  double rel = sweep > 0.0 ? Normalize(a - a0) : Normalize(a0 - a);
  const double span = std::fabs(sweep);
  // An angle outside the arc goes to the nearer end. With a span of 1, a relative angle of 3 is 2
  // past the end and 3.28 short of the start, so it becomes 1; an angle of 5 becomes 0.
  if (m_nKind == kArc && rel > span) rel = (rel - span < kTwoPi - rel) ? span : 0.0;
  return rel * r;
}

double TGGeCurveSegment::DistanceTo(const TADSGePoint3d& pt) const {
  if (m_nKind == kLine) {
    // Drops z so that lines are measured in plan, as arcs and circles are.
    const TADSGePoint3d a(m_ptStart.x, m_ptStart.y, 0.0), b(m_ptEnd.x, m_ptEnd.y, 0.0), q(pt.x, pt.y, 0.0);
    return q.Distance(TGGeLine(a, b, 1));
  }
  const TADSGePoint3d c = GetCenter();
  const double r = GetRadius();
  const double dc = Dist2d(pt, c);
  if (m_nKind == kCircle) return std::fabs(dc - r);
  const TGGeArc arc = GetArc();
  // Within the angles of the arc the nearest point lies on the ray from the centre. Elsewhere it
  // is one of the ends, which also holds at the centre itself, where no angle exists and both ends
  // are one radius away.
  if (dc > 0.0 && arc.ContainsAngle(AngleOf(pt - c))) return std::fabs(dc - r);
  return std::min(Dist2d(pt, m_ptStart), Dist2d(pt, m_ptEnd));
}

bool TGGeCurveSegment::IsOn(const TADSGePoint3d& pt, double tol) const {
  // A bounded piece is tested between its ends; an unbounded one counts as the whole line or the
  // whole circle.
  if (IsBounded()) return DistanceTo(pt) <= tol;
  if (m_nKind == kLine) {
    const TADSGePoint3d q(pt.x, pt.y, 0.0);
    return q.Distance(TADSGePoint3d(m_ptStart.x, m_ptStart.y, 0.0), TADSGePoint3d(m_ptEnd.x, m_ptEnd.y, 0.0)) <=
           tol;
  }
  return std::fabs(Dist2d(pt, GetCenter()) - GetRadius()) <= tol;
}

int TGGeCurveSegment::Intersection(const TGGeLine& other, TADSGePoint3d& pt1, TADSGePoint3d& pt2) const {
  if (const auto* piece = dynamic_cast<const TGGeCurveSegment*>(&other)) return Intersection(*piece, pt1, pt2);
  TGGeCurveSegment piece(other.GetLineFlag());
  piece = other;
  return Intersection(piece, pt1, pt2);
}

// Returns the number of points found, 0 to 2, and writes only that many of pt1 and pt2. The z
// comes from this piece, so swapping the operands can change it.
int TGGeCurveSegment::Intersection(const TGGeCurveSegment& other, TADSGePoint3d& pt1, TADSGePoint3d& pt2) const {
  const double tol = GeEps;
  TADSGePoint3d cand[2];
  int n = 0;
  const bool thisLine = m_nKind == kLine;
  const bool otherLine = other.m_nKind == kLine;
  if (thisLine && otherLine) {
    n = IntersectLines(m_ptStart, m_ptEnd, other.m_ptStart, other.m_ptEnd, cand[0]);
  } else if (thisLine) {
    n = IntersectLineCircle(m_ptStart, m_ptEnd, other.GetCenter(), other.GetRadius(), tol, cand);
  } else if (otherLine) {
    n = IntersectLineCircle(other.m_ptStart, other.m_ptEnd, GetCenter(), GetRadius(), tol, cand);
  } else {
    n = IntersectCircles(GetCenter(), GetRadius(), other.GetCenter(), other.GetRadius(), tol, cand);
  }
  TADSGePoint3d found[2];
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (!IsOn(cand[i], tol) || !other.IsOn(cand[i], tol)) continue;
    // Two candidates closer than the tolerance, as at a near tangency, count as one point.
    if (count == 1 && Dist2d(found[0], cand[i]) < tol) continue;
    TADSGePoint3d p = cand[i];
    // z of this piece at the point.
    const double len = GetLength();
    p.z = len > 0.0 ? m_ptStart.z + (m_ptEnd.z - m_ptStart.z) * (ParamOf(p) / len) : m_ptStart.z;
    found[count++] = p;
  }
  if (count > 0) pt1 = found[0];
  if (count > 1) pt2 = found[1];
  return count;
}

void TGGeCurveSegment::Reverse() {
  if (m_nKind == kCircle) return;
  std::swap(m_ptStart, m_ptEnd);
  // Seen from the other end the same arc turns the other way, so the bulge has to change sign with
  // the swap.
  m_dBulge = -m_dBulge;
}

bool TGGeCurveSegment::Offset(double dist) {
  if (m_nKind == kLine) {
    TGGeLine::Offset(dist, *this);
    return true;
  }
  const TADSGePoint3d c = GetCenter();
  const double r = GetRadius();
  // A positive distance moves to the left, which for a counter-clockwise arc is towards the
  // centre: radius 10 moved by 3 becomes 7.
  const double newR = GetSweep() > 0.0 ? r - dist : r + dist;
  // Tested before anything is written, so a piece that would lose its radius is left unchanged.
  if (newR <= GeEps) return false;
  if (m_nKind == kCircle) {
    SetCircle(c, newR);
    return true;
  }
  // Both ends move along their radii. The included angle stays the same, and with it the bulge.
  const double k = newR / r;
  m_ptStart = TADSGePoint3d(c.x + (m_ptStart.x - c.x) * k, c.y + (m_ptStart.y - c.y) * k, m_ptStart.z);
  m_ptEnd = TADSGePoint3d(c.x + (m_ptEnd.x - c.x) * k, c.y + (m_ptEnd.y - c.y) * k, m_ptEnd.z);
  return true;
}

void TGGeCurveSegment::GetExtents(TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) const {
  ptMin = TADSGePoint3d(std::min(m_ptStart.x, m_ptEnd.x), std::min(m_ptStart.y, m_ptEnd.y),
                        std::min(m_ptStart.z, m_ptEnd.z));
  ptMax = TADSGePoint3d(std::max(m_ptStart.x, m_ptEnd.x), std::max(m_ptStart.y, m_ptEnd.y),
                        std::max(m_ptStart.z, m_ptEnd.z));
  if (m_nKind == kLine) return;
  const TGGeArc arc = GetArc();
  const TADSGePoint3d c = arc.GetCenter();
  const double r = arc.GetRadius();
  for (int q = 0; q < 4; ++q) {
    const double a = q * kPi / 2.0;
    // An arc can reach past its ends only where it crosses one of the four axis directions. A half
    // circle from (1,0) over the top to (-1,0) has a y of 0 at both ends, and the point at 90
    // degrees raises the maximum to 1.
    if (m_nKind == kCircle || arc.ContainsAngle(a)) {
      const TADSGePoint3d p = c.Polar(a, r);
      ptMin.x = std::min(ptMin.x, p.x);
      ptMin.y = std::min(ptMin.y, p.y);
      ptMax.x = std::max(ptMax.x, p.x);
      ptMax.y = std::max(ptMax.y, p.y);
    }
  }
}

bool TGGeCurveSegment::IsSameAs(const TGGeCurveSegment& other, double tol, bool bSameDirection) const {
  if (m_nKind != other.m_nKind) return false;
  if (m_nKind == kCircle) {
    return Dist2d(m_ptCenter, other.m_ptCenter) < tol && std::fabs(m_dRadius - other.m_dRadius) < tol;
  }
  const bool forward = Dist2d(m_ptStart, other.m_ptStart) < tol && Dist2d(m_ptEnd, other.m_ptEnd) < tol;
  const bool backward =
      !bSameDirection && Dist2d(m_ptStart, other.m_ptEnd) < tol && Dist2d(m_ptEnd, other.m_ptStart) < tol;
  if (!forward && !backward) return false;
  if (m_nKind == kLine) return true;
  // Two arcs can share both ends and still bulge to opposite sides, so their midpoints have to
  // agree as well.
  return Dist2d(CurveMidPoint(), other.CurveMidPoint()) < tol;
}
