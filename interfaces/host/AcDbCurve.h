/*
 * Gives lines, polylines, arcs and circles one parametric interface, so that a caller can work
 * with a curve through AcDbCurve without knowing its shape. A parameter is the common currency: a
 * point or a distance along the curve converts to a parameter, and a parameter back to a point, a
 * distance or a derivative. Results come back through reference arguments, with an
 * Acad::ErrorStatus as the return value. Each concrete class stores only its defining geometry,
 * and lengths, end parameters and areas are asked for through methods rather than kept in fields.
 * Drawing, transforming and exploding are protected overrides of the entity's sub... hooks.
 */
#pragma once
// The host's curves: AcDbCurve (the parametric interface), AcDbLine,
// AcDbPolyline (lightweight, with bulges), AcDbArc and AcDbCircle.
//
// Parameters: a line runs from 0 to its length; an arc and a circle by
// angle (an arc from startAngle to endAngle, the end raised by 2*pi when it
// is below the start); a polyline from 0 to its number of segments (vertex
// i at parameter i). Lines and polylines lie in the plane of their normal;
// polyline vertices are 2D points of that plane (its object coordinate
// system) at the polyline's elevation, and a bulge is the tangent of a
// quarter of the segment's included angle, positive counter-clockwise.

#include "interfaces/host/AcDbEntity.h"

// The queries are virtual but not pure, so a derived class that leaves one out still compiles and
// gets the version here. The four curves below rely on this for getStartPoint, getEndPoint and
// getDistAtPoint, which none of them overrides; a change to those three reaches them all.
class AcDbCurve : public AcDbEntity {
 public:
  static AcRxClass* desc();
  static AcDbCurve* cast(const AcRxObject* obj) { return AcRxCast<AcDbCurve>(obj); }
  AcRxClass* isA() const override;

  // The defaults suit an open curve. AcDbPolyline overrides isClosed alone and AcDbCircle both;
  // AcDbArc overrides neither, so even an arc spanning a full turn reports false.
  virtual bool isClosed() const { return false; }
  virtual bool isPeriodic() const { return false; }
  virtual Acad::ErrorStatus getStartParam(double& param) const;
  virtual Acad::ErrorStatus getEndParam(double& param) const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const;
  // The inverse of getPointAtParam. On a line from (0,0,0) to (3,4,0), whose parameters run from 0
  // to 5, the point (1.5,2,0) has parameter 2.5.
  virtual Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const;
  // Distance is measured along the curve and differs from the parameter unless the shape makes
  // them equal. On a line they agree, on an arc of radius 2 one radian of parameter is 2 units of
  // length, and on a polyline one unit of parameter is a whole segment, however long.
  virtual Acad::ErrorStatus getDistAtParam(double param, double& dist) const;
  virtual Acad::ErrorStatus getParamAtDist(double dist, double& param) const;
  virtual Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const;
  virtual Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const;
  // A default argument is taken from the static type of the call, not from the override that runs.
  // The overrides below repeat false for extend; keep them the same, or a call through AcDbCurve
  // would act differently from one on the concrete class.
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend = false) const;
  // The area enclosed by the curve (closed or closed by its chord), >= 0.
  virtual Acad::ErrorStatus getArea(double& area) const;

 protected:
  // Construction and copying are protected, so a curve cannot be sliced into a bare AcDbCurve,
  // while the derived classes can still copy themselves, as their clone() methods do.
  AcDbCurve() = default;
  AcDbCurve(const AcDbCurve&) = default;
  AcDbCurve& operator=(const AcDbCurve&) = default;
};

class AcDbLine : public AcDbCurve {
 public:
  AcDbLine() = default;
  // The points are stored as given, without a check that they differ. Thickness starts at 0 and
  // the normal at (0,0,1), whatever the line's direction.
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
  static AcRxClass* desc();
  static AcDbLine* cast(const AcRxObject* obj) { return AcRxCast<AcDbLine>(obj); }
  AcRxClass* isA() const override;
  // A new heap object made by the copy constructor; the caller receives the raw pointer and has to
  // see to its ownership.
  AcRxObject* clone() const override { return new AcDbLine(*this); }

  AcGePoint3d startPoint() const { return m_start; }
  AcGePoint3d endPoint() const { return m_end; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend = false) const override;
  Acad::ErrorStatus getArea(double& area) const override;

 protected:
  bool subWorldDraw(AcGiWorldDraw* mode) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
  // Among the four curves only the line and the arc supply their own intersection; the polyline
  // and the circle use the one they inherit.
  Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                     Adesk::GsMarker thisMarker, Adesk::GsMarker otherMarker) const override;
  // The line itself is const here, so the results are separate objects. entitySet holds them as
  // void*, and destroying that array does not delete them.
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

 private:
  // The length is not stored, so moving either point also changes the end parameter, and
  // parameters obtained earlier may no longer mean the same place.
  AcGePoint3d m_start, m_end;
  double m_thickness = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
};

class AcDbPolyline : public AcDbCurve {
 public:
  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  AcDbPolyline() = default;
  // Reserves memory only: after AcDbPolyline(4), numVerts() is still 0, and the first vertex has
  // to be added at index 0.
  explicit AcDbPolyline(unsigned int reservedVertices) { m_vertices.reserve(reservedVertices); }
  static AcRxClass* desc();
  static AcDbPolyline* cast(const AcRxObject* obj) { return AcRxCast<AcDbPolyline>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbPolyline(*this); }

  unsigned int numVerts() const { return static_cast<unsigned int>(m_vertices.size()); }
  // index may be numVerts() (append); widths of -1 mean the constant width.
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
                                double endWidth = -1.0, Adesk::Int32 vertexIdentifier = 0);
  Acad::ErrorStatus removeVertexAt(unsigned int index);
  Acad::ErrorStatus reset(bool reuse, unsigned int numVerts);
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;  // plane coordinates
  // The type of the point argument picks the overload. With normal (0,0,1) and elevation 5, the
  // vertex (2,3) reads as (2,3) in the plane and (2,3,5) in the world. setPointAt takes plane
  // coordinates only, so the x and y of a world point must not be passed back when the normal is
  // tilted.
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;  // world coordinates
  Acad::ErrorStatus setPointAt(unsigned int index, const AcGePoint2d& point);
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  // The bulge at a vertex shapes the segment that leaves it. A semicircle has bulge tan(180/4
  // degrees) = 1 and a quarter circle tan(22.5 degrees), about 0.414; 0 is straight. From (0,0) to
  // (2,0) with bulge 1 the arc runs counter-clockwise through (1,-1).
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Acad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  Acad::ErrorStatus getConstantWidth(double& width) const;
  Acad::ErrorStatus setConstantWidth(double width);
  SegType segType(unsigned int index) const;
  bool hasBulges() const;
  bool isOnlyLines() const { return !hasBulges(); }
  // Closing adds a segment from the last vertex to the first, not a vertex: four vertices make
  // three segments when open and four when closed, and the end parameter goes from 3 to 4.
  void setClosed(bool closed);
  // Answers from the flag alone. A polyline whose last vertex merely coincides with its first
  // still counts as open.
  bool isClosed() const override { return m_closed; }
  double elevation() const { return m_elevation; }
  void setElevation(double elevation);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);
  // The number of segments (numVerts() - 1, or numVerts() when closed).
  unsigned int numSegments() const;

  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend = false) const override;
  Acad::ErrorStatus getArea(double& area) const override;

 protected:
  bool subWorldDraw(AcGiWorldDraw* mode) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

 private:
  // A vertex carries the bulge and widths of the segment that starts at it, so they travel with it
  // when vertices are inserted or removed before it. On an open polyline the last vertex starts no
  // segment.
  struct Vertex {
    AcGePoint2d point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
  };
  std::vector<Vertex> m_vertices;
  bool m_closed = false;
  // One height along the normal for the whole polyline. Vertices have no z of their own, so the
  // curve is always planar.
  double m_elevation = 0.0;
  double m_thickness = 0.0;
  double m_constantWidth = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
};

class AcDbArc : public AcDbCurve {
 public:
  AcDbArc() = default;
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);
  static AcRxClass* desc();
  static AcDbArc* cast(const AcRxObject* obj) { return AcRxCast<AcDbArc>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbArc(*this); }

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double radius);
  // Angles in radians, in the plane of the normal, 0 to 2*pi.
  double startAngle() const { return m_startAngle; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return m_endAngle; }
  Acad::ErrorStatus setEndAngle(double angle);
  // The sweep from start to end counter-clockwise, across angle 0 if need be. With start 3*pi/2
  // and end pi/2 the end is raised to 5*pi/2, which makes the sweep pi.
  double totalAngle() const;
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);

  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  // With radius 2, start angle 0 and end angle pi/2, parameter pi/4 lies pi/2 (about 1.571) along
  // the arc: the radius times the angle passed since the start.
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend = false) const override;
  // The region between the arc and its chord, not the pie slice to the centre. A half circle of
  // radius 2 encloses 2*pi, about 6.283.
  Acad::ErrorStatus getArea(double& area) const override;

 protected:
  bool subWorldDraw(AcGiWorldDraw* mode) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                     Adesk::GsMarker thisMarker, Adesk::GsMarker otherMarker) const override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

 private:
  AcGePoint3d m_center;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  // May be smaller than m_startAngle, which means that the arc crosses angle 0. Swapping the two
  // to put them in order would select the other part of the circle.
  double m_endAngle = 0.0;
  double m_thickness = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
};

class AcDbCircle : public AcDbCurve {
 public:
  AcDbCircle() = default;
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  static AcRxClass* desc();
  static AcDbCircle* cast(const AcRxObject* obj) { return AcRxCast<AcDbCircle>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbCircle(*this); }

  AcGePoint3d center() const { return m_center; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return m_radius; }
  Acad::ErrorStatus setRadius(double radius);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // The length of one full turn, 2*pi times the radius: about 18.85 for radius 3.
  double circumference() const;
  double thickness() const { return m_thickness; }
  Acad::ErrorStatus setThickness(double thickness);

  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  // The parameter is an angle in the circle's plane. With centre (1,1,0), radius 3 and normal
  // (0,0,1), parameter pi/2 gives (1,4,0).
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& deriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend = false) const override;
  Acad::ErrorStatus getArea(double& area) const override;

 protected:
  bool subWorldDraw(AcGiWorldDraw* mode) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

 private:
  AcGePoint3d m_center;
  // Zero until set, so a default-constructed circle has no extent before setRadius is called.
  double m_radius = 0.0;
  double m_thickness = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
};
