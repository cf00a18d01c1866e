/*
 * Finds the shortest route inside an outline from a start point to the nearest of several targets,
 * bending only at outline vertices. A triangular table first records which vertices and start see
 * each other; a shortest-path pass over it yields one record per reachable vertex, and the search
 * joins each target to those records or straight to the start. The start is node n, after vertices
 * 0 to n-1, throughout. The table must therefore belong to the same outline and start as the
 * search.
 */
#include "check/route/RouteSearch.h"

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TPointList.h"

namespace QobRoute {

std::vector<TADSGePoint3d> VerticesOf(const TGGePoly2D& poly) {
  std::vector<TADSGePoint3d> out;
  out.reserve(static_cast<std::size_t>(poly.Length()));
  for (int i = 0; i < poly.Length(); ++i) out.push_back(*poly.GetAt(i));
  return out;
}

int SegmentSight(const TADSGePoint3d& a, const TADSGePoint3d& b, TGGePoly2D& area) {
  const TGGeLine seg(a, b, 1);
  const int rel = RelationLinePoly(seg, area);
  if (rel == 3 || rel == 5) return 1;
  if (rel != 6) return -1;
  TPointList list(a, b, 0.0);
  IntersectLinePoly(seg, area, list);
  // The list holds both ends and the crossings between them, so each neighbouring pair is one
  // piece; a single piece with relation 0 blocks the whole segment.
  for (int k = 0; k + 1 < list.Length(); ++k) {
    const TGGeLine piece(list[k], list[k + 1], 1);
    if (RelationLinePoly(piece, area) == 0) return -1;
  }
  return 1;
}

void BuildVisibilityTable(const TGGePoly2D& area, TADSGePoint3d start, std::vector<int>& table) {
  const std::vector<TADSGePoint3d> v = VerticesOf(area);
  const int n = static_cast<int>(v.size());
  TGGePoly2D work(area);
  // Row i holds i + 1 entries, the last being the diagonal 0. With n = 4 that makes 5 * 6 / 2 = 15
  // entries, and the start's row begins at offset 10.
  table.reserve(table.size() + (static_cast<std::size_t>(n) + 1) * (static_cast<std::size_t>(n) + 2) / 2);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= i; ++j) {
      if (j == i) {
        table.push_back(0);
      } else if (i < n) {
        table.push_back(SegmentSight(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)], work));
      } else {
        table.push_back(SegmentSight(v[static_cast<std::size_t>(j)], start, work));
      }
    }
  }
}

// Dijkstra's method with a linear scan for the nearest open vertex. Records are appended as
// vertices settle, so paths comes out in order of growing length.
void ShortestVertexPaths(const std::vector<int>& table, const std::vector<TADSGePoint3d>& v, TADSGePoint3d start,
                         std::vector<PathRecord>& paths) {
  const int n = static_cast<int>(v.size());
  std::vector<double> dist(static_cast<std::size_t>(n), kUnreachable);
  std::vector<PathRecord> rec(static_cast<std::size_t>(n));
  std::vector<char> settled(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    PathRecord& r = rec[static_cast<std::size_t>(i)];
    if (TableAt(table, n, i) == 1) {
      dist[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)].Distance(start);
      r.length = dist[static_cast<std::size_t>(i)];
      r.nodes = {n, i};
    } else {
      r.length = kUnreachable;
    }
  }
  for (int round = 0; round < n; ++round) {
    int u = -1;
    double best = kUnreachable;
    for (int i = 0; i < n; ++i)
      if (!settled[static_cast<std::size_t>(i)] && dist[static_cast<std::size_t>(i)] < best) {
        best = dist[static_cast<std::size_t>(i)];
        u = i;
      }
    // The vertices still open cannot be reached and get no record in paths.
    if (u < 0) break;
    settled[static_cast<std::size_t>(u)] = 1;
    paths.push_back(rec[static_cast<std::size_t>(u)]);
    for (int w = 0; w < n; ++w) {
      if (settled[static_cast<std::size_t>(w)] || TableAt(table, u, w) != 1) continue;
      const double d = dist[static_cast<std::size_t>(u)] + v[static_cast<std::size_t>(u)].Distance(v[static_cast<std::size_t>(w)]);
      if (d < dist[static_cast<std::size_t>(w)]) {
        dist[static_cast<std::size_t>(w)] = d;
        PathRecord& r = rec[static_cast<std::size_t>(w)];
        r.length = d;
        // The record of u is final once settled, so its nodes can be copied. If start sees A at 5
        // and A sees B at 3, B gets length 8 and nodes start, A, B.
        r.nodes = rec[static_cast<std::size_t>(u)].nodes;
        r.nodes.push_back(w);
      }
    }
  }
}

double SearchRouteToTargets(const std::vector<int>& table, const TGGePoly2D& area, TADSGePoint3d start,
                            const std::vector<TADSGePoint3d>& targets, TGGePoly2D& route) {
  const std::vector<TADSGePoint3d> v = VerticesOf(area);
  const int n = static_cast<int>(v.size());
  std::vector<PathRecord> paths;
  ShortestVertexPaths(table, v, start, paths);
  TGGePoly2D work(area);
  double best = 0.0;
  for (const TADSGePoint3d& t : targets) {
    const PathRecord* chosen = nullptr;
    bool direct = false;
    const double directLen = TGGeLine(start, t, 1).GetLength();
    // A best below GeEps counts as no route yet, so the first route found is taken; a later one
    // must be shorter by more than GeEps. As best carries over between targets, a further target
    // replaces the route only by beating the earlier ones.
    if (SegmentSight(start, t, work) == 1 && (best < GeEps || directLen + GeEps < best)) {
      best = directLen;
      direct = true;
    }
    for (const PathRecord& r : paths) {
      if (r.nodes.size() < 2 || r.length > 4294967294.0) continue;
      const int last = r.nodes.back();
      if (last < 0 || last >= n) continue;
      const TADSGePoint3d& lv = v[static_cast<std::size_t>(last)];
      if (SegmentSight(lv, t, work) != 1) continue;
      const double len = TGGeLine(lv, t, 1).GetLength() + r.length;
      if (best < GeEps || len + GeEps < best) {
        best = len;
        chosen = &r;
      }
    }
    // Vertex paths are tried after the direct line and replace its best, so chosen goes first.
    // With neither set, route keeps what it held.
    if (chosen) {
      WriteRoute(route, &chosen->nodes, n, start, v, t);
    } else if (direct) {
      WriteRoute(route, nullptr, n, start, v, t);
    }
  }
  return best;
}

// Null nodes mean the straight line from start to target. Otherwise the list already begins with
// node n, the start, so only the target is added.
void WriteRoute(TGGePoly2D& route, const std::vector<int>* nodes, int n, const TADSGePoint3d& start,
                const std::vector<TADSGePoint3d>& vertices, const TADSGePoint3d& target) {
  route.Reset();
  if (nodes) {
    for (int node : *nodes)
      route.AppendNode(node == n ? start : vertices[static_cast<std::size_t>(node)], 0.0, 0);
  } else {
    route.AppendNode(start, 0.0, 0);
  }
  route.AppendNode(target, 0.0, 0);
}

}  // namespace QobRoute
