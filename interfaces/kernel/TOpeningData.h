#pragma once
// TOpeningData: the geometry and properties of a door or window, the data
// record held by every TDbOpening.
//
// The opening sits in a wall: its centre m_ptCenter lies on the wall's
// axis, m_dAngle is the wall's direction there, and the opening reaches
// m_dWidth / 2 along the wall to each side of its centre. Its two side
// points are those two ends; the first lies behind the centre (against the
// wall direction), the second ahead of it, so the side line from the first
// to the second runs along m_dAngle.
//
// An arc-shaped opening (m_bLinear 0) sits in a curved wall: the wall's axis
// is the circle of radius |m_dRadius| through the centre, tangent to
// m_dAngle there, with its centre to the left of the wall direction for a
// positive radius and to the right for a negative one. Its width is the
// chord between its side points.
//
// m_nQuadrant selects the side into which the opening faces, in quarter
// turns: the facing direction is m_dAngle + m_nQuadrant * pi/2 + pi/4.

#include "interfaces/host/AcDbObjectId.h"
#include "interfaces/kernel/TADSGePoint3d.h"

class AcGeMatrix3d;
class TGGePoly2D;

class TOpeningData {
 public:
  TADSGePoint3d m_ptCenter;        // centre on the wall axis
  double m_dWidth = 0.0;           // width along the wall
  double m_dAngle = 0.0;           // wall direction at the opening, radians
  unsigned char m_nQuadrant = 0;   // facing quadrant, quarter turns (0..3)
  AcDbObjectId m_idWall;           // host wall (TDbWall), null when none
  double m_dWallThickness = 0.0;   // thickness of the wall at the opening
  int m_bLinear = 1;               // 1 straight, 0 arc-shaped
  double m_dRadius = 0.0;          // arc-shaped only: signed radius of the wall axis
  int m_nExclude = 0;              // not 0: the opening connects no rooms

  // The two side points. Without a host wall they are the opening's own
  // ends. With a host wall that can be read, they are those ends projected
  // onto the wall's axis (the unbounded line through the wall's start and
  // end point); a wall that cannot be opened, or is not a TDbWall, counts
  // as no wall.
  void GetSidePoints(TADSGePoint3d& ptSide1, TADSGePoint3d& ptSide2) const;

  // The opening's own ends, whatever the host wall.
  void GetOwnSidePoints(TADSGePoint3d& ptSide1, TADSGePoint3d& ptSide2) const;

  // The plan outline of the opening's body in the wall: closed, counter-
  // clockwise, as deep across the wall as GetWallThickness(1). A straight
  // opening gives the rectangle between its side points; an arc-shaped one
  // the ring sector between its side points (two arcs, two radial edges).
  // offset widens it on every side (negative narrows). mode is reserved;
  // every mode gives the body outline.
  TGGePoly2D GetOutlinePoly(double offset = 0.0, int mode = 0) const;

  // mode 1: the thickness of the host wall (its width) when it can be read,
  // else m_dWallThickness. Any other mode: m_dWallThickness.
  double GetWallThickness(int mode = 1) const;

  // Non-zero for a straight opening.
  int IsLinear() const { return m_bLinear; }

  // Applies a transformation: centre moved, angle turned, lengths scaled by
  // the scale of the XY plane; a mirroring turns the facing quadrant over
  // (q becomes 3 - q) and the arc's centre to the other side.
  void TransformBy(const AcGeMatrix3d& mat);

  bool operator==(const TOpeningData&) const = default;
};
