#pragma once
// Regions of a planar arrangement of curve pieces.
//
// TSearchRegionFromCurve takes pieces that meet only at their ends (split
// them first with QobExport2::IntersectCurves), joins ends closer than
// GeEps, drops dangling pieces and finds the bounded faces of the
// arrangement. Each face is a TGGeRegion: a closed loop of pieces,
// counter-clockwise.

#include <memory>
#include <vector>

#include "interfaces/kernel/TDPtrList.h"
#include "interfaces/kernel/TGGePoly2D.h"

class TGGeRegion {
 public:
  TGGeRegion() = default;
  explicit TGGeRegion(std::vector<TGGeCurveSegment> loop);

  const std::vector<TGGeCurveSegment>& GetCurves() const { return m_loop; }
  // Enclosed area (positive).
  double GetArea() const;
  // The outline of the region as a closed polyline (counter-clockwise,
  // arcs kept as bulges) into poly, replacing its vertices. Returns 1, or 0
  // for an empty region (poly then unchanged).
  int CenterPoly2D(TGGePoly2D& poly) const;

 private:
  std::vector<TGGeCurveSegment> m_loop;
};

class TSearchRegionFromCurve {
 public:
  TSearchRegionFromCurve();
  ~TSearchRegionFromCurve();
  TSearchRegionFromCurve(const TSearchRegionFromCurve&) = delete;
  TSearchRegionFromCurve& operator=(const TSearchRegionFromCurve&) = delete;

  // Takes copies of the pieces (the list is not changed) and builds the
  // arrangement; earlier regions are dropped. Returns the number of bounded
  // faces found.
  int InitStart(const TDPtrList<TGGeCurveSegment>& curves);
  // The face of greatest area, or nullptr when there is none. It belongs to
  // the searcher and lives until the next InitStart or the searcher's end.
  TGGeRegion* SearchRegions();
  // All faces, largest first.
  int GetRegionCount() const { return static_cast<int>(m_regions.size()); }
  TGGeRegion* GetRegion(int index) const;

 private:
  std::vector<std::unique_ptr<TGGeRegion>> m_regions;
};
