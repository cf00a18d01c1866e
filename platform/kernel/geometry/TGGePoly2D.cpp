/*
 * Keeps an outline as a list of points with a parallel array, m_nodes, that holds bulge and
 * visibility. Entry i belongs to the segment from point i to the next one, the last point of a
 * closed outline leading back to the first. OnInserted, OnRemoved and OnReplaced keep the array as
 * long as the list, and changes to points or bulges also drop m_chain. Nth joins both parts into a
 * curve segment, on which area, length, extents and flattening are built.
 */
#include "interfaces/kernel/TGGePoly2D.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/geometry/GeMath.h"

using namespace qob::kernel::ge;

namespace {
constexpr int kStatusNormal = 5100;
constexpr int kStatusError = -5001;
}  // namespace

TGGePoly2D::TGGePoly2D(const TGGePoly2D& other)
    : TADSGePointList(other), m_nodes(other.m_nodes), m_bClosed(other.m_bClosed) {}

TGGePoly2D::TGGePoly2D(TGGePoly2D&& other) noexcept
    : TADSGePointList(std::move(other)), m_nodes(std::move(other.m_nodes)), m_bClosed(other.m_bClosed) {
  other.m_nodes.clear();
  other.m_chain.reset();
}

TGGePoly2D& TGGePoly2D::operator=(const TGGePoly2D& other) {
  if (this != &other) {
    TADSGePointList::operator=(other);
    m_nodes = other.m_nodes;
    m_bClosed = other.m_bClosed;
    m_chain.reset();
  }
  return *this;
}

TGGePoly2D& TGGePoly2D::operator=(TGGePoly2D&& other) noexcept {
  if (this != &other) {
    TADSGePointList::operator=(std::move(other));
    m_nodes = std::move(other.m_nodes);
    other.m_nodes.clear();
    m_bClosed = other.m_bClosed;
    m_chain.reset();
    other.m_chain.reset();
  }
  return *this;
}

TGGePoly2D::~TGGePoly2D() = default;

void TGGePoly2D::OnInserted(int index) {
  m_nodes.insert(m_nodes.begin() + index, NodeData{});
  m_chain.reset();
}

void TGGePoly2D::OnRemoved(int index) {
  m_nodes.erase(m_nodes.begin() + index);
  m_chain.reset();
}

void TGGePoly2D::OnReplaced() {
  // Entries that remain keep their bulge and visibility, and added ones get the defaults.
  m_nodes.resize(static_cast<std::size_t>(Length()));
  m_chain.reset();
}

int TGGePoly2D::AppendNode(const TADSGePoint3d& pt, double bulge, int vis) {
  const int index = Append(pt);
  // Relies on OnInserted having made room for this entry during Append; without it the index would
  // lie past the end of m_nodes.
  m_nodes[static_cast<std::size_t>(index)] = NodeData{bulge, vis};
  return index;
}

int TGGePoly2D::InsertNodeAt(int index, const TADSGePoint3d& pt, double bulge, int vis) {
  const int at = InsertAt(index, pt);
  m_nodes[static_cast<std::size_t>(at)] = NodeData{bulge, vis};
  return at;
}

bool TGGePoly2D::RemoveNode(int index) { return Remove(index); }

bool TGGePoly2D::SetNodeAt(int index, const TADSGePoint3d& pt, double bulge) {
  TADSGePoint3d* p = GetAt(index);
  if (!p) return false;
  *p = pt;
  m_nodes[static_cast<std::size_t>(index)].bulge = bulge;
  // The point was written through a pointer, which calls none of the hooks, so the chain has to be
  // dropped here.
  m_chain.reset();
  return true;
}

bool TGGePoly2D::GetNodeAt(int index, TADSGePoint3d& pt, double& bulge, int* pVis) const {
  const TADSGePoint3d* p = GetAt(index);
  if (!p) return false;
  pt = *p;
  bulge = m_nodes[static_cast<std::size_t>(index)].bulge;
  if (pVis) *pVis = m_nodes[static_cast<std::size_t>(index)].vis;
  return true;
}

double TGGePoly2D::GetBulgeAt(int index) const {
  return index >= 0 && index < Length() ? m_nodes[static_cast<std::size_t>(index)].bulge : 0.0;
}

bool TGGePoly2D::SetBulgeAt(int index, double bulge) {
  if (index < 0 || index >= Length()) return false;
  m_nodes[static_cast<std::size_t>(index)].bulge = bulge;
  m_chain.reset();
  return true;
}

int TGGePoly2D::GetVisibilityAt(int index) const {
  return index >= 0 && index < Length() ? m_nodes[static_cast<std::size_t>(index)].vis : 0;
}

bool TGGePoly2D::SetVisibilityAt(int index, int vis) {
  if (index < 0 || index >= Length()) return false;
  m_nodes[static_cast<std::size_t>(index)].vis = vis;
  return true;
}

void TGGePoly2D::Reset() { RemoveAll(); }

void TGGePoly2D::Reverse() {
  const int n = Length();
  if (n == 0) return;
  std::vector<TADSGePoint3d> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pts.push_back(*GetAt(i));
  // Points and entries are both written in place below, so each is read from a copy.
  const std::vector<NodeData> old = m_nodes;
  for (int i = 0; i < n; ++i) {
    *GetAt(i) = pts[static_cast<std::size_t>(n - 1 - i)];
    // New segment i runs along old segment n-2-i (cyclically) backwards.
    const int src = ((n - 2 - i) % n + n) % n;
    // For points A, B, C the new first segment runs from C to B and takes entry 1, the second
    // takes entry 0, and the closing one keeps entry 2. Bulges change sign because each arc is now
    // run the other way.
    m_nodes[static_cast<std::size_t>(i)] = NodeData{-old[static_cast<std::size_t>(src)].bulge,
                                                    old[static_cast<std::size_t>(src)].vis};
  }
  m_chain.reset();
}

int TGGePoly2D::TotalSegments() const {
  const int n = Length();
  // Two points in a closed outline give two segments, there and back, which is enough for a circle
  // made of two arcs.
  if (m_bClosed) return n >= 2 ? n : 0;
  return n >= 2 ? n - 1 : 0;
}

int TGGePoly2D::Nth(int index, TGGeCurveSegment& seg, int* pVis) const {
  // With a bad index neither seg nor pVis is written, so a caller that reuses seg would still see
  // the previous segment.
  if (index < 0 || index >= TotalSegments()) return kStatusError;
  const int n = Length();
  const TADSGePoint3d& a = *GetAt(index);
  const TADSGePoint3d& b = *GetAt((index + 1) % n);
  seg.SetLineFlag(1);
  seg.Set(a, b, m_nodes[static_cast<std::size_t>(index)].bulge);
  if (pVis) *pVis = m_nodes[static_cast<std::size_t>(index)].vis;
  return kStatusNormal;
}

// The area is signed, positive for a counter-clockwise outline. An open outline is closed by a
// straight line from its last point to the first.
double TGGePoly2D::PathArea() const {
  const int n = Length();
  if (n == 0) return 0.0;
  double twice = 0.0;
  for (int i = 0; i < n; ++i) {
    const TADSGePoint3d& a = *GetAt(i);
    const TADSGePoint3d& b = *GetAt((i + 1) % n);
    twice += a.x * b.y - b.x * a.y;
  }
  double area = twice * 0.5;
  // The circular segment between each arc and its chord.
  TGGeCurveSegment seg;
  const int segs = TotalSegments();
  for (int i = 0; i < segs; ++i) {
    Nth(i, seg);
    if (!seg.Is(TGGeCurveSegment::kArc)) continue;
    const double r = seg.GetRadius();
    const double theta = seg.GetSweep();
    // The term takes the sign of the sweep, so clockwise arcs subtract. Points (0,0) and (2,0)
    // with a bulge of 1 each have a polygon area of 0, and the two arcs add half of pi each,
    // giving the full circle of radius 1.
    area += 0.5 * r * r * (theta - std::sin(theta));
  }
  return area;
}

double TGGePoly2D::GetLength() const {
  double len = 0.0;
  TGGeCurveSegment seg;
  const int segs = TotalSegments();
  for (int i = 0; i < segs; ++i) {
    Nth(i, seg);
    len += seg.GetLength();
  }
  return len;
}

bool TGGePoly2D::GetExtend(TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) const {
  const int n = Length();
  // An empty outline has no extents, and the two output points are left as they were.
  if (n == 0) return false;
  TADSGePoint3d lo = *GetAt(0);
  TADSGePoint3d hi = lo;
  const auto grow = [&](const TADSGePoint3d& a, const TADSGePoint3d& b) {
    lo = TADSGePoint3d(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
    hi = TADSGePoint3d(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
  };
  for (int i = 0; i < n; ++i) grow(*GetAt(i), *GetAt(i));
  TGGeCurveSegment seg;
  const int segs = TotalSegments();
  for (int i = 0; i < segs; ++i) {
    Nth(i, seg);
    // Lines are already covered by the points; an arc can reach beyond its ends.
    if (seg.Is(TGGeCurveSegment::kLine)) continue;
    TADSGePoint3d a, b;
    seg.GetExtents(a, b);
    grow(a, b);
  }
  ptMin = lo;
  ptMax = hi;
  return true;
}

TADSGePointList TGGePoly2D::PolygonPoints(int nArcSegments) const {
  TADSGePointList out;
  const int n = Length();
  if (n == 0) return out;
  // A count below 1 is taken as 1, which replaces each arc by its chord.
  const int chords = std::max(1, nArcSegments);
  const int segs = TotalSegments();
  TGGeCurveSegment seg;
  for (int i = 0; i < n; ++i) {
    out.Append(*GetAt(i));
    // The last point of an open outline starts no segment.
    if (i >= segs) continue;
    Nth(i, seg);
    if (seg.Is(TGGeCurveSegment::kLine)) continue;
    const double len = seg.GetLength();
    // Adds only the points between the ends, since the end is the next point of the outline: 4
    // chords add 3 points.
    for (int k = 1; k < chords; ++k) out.Append(seg.Polar(len * k / chords));
  }
  return out;
}
