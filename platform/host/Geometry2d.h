#pragma once
// Plane geometry in the world XY plane for the host's own use:
// intersections of segments and arcs, polygon tests and clipping.

#include <vector>

#include "interfaces/host/AcGe.h"
#include "interfaces/host/AcGi.h"

namespace qob::host::geo {

inline constexpr double kTol = 1e-9;

struct Seg2 {
  AcGePoint2d a, b;
};

double Cross(const AcGeVector2d& a, const AcGeVector2d& b);
double NormalizeAngle(double a);  // into [0, 2*pi)
// Whether angle a lies on the arc (counter-clockwise from start to end).
bool AngleOnArc(double a, double start, double end, double tol = 1e-12);

// The points of an arc (flattened with segments of at most maxStep radians).
std::vector<AcGePoint3d> FlattenArc(const DrawnArc& arc, double maxStep = 0.0872664626);  // 5 degrees
// Every piece of drawn graphics as segments (arcs flattened).
std::vector<Seg2> AllSegments(const DrawnGraphics& g);

// Intersections, appended to out (3D points: z from the first operand).
// extendA/extendB: the line through the segment, the circle of the arc.
void IntersectSegSeg(const DrawnSegment& s, bool extendS, const DrawnSegment& t, bool extendT, std::vector<AcGePoint3d>& out);
void IntersectSegArc(const DrawnSegment& s, bool extendS, const DrawnArc& a, bool extendA, std::vector<AcGePoint3d>& out, bool zFromArc);
void IntersectArcArc(const DrawnArc& a, bool extendA, const DrawnArc& b, bool extendB, std::vector<AcGePoint3d>& out);
void IntersectGraphics(const DrawnGraphics& a, bool extendA, const DrawnGraphics& b, bool extendB, std::vector<AcGePoint3d>& out);

// Polygon tests (polygon closed implicitly).
bool PointInPolygon(const AcGePoint2d& p, const std::vector<AcGePoint2d>& poly);  // boundary counts as inside
bool PointOnPolygonBoundary(const AcGePoint2d& p, const std::vector<AcGePoint2d>& poly, double tol);
bool SegmentsCross(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const AcGePoint2d& d);
bool SegmentCrossesPolygon(const Seg2& s, const std::vector<AcGePoint2d>& poly);
double DistancePointSegment(const AcGePoint2d& p, const Seg2& s);

// Clips a segment to an axis-parallel box (false when nothing is left).
bool ClipSegment(Seg2& s, const AcGePoint2d& min, const AcGePoint2d& max);
// Clips a polygon to an axis-parallel box (Sutherland-Hodgman).
std::vector<AcGePoint2d> ClipPolygon(const std::vector<AcGePoint2d>& poly, const AcGePoint2d& min, const AcGePoint2d& max);

// Extents of drawn graphics (false when nothing is drawn).
bool GraphicsExtents(const DrawnGraphics& g, AcGePoint3d& min, AcGePoint3d& max);

}  // namespace qob::host::geo
