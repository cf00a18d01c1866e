#pragma once
// Route search inside a walkable outline: the shortest polyline from a start
// point to the nearest of several targets, over the visibility graph of the
// outline's vertices and the start point.
//
// These are the plain forms, one segment test per table entry; they are the
// reference that the fast search (RouteSearcher) is tested against.
//
// Nodes: vertex i of the outline is node i (0 <= i < n); the start point is
// node n. The visibility table holds the lower triangle of the node matrix
// row by row, the entry of (i, j) with j <= i at TableIndex(i, j):
// 0 on the diagonal, 1 where the segment between the nodes lies inside the
// outline or on its boundary, -1 where it does not.

#include <cstddef>
#include <vector>

#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace QobRoute {

// Length of a vertex that the start cannot reach (yet).
inline constexpr double kUnreachable = 4294967295.0;

// A shortest path from the start node to a vertex: the node list in walking
// order and its length.
struct PathRecord {
  std::vector<int> nodes;
  double length = 0.0;
  bool operator==(const PathRecord&) const = default;
};

inline std::size_t TableIndex(int i, int j) {
  return static_cast<std::size_t>(i) * (static_cast<std::size_t>(i) + 1) / 2 + static_cast<std::size_t>(j);
}
// Entry of the pair (a, b) in either order.
inline int TableAt(const std::vector<int>& table, int a, int b) {
  return a >= b ? table[TableIndex(a, b)] : table[TableIndex(b, a)];
}

// The segment test of the table: 1 when the segment from a to b lies inside
// area or on its boundary, -1 when not. A segment found crossing the
// boundary is cut at its intersections with the boundary (kernel point list,
// in its order) and counts as outside when one of its pieces is outside.
int SegmentSight(const TADSGePoint3d& a, const TADSGePoint3d& b, TGGePoly2D& area);

// Appends the table of area and start to table ((n+1)(n+2)/2 entries).
void BuildVisibilityTable(const TGGePoly2D& area, TADSGePoint3d start, std::vector<int>& table);

// Dijkstra from the start node over the table: appends one record per
// vertex reached, in the order the vertices are settled (lowest index first
// among equal distances).
void ShortestVertexPaths(const std::vector<int>& table, const std::vector<TADSGePoint3d>& vertices,
                         TADSGePoint3d start, std::vector<PathRecord>& paths);

// The best route from start to any of targets (tried in order; a later one
// wins only when shorter by more than GeEps), written into route as an open
// polyline. Returns the best length seen, 0.0 when none; route is left
// untouched when no target is reached.
double SearchRouteToTargets(const std::vector<int>& table, const TGGePoly2D& area, TADSGePoint3d start,
                            const std::vector<TADSGePoint3d>& targets, TGGePoly2D& route);

// The vertices of a polyline, in order.
std::vector<TADSGePoint3d> VerticesOf(const TGGePoly2D& poly);

// Replaces the route by start -> the record's vertices -> target (node n is
// the start point), or by start -> target when nodes is null.
void WriteRoute(TGGePoly2D& route, const std::vector<int>* nodes, int n, const TADSGePoint3d& start,
                const std::vector<TADSGePoint3d>& vertices, const TADSGePoint3d& target);

}  // namespace QobRoute
