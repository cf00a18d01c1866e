#pragma once
// RouteSearcher: the route search of RouteSearch.h for many start points and
// targets over one walkable outline, giving the same tables, paths and
// routes, faster:
//  - the vertex-to-vertex part of the table is built once per outline and
//    shared by every start; only the start's row is new;
//  - table entries come from AreaVisibility (triangular expansion over a
//    triangulation of the outline); where it is not sure, the entry comes
//    from the segment test itself (SegmentSight, through the grid of
//    IndexedSegmentTest: the same answer from the edges near the segment);
//  - the Dijkstra search takes the unsettled vertex of least distance,
//    lowest index first among equals, from a heap, and relaxes only the
//    vertices the settled one sees.

#include <memory>
#include <vector>

#include "check/route/AreaVisibility.h"
#include "check/route/IndexedSegmentTest.h"
#include "check/route/RouteSearch.h"

namespace QobRoute {

class RouteSearcher {
 public:
  explicit RouteSearcher(const TGGePoly2D& area);

  // The same table as BuildVisibilityTable(area, start, table) appends.
  void BuildTable(TADSGePoint3d start, std::vector<int>& table);
  // The same records as ShortestVertexPaths over that table.
  void Paths(TADSGePoint3d start, std::vector<PathRecord>& paths);
  // The same as SearchRouteToTargets over that table.
  double Search(TADSGePoint3d start, const std::vector<TADSGePoint3d>& targets, TGGePoly2D& route);

  const AreaVisibility::Stats& VisibilityStats() const { return m_vis->GetStats(); }
  // Entries decided by the segment test itself so far.
  long long SegmentTests() const { return m_segmentTests; }

 private:
  void EnsureVertexTable();
  // sight[j] of every vertex j from point p; unknown ones by the segment
  // test from vertex j to p (fromVertex) or from p to vertex j.
  void PointRow(TADSGePoint3d p, bool fromVertex, std::vector<signed char>& sight);
  void Dijkstra(TADSGePoint3d start, const std::vector<signed char>& startRow, std::vector<int>& order,
                std::vector<int>& pred, std::vector<double>& dist);
  PathRecord RecordOf(int v, const std::vector<int>& pred, const std::vector<double>& dist) const;
  int Test(const TADSGePoint3d& a, const TADSGePoint3d& b);

  TGGePoly2D m_area;
  std::vector<TADSGePoint3d> m_v;
  std::unique_ptr<AreaVisibility> m_vis;
  IndexedSegmentTest m_test;
  bool m_built = false;
  std::vector<signed char> m_pair;          // lower triangle of vertex pairs (i > j), 1 / -1
  std::vector<std::vector<int>> m_adj;      // visible neighbours of every vertex
  long long m_segmentTests = 0;
  // Targets' rows, kept for the next start of the same request.
  std::vector<std::pair<TADSGePoint3d, std::vector<signed char>>> m_targetRows;
};

}  // namespace QobRoute
