// AcDbPolyline: the lightweight polyline with bulges.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/host/Internal.h"

using namespace qob::host::detail;

namespace {
// One segment in the polyline's plane: a line, or an arc from a by sweep
// (signed, counter-clockwise positive) about centre.
struct Piece {
  AcGePoint2d a, b;
  // While this is false, the centre, radius and angles keep their defaults and carry no meaning.
  bool arc = false;
  AcGePoint2d center;
  double radius = 0, startAngle = 0, sweep = 0;
  double length() const { return arc ? radius * std::fabs(sweep) : a.distanceTo(b); }
  // Moves at constant speed along the piece, so t is also the fraction of its length.
  // getDistAtParam and getParamAtDist depend on this.
  AcGePoint2d at(double t) const {  // t in [0,1]
    if (!arc) return a + (b - a) * t;
    double ang = startAngle + sweep * t;
    return {center.x + radius * std::cos(ang), center.y + radius * std::sin(ang)};
  }
};

// The bulge is the tangent of a quarter of the sweep. From (0,0) to (2,0) with bulge 1 the centre
// is (1,0), the radius 1 and the sweep pi, starting at angle pi, so the arc passes through (1,-1).
Piece MakePiece(const AcGePoint2d& a, const AcGePoint2d& b, double bulge) {
  Piece p;
  p.a = a;
  p.b = b;
  double chord = a.distanceTo(b);
  // Nearly zero bulges and coincident ends stay lines, which keeps the divisions by chord and
  // bulge below away from zero.
  if (std::fabs(bulge) < 1e-12 || chord == 0) return p;
  p.arc = true;
  AcGeVector2d d = (b - a) / chord;
  AcGeVector2d left(-d.y, d.x);
  AcGePoint2d mid((a.x + b.x) / 2, (a.y + b.y) / 2);
  // Signed offset along the left normal. The centre is on the left for bulges between 0 and 1, on
  // the chord at 1, and on the right beyond that; negative bulges mirror this.
  p.center = mid + left * (chord / 2 * (1 - bulge * bulge) / (2 * bulge));
  p.radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  p.startAngle = std::atan2(a.y - p.center.y, a.x - p.center.x);
  p.sweep = 4 * std::atan(bulge);
  return p;
}
}  // namespace

AcRxClass* AcDbPolyline::desc() {
  static AcRxClass cls(L"AcDbPolyline", AcDbCurve::desc(), L"LWPOLYLINE", L"", [] () -> AcRxObject* { return new AcDbPolyline; });
  return &cls;
}
AcRxClass* AcDbPolyline::isA() const { return desc(); }

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge, double startWidth, double endWidth,
                                            Adesk::Int32) {
  // An index equal to the vertex count is allowed and appends. The check precedes
  // assertWriteEnabled(), so a rejected call asks for no write access.
  if (index > m_vertices.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  Vertex v;
  v.point = point;
  v.bulge = bulge;
  // A negative width means "use the constant width", which is copied in now.
  v.startWidth = startWidth < 0 ? m_constantWidth : startWidth;
  v.endWidth = endWidth < 0 ? m_constantWidth : endWidth;
  m_vertices.insert(m_vertices.begin() + index, v);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  // The vertex takes its bulge and widths with it. The previous vertex's bulge then shapes the new
  // segment to the following vertex.
  m_vertices.erase(m_vertices.begin() + index);
  return Acad::eOk;
}

// Without reuse the vertices go and numVerts only reserves room. With reuse the list is cut to
// numVerts if longer but never extended, and the vertices kept retain their data.
Acad::ErrorStatus AcDbPolyline::reset(bool reuse, unsigned int numVerts) {
  assertWriteEnabled();
  if (!reuse) {
    m_vertices.clear();
    m_vertices.reserve(numVerts);
  } else if (numVerts < m_vertices.size()) {
    m_vertices.resize(numVerts);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  point = m_vertices[index].point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  // Vertices are stored in the plane of m_normal, with m_elevation as their common height; this
  // gives the world position.
  point = AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(m_vertices[index].point, m_elevation);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  // Both adjoining segments change. Their bulges stay, so an arc keeps its sweep while its radius
  // follows the new chord.
  m_vertices[index].point = point;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  // The bulge belongs to the segment that leaves this vertex.
  bulge = m_vertices[index].bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  // On the last vertex of an open polyline the value is stored but shapes no segment until the
  // polyline is closed.
  m_vertices[index].bulge = bulge;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  startWidth = m_vertices[index].startWidth;
  endWidth = m_vertices[index].endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
  if (index >= m_vertices.size()) return Acad::eInvalidIndex;
  // Negative widths are an error here, unlike in addVertexAt, where they select the constant
  // width.
  if (startWidth < 0 || endWidth < 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_vertices[index].startWidth = startWidth;
  m_vertices[index].endWidth = endWidth;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
  // Set before the check, so width holds the stored constant even when eNotApplicable says some
  // vertex differs from it.
  width = m_constantWidth;
  for (const auto& v : m_vertices)
    if (v.startWidth != m_constantWidth || v.endWidth != m_constantWidth) return Acad::eNotApplicable;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
  if (width < 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Also becomes the default for later addVertexAt calls that pass negative widths.
  m_constantWidth = width;
  for (auto& v : m_vertices) v.startWidth = v.endWidth = width;
  return Acad::eOk;
}

AcDbPolyline::SegType AcDbPolyline::segType(unsigned int index) const {
  if (m_vertices.empty()) return kEmpty;
  // A single vertex is a point whatever the index.
  if (m_vertices.size() == 1) return kPoint;
  if (index >= numSegments()) return kEmpty;
  const Vertex& a = m_vertices[index];
  const Vertex& b = m_vertices[(index + 1) % m_vertices.size()];
  // Tested before the bulge, since coincident ends make no arc whatever their bulge; MakePiece
  // treats them as a line too.
  if (a.point.distanceTo(b.point) <= 1e-12) return kCoincident;
  return std::fabs(a.bulge) < 1e-12 ? kLine : kArc;
}

// Uses the same threshold as MakePiece, so a bulge counts here exactly when it could bend a
// segment.
bool AcDbPolyline::hasBulges() const {
  return std::any_of(m_vertices.begin(), m_vertices.end(), [](const Vertex& v) { return std::fabs(v.bulge) >= 1e-12; });
}

void AcDbPolyline::setClosed(bool closed) {
  assertWriteEnabled();
  m_closed = closed;
}

void AcDbPolyline::setElevation(double elevation) {
  assertWriteEnabled();
  m_elevation = elevation;
}

Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& normal) {
  if (normal.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Stored at unit length. The plane coordinates stay as they are, so the polyline swings into the
  // new plane in world space.
  m_normal = normal.normal();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setThickness(double thickness) {
  assertWriteEnabled();
  m_thickness = thickness;
  return Acad::eOk;
}

unsigned int AcDbPolyline::numSegments() const {
  unsigned n = numVerts();
  if (n < 2) return 0;
  // Closing adds the segment from the last vertex back to the first, so two closed vertices have
  // two segments, out and back.
  return m_closed ? n : n - 1;
}

// ---- Curve interface ------------------------------------------------------------

Acad::ErrorStatus AcDbPolyline::getStartParam(double& p) const {
  // Parameters count segments: the whole part names the segment and the fraction the place along
  // it, so 2.5 is halfway along segment 2.
  p = 0;
  return m_vertices.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getEndParam(double& p) const {
  p = numSegments();
  return m_vertices.empty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAtParam(double param, AcGePoint3d& point) const {
  if (m_vertices.empty()) return Acad::eDegenerateGeometry;
  unsigned segs = numSegments();
  if (param < -1e-9 || param > segs + 1e-9) return Acad::eInvalidInput;
  if (segs == 0) return getPointAt(0u, point);
  // The end parameter would name a segment past the last one. With 3 segments, 3.0 becomes segment
  // 2 at fraction 1.
  unsigned i = std::min(static_cast<unsigned>(std::max(0.0, std::floor(param))), segs - 1);
  const Vertex& a = m_vertices[i];
  const Vertex& b = m_vertices[(i + 1) % m_vertices.size()];
  AcGePoint2d p = MakePiece(a.point, b.point, a.bulge).at(std::clamp(param - i, 0.0, 1.0));
  point = AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p, m_elevation);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getDistAtParam(double param, double& dist) const {
  unsigned segs = numSegments();
  if (param < -1e-9 || param > segs + 1e-9) return Acad::eInvalidInput;
  dist = 0;
  for (unsigned i = 0; i < segs; ++i) {
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[(i + 1) % m_vertices.size()];
    double len = MakePiece(a.point, b.point, a.bulge).length();
    // Segments already passed add their full length and the one containing param adds its share.
    // With lengths 4 and 6, param 1.5 gives 4 + 3 = 7.
    if (param >= i + 1) {
      dist += len;
    } else {
      dist += len * std::max(0.0, param - i);
      break;
    }
  }
  return Acad::eOk;
}

// Inverse of getDistAtParam. With lengths 4 and 6, distance 7 passes the first segment and gives 1
// + 3/6 = 1.5. A distance beyond the total length is refused.
Acad::ErrorStatus AcDbPolyline::getParamAtDist(double dist, double& param) const {
  if (dist < -1e-9) return Acad::eInvalidInput;
  unsigned segs = numSegments();
  double run = 0;
  for (unsigned i = 0; i < segs; ++i) {
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[(i + 1) % m_vertices.size()];
    double len = MakePiece(a.point, b.point, a.bulge).length();
    if (dist <= run + len + 1e-9) {
      // A zero-length segment has no fraction to compute, so its start is used.
      param = i + (len > 0 ? std::clamp((dist - run) / len, 0.0, 1.0) : 0.0);
      return Acad::eOk;
    }
    run += len;
  }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPolyline::getFirstDeriv(double param, AcGeVector3d& deriv) const {
  unsigned segs = numSegments();
  if (segs == 0 || param < -1e-9 || param > segs + 1e-9) return Acad::eInvalidInput;
  // At an inner vertex this picks the segment that starts there, so the derivative is that of the
  // outgoing side.
  unsigned i = std::min(static_cast<unsigned>(std::max(0.0, std::floor(param))), segs - 1);
  const Vertex& a = m_vertices[i];
  const Vertex& b = m_vertices[(i + 1) % m_vertices.size()];
  Piece pc = MakePiece(a.point, b.point, a.bulge);
  AcGeVector2d d;
  if (!pc.arc) {
    d = pc.b - pc.a;
  } else {
    double ang = pc.startAngle + pc.sweep * std::clamp(param - i, 0.0, 1.0);
    // The derivative is per unit of parameter, so its length is the segment's length. A negative
    // sweep turns the tangent round to clockwise travel.
    d = AcGeVector2d(-std::sin(ang), std::cos(ang)) * (pc.radius * pc.sweep);
  }
  // Transformed as a vector, so the elevation plays no part.
  deriv = AcGeMatrix3d::planeToWorld(m_normal) * AcGeVector3d(d.x, d.y, 0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const {
  AcGePoint3d closest;
  Acad::ErrorStatus es = getClosestPointTo(point, closest);
  if (es != Acad::eOk) return es;
  // closest lies at the polyline's elevation, so a point off the plane fails here even when it is
  // directly above the curve.
  if (closest.distanceTo(point) > 1e-6) return Acad::eInvalidInput;
  AcGePoint2d p = (AcGeMatrix3d::worldToPlane(m_normal) * point).convert2d();
  unsigned segs = numSegments();
  // The first segment that fits wins. An inner vertex is therefore found as the end of the earlier
  // segment, and the start of a closed polyline gives 0.
  for (unsigned i = 0; i < segs; ++i) {
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[(i + 1) % m_vertices.size()];
    Piece pc = MakePiece(a.point, b.point, a.bulge);
    double t;
    if (!pc.arc) {
      AcGeVector2d d = pc.b - pc.a;
      double dd = d.lengthSqrd();
      t = dd > 0 ? (p - pc.a).dotProduct(d) / dd : 0;
    } else {
      double ang = std::atan2(p.y - pc.center.y, p.x - pc.center.x) - pc.startAngle;
      // Brings the angle into the direction of travel so that t counts from the start. With
      // startAngle pi and sweep pi, a point at -pi/2 gives -3 pi/2, then pi/2, so t = 0.5.
      if (pc.sweep > 0) {
        while (ang < -1e-12) ang += 2 * std::numbers::pi;
      } else {
        while (ang > 1e-12) ang -= 2 * std::numbers::pi;
      }
      t = ang / pc.sweep;
    }
    // t alone only shows that the point lies alongside the piece; the distance test confirms that
    // it is on it.
    if (t >= -1e-9 && t <= 1 + 1e-9 && pc.at(std::clamp(t, 0.0, 1.0)).distanceTo(p) <= 1e-6) {
      param = i + std::clamp(t, 0.0, 1.0);
      return Acad::eOk;
    }
  }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcDbPolyline::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool) const {
  if (m_vertices.empty()) return Acad::eDegenerateGeometry;
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(m_normal);
  AcGePoint2d p = (toPlane * given).convert2d();
  // Starting from the first vertex lets a polyline with a single vertex, and so no segments, still
  // give an answer.
  AcGePoint2d best = m_vertices[0].point;
  double bestDist = p.distanceTo(best);
  unsigned segs = numSegments();
  for (unsigned i = 0; i < segs; ++i) {
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[(i + 1) % m_vertices.size()];
    Piece pc = MakePiece(a.point, b.point, a.bulge);
    AcGePoint2d cand;
    if (!pc.arc) {
      AcGeVector2d d = pc.b - pc.a;
      double dd = d.lengthSqrd();
      double t = dd > 0 ? std::clamp((p - pc.a).dotProduct(d) / dd, 0.0, 1.0) : 0.0;
      cand = pc.a + d * t;
    } else {
      // The nearer of the radial projection (when on the arc) and the ends.
      cand = pc.a.distanceTo(p) < pc.b.distanceTo(p) ? pc.a : pc.b;
      AcGeVector2d r = p - pc.center;
      // At the exact centre there is no radial direction, and the arc is equally far everywhere,
      // so an end serves.
      if (r.length() > 0) {
        AcGePoint2d radial = pc.center + r.normal() * pc.radius;
        double ang = std::atan2(r.y, r.x) - pc.startAngle;
        // Gives rel the same sign as sweep, so rel / sweep is the fraction along the arc. Adding
        // two turns keeps the fmod argument positive: for a positive sweep, an angle of -pi/2
        // becomes 3 pi/2.
        double rel = pc.sweep > 0 ? std::fmod(ang + 4 * std::numbers::pi, 2 * std::numbers::pi)
                                  : -std::fmod(-ang + 4 * std::numbers::pi, 2 * std::numbers::pi);
        if (rel / pc.sweep >= 0 && rel / pc.sweep <= 1 && radial.distanceTo(p) < cand.distanceTo(p)) cand = radial;
      }
    }
    double d = cand.distanceTo(p);
    // The strict comparison keeps the earliest candidate when two are equally near.
    if (d < bestDist) {
      bestDist = d;
      best = cand;
    }
  }
  closest = AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(best, m_elevation);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getArea(double& area) const {
  // Shoelace over the vertices plus the circular segments of the bulges.
  double sum = 0;
  std::size_t n = m_vertices.size();
  if (n < 2) {
    area = 0;
    return Acad::eOk;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[(i + 1) % n];
    // sum holds twice the signed area. The edge from last to first is included even when open, so
    // an open polyline is measured as if closed by a straight line.
    sum += a.point.x * b.point.y - b.point.x * a.point.y;
    // That closing line is not a real segment, so the last vertex's bulge must not count.
    if (i == n - 1 && !m_closed) continue;
    Piece pc = MakePiece(a.point, b.point, a.bulge);
    if (pc.arc) {
      double theta = std::fabs(pc.sweep);
      double seg = pc.radius * pc.radius * (theta - std::sin(theta)) / 2;
      // A positive sweep bulges to the right of travel, which adds area when going
      // counter-clockwise. Two closed vertices 2 apart, both with bulge 1, have a shoelace sum of
      // 0 and two half discs adding pi each, so the area is pi.
      sum += (pc.sweep > 0 ? 2 : -2) * seg;
    }
  }
  area = std::fabs(sum) / 2;
  return Acad::eOk;
}

// ---- Graphics and transforms ------------------------------------------------------

bool AcDbPolyline::subWorldDraw(AcGiWorldDraw* mode) const {
  mode->geometry().pline(*this);
  return true;
}

Acad::ErrorStatus AcDbPolyline::subTransformBy(const AcGeMatrix3d& xform) {
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  // The images of the plane's two axes show what the transform does within the plane; as vectors
  // they ignore any translation.
  AcGeVector3d ax = xform * (toWorld * AcGeVector3d::kXAxis);
  AcGeVector3d ay = xform * (toWorld * AcGeVector3d::kYAxis);
  AcGeVector3d n = ax.crossProduct(ay);
  // The plane has collapsed to a line or a point and no longer has a normal.
  if (n.isZeroLength()) return Acad::eCannotScaleNonUniformly;
  // Unequal scaling or shear would turn arcs into ellipses, which a bulge cannot describe.
  // Straight segments survive either. The refusals come before any member is written, so a failed
  // call changes nothing.
  if (hasBulges()) {
    bool uniform = std::fabs(ax.length() - ay.length()) <= 1e-9 * std::max(1.0, ax.length()) &&
                   std::fabs(ax.dotProduct(ay)) <= 1e-9 * std::max(1.0, ax.length() * ay.length());
    if (!uniform) return Acad::eCannotScaleNonUniformly;
  }
  n.normalize();
  // The plane's axes map to ax and ay, so arcs keep turning counter-clockwise
  // about n = ax x ay. When n points against the image of the old normal (a
  // mirror), keep the normal's side and turn the arcs round instead, so that
  // a plan polyline stays a plan polyline with the normal (0,0,1).
  bool mirrored = n.dotProduct(xform * (toWorld * AcGeVector3d::kZAxis)) < 0;
  if (mirrored) n = -n;
  AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(n);
  double elevation = 0;
  for (std::size_t i = 0; i < m_vertices.size(); ++i) {
    // Goes out through the old plane and back through the new one. toWorld and m_elevation must
    // still be the old values, so the members are updated only after the loop.
    AcGePoint3d w = xform * (toWorld * AcGePoint3d(m_vertices[i].point, m_elevation));
    AcGePoint3d p = toPlane * w;
    m_vertices[i].point = p.convert2d();
    // The transformed vertices share one plane perpendicular to n, so they agree on this height
    // and the last one serves.
    elevation = p.z;
  }
  if (mirrored)
    for (auto& v : m_vertices) v.bulge = -v.bulge;
  m_elevation = elevation;
  m_normal = n;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::subExplode(AcDbVoidPtrArray& entitySet) const {
  unsigned segs = numSegments();
  // An empty or single-vertex polyline has nothing to break up.
  if (segs == 0) return Acad::eNotApplicable;
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  for (unsigned i = 0; i < segs; ++i) {
    const Vertex& a = m_vertices[i];
    const Vertex& b = m_vertices[(i + 1) % m_vertices.size()];
    Piece pc = MakePiece(a.point, b.point, a.bulge);
    AcDbEntity* part;
    if (!pc.arc) {
      part = new AcDbLine(toWorld * AcGePoint3d(pc.a, m_elevation), toWorld * AcGePoint3d(pc.b, m_elevation));
    } else {
      double s = pc.startAngle, e = pc.startAngle + pc.sweep;
      // The arc entity runs counter-clockwise from start to end, so a clockwise piece swaps its
      // ends: start pi with sweep -pi becomes 0 to pi.
      if (pc.sweep < 0) std::swap(s, e);
      // Brings both angles into one turn. An arc through angle 0 then ends below its start: 3 pi/2
      // to 5 pi/2 becomes 3 pi/2 to pi/2.
      auto norm = [](double x) {
        x = std::fmod(x, 2 * std::numbers::pi);
        return x < 0 ? x + 2 * std::numbers::pi : x;
      };
      AcGePoint3d c = toWorld * AcGePoint3d(pc.center, m_elevation);
      part = new AcDbArc(c, m_normal, pc.radius, norm(s), norm(e));
    }
    // The new entities would otherwise not carry the polyline's layer, linetype and colour.
    part->setLayer(layerId());
    part->setLinetype(linetypeId());
    part->setColorIndex(colorIndex());
    // The array receives the raw pointer and nothing here deletes it, so releasing the parts falls
    // to whoever takes the array.
    entitySet.append(part);
  }
  return Acad::eOk;
}
