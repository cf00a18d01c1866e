// Recording what entities draw (AcGiWorldDraw), in world coordinates.

#include <cmath>
#include <numbers>

#include "platform/host/Geometry2d.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

namespace {
// Collects what entities draw as world-space points, segments, arcs and areas in a DrawnGraphics
// sink. DrawEntity starts a recording by handing an entity an AcGiWorldDraw. The entity's
// worldDraw then calls the geometry methods, which multiply their input by the current transform
// before storing it, so a later push or pop leaves recorded graphics alone. Richer shapes are
// reduced to simpler ones: pline goes through polyline and circularArc, text through area. The
// geometry methods return false on success and on refusal alike, so the result tells a caller
// nothing.
constexpr double kPi = std::numbers::pi;
constexpr int kMaxNesting = 32;

void AddSegment(DrawnGraphics& g, const AcGePoint3d& a, const AcGePoint3d& b) { g.segments.push_back({a, b}); }

// An arc given by centre and the two axis vectors of its plane (already in
// world coordinates): P(t) = c + cos t * u + sin t * v, t from 0 to sweep.
void AddArc(DrawnGraphics& g, const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v, double sweep) {
  double lu = u.length(), lv = v.length();
  bool planar = std::fabs(u.z) <= 1e-9 * std::max(1.0, lu) && std::fabs(v.z) <= 1e-9 * std::max(1.0, lv);
  bool circular = std::fabs(lu - lv) <= 1e-9 * std::max(1.0, lu) && std::fabs(u.dotProduct(v)) <= 1e-9 * std::max(1.0, lu * lv);
  if (planar && circular && lu > 0) {
    // A mirroring transform or a downward normal makes v lie clockwise from u, which reverses the
    // turning sense seen in XY.
    double ccw = (u.x * v.y - u.y * v.x) > 0 ? 1.0 : -1.0;
    double start = std::atan2(u.y, u.x);
    double s = sweep * ccw;
    // DrawnArc runs counter-clockwise, so a clockwise arc is stored from its other end: start 90
    // degrees with sweep -90 becomes start 0 with sweep 90.
    if (s < 0) {
      start += s;
      s = -s;
    }
    if (s > 2 * kPi) s = 2 * kPi;
    DrawnArc arc;
    arc.center = c;
    arc.radius = lu;
    arc.startAngle = geo::NormalizeAngle(start);
    // The end is deliberately not normalized, so end minus start stays the sweep: start 270
    // degrees with sweep 180 ends at 450, and a full circle does not collapse to nothing.
    arc.endAngle = arc.startAngle + s;
    g.arcs.push_back(arc);
    return;
  }
  // Chords span at most 5 degrees, with at least four of them: a sweep of 1 radian gives
  // ceil(11.46) = 12.
  int n = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 36))));
  AcGePoint3d prev = c + u;
  for (int i = 1; i <= n; ++i) {
    double t = sweep * i / n;
    AcGePoint3d cur = c + u * std::cos(t) + v * std::sin(t);
    AddSegment(g, prev, cur);
    prev = cur;
  }
}
}  // namespace

AcGiWorldDraw::AcGiWorldDraw(DrawnGraphics& sink, AcGiRegenType regenType) : m_sink(sink), m_regenType(regenType) {}

bool AcGiWorldGeometry::polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d*, Adesk::LongPtr) {
  if (!points) return false;
  const AcGeMatrix3d& m = m_owner.transform();
  // A lone vertex has no segment to show it, so it is recorded as a point.
  if (count == 1) m_owner.m_sink.points.push_back(m * points[0]);
  for (Adesk::UInt32 i = 1; i < count; ++i) AddSegment(m_owner.m_sink, m * points[i - 1], m * points[i]);
  return false;
}

bool AcGiWorldGeometry::polygon(Adesk::UInt32 count, const AcGePoint3d* points) {
  if (!points || count == 0) return false;
  // A filled polygon must also leave an area behind, and area() draws the outline itself, so
  // nothing more is added here.
  if (m_owner.m_traits.fillType() == kAcGiFillAlways) return area(count, points);
  const AcGeMatrix3d& m = m_owner.transform();
  if (count == 1) m_owner.m_sink.points.push_back(m * points[0]);
  for (Adesk::UInt32 i = 1; i < count; ++i) AddSegment(m_owner.m_sink, m * points[i - 1], m * points[i]);
  // With two points the closing edge would only repeat the one already drawn.
  if (count > 2) AddSegment(m_owner.m_sink, m * points[count - 1], m * points[0]);
  return false;
}

bool AcGiWorldGeometry::area(Adesk::UInt32 count, const AcGePoint3d* points) {
  if (!points || count == 0) return false;
  const AcGeMatrix3d& m = m_owner.transform();
  std::vector<AcGePoint3d> outline;
  for (Adesk::UInt32 i = 0; i < count; ++i) outline.push_back(m * points[i]);
  // The modulo closes the outline from the last point back to the first. A single point gives no
  // edge but is still stored as an area.
  for (std::size_t i = 0; i < outline.size() && outline.size() > 1; ++i)
    AddSegment(m_owner.m_sink, outline[i], outline[(i + 1) % outline.size()]);
  m_owner.m_sink.areas.push_back(std::move(outline));
  return false;
}

bool AcGiWorldGeometry::circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) {
  AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
  AcGeVector3d ax = n.perpVector() * radius;
  AcGeVector3d ay = n.crossProduct(n.perpVector()).normal() * radius;
  // The centre is mapped as a point and the axes as vectors, so translation moves the centre
  // without bending the axes.
  const AcGeMatrix3d& m = m_owner.transform();
  AddArc(m_owner.m_sink, m * center, m * ax, m * ay, 2 * kPi);
  return false;
}

bool AcGiWorldGeometry::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d& normal, const AcGeVector3d& startVector,
                                    double sweepAngle, AcGiArcType arcType) {
  AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
  // Drops the part of startVector along the normal, so that u lies in the arc's plane. If nothing
  // remains, a perpendicular of the normal serves as the start direction.
  AcGeVector3d sv = startVector - n * startVector.dotProduct(n);
  if (sv.isZeroLength()) sv = n.perpVector();
  AcGeVector3d u = sv.normal() * radius;
  AcGeVector3d v = n.crossProduct(sv.normal()) * radius;
  const AcGeMatrix3d& m = m_owner.transform();
  AcGePoint3d c = m * center;
  AcGeVector3d mu = m * u, mv = m * v;
  AddArc(m_owner.m_sink, c, mu, mv, sweepAngle);
  // Uses the same parametrization as AddArc, so the chord or sector edges meet the ends of the
  // curve.
  AcGePoint3d s = c + mu, e = c + mu * std::cos(sweepAngle) + mv * std::sin(sweepAngle);
  if (arcType == kAcGiArcChord) AddSegment(m_owner.m_sink, e, s);
  if (arcType == kAcGiArcSector) {
    AddSegment(m_owner.m_sink, e, c);
    AddSegment(m_owner.m_sink, c, s);
  }
  return false;
}

bool AcGiWorldGeometry::pline(const AcDbPolyline& pl, Adesk::UInt32 fromIndex, Adesk::UInt32 numSegs) {
  unsigned total = pl.numSegments();
  // A numSegs of 0 means all segments from fromIndex on; a larger request is cut at the last
  // segment.
  unsigned last = numSegs == 0 ? total : std::min(total, fromIndex + numSegs);
  AcGeMatrix3d ocs = AcGeMatrix3d::planeToWorld(pl.normal());
  AcGeVector3d n = pl.normal().isZeroLength() ? AcGeVector3d::kZAxis : pl.normal().normal();
  if (pl.numVerts() == 1) {
    AcGePoint3d p;
    pl.getPointAt(0u, p);
    polyline(1, &p);
    return false;
  }
  for (unsigned i = fromIndex; i < last; ++i) {
    // The wrap lets the closing segment of a closed polyline end at vertex 0.
    unsigned j = (i + 1) % pl.numVerts();
    AcGePoint2d a, b;
    double bulge = 0;
    pl.getPointAt(i, a);
    pl.getPointAt(j, b);
    pl.getBulgeAt(i, bulge);
    // Points are only brought out of the polyline's plane here; polyline and circularArc apply the
    // model transform, which must not happen twice.
    AcGePoint3d pa = ocs * AcGePoint3d(a, pl.elevation()), pb = ocs * AcGePoint3d(b, pl.elevation());
    double chord = a.distanceTo(b);
    if (std::fabs(bulge) < 1e-12 || chord == 0) {
      AcGePoint3d pts[2] = {pa, pb};
      polyline(2, pts);
      continue;
    }
    AcGeVector2d d = (b - a) / chord;
    AcGeVector2d left(-d.y, d.x);
    AcGePoint2d mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    // The bulge is the tangent of a quarter of the included angle, negative for clockwise. Chord 2
    // with bulge 0.5 gives offset 0.75, radius 1.25 and a sweep of about 127 degrees. A bulge of
    // -0.5 puts the centre 0.75 to the right and reverses the sweep.
    double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    AcGePoint2d c2 = mid + left * offset;
    AcGePoint3d c = ocs * AcGePoint3d(c2, pl.elevation());
    double radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    circularArc(c, radius, n, pa - c, 4 * std::atan(bulge));
  }
  return false;
}

bool AcGiWorldGeometry::text(const AcGePoint3d& position, const AcGeVector3d& normal, const AcGeVector3d& direction, double height,
                             double width, double, const wchar_t* message) {
  if (!message || !*message || height <= 0) return false;
  AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
  AcGeVector3d dir = direction.isZeroLength() ? n.perpVector() : direction.normal();
  AcGeVector3d up = n.crossProduct(dir).normal();
  AcGeVector2d size = TextBoxSize(message, height, width == 0 ? 1.0 : width);
  // The text is represented by its box alone, with position as the lower left corner.
  AcGePoint3d box[4] = {position, position + dir * size.x, position + dir * size.x + up * size.y, position + up * size.y};
  return area(4, box);
}

bool AcGiWorldGeometry::draw(const AcDbEntity* entity) {
  if (!entity || entity->isErased() || entity->visibility() == AcDb::kInvisible || !LayerShown(entity)) return false;
  // Bounds the recursion, so blocks that contain themselves come to an end.
  if (m_owner.m_depth >= kMaxNesting) return false;
  ++m_owner.m_depth;
  entity->worldDraw(&m_owner);
  --m_owner.m_depth;
  return false;
}

bool AcGiWorldGeometry::pushModelTransform(const AcGeMatrix3d& xform) {
  // The new matrix goes on the right, so it acts on points before the outer ones: scaling by 2
  // pushed inside a shift of 10 along X takes x = 1 to 12.
  m_owner.m_stack.push_back(m_owner.m_stack.back() * xform);
  return false;
}

bool AcGiWorldGeometry::popModelTransform() {
  // The bottom matrix stays even after surplus pops, because pushModelTransform reads the top of
  // the stack.
  if (m_owner.m_stack.size() > 1) m_owner.m_stack.pop_back();
  return false;
}

AcGeMatrix3d AcGiWorldGeometry::getModelToWorldTransform() const { return m_owner.transform(); }

namespace qob::host {

// Estimates the width without font data: a wide character counts one height, others 0.6. Three
// Latin letters at height 10 give a box of 18 by 10.
AcGeVector2d TextBoxSize(const wchar_t* text, double height, double widthFactor) {
  if (!text) return {0, height};
  double units = 0;
  for (const wchar_t* p = text; *p; ++p) {
    wchar_t c = *p;
    bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0xFFE0 && c <= 0xFFE6);
    units += wide ? 1.0 : 0.6;
  }
  return {units * height * (widthFactor == 0 ? 1.0 : widthFactor), height};
}

// Does not check whether the entity itself is erased or hidden; ShownGraphics does that. Nested
// entities are checked in draw().
DrawnGraphics DrawEntity(const AcDbEntity* entity) {
  DrawnGraphics g;
  if (!entity) return g;
  AcGiWorldDraw wd(g);
  entity->worldDraw(&wd);
  return g;
}

}  // namespace qob::host

namespace qob::host::detail {

// The entity must not be null. An entity whose layer cannot be found counts as shown.
bool LayerShown(const AcDbEntity* entity) {
  auto* layer = LookupAs<AcDbLayerTableRecord>(entity->layerId());
  return !layer || (!layer->isOff() && !layer->isFrozen());
}

DrawnGraphics ShownGraphics(const AcDbEntity* entity) {
  if (!entity || entity->isErased() || entity->visibility() == AcDb::kInvisible || !LayerShown(entity)) return {};
  return DrawEntity(entity);
}

}  // namespace qob::host::detail
