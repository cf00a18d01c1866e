#pragma once
// TGGeArc: a circular arc, centre and radius, from its start angle
// counter-clockwise to its end angle (radians, each in [0, 2*pi)). An arc
// whose end angle is below its start angle passes through angle 0.

#include "interfaces/kernel/TADSGePoint3d.h"

class TGGeArc {
 public:
  TGGeArc() = default;
  TGGeArc(const TADSGePoint3d& centre, double radius, double startAngle, double endAngle);

  const TADSGePoint3d& GetCenter() const { return m_ptCenter; }
  double GetRadius() const { return m_dRadius; }
  double GetStartAngle() const { return m_dStartAngle; }
  double GetEndAngle() const { return m_dEndAngle; }
  void SetCenter(const TADSGePoint3d& centre) { m_ptCenter = centre; }
  void SetRadius(double radius) { m_dRadius = radius; }
  // Angles are normalised into [0, 2*pi).
  void SetAngles(double startAngle, double endAngle);

  // Counter-clockwise sweep from the start to the end angle, (0, 2*pi].
  double Sweep() const;
  TADSGePoint3d StartPoint() const;
  TADSGePoint3d EndPoint() const;
  TADSGePoint3d PointAtAngle(double angle) const;
  double GetLength() const;
  // True when the direction angle lies on the arc (ends included within
  // an angular tolerance).
  bool ContainsAngle(double angle, double tolAngle = 0.0) const;

 private:
  TADSGePoint3d m_ptCenter;
  double m_dRadius = 0.0;
  double m_dStartAngle = 0.0;
  double m_dEndAngle = 0.0;
};

// Angle normalised into [0, 2*pi).
double GeNormalizeAngle(double angle);
