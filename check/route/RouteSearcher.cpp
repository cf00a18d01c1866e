/*
 * Answers route queries over one outline by filling visibility rows, running a shortest-path
 * search over them and turning the predecessor links into node lists. Each query first makes sure
 * the vertex pairs are there, then computes the start's own row; the table query stops at that
 * point and copies both out. Every row comes from the visibility engine where it gives an answer,
 * and from the segment test elsewhere. The pair table, neighbour lists and target rows stay in the
 * object between queries, so concurrent calls on one instance need outside locking.
 */
#include "check/route/RouteSearcher.h"

#include <algorithm>
#include <queue>

#include "interfaces/kernel/GeTolerance.h"

namespace QobRoute {

namespace {
// Has no diagonal, unlike TableIndex: (3, 1) is 3*2/2 + 1 = 4 here but 7 there. PairIndex(n, 0) is
// therefore also the number of pairs among n vertices.
std::size_t PairIndex(int i, int j) {  // i > j
  return static_cast<std::size_t>(i) * (static_cast<std::size_t>(i) - 1) / 2 + static_cast<std::size_t>(j);
}

// The visibility engine works in the plane on straight edges; it is used
// only when every vertex has the same elevation (segment tests measure in
// 3-D) and the outline has no arcs (segment tests follow them).
std::unique_ptr<AreaVisibility> MakeVisibility(const TGGePoly2D& area, const std::vector<TADSGePoint3d>& v) {
  std::vector<Vec2> pts;
  pts.reserve(v.size());
  bool usable = area.IsClosed() != 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    pts.push_back({v[i].x, v[i].y});
    if (v[i].z != v.front().z || area.GetBulgeAt(static_cast<int>(i)) != 0.0) usable = false;
  }
  // The engine is created even without points, so m_vis is never null.
  if (!usable) pts.clear();
  return std::make_unique<AreaVisibility>(std::move(pts), GeEps);
}
}  // namespace

// m_vis is built from m_v, so m_v must stay declared before it in the class.
RouteSearcher::RouteSearcher(const TGGePoly2D& area)
    : m_area(area), m_v(VerticesOf(area)), m_vis(MakeVisibility(area, m_v)), m_test(area) {}

int RouteSearcher::Test(const TADSGePoint3d& a, const TADSGePoint3d& b) {
  ++m_segmentTests;
  return m_test.Usable() ? m_test.Sight(a, b) : SegmentSight(a, b, m_area);
}

void RouteSearcher::EnsureVertexTable() {
  if (m_built) return;
  m_built = true;
  const int n = static_cast<int>(m_v.size());
  m_pair.assign(n > 1 ? PairIndex(n, 0) : 0, -1);
  m_adj.assign(static_cast<std::size_t>(n), {});
  std::vector<signed char> sight;
  for (int i = 1; i < n; ++i) {
    // Row i supplies only the entries j < i; each result goes into the neighbour lists of both
    // ends, so a pair is decided once.
    m_vis->FromVertex(i, sight);
    for (int j = 0; j < i; ++j) {
      int s = sight.empty() ? static_cast<int>(kUnknown) : sight[static_cast<std::size_t>(j)];
      if (s == kUnknown) s = Test(m_v[static_cast<std::size_t>(i)], m_v[static_cast<std::size_t>(j)]);
      m_pair[PairIndex(i, j)] = static_cast<signed char>(s);
      if (s == 1) {
        m_adj[static_cast<std::size_t>(i)].push_back(j);
        m_adj[static_cast<std::size_t>(j)].push_back(i);
      }
    }
  }
}

void RouteSearcher::PointRow(TADSGePoint3d p, bool fromVertex, std::vector<signed char>& sight) {
  const int n = static_cast<int>(m_v.size());
  bool flat = true;
  for (const TADSGePoint3d& q : m_v)
    if (q.z != p.z) flat = false;
  // A point off the vertices' elevation, by exact comparison, leaves the whole row unknown, and
  // the loop below then tests every entry.
  if (flat && m_vis->Usable())
    m_vis->FromPoint({p.x, p.y}, sight);
  else
    sight.assign(static_cast<std::size_t>(n), kUnknown);
  for (int j = 0; j < n; ++j) {
    signed char& s = sight[static_cast<std::size_t>(j)];
    if (s != kUnknown) continue;
    const TADSGePoint3d& q = m_v[static_cast<std::size_t>(j)];
    s = static_cast<signed char>(fromVertex ? Test(q, p) : Test(p, q));
  }
}

void RouteSearcher::BuildTable(TADSGePoint3d start, std::vector<int>& table) {
  EnsureVertexTable();
  const int n = static_cast<int>(m_v.size());
  std::vector<signed char> row;
  PointRow(start, true, row);
  // Room for the diagonal too: with n = 4 that is TableIndex(5, 0) = 15 entries, made of 5 zeros,
  // 6 vertex pairs and 4 start entries.
  table.reserve(table.size() + TableIndex(n + 1, 0));
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= i; ++j) {
      if (j == i)
        table.push_back(0);
      else if (i < n)
        table.push_back(m_pair[PairIndex(i, j)]);
      else
        table.push_back(row[static_cast<std::size_t>(j)]);
    }
}

// Appends to order without clearing it, so callers pass it empty; pred and dist are reset here.
void RouteSearcher::Dijkstra(TADSGePoint3d start, const std::vector<signed char>& row, std::vector<int>& order,
                             std::vector<int>& pred, std::vector<double>& dist) {
  const int n = static_cast<int>(m_v.size());
  dist.assign(static_cast<std::size_t>(n), kUnreachable);
  pred.assign(static_cast<std::size_t>(n), -1);  // -1: reached from the start
  std::vector<char> settled(static_cast<std::size_t>(n), 0);
  using Item = std::pair<double, int>;  // least distance first, then lowest index
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
  for (int i = 0; i < n; ++i)
    if (row[static_cast<std::size_t>(i)] == 1) {
      dist[static_cast<std::size_t>(i)] = m_v[static_cast<std::size_t>(i)].Distance(start);
      if (dist[static_cast<std::size_t>(i)] < kUnreachable) heap.push({dist[static_cast<std::size_t>(i)], i});
    }
  while (!heap.empty()) {
    const auto [d, u] = heap.top();
    heap.pop();
    // A vertex is pushed again whenever its distance drops, and the old item stays in the heap.
    // Pushed at 10 and then at 7, it settles at 7 and the item with 10 is skipped here.
    if (settled[static_cast<std::size_t>(u)] || d != dist[static_cast<std::size_t>(u)]) continue;
    settled[static_cast<std::size_t>(u)] = 1;
    order.push_back(u);
    for (int w : m_adj[static_cast<std::size_t>(u)]) {
      if (settled[static_cast<std::size_t>(w)]) continue;
      const double nd = dist[static_cast<std::size_t>(u)] + m_v[static_cast<std::size_t>(u)].Distance(m_v[static_cast<std::size_t>(w)]);
      // Strictly less, so among equally long ways the predecessor found first stays.
      if (nd < dist[static_cast<std::size_t>(w)]) {
        dist[static_cast<std::size_t>(w)] = nd;
        pred[static_cast<std::size_t>(w)] = u;
        if (nd < kUnreachable) heap.push({nd, w});
      }
    }
  }
}

// Follows pred back from v, adds the start node and reverses: with n = 4, pred[2] = 0 and pred[0]
// = -1, vertex 2 gives 2, 0, 4 and then 4, 0, 2. Meant for settled vertices, since an unreached
// one also has pred -1.
PathRecord RouteSearcher::RecordOf(int v, const std::vector<int>& pred, const std::vector<double>& dist) const {
  PathRecord r;
  r.length = dist[static_cast<std::size_t>(v)];
  for (int x = v; x >= 0; x = pred[static_cast<std::size_t>(x)]) r.nodes.push_back(x);
  r.nodes.push_back(static_cast<int>(m_v.size()));
  std::reverse(r.nodes.begin(), r.nodes.end());
  return r;
}

void RouteSearcher::Paths(TADSGePoint3d start, std::vector<PathRecord>& paths) {
  EnsureVertexTable();
  std::vector<signed char> row;
  PointRow(start, true, row);
  std::vector<int> order, pred;
  std::vector<double> dist;
  Dijkstra(start, row, order, pred, dist);
  for (int u : order) paths.push_back(RecordOf(u, pred, dist));
}

double RouteSearcher::Search(TADSGePoint3d start, const std::vector<TADSGePoint3d>& targets, TGGePoly2D& route) {
  EnsureVertexTable();
  const int n = static_cast<int>(m_v.size());
  std::vector<signed char> row;
  PointRow(start, true, row);
  std::vector<int> order, pred;
  std::vector<double> dist;
  Dijkstra(start, row, order, pred, dist);
  double best = 0.0;
  for (const TADSGePoint3d& t : targets) {
    const std::vector<signed char>* seen = nullptr;
    // Rows are matched by exact coordinates and remain valid because the outline never changes
    // after construction.
    for (const auto& [pt, r] : m_targetRows)
      if (pt.x == t.x && pt.y == t.y && pt.z == t.z) seen = &r;
    if (!seen) {
      m_targetRows.emplace_back(t, std::vector<signed char>());
      PointRow(t, true, m_targetRows.back().second);
      // Taken only after emplace_back, which may move the stored rows; the pointer is not used
      // beyond this target.
      seen = &m_targetRows.back().second;
    }
    int chosen = -1;
    bool direct = false;
    const double directLen = TGGeLine(start, t, 1).GetLength();
    // A best below GeEps means nothing found yet. The length is compared first, so the segment
    // test is spared when the straight line could not win.
    if ((best < GeEps || directLen + GeEps < best) && Test(start, t) == 1) {
      best = directLen;
      direct = true;
    }
    for (int u : order) {
      if (dist[static_cast<std::size_t>(u)] > 4294967294.0 || (*seen)[static_cast<std::size_t>(u)] != 1) continue;
      const double len = TGGeLine(m_v[static_cast<std::size_t>(u)], t, 1).GetLength() + dist[static_cast<std::size_t>(u)];
      // The straight line has already set best, so a way through a vertex must beat it by more
      // than GeEps. With best 10, a vertex at distance 4 and 5 from the target gives 9 and wins.
      if (best < GeEps || len + GeEps < best) {
        best = len;
        chosen = u;
      }
    }
    // Checked before direct, because both can be set for one target and the vertex way is then the
    // shorter. A later target that improves best overwrites the route.
    if (chosen >= 0) {
      const PathRecord record = RecordOf(chosen, pred, dist);
      WriteRoute(route, &record.nodes, n, start, m_v, t);
    } else if (direct) {
      WriteRoute(route, nullptr, n, start, m_v, t);
    }
  }
  return best;
}

}  // namespace QobRoute
