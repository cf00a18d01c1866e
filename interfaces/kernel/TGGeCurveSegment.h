#pragma once
// TGGeCurveSegment: one piece of a polyline, a TGGeLine that is
//   kind 0: a straight segment from the start to the end point;
//   kind 1: an arc from the start to the end point, given by its bulge
//           (tan of a quarter of the included angle; positive turns
//           counter-clockwise from the start, negative clockwise);
//   kind 2: a full circle (centre and radius), starting and ending at
//           its start point.
// A new piece is a straight segment of no length; the constructor argument
// is its line flag (1 bounded).

#include "interfaces/kernel/TGGeArc.h"
#include "interfaces/kernel/TGGeLine.h"

class TGGeCurveSegment : public TGGeLine {
 public:
  enum Kind { kLine = 0, kArc = 1, kCircle = 2 };

  explicit TGGeCurveSegment(int lineFlag = 1) { m_nLineFlag = lineFlag; }
  // A straight piece (bulge 0) or an arc (bulge not 0) between two points.
  TGGeCurveSegment(const TADSGePoint3d& start, const TADSGePoint3d& end, double bulge, int lineFlag = 1);
  TGGeCurveSegment(const TGGeCurveSegment&) = default;
  TGGeCurveSegment& operator=(const TGGeCurveSegment&) = default;
  // From a straight line: kind 0, its points and flag.
  TGGeCurveSegment& operator=(const TGGeLine& line);

  // True when the piece is of the given kind (0 line, 1 arc, 2 circle).
  bool Is(int kind) const { return m_nKind == kind; }
  int GetKind() const { return m_nKind; }

  // Sets a straight piece or an arc; a bulge whose magnitude is below 1e-9
  // (or a piece without length) gives a straight piece.
  void Set(const TADSGePoint3d& start, const TADSGePoint3d& end, double bulge);
  // Sets a full circle; its start and end point are at angle 0.
  void SetCircle(const TADSGePoint3d& centre, double radius);

  // Bulge of an arc; 0 for a straight piece or a circle.
  double GetBulge() const { return m_nKind == kArc ? m_dBulge : 0.0; }
  // The arc (counter-clockwise from start to end angle, see TGGeArc) of an
  // arc piece; for a circle the full circle from angle 0; for a straight
  // piece an arc of radius 0.
  TGGeArc GetArc() const;
  // Centre and radius of an arc or circle piece (false for a straight one).
  bool GetCircle(TADSGePoint3d& centre, double& radius) const;
  // Centre and radius of the supporting circle of an arc or circle.
  TADSGePoint3d GetCenter() const;
  double GetRadius() const;
  // Signed included angle from start to end (positive counter-clockwise);
  // 0 for a straight piece, 2*pi for a circle.
  double GetSweep() const;

  // Length along the piece (arc length for arcs and circles).
  double GetLength() const override;
  // The point at distance dist from the start, measured along the piece.
  TADSGePoint3d Polar(double dist) const;
  // Midpoint along the piece.
  TADSGePoint3d CurveMidPoint() const;
  // Unit tangent direction angle at a distance from the start.
  double TangentAngle(double dist) const;
  // Distance along the piece of the point of the piece nearest to pt.
  double ParamOf(const TADSGePoint3d& pt) const;
  // Distance from a point to the piece (bounded), in the XY plane.
  double DistanceTo(const TADSGePoint3d& pt) const;
  // True when pt lies on the piece within tol (XY plane).
  bool IsOn(const TADSGePoint3d& pt, double tol) const;

  using TGGeLine::Intersection;
  // Intersection points (XY plane) with another piece or a straight line,
  // each honouring its own line flag (an unbounded arc is its full circle).
  // Returns how many (0, 1 or 2) were written. Coincident pieces give 0.
  int Intersection(const TGGeCurveSegment& other, TADSGePoint3d& pt1, TADSGePoint3d& pt2) const;
  int Intersection(const TGGeLine& other, TADSGePoint3d& pt1, TADSGePoint3d& pt2) const;

  // Swaps start and end (an arc keeps its geometry: its bulge changes sign).
  void Reverse();
  // Moved sideways to its left by dist (arcs: same centre, radius changed).
  // False when an arc would lose its radius (the piece is left unchanged).
  bool Offset(double dist);
  // Extents in the XY plane.
  void GetExtents(TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) const;
  // True when both pieces have the same geometry within tol; with
  // bSameDirection false a reversed copy counts as the same.
  bool IsSameAs(const TGGeCurveSegment& other, double tol, bool bSameDirection) const;

 private:
  int m_nKind = kLine;
  double m_dBulge = 0.0;
  TADSGePoint3d m_ptCenter;  // circle only
  double m_dRadius = 0.0;    // circle only
};
