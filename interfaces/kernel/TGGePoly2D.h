#pragma once
// TGGePoly2D: the kernel's polyline, a vertex list (TADSGePointList) with a
// bulge and a visibility per vertex and a closed flag.
//
// Segment i runs from vertex i to vertex i+1 (from the last vertex back to
// vertex 0 when closed) and is an arc when vertex i's bulge is not 0 (see
// TGGeCurveSegment). An open polyline of n vertices has n-1 segments, a
// closed one n (a closed polyline of one vertex has none).
// PathArea is positive for a counter-clockwise outline.

#include <memory>
#include <vector>

#include "interfaces/kernel/TADSGePointList.h"
#include "interfaces/kernel/TGGeCurveSegment.h"

class AcGeMatrix3d;
class AcDbCurve;
struct resbuf;

class TGGePoly2D : public TADSGePointList {
 public:
  explicit TGGePoly2D(int bClosed = 0) : m_bClosed(bClosed != 0) {}
  TGGePoly2D(const TGGePoly2D& other);
  TGGePoly2D(TGGePoly2D&& other) noexcept;
  TGGePoly2D& operator=(const TGGePoly2D& other);
  TGGePoly2D& operator=(TGGePoly2D&& other) noexcept;
  ~TGGePoly2D() override;

  // Node editing. vis is the host's visibility value (0 visible).
  int AppendNode(const TADSGePoint3d& pt, double bulge = 0.0, int vis = 0);
  int InsertNodeAt(int index, const TADSGePoint3d& pt, double bulge = 0.0, int vis = 0);
  bool RemoveNode(int index);
  bool SetNodeAt(int index, const TADSGePoint3d& pt, double bulge);
  bool GetNodeAt(int index, TADSGePoint3d& pt, double& bulge, int* pVis = nullptr) const;
  double GetBulgeAt(int index) const;
  bool SetBulgeAt(int index, double bulge);
  int GetVisibilityAt(int index) const;
  bool SetVisibilityAt(int index, int vis);
  // Removes every vertex; the closed flag stays.
  void Reset();

  int IsClosed() const { return m_bClosed ? 1 : 0; }
  void SetClosed(int bClosed = 1) { m_bClosed = bClosed != 0; }

  // Reverses the direction: vertices in reverse order, each arc keeping its
  // geometry (bulges move to the new start of their segment and change sign).
  void Reverse();

  // Number of segments (see above).
  int TotalSegments() const;
  // Fetches segment index into seg (bounded, line flag 1), and the
  // visibility of its start vertex into *pVis when given. Returns 5100, or
  // -5001 when there is no such segment (seg is then unchanged).
  virtual int Nth(int index, TGGeCurveSegment& seg, int* pVis = nullptr) const;

  // Signed area enclosed by the closed outline, arcs included; positive
  // counter-clockwise. Computed as if closed whatever the flag.
  double PathArea() const;
  // Length along all segments.
  double GetLength() const;
  // Extents of the vertices and arcs; false (corners unchanged) when empty.
  bool GetExtend(TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) const;

  // Offset: every segment moved to its left by dist (a positive distance
  // widens a clockwise outline and narrows a counter-clockwise one), arcs
  // keeping their centres; neighbours joined at the intersection of their
  // extensions (the nearer one for arcs), or by a straight piece where the
  // extensions do not meet. No global clean-up: the result may intersect
  // itself. Writes result (closed flag as this polyline) and returns 1;
  // returns 0 and leaves result alone when this polyline has no segment.
  int Offset(double dist, TGGePoly2D& result) const;
  // 1 when two segments meet anywhere but at the vertex they share (or, for
  // a closed outline, when two non-neighbouring segments touch); else 0.
  int IsSelfIntersect() const;

  // Applies a host transformation (a mirroring matrix reverses the bulges).
  void TransformBy(const AcGeMatrix3d& mat);

  // The vertices with each arc flattened into nArcSegments chords (at least
  // one), as a host point chain for the crossing-polygon selection. The chain
  // belongs to this polyline: it stays valid until the next call of Polygon,
  // a change of the polyline or its destruction, and must not be released.
  resbuf* Polygon(int nArcSegments) const;
  // The vertices with each arc flattened into nArcSegments chords.
  TADSGePointList PolygonPoints(int nArcSegments) const;

  // A new host lightweight polyline with these vertices, bulges and closed
  // flag (at the elevation of the first vertex); the caller deletes it.
  // nullptr for a polyline without vertices.
  AcDbCurve* AsAcDbCurve() const;

 protected:
  void OnInserted(int index) override;
  void OnRemoved(int index) override;
  void OnReplaced() override;

 private:
  struct NodeData {
    double bulge = 0.0;
    int vis = 0;
  };
  std::vector<NodeData> m_nodes;
  bool m_bClosed = false;
  // The last point chain handed out by Polygon (released with the host's
  // result-buffer release); not copied with the polyline.
  mutable std::shared_ptr<resbuf> m_chain;
};
