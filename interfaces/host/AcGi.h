#pragma once
// The host's graphics interface as entities see it: an entity draws itself
// into an AcGiWorldDraw (AcDbEntity::subWorldDraw), and what it draws is
// what the host shows, selects, measures and intersects.
//
// Drawing is recorded, not rasterised: lines and polylines as segments,
// circles and arcs as arcs (flattened to segments when the model transform
// or the normal takes them out of a plane parallel to the world XY plane),
// polygons as closed outlines (filled areas when the fill type is
// kAcGiFillAlways), texts as filled boxes of their extent. Everything is in
// world coordinates: the model transforms pushed with pushModelTransform
// (block references push theirs before drawing their block's entities)
// are applied as it is drawn.

#include <vector>

#include "interfaces/host/AcDbObjectId.h"
#include "interfaces/host/AcGe.h"

class AcDbEntity;
class AcDbPolyline;

enum AcGiFillType { kAcGiFillAlways = 1, kAcGiFillNever = 2 };
enum AcGiArcType { kAcGiArcSimple = 0, kAcGiArcSector = 1, kAcGiArcChord = 2 };
enum AcGiRegenType { kAcGiStandardDisplay = 2, kAcGiHideOrShadeCommand = 3, kAcGiRenderCommand = 4, kAcGiForExplode = 5, kAcGiSaveWorldDrawForProxy = 6 };

namespace qob::host {

struct DrawnSegment {
  AcGePoint3d start, end;
};
// Counter-clockwise seen from +Z, from startAngle to endAngle
// (endAngle > startAngle, at most startAngle + 2*pi), in the plane
// z = center.z.
struct DrawnArc {
  AcGePoint3d center;
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  AcGePoint3d startPoint() const;
  AcGePoint3d endPoint() const;
  bool isFullCircle() const;
};
// What one entity (with what it contains) drew, in world coordinates.
// Areas are closed outlines that count as filled (their edges are also in
// segments): a selection inside an area hits it.
struct DrawnGraphics {
  std::vector<DrawnSegment> segments;
  std::vector<DrawnArc> arcs;
  std::vector<AcGePoint3d> points;
  std::vector<std::vector<AcGePoint3d>> areas;
  bool isEmpty() const { return segments.empty() && arcs.empty() && points.empty() && areas.empty(); }
};

}  // namespace qob::host

class AcGiSubEntityTraits {
 public:
  void setColor(Adesk::UInt16 color) { m_color = color; }
  Adesk::UInt16 color() const { return m_color; }
  void setLayer(AcDbObjectId layer) { m_layer = layer; }
  AcDbObjectId layerId() const { return m_layer; }
  void setLineType(AcDbObjectId linetype) { m_linetype = linetype; }
  AcDbObjectId lineTypeId() const { return m_linetype; }
  void setSelectionMarker(Adesk::LongPtr marker) { m_marker = marker; }
  void setFillType(AcGiFillType type) { m_fill = type; }
  AcGiFillType fillType() const { return m_fill; }

 private:
  Adesk::UInt16 m_color = 256;
  AcDbObjectId m_layer;
  AcDbObjectId m_linetype;
  Adesk::LongPtr m_marker = 0;
  AcGiFillType m_fill = kAcGiFillNever;
};

class AcGiWorldDraw;

// The drawing operations. Each returns false ("do not abort").
class AcGiWorldGeometry {
 public:
  bool polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr, Adesk::LongPtr baseMarker = -1);
  bool polygon(Adesk::UInt32 count, const AcGePoint3d* points);
  bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal);
  // The arc from startVector through sweepAngle (counter-clockwise about
  // normal); kAcGiArcChord and kAcGiArcSector add the closing lines.
  bool circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal, const AcGeVector3d& startVector,
                   double sweepAngle, AcGiArcType arcType = kAcGiArcSimple);
  // The segments of a lightweight polyline (all of them when numSegs is 0).
  bool pline(const AcDbPolyline& polyline, Adesk::UInt32 fromIndex = 0, Adesk::UInt32 numSegs = 0);
  // A text line: its box runs from position along direction for the text's
  // width (qob::host::TextBoxSize) and up for height. width is the width
  // factor (0 means 1).
  bool text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height, double width,
            double oblique, const wchar_t* message);
  // Any closed outline of points drawn as a filled area (hit from inside).
  bool area(Adesk::UInt32 count, const AcGePoint3d* points);
  // Draws another entity (as a block reference draws its block's entities).
  bool draw(const AcDbEntity* entity);
  bool pushModelTransform(const AcGeMatrix3d& xform);
  bool popModelTransform();
  AcGeMatrix3d getModelToWorldTransform() const;

 private:
  friend class AcGiWorldDraw;
  explicit AcGiWorldGeometry(AcGiWorldDraw& owner) : m_owner(owner) {}
  AcGiWorldDraw& m_owner;
};

class AcGiWorldDraw {
 public:
  explicit AcGiWorldDraw(qob::host::DrawnGraphics& sink, AcGiRegenType regenType = kAcGiStandardDisplay);
  AcGiWorldDraw(const AcGiWorldDraw&) = delete;
  AcGiWorldDraw& operator=(const AcGiWorldDraw&) = delete;

  AcGiWorldGeometry& geometry() { return m_geometry; }
  AcGiSubEntityTraits& subEntityTraits() { return m_traits; }
  bool regenAbort() const { return false; }
  bool isDragging() const { return false; }
  AcGiRegenType regenType() const { return m_regenType; }

  qob::host::DrawnGraphics& sink() { return m_sink; }
  const AcGeMatrix3d& transform() const { return m_stack.back(); }
  int nestingDepth() const { return m_depth; }

 private:
  friend class AcGiWorldGeometry;
  qob::host::DrawnGraphics& m_sink;
  AcGiRegenType m_regenType;
  AcGiWorldGeometry m_geometry{*this};
  AcGiSubEntityTraits m_traits;
  std::vector<AcGeMatrix3d> m_stack{AcGeMatrix3d()};
  int m_depth = 0;
};
