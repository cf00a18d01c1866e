// The editor: UCS and coordinate conversion, the command line, display
// updates, redraw and window-message filters.

#include <algorithm>
#include <cstdarg>

#include "interfaces/win32/CrtFormat.h"
#include "platform/host/DocumentImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

namespace qob::host::detail {

Session& TheSession() {
  static Session* session = new Session;  // lives for the process
  return *session;
}

// The first filter that returns true swallows the message: later filters and all watchers miss it,
// and the result is false. Watchers cannot stop a message. Both kinds get a pointer, so a change
// one makes is seen by the next.
bool DeliverMessage(MSG& message) {
  Session& s = TheSession();
  std::vector<AcedFilterWinMsgFn> filters = s.filters;  // a filter may remove itself
  for (AcedFilterWinMsgFn f : filters)
    if (f && f(&message)) return false;
  std::vector<AcedWatchWinMsgFn> watchers = s.watchers;
  for (AcedWatchWinMsgFn w : watchers)
    if (w) w(&message);
  return true;
}

}  // namespace qob::host::detail

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs) {
  ucs = CurrentDoc()->impl().ucs;
  return Acad::eOk;
}

// Accepts only a right-handed system with unit axes at right angles, so no scale, shear or mirror
// gets into the UCS. A refused matrix leaves the current one in place.
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs) {
  AcGePoint3d o;
  AcGeVector3d x, y, z;
  ucs.getCoordSystem(o, x, y, z);
  auto unit = [](const AcGeVector3d& v) { return std::fabs(v.length() - 1) <= 1e-9; };
  bool ortho = std::fabs(x.dotProduct(y)) <= 1e-9 && std::fabs(x.dotProduct(z)) <= 1e-9 && std::fabs(y.dotProduct(z)) <= 1e-9;
  // With unit axes at right angles the triple product is +1 or -1, so its sign alone shows a
  // mirrored system: X and Y as usual with Z = (0,0,-1) gives -1 and is refused.
  if (!unit(x) || !unit(y) || !unit(z) || !ortho || x.crossProduct(y).dotProduct(z) < 0) return Acad::eInvalidInput;
  if (ucs(3, 0) != 0 || ucs(3, 1) != 0 || ucs(3, 2) != 0 || ucs(3, 3) != 1) return Acad::eInvalidInput;
  CurrentDoc()->impl().ucs = ucs;
  return Acad::eOk;
}

namespace {

// The matrix from a coordinate system (given by a result buffer) to world
// coordinates; false for a system the host does not know.
bool ToWorld(const resbuf* rb, AcGeMatrix3d& m) {
  if (!rb) return false;
  if (rb->restype == RTSHORT || rb->restype == RTLONG) {
    int code = rb->restype == RTSHORT ? rb->resval.rint : rb->resval.rlong;
    // Codes 0, 2 and 3 all mean world coordinates here, so converting between them changes
    // nothing; only 1 depends on the current drawing.
    switch (code) {
      case 0:
      case 2:
      case 3:
        m.setToIdentity();
        return true;
      case 1:
        m = CurrentDoc()->impl().ucs;
        return true;
      default:
        return false;
    }
  }
  if (rb->restype == RT3DPOINT) {
    // The point is read as a plane normal, not as a position, so a zero vector defines no system
    // and is refused.
    AcGeVector3d n(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
    if (n.isZeroLength()) return false;
    m = AcGeMatrix3d::planeToWorld(n);
    return true;
  }
  if (rb->restype == RTENAME) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, rb->resval.rlname) != Acad::eOk) return false;
    // World Z stands in for entities of a type not listed below; an object that is not an entity
    // at all is refused.
    AcGeVector3d n = AcGeVector3d::kZAxis;
    AcDbObject* obj = Lookup(id);
    if (auto* e = AcDbLine::cast(obj)) n = e->normal();
    else if (auto* e = AcDbPolyline::cast(obj)) n = e->normal();
    else if (auto* e = AcDbArc::cast(obj)) n = e->normal();
    else if (auto* e = AcDbCircle::cast(obj)) n = e->normal();
    else if (auto* e = AcDbText::cast(obj)) n = e->normal();
    else if (auto* e = AcDbMText::cast(obj)) n = e->normal();
    else if (auto* e = AcDbBlockReference::cast(obj)) n = e->normal();
    else if (!AcDbEntity::cast(obj)) return false;
    m = AcGeMatrix3d::planeToWorld(n);
    return true;
  }
  return false;
}

}  // namespace

int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  if (!point || !result) return RTERROR;
  AcGeMatrix3d a, b;
  if (!ToWorld(from, a) || !ToWorld(to, b)) return RTERROR;
  // Read from right to left: source to world, then world to target. With an unrotated UCS at
  // (10,0,0), the world point (12,5,0) becomes (2,5,0) in the UCS.
  AcGeMatrix3d m = b.inverse() * a;
  // A displacement ignores the origins, so (12,5,0) stays (12,5,0) in that case. The whole result
  // is computed before it is written, so point and result may be the same array.
  if (disp) {
    AcGeVector3d v = m * AcGeVector3d(point[0], point[1], point[2]);
    result[0] = v.x;
    result[1] = v.y;
    result[2] = v.z;
  } else {
    AcGePoint3d p = m * AcGePoint3d(point[0], point[1], point[2]);
    result[0] = p.x;
    result[1] = p.y;
    result[2] = p.z;
  }
  return RTNORM;
}

void acedUpdateDisplay() { ++TheSession().updateDisplayCount; }

int acedRedraw(const ads_name entity, int mode) {
  // A null or all-zero name asks for a redraw of everything, which is only counted.
  if (!entity || (entity[0] == 0 && entity[1] == 0)) {
    ++TheSession().redrawAllCount;
    return RTNORM;
  }
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return RTERROR;
  auto* ent = LookupAs<AcDbEntity>(id);
  if (!ent) return RTERROR;
  // The sign is dropped, so -3 acts like 3. Modes 1 and 2 are accepted but change nothing on the
  // entity.
  switch (mode < 0 ? -mode : mode) {
    case 1:
    case 2:
      return RTNORM;
    case 3:
      ent->highlight();
      return RTNORM;
    case 4:
      ent->unhighlight();
      return RTNORM;
    default:
      return RTERROR;
  }
}

// Returns the length of the formatted text in wchar_t units; a null format adds nothing and
// returns 0.
int acutPrintf(const wchar_t* format, ...) {
  if (!format) return 0;
  std::va_list args;
  va_start(args, format);
  std::wstring text = qob::win32::CrtFormatV(format, args);
  va_end(args);
  TheSession().commandLine += text;
  return static_cast<int>(text.size());
}

// The text is added as it is, so a percent sign needs no doubling as it would in acutPrintf.
int acedPrompt(const wchar_t* text) {
  if (!text) return RTERROR;
  TheSession().commandLine += text;
  return RTNORM;
}

// Each function can be registered only once, so a single removal is enough. Filters run in the
// order in which they were registered.
bool acedRegisterFilterWinMsg(AcedFilterWinMsgFn filter) {
  auto& f = TheSession().filters;
  if (!filter || std::find(f.begin(), f.end(), filter) != f.end()) return false;
  f.push_back(filter);
  return true;
}

bool acedRemoveFilterWinMsg(AcedFilterWinMsgFn filter) {
  auto& f = TheSession().filters;
  auto it = std::find(f.begin(), f.end(), filter);
  if (it == f.end()) return false;
  f.erase(it);
  return true;
}

bool acedRegisterWatchWinMsg(AcedWatchWinMsgFn watcher) {
  auto& w = TheSession().watchers;
  if (!watcher || std::find(w.begin(), w.end(), watcher) != w.end()) return false;
  w.push_back(watcher);
  return true;
}

bool acedRemoveWatchWinMsg(AcedWatchWinMsgFn watcher) {
  auto& w = TheSession().watchers;
  auto it = std::find(w.begin(), w.end(), watcher);
  if (it == w.end()) return false;
  w.erase(it);
  return true;
}
