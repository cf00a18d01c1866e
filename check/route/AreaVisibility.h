#pragma once
// AreaVisibility: which vertices of a walkable outline a vertex or a point
// sees, for the route search's visibility table.
//
// The table of the route search counts a segment as visible when the
// outline's segment test finds it inside or on the boundary, that test
// working with the kernel's length tolerance. This class answers the same
// question for all vertices at once, by triangular expansion over a
// triangulation of the outline, and says where it cannot be sure:
//  - Visible: the segment lies inside the outline (exact geometry), so the
//    tolerant test also finds it inside.
//  - Hidden: the segment leaves the outline through an edge with clearance
//    to every corner it passes and crosses an outside region of the
//    outline's full thickness, so the tolerant test finds an outside piece.
//  - Unknown: anything near a degenerate case: a segment passing within a
//    few tolerances of a vertex, running along an edge or through a vertex,
//    an outline with features thinner than a few tolerances. A local exact
//    walk along the segment settles most of these; the rest are left to the
//    caller, which runs the outline's own segment test.

#include <memory>
#include <vector>

#include "check/route/AreaTriangulation.h"
#include "check/route/EdgeGrid.h"
#include "check/route/PlaneGeometry.h"

namespace QobRoute {

enum Sight : signed char { kHidden = -1, kUnknown = 0, kVisible = 1 };

class AreaVisibility {
 public:
  // vertices: the closed outline, in its own order; tol: the length
  // tolerance of the segment test the answers must agree with.
  AreaVisibility(std::vector<Vec2> vertices, double tol);

  // False when the outline cannot be handled (fewer than 3 vertices,
  // repeated vertices, self-intersection, failed triangulation): every
  // answer is then kUnknown.
  bool Usable() const { return m_usable; }
  int Size() const { return static_cast<int>(m_v.size()); }
  const std::vector<Vec2>& Vertices() const { return m_v; }

  // sight[j] for every vertex j, seen from vertex i (sight[i] is kVisible).
  void FromVertex(int i, std::vector<signed char>& sight) const;
  // sight[j] for every vertex j, seen from a point.
  void FromPoint(Vec2 p, std::vector<signed char>& sight) const;

  // Counters of the last calls, for the benchmark's notes.
  struct Stats {
    long long expanded = 0;   // triangles entered
    long long walked = 0;     // segments settled by the local walk
    long long unknown = 0;    // segments left to the caller
  };
  const Stats& GetStats() const { return m_stats; }

 private:
  struct Source;
  struct Fan {
    int right, left;  // vertex indices of the window, right and left seen from the source
    int tri;          // triangle beyond the window, -1 when the window is an edge of the outline
  };
  enum Status { kIn, kOut, kOn, kAmb };

  void Validate();
  void Expand(const Source& src, const std::vector<Fan>& fans, std::vector<signed char>& sight) const;
  void Finish(const Source& src, bool regular, std::vector<signed char>& sight) const;
  void MarkNearMisses(const Source& src, std::vector<signed char>& sight) const;
  Source Describe(Vec2 p) const;
  Source VertexSource(int i) const;
  int Walk(const Source& a, const Source& b) const;
  Status Sector(int w, Vec2 dir) const;
  Status EdgeSide(int e, Vec2 pos, Vec2 dir) const;
  bool PointInside(Vec2 p) const;
  bool DeepInside(Vec2 p) const;
  Vec2 Widen(Vec2 d, int vertex, int sense, bool& regular) const;
  int Next(int i) const { return i + 1 == Size() ? 0 : i + 1; }
  int Prev(int i) const { return i == 0 ? Size() - 1 : i - 1; }

  std::vector<Vec2> m_v;
  double m_tol;
  double m_on, m_band, m_thinDist, m_deep, m_fp;
  double m_xMax = 0.0;
  int m_orient = 1;  // +1 counter-clockwise outline, -1 clockwise
  bool m_usable = false;
  bool m_thin = false;
  std::vector<double> m_bandAt;  // clearance to demand when passing each vertex
  std::unique_ptr<AreaTriangulation> m_tri;
  std::unique_ptr<EdgeGrid> m_grid;
  mutable std::vector<int> m_cand;
  mutable Stats m_stats;
};

}  // namespace QobRoute
