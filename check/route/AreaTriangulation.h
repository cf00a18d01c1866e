#pragma once
// AreaTriangulation: a triangulation of a simple closed outline by ear
// clipping, with the neighbours of every triangle. It uses the outline's
// own vertices only, each one a corner of at least one triangle.

#include <array>
#include <vector>

#include "check/route/PlaneGeometry.h"

namespace QobRoute {

struct Triangle {
  std::array<int, 3> v{};   // vertex indices, counter-clockwise
  std::array<int, 3> nb{};  // triangle across side k (v[k] to v[k+1]), -1 on the outline
};

class AreaTriangulation {
 public:
  // Triangulates the outline given by vertices (either orientation). Check
  // Ok(): a degenerate or self-intersecting outline may not triangulate.
  explicit AreaTriangulation(const std::vector<Vec2>& vertices);

  bool Ok() const { return m_ok; }
  const std::vector<Triangle>& Triangles() const { return m_tris; }
  // Triangles that have vertex i as a corner.
  const std::vector<int>& TrianglesAt(int i) const { return m_at[static_cast<std::size_t>(i)]; }

 private:
  bool Clip(const std::vector<Vec2>& v, std::vector<int> order);
  void Link(int n);

  bool m_ok = false;
  std::vector<Triangle> m_tris;
  std::vector<std::vector<int>> m_at;
};

}  // namespace QobRoute
