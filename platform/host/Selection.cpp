// Selection sets: "X", the graphical modes within the current view, and
// the user's picks through the window-message filters.

#include <algorithm>
#include <cwchar>
#include <map>

#include "platform/host/DocumentImpl.h"
#include "platform/host/Geometry2d.h"
#include "platform/host/InputQueue.h"
#include "platform/host/Internal.h"
#include "platform/host/SelectionFilter.h"

using namespace qob::host;
using namespace qob::host::detail;
using qob::host::geo::Seg2;

namespace {

// Creates selection sets and keeps them in one process-wide map, where the number in the first
// half of an ads_name identifies a set. acedSSGet turns a mode into object ids, either by testing
// entities directly or by running the user's prompt in UserSelection, and Finish stores a
// non-empty result as a new set. The other acedSS functions find the set again by its number and
// read or change it in place. A set stays stored until acedSSFree removes it.
struct SetStore {
  std::map<std::int64_t, std::vector<AcDbObjectId>> sets;
  // Raised before use, so the first set is number 1 and 0 stays free to mean "no set" in
  // acedSSAdd. Numbers are not reused when sets are freed, so an old name doesn't reach a newer
  // set.
  std::int64_t next = 0;
};

SetStore& Sets() {
  static SetStore* store = new SetStore;  // lives for the process
  return *store;
}

// The pointer stays valid while other sets come and go, since a map doesn't move its elements, but
// not beyond the freeing of this set.
std::vector<AcDbObjectId>* FindSet(const ads_name ss) {
  if (!ss) return nullptr;
  auto it = Sets().sets.find(ss[0]);
  return it == Sets().sets.end() ? nullptr : &it->second;
}

// Overwrites ss without freeing a set it may have named before.
void NewSet(std::vector<AcDbObjectId> ids, ads_name ss) {
  std::int64_t n = ++Sets().next;
  Sets().sets[n] = std::move(ids);
  ss[0] = n;
  ss[1] = 0;
}

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

std::vector<AcDbEntity*> EntitiesOf(AcDbObjectId btrId) {
  std::vector<AcDbEntity*> out;
  auto* btr = LookupAs<AcDbBlockTableRecord>(btrId);
  if (!btr) return out;
  for (AcDbObjectId id : btr->entityIds()) {
    auto* e = LookupAs<AcDbEntity>(id);
    if (e && !e->isErased()) out.push_back(e);
  }
  return out;
}

// Graphics of an entity as the current view shows it.
struct Shown {
  AcDbEntity* entity;
  DrawnGraphics graphics;
  // Worked out once per entity so that the hit and crossing tests needn't derive them again.
  std::vector<Seg2> segments;
};

std::vector<Shown> ShownInCurrentSpace() {
  std::vector<Shown> out;
  AcDbDatabase* db = Db();
  if (!db) return out;
  for (AcDbEntity* e : EntitiesOf(db->currentSpaceId())) {
    DrawnGraphics g = ShownGraphics(e);
    // An entity that shows nothing can't be reached by the graphical modes or by a pick; mode "X"
    // still finds it.
    if (g.isEmpty()) continue;
    // Must come before g is moved into the result.
    std::vector<Seg2> segs = geo::AllSegments(g);
    out.push_back({e, std::move(g), std::move(segs)});
  }
  return out;
}

// Lists the corners in order around the rectangle: a view from (0,0) to (10,5) gives (0,0),
// (10,0), (10,5), (0,5).
std::vector<AcGePoint2d> ViewPolygon() {
  ViewRect v = CurrentView();
  AcGePoint2d lo = v.minPoint(), hi = v.maxPoint();
  return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
}

// Whether any part of the graphics lies inside or crosses the region.
bool Crosses(const Shown& s, const std::vector<AcGePoint2d>& region) {
  // Clipping a region that lies off the view can leave fewer than three points, and then nothing
  // is selected.
  if (region.size() < 3) return false;
  for (const Seg2& seg : s.segments) {
    if (geo::PointInPolygon(seg.a, region) || geo::PointInPolygon(seg.b, region)) return true;
    // Catches a segment that passes right through with both ends outside, such as (-5,5)-(15,5)
    // across a square from (0,0) to (10,10).
    if (geo::SegmentCrossesPolygon(seg, region)) return true;
  }
  for (const auto& p : s.graphics.points)
    if (geo::PointInPolygon(p.convert2d(), region)) return true;
  // A region lying wholly inside a filled area may meet none of its segments, so the region's
  // corners are tested against the area.
  for (const auto& area : s.graphics.areas) {
    std::vector<AcGePoint2d> a;
    for (const auto& p : area) a.push_back(p.convert2d());
    for (const auto& p : region)
      if (geo::PointInPolygon(p, a)) return true;
  }
  return false;
}

// Whether all of the graphics lies inside the region.
bool Within(const Shown& s, const std::vector<AcGePoint2d>& region) {
  if (region.size() < 3) return false;
  for (const Seg2& seg : s.segments) {
    // In a concave region both ends can be inside while the middle is not. With a U whose arms
    // span x 0-2 and 8-10, the segment (1,8)-(9,8) has its midpoint (5,8) in the gap.
    AcGePoint2d mid((seg.a.x + seg.b.x) / 2, (seg.a.y + seg.b.y) / 2);
    if (!geo::PointInPolygon(seg.a, region) || !geo::PointInPolygon(seg.b, region) || !geo::PointInPolygon(mid, region)) return false;
  }
  for (const auto& p : s.graphics.points)
    if (!geo::PointInPolygon(p.convert2d(), region)) return false;
  return true;
}

bool FenceCrosses(const Shown& s, const std::vector<AcGePoint2d>& fence, const AcGePoint2d& lo, const AcGePoint2d& hi) {
  // The fence is open: three points make two segments, and the last point isn't joined to the
  // first.
  for (std::size_t i = 1; i < fence.size(); ++i) {
    // A copy, because clipping changes it. Only the part of the fence inside the view can select.
    Seg2 f{fence[i - 1], fence[i]};
    if (!geo::ClipSegment(f, lo, hi)) continue;
    for (const Seg2& seg : s.segments)
      if (geo::SegmentsCross(f.a, f.b, seg.a, seg.b)) return true;
  }
  return false;
}

// The pick aperture in drawing units.
double Aperture() {
  resbuf rb;
  // Used when the variable can't be read as a short.
  int pickbox = 3;
  if (acedGetVar(L"PICKBOX", &rb) == RTNORM && rb.restype == RTSHORT) pickbox = rb.resval.rint;
  // The height divided by kScreenHeight is the size of one pixel in drawing units. If that is 0.5,
  // a pickbox of 3 gives 1.5. A pickbox of 0 counts as 1.
  return std::max(1, pickbox) * CurrentView().height / kScreenHeight;
}

// r is in drawing units and applies to segments and points; a filled area is hit only by a point
// inside it.
bool HitAt(const Shown& s, const AcGePoint2d& p, double r) {
  for (const Seg2& seg : s.segments)
    if (geo::DistancePointSegment(p, seg) <= r) return true;
  for (const auto& q : s.graphics.points)
    if (q.convert2d().distanceTo(p) <= r) return true;
  for (const auto& area : s.graphics.areas) {
    std::vector<AcGePoint2d> a;
    for (const auto& q : area) a.push_back(q.convert2d());
    if (geo::PointInPolygon(p, a)) return true;
  }
  return false;
}

// With flat set the height is taken as 0 and p[2] isn't read. Otherwise it matters even for a 2D
// result, since in a tilted UCS the height also shifts the world x and y.
AcGePoint2d UcsToWorld(const double* p, bool flat) {
  AcGePoint3d w = CurrentDoc()->impl().ucs * AcGePoint3d(p[0], p[1], flat ? 0.0 : p[2]);
  return w.convert2d();
}

// Nodes that aren't points are skipped, and a null chain gives no points, which the callers reject
// by their minimum count.
std::vector<AcGePoint2d> PointChain(const void* pt1) {
  std::vector<AcGePoint2d> out;
  for (const resbuf* rb = static_cast<const resbuf*>(pt1); rb; rb = rb->rbnext)
    if (rb->restype == RTPOINT || rb->restype == RT3DPOINT) out.push_back(UcsToWorld(rb->resval.rpoint, rb->restype == RTPOINT));
  return out;
}

// An empty selection is an error and leaves ss untouched, so an empty set can only begin in
// acedSSAdd.
int Finish(std::vector<AcDbObjectId> ids, ads_name ss) {
  if (ids.empty()) return RTERROR;
  NewSet(std::move(ids), ss);
  return RTNORM;
}

// ---- The user's selection ---------------------------------------------------------

int UserSelection(bool single, const wchar_t* prompt, const SelectionFilter& filter, ads_name ss) {
  std::vector<AcDbObjectId> picked;
  std::wstring typed;  // keys typed at the prompt
  auto ask = [&] { acutPrintf(L"\n%ls", prompt && *prompt ? prompt : L"Select objects: "); };
  ask();
  // Each round takes one input event, turns it into a window message, offers that to the filters,
  // and only then acts on it. Picks gather in picked until Enter, Space or a right click ends the
  // selection.
  while (true) {
    InputEvent event = NextInputEvent();
    AcGePoint3d where = event.point;
    std::vector<Shown> shown;
    // Gathering the graphics visits the whole current space, so it is done only for picks. target
    // points into this list and is valid for this round alone.
    if (event.kind == InputEvent::Kind::PickEntity || event.kind == InputEvent::Kind::PickPoint) shown = ShownInCurrentSpace();
    std::vector<AcGePoint2d> view = ViewPolygon();
    const Shown* target = nullptr;
    if (event.kind == InputEvent::Kind::PickEntity) {
      // An entity with nothing inside the view can't be clicked, so it doesn't become the target.
      for (const auto& s : shown)
        if (s.entity->objectId() == event.entity && Crosses(s, view)) target = &s;
      if (target) {
        // The click lands on a point of the entity inside the view.
        ViewRect v = CurrentView();
        for (const auto& seg : target->segments) {
          Seg2 c = seg;
          if (geo::ClipSegment(c, v.minPoint(), v.maxPoint())) {
            where = AcGePoint3d(c.a.x, c.a.y, 0);
            break;
          }
        }
        if (target->segments.empty() && !target->graphics.points.empty()) where = target->graphics.points.front();
      }
    }
    MSG msg = MessageOf(event, where);
    bool passed = DeliverMessage(msg);
    // Recorded whether or not a filter held it back.
    RecordDelivered(msg);
    // A message held back by a filter has no effect on the selection, and the prompt isn't
    // repeated.
    if (!passed) continue;
    if (msg.message == WM_KEYDOWN) {
      if (msg.wParam == VK_ESCAPE) {
        acutPrintf(L"*Cancel*");
        // Cancelling drops the picks made so far and leaves ss as it was.
        return RTCAN;
      }
      if (msg.wParam == VK_RETURN || msg.wParam == VK_SPACE) {
        // With nothing typed the key ends the selection. After typing W, the first Enter reports
        // an invalid selection and clears the text, and a second one finishes.
        if (typed.empty()) return Finish(std::move(picked), ss);
        // Typed text is no selection the host knows: it says so and asks again.
        typed.clear();
        acutPrintf(L"\n*Invalid selection*");
        ask();
        continue;
      }
      // The key codes of digits and letters equal their character codes, so they can be stored
      // directly; letters come out as capitals.
      bool printable = (msg.wParam >= L'0' && msg.wParam <= L'9') || (msg.wParam >= L'A' && msg.wParam <= L'Z');
      if (printable) {
        typed += static_cast<wchar_t>(msg.wParam);
        acutPrintf(L"%lc", static_cast<wchar_t>(msg.wParam));
      }
      continue;
    }
    if (msg.message == WM_RBUTTONDOWN) return Finish(std::move(picked), ss);
    if (msg.message != WM_LBUTTONDOWN) continue;
    // A PickEntity event already has its target; only a bare point has to be matched against the
    // graphics.
    if (event.kind == InputEvent::Kind::PickPoint && CurrentView().contains(where.convert2d())) {
      double r = Aperture();
      // Searched from the back, so where entities overlap the later one in the block wins.
      for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (HitAt(*it, where.convert2d(), r)) {
          target = &*it;
          break;
        }
    }
    // A pick that the filter rejects or that is already in the list is passed over silently.
    if (target && filter.matches(target->entity) &&
        std::find(picked.begin(), picked.end(), target->entity->objectId()) == picked.end())
      picked.push_back(target->entity->objectId());
    // A single selection makes one attempt: RTERROR when the pick selected nothing.
    if (single) return Finish(std::move(picked), ss);
    ask();
  }
}

}  // namespace

int acedSSGet(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
  if (!ss) return RTERROR;
  SelectionFilter f(filter);
  if (!f.valid()) return RTERROR;
  // A null mode is treated as the empty one and leads to the user's prompt.
  std::wstring m = mode ? Upper(mode) : L"";
  if (!m.empty() && m[0] == L'_') m.erase(0, 1);  // the language-neutral prefix
  AcDbDatabase* db = Db();
  if (!db) return RTERROR;

  if (m == L"X") {
    std::vector<AcDbObjectId> ids;
    // Takes in both spaces, whatever the view shows or the current space is.
    for (AcDbObjectId space : {db->modelSpaceId(), db->paperSpaceId()})
      for (AcDbEntity* e : EntitiesOf(space))
        if (f.matches(e)) ids.push_back(e->objectId());
    return Finish(std::move(ids), ss);
  }

  ViewRect view = CurrentView();
  AcGePoint2d lo = view.minPoint(), hi = view.maxPoint();
  // Shared by the graphical modes, which differ only in their test. The filter is applied first,
  // so the geometry is tested only for entities that match.
  auto graphical = [&](auto&& test) {
    std::vector<AcDbObjectId> ids;
    for (const auto& s : ShownInCurrentSpace())
      if (f.matches(s.entity) && test(s)) ids.push_back(s.entity->objectId());
    return Finish(std::move(ids), ss);
  };

  if (m == L"CP" || m == L"WP") {
    std::vector<AcGePoint2d> poly = PointChain(pt1);
    if (poly.size() < 3) return RTERROR;
    // Only the part of the polygon inside the view can touch an entity.
    std::vector<AcGePoint2d> region = geo::ClipPolygon(poly, lo, hi);
    if (m == L"CP") return graphical([&](const Shown& s) { return Crosses(s, region); });
    std::vector<AcGePoint2d> viewPoly = ViewPolygon();
    // The entity must lie wholly inside the polygon and also be wholly in view.
    return graphical([&](const Shown& s) { return Within(s, poly) && Within(s, viewPoly); });
  }
  if (m == L"C" || m == L"W") {
    if (!pt1 || !pt2) return RTERROR;
    AcGePoint2d a = UcsToWorld(static_cast<const double*>(pt1), false), b = UcsToWorld(static_cast<const double*>(pt2), false);
    // The corners in UCS give a rectangle of the UCS; in the world it may be turned.
    const double* p = static_cast<const double*>(pt1);
    const double* q = static_cast<const double*>(pt2);
    // With p = (1,2) and q = (5,4) these are (5,2) and (1,4). Taken in the order a, c1, b, c2 the
    // corners run around the rectangle; another order could make the outline cross itself.
    double c1[3] = {q[0], p[1], p[2]}, c2[3] = {p[0], q[1], p[2]};
    std::vector<AcGePoint2d> poly = {a, UcsToWorld(c1, false), b, UcsToWorld(c2, false)};
    std::vector<AcGePoint2d> region = geo::ClipPolygon(poly, lo, hi);
    if (m == L"C") return graphical([&](const Shown& s) { return Crosses(s, region); });
    std::vector<AcGePoint2d> viewPoly = ViewPolygon();
    return graphical([&](const Shown& s) { return Within(s, poly) && Within(s, viewPoly); });
  }
  if (m == L"F") {
    std::vector<AcGePoint2d> fence = PointChain(pt1);
    if (fence.size() < 2) return RTERROR;
    return graphical([&](const Shown& s) { return FenceCrosses(s, fence, lo, hi); });
  }
  // The user: "", ":S", "$", ":S:$" and the like.
  bool single = m.find(L":S") != std::wstring::npos;
  bool prompts = m.find(L'$') != std::wstring::npos;
  std::wstring rest = m;
  // ":$" has to go before "$", or a lone colon would remain and the mode be refused. ":S:$"
  // shrinks to ":S" and then to nothing. The parts other than ":S" and "$" are accepted but change
  // nothing here.
  for (const wchar_t* part : {L":$", L":S", L"$", L":E", L":N", L":U", L":V", L"_"}) {
    std::size_t at;
    while ((at = rest.find(part)) != std::wstring::npos) rest.erase(at, std::wcslen(part));
  }
  if (!rest.empty()) return RTERROR;  // a mode the host does not know
  const wchar_t* prompt = nullptr;
  // In this mode pt1 is an array of strings, not a point, and its first entry is the prompt.
  if (prompts && pt1) prompt = static_cast<const wchar_t* const*>(pt1)[0];
  return UserSelection(single, prompt, f, ss);
}

// Freeing the same name twice gives RTERROR the second time.
int acedSSFree(const ads_name ss) {
  if (!ss) return RTERROR;
  return Sets().sets.erase(ss[0]) > 0 ? RTNORM : RTERROR;
}

int acedSSLength(const ads_name ss, Adesk::Int32* length) {
  auto* set = FindSet(ss);
  if (!set || !length) return RTERROR;
  *length = static_cast<Adesk::Int32>(set->size());
  return RTNORM;
}

// The index counts from 0, so a set of three accepts 0 to 2. Positions shift when acedSSDel
// removes an earlier member.
int acedSSName(const ads_name ss, Adesk::Int32 index, ads_name entity) {
  auto* set = FindSet(ss);
  if (!set || !entity || index < 0 || index >= static_cast<Adesk::Int32>(set->size())) return RTERROR;
  entity[0] = (*set)[index].asOldId();
  entity[1] = 0;
  return RTNORM;
}

// Without a set, or with one numbered 0, a new set is made, empty if no entity is given. Otherwise
// the entity is added to the existing set itself, not to a copy, and result receives the same
// name.
int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result) {
  if (!result) return RTERROR;
  AcDbObjectId id;
  bool hasEntity = entity && entity[0] != 0;
  // Checked before anything changes, so an entity name that can't be resolved neither creates nor
  // alters a set.
  if (hasEntity && acdbGetObjectId(id, entity) != Acad::eOk) return RTERROR;
  if (!ss || ss[0] == 0) {
    std::vector<AcDbObjectId> ids;
    if (hasEntity) ids.push_back(id);
    NewSet(std::move(ids), result);
    return RTNORM;
  }
  auto* set = FindSet(ss);
  if (!set) return RTERROR;
  // Adding a member again changes nothing and still returns RTNORM.
  if (hasEntity && std::find(set->begin(), set->end(), id) == set->end()) set->push_back(id);
  result[0] = ss[0];
  result[1] = ss[1];
  return RTNORM;
}

// Removing the last member leaves an empty set, which still has to be freed.
int acedSSDel(const ads_name entity, const ads_name ss) {
  auto* set = FindSet(ss);
  if (!set || !entity) return RTERROR;
  AcDbObjectId id;
  id.setFromOldId(entity[0]);
  auto it = std::find(set->begin(), set->end(), id);
  if (it == set->end()) return RTERROR;
  set->erase(it);
  return RTNORM;
}

// RTERROR stands for "not a member" as well as for an unknown set or a null name.
int acedSSMemb(const ads_name entity, const ads_name ss) {
  auto* set = FindSet(ss);
  if (!set || !entity) return RTERROR;
  AcDbObjectId id;
  id.setFromOldId(entity[0]);
  return std::find(set->begin(), set->end(), id) != set->end() ? RTNORM : RTERROR;
}

namespace qob::host {
// Counts every set not yet freed, empty ones included.
int SelectionSetCount() { return static_cast<int>(Sets().sets.size()); }
}  // namespace qob::host
