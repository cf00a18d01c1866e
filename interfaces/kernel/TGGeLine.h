#pragma once
// TGGeLine: a straight line given by two points and a line flag.
//
// Line flag 1: the bounded segment from the start to the end point.
// Line flag 0: the unbounded line through the two points.
// A line built from two points without a flag is bounded.

#include "interfaces/kernel/TADSGePoint3d.h"

class AcGeMatrix3d;
class AcDbObjectId;

class TGGeLine {
 public:
  TGGeLine() = default;
  TGGeLine(const TADSGePoint3d& start, const TADSGePoint3d& end, int lineFlag = 1)
      : m_ptStart(start), m_ptEnd(end), m_nLineFlag(lineFlag) {}
  TGGeLine(const TGGeLine&) = default;
  TGGeLine& operator=(const TGGeLine&) = default;
  virtual ~TGGeLine() = default;

  const TADSGePoint3d& GetStartPoint() const { return m_ptStart; }
  const TADSGePoint3d& GetEndPoint() const { return m_ptEnd; }
  const TADSGePoint3d& StartPoint() const { return m_ptStart; }
  const TADSGePoint3d& EndPoint() const { return m_ptEnd; }
  void SetStartPoint(const TADSGePoint3d& pt) { m_ptStart = pt; }
  void SetEndPoint(const TADSGePoint3d& pt) { m_ptEnd = pt; }
  void SetPoints(const TADSGePoint3d& start, const TADSGePoint3d& end) {
    m_ptStart = start;
    m_ptEnd = end;
  }
  // Sets the z of both points.
  void SetElevation(double z) {
    m_ptStart.z = z;
    m_ptEnd.z = z;
  }

  int GetLineFlag() const { return m_nLineFlag; }
  void SetLineFlag(int flag) { m_nLineFlag = flag; }
  bool IsBounded() const { return m_nLineFlag != 0; }

  // Distance between the two points (the flag does not matter); a curve
  // piece gives its length along the curve.
  virtual double GetLength() const;
  // Midpoint of the two points.
  TADSGePoint3d MidPoint() const;
  // Direction angle from start to end in the XY plane, [0, 2*pi).
  double Angle() const;

  // Intersection in the XY plane with another line, each honouring its own
  // line flag; z is taken from this line at the point. Returns the number of
  // points written (0 or 1): parallel and collinear lines give 0. When
  // either operand is an arc or circle piece (TGGeCurveSegment), its curve
  // is intersected and the point nearest to this line's start is given.
  int Intersection(const TGGeLine& other, TADSGePoint3d& pt) const;

  // The line moved sideways by dist: to the left of its direction (start to
  // end) for a positive distance, to the right for a negative one.
  TGGeLine Offset(double dist) const;
  void Offset(double dist, TGGeLine& result) const;

  // Moves both points by a vector; rotates both about base (XY plane).
  void Move(const TADSGePoint3d& vec);
  void RotateBy(double angle, const TADSGePoint3d& base);
  void Reverse();
  // Applies a host transformation matrix to both points.
  void TransformBy(const AcGeMatrix3d& mat);

  // Makes the line a drawing entity: a host line from the start to the end
  // point (world coordinates) on the named layer (the current one when
  // null or empty), added to model space. Returns its identifier, or the
  // null identifier when it could not be added (nothing is left behind).
  AcDbObjectId Make(const wchar_t* layer = nullptr) const;

 protected:
  TADSGePoint3d m_ptStart;
  TADSGePoint3d m_ptEnd;
  int m_nLineFlag = 1;
};
