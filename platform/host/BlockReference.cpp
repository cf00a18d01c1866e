// AcDbBlockReference: placement, drawing and explode of block insertions.

#include <algorithm>
#include <cmath>

#include "platform/host/Geometry2d.h"
#include "platform/host/Internal.h"

using namespace qob::host::detail;

// A block insertion is kept as one matrix, m_placement, that takes the block's axes and base point
// into the drawing. Position, normal, scale and rotation are not stored but read back from the
// matrix, and the setters for scale, rotation and normal rebuild it through compose. Drawing and
// explode use blockTransform, which also takes off the block's origin. Drawing sends the block's
// entities through that transform, or, when an enabled spatial filter is attached, records them
// separately and passes on only what lies inside the boundary. Explode hands out transformed
// copies.
AcRxClass* AcDbBlockReference::desc() {
  static AcRxClass cls(L"AcDbBlockReference", AcDbEntity::desc(), L"INSERT", L"", [] () -> AcRxObject* { return new AcDbBlockReference; });
  return &cls;
}
AcRxClass* AcDbBlockReference::isA() const { return desc(); }

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord) : m_block(blockTableRecord) {
  m_placement.setToTranslation(position.asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block) {
  // A null id is accepted and leaves the reference without a block; any other id must resolve to a
  // block table record.
  if (!block.isNull() && !LookupAs<AcDbBlockTableRecord>(block)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_block = block;
  recordGraphicsModified(true);
  return Acad::eOk;
}

AcGePoint3d AcDbBlockReference::position() const {
  AcGeVector3d t = m_placement.translation();
  return {t.x, t.y, t.z};
}

AcGeVector3d AcDbBlockReference::normal() const {
  AcGeVector3d x(m_placement(0, 0), m_placement(1, 0), m_placement(2, 0));
  AcGeVector3d y(m_placement(0, 1), m_placement(1, 1), m_placement(2, 1));
  AcGeVector3d z(m_placement(0, 2), m_placement(1, 2), m_placement(2, 2));
  // The matrix columns are the images of the block's axes. Z gives the normal unless it has been
  // flattened to zero; then X and Y span the plane, and if they fail too the world Z axis is used.
  AcGeVector3d n = z.isZeroLength() ? x.crossProduct(y) : z;
  if (n.isZeroLength()) return AcGeVector3d::kZAxis;
  // A mirrored insertion keeps its normal's side; the X scale turns negative.
  if (x.crossProduct(y).dotProduct(n) < 0 && z.isZeroLength()) n = -n;
  return n.normal();
}

AcGeScale3d AcDbBlockReference::scaleFactors() const {
  AcGeVector3d x(m_placement(0, 0), m_placement(1, 0), m_placement(2, 0));
  AcGeVector3d y(m_placement(0, 1), m_placement(1, 1), m_placement(2, 1));
  AcGeVector3d z(m_placement(0, 2), m_placement(1, 2), m_placement(2, 2));
  double sx = x.length(), sy = y.length(), sz = z.length();
  // Lengths carry no sign, so a left-handed set of axes is shown by a negative X scale alone.
  // Scales (2, -3, 1) with no rotation read back as (-2, 3, 1) with a rotation of 180 degrees,
  // which is the same matrix.
  if (x.crossProduct(y).dotProduct(z) < 0) sx = -sx;
  return {sx, sy, sz};
}

double AcDbBlockReference::rotation() const {
  AcGeVector3d x(m_placement(0, 0), m_placement(1, 0), m_placement(2, 0));
  AcGeVector3d n = normal();
  AcGeScale3d s = scaleFactors();
  // The sign that scaleFactors put on X is taken out again, so that scale and rotation together
  // give back the same X axis.
  if (s.sx < 0) x = -x;
  AcGeVector3d local = AcGeMatrix3d::worldToPlane(n) * x;
  double a = std::atan2(local.y, local.x);
  return a < 0 ? a + 2 * 3.14159265358979323846 : a;
}

// The factors apply from right to left: scale, turn about the block's Z, tilt to the normal, move.
// With scale 2, rotation 90 degrees, a Z normal and position (10,0,0), the block point (1,0,0)
// goes to (2,0,0), (0,2,0) and at last (10,2,0).
void AcDbBlockReference::compose(const AcGePoint3d& position, const AcGeScale3d& scale, double rotation, const AcGeVector3d& normal) {
  m_placement = AcGeMatrix3d::translation(position.asVector()) * AcGeMatrix3d::planeToWorld(normal) *
                AcGeMatrix3d::rotation(rotation, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(scale);
}

Acad::ErrorStatus AcDbBlockReference::setPosition(const AcGePoint3d& position) {
  assertWriteEnabled();
  // Only the translation is replaced, so the axes stay exactly as they are, including any skew
  // that compose could not express.
  m_placement.setTranslation(position.asVector());
  recordGraphicsModified(true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
  // A zero factor would make the matrix singular and lose the axis directions from which rotation
  // and normal are read back.
  if (scale.sx == 0 || scale.sy == 0 || scale.sz == 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  // The other parts are read from the old matrix as temporaries before compose overwrites it.
  compose(position(), scale, rotation(), normal());
  recordGraphicsModified(true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setRotation(double angle) {
  assertWriteEnabled();
  compose(position(), scaleFactors(), angle, normal());
  recordGraphicsModified(true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  compose(position(), scaleFactors(), rotation(), n.normal());
  recordGraphicsModified(true);
  return Acad::eOk;
}

// Maps block coordinates to the drawing. The block's origin is moved to zero first, so it lands on
// position(): with origin (5,0,0) and position (10,0,0), unscaled and unrotated, the block point
// (5,0,0) goes to (10,0,0).
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  auto* btr = LookupAs<AcDbBlockTableRecord>(m_block);
  if (!btr || btr->origin() == AcGePoint3d::kOrigin) return m_placement;
  return m_placement * AcGeMatrix3d::translation(-btr->origin().asVector());
}

Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& xform) {
  if (xform.isSingular()) return Acad::eCannotScaleNonUniformly;
  assertWriteEnabled();
  auto* btr = LookupAs<AcDbBlockTableRecord>(m_block);
  // Adding the origin here cancels its removal in blockTransform, which then returns xform.
  m_placement = (!btr || btr->origin() == AcGePoint3d::kOrigin) ? xform : xform * AcGeMatrix3d::translation(btr->origin().asVector());
  recordGraphicsModified(true);
  return Acad::eOk;
}

// Names match without regard to case. A known name gets the new value and keeps its first
// spelling; a new one is appended.
Acad::ErrorStatus AcDbBlockReference::setDynamicValue(const wchar_t* name, const qob::host::ResultValue& value) {
  if (!name || !*name) return Acad::eInvalidInput;
  assertWriteEnabled();
  for (auto& entry : m_dynamicValues)
    if (EqualNoCase(entry.first, name)) {
      entry.second = value;
      return Acad::eOk;
    }
  m_dynamicValues.emplace_back(name, value);
  return Acad::eOk;
}

namespace {

// The enabled clip boundary of a reference in world coordinates of the
// drawing being drawn (outer transform applied); empty when not clipped.
std::vector<AcGePoint2d> ClipBoundary(const AcDbBlockReference* ref, const AcGeMatrix3d& outer) {
  std::vector<AcGePoint2d> out;
  auto* xdict = LookupAs<AcDbDictionary>(ref->extensionDictionary());
  if (!xdict || xdict->isErased()) return out;
  for (const auto& [key, id] : xdict->entries()) {
    if (!EqualNoCase(key, L"ACAD_FILTER")) continue;
    auto* filters = LookupAs<AcDbDictionary>(id);
    if (!filters) continue;
    for (const auto& [fkey, fid] : filters->entries()) {
      auto* spatial = LookupAs<AcDbSpatialFilter>(fid);
      if (!spatial || !spatial->isEnabled()) continue;
      AcGePoint2dArray pts;
      AcGeVector3d normal;
      double elevation, front, back;
      bool enabled;
      if (spatial->getDefinition(pts, normal, elevation, front, back, enabled) != Acad::eOk) continue;
      // Two points are opposite corners of a rectangle. (0,0) and (4,2) become (0,0), (4,0),
      // (4,2), (0,2).
      if (pts.length() == 2) {
        AcGePoint2d a = pts[0], b = pts[1];
        pts.removeAll();
        pts.append(a);
        pts.append(AcGePoint2d(b.x, a.y));
        pts.append(b);
        pts.append(AcGePoint2d(a.x, b.y));
      }
      AcGeMatrix3d inverse, clipToWorld;
      spatial->getOriginalInverseBlockXform(inverse);
      spatial->getClipSpaceToWCSMatrix(clipToWorld);
      // Read from the right: clip space to world, world to block space by the stored inverse, then
      // the present placement and the outer transform. Because the present placement is used, the
      // boundary moves along with the reference.
      AcGeMatrix3d m = outer * ref->blockTransform() * inverse * clipToWorld;
      for (const auto& p : pts) out.push_back((m * AcGePoint3d(p, 0)).convert2d());
      // The first enabled filter with a readable definition decides; later ones are not looked at.
      return out;
    }
  }
  return out;
}

// Keeps the parts of drawn graphics that lie inside the boundary.
void ClipGraphics(const qob::host::DrawnGraphics& in, const std::vector<AcGePoint2d>& boundary, qob::host::DrawnGraphics& out) {
  namespace geo = qob::host::geo;
  auto inside = [&](const AcGePoint3d& p) { return geo::PointInPolygon(p.convert2d(), boundary); };
  // Cuts the segment at each crossing with the boundary and keeps the pieces whose midpoint is
  // inside. From (0,0) to (10,0) against a box from x 2 to 6, the cuts are 0, 0.2, 0.6 and 1, and
  // only the piece from 2 to 6 stays. This also works for concave boundaries.
  auto clipSegment = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
    std::vector<double> cuts = {0.0, 1.0};
    qob::host::DrawnSegment s{a, b};
    for (std::size_t i = 0; i < boundary.size(); ++i) {
      // The modulo joins the last corner to the first and closes the polygon.
      qob::host::DrawnSegment edge{AcGePoint3d(boundary[i], 0), AcGePoint3d(boundary[(i + 1) % boundary.size()], 0)};
      std::vector<AcGePoint3d> pts;
      geo::IntersectSegSeg(s, false, edge, false, pts);
      // A segment of zero length gets no further cuts, which avoids dividing by zero; it is kept
      // or dropped by its one point.
      double len2 = (b - a).lengthSqrd();
      for (const auto& p : pts)
        if (len2 > 0) cuts.push_back(std::clamp((p - a).dotProduct(b - a) / len2, 0.0, 1.0));
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 1; i < cuts.size(); ++i) {
      // Crossing at a corner can give the same cut from both edges; the empty piece between them
      // is skipped.
      if (cuts[i] - cuts[i - 1] <= 1e-12) continue;
      AcGePoint3d p = a + (b - a) * cuts[i - 1], q = a + (b - a) * cuts[i];
      if (inside(p + (q - p) * 0.5)) out.segments.push_back({p, q});
    }
  };
  for (const auto& s : in.segments) clipSegment(s.start, s.end);
  for (const auto& arc : in.arcs) {
    std::vector<AcGePoint3d> pts = geo::FlattenArc(arc);
    bool whole = std::all_of(pts.begin(), pts.end(), inside);
    // Points inside are not enough for a concave boundary, since the stretch between two of them
    // may leave it.
    for (std::size_t i = 1; whole && i < pts.size(); ++i)
      if (geo::SegmentCrossesPolygon({pts[i - 1].convert2d(), pts[i].convert2d()}, boundary)) whole = false;
    if (whole) {
      out.arcs.push_back(arc);
      continue;
    }
    // An arc that is not wholly inside is passed on as clipped straight pieces.
    for (std::size_t i = 1; i < pts.size(); ++i) clipSegment(pts[i - 1], pts[i]);
  }
  for (const auto& p : in.points)
    if (inside(p)) out.points.push_back(p);
  // Areas are not cut: one is kept only if all its corners are inside.
  for (const auto& area : in.areas)
    if (std::all_of(area.begin(), area.end(), inside)) out.areas.push_back(area);
}

// Number of clipped references now being drawn inside one another. From 16 on, subWorldDraw no
// longer looks for a boundary and draws unclipped.
int g_clipDepth = 0;

}  // namespace

bool AcDbBlockReference::subWorldDraw(AcGiWorldDraw* mode) const {
  auto* btr = LookupAs<AcDbBlockTableRecord>(m_block);
  if (!btr || btr->isErased()) return true;
  std::vector<AcGePoint2d> boundary = g_clipDepth < 16 ? ClipBoundary(this, mode->transform()) : std::vector<AcGePoint2d>{};
  if (boundary.size() >= 3) {
    // A clipped reference shows only what lies inside its boundary.
    qob::host::DrawnGraphics drawn;
    AcGiWorldDraw inner(drawn, mode->regenType());
    // The inner drawing starts its own transform stack, so it needs the outer transform as well.
    // What it records is then in the same coordinates as the boundary.
    inner.geometry().pushModelTransform(mode->transform() * blockTransform());
    ++g_clipDepth;
    for (AcDbObjectId id : btr->entityIds()) {
      auto* ent = LookupAs<AcDbEntity>(id);
      // Leaving out this reference stops it from drawing itself endlessly when its block contains
      // it.
      if (ent && ent != this) inner.geometry().draw(ent);
    }
    --g_clipDepth;
    ClipGraphics(drawn, boundary, mode->sink());
    return true;
  }
  mode->geometry().pushModelTransform(blockTransform());
  for (AcDbObjectId id : btr->entityIds()) {
    auto* ent = LookupAs<AcDbEntity>(id);
    if (ent && ent != this) mode->geometry().draw(ent);
  }
  mode->geometry().popModelTransform();
  return true;
}

Acad::ErrorStatus AcDbBlockReference::subTransformBy(const AcGeMatrix3d& xform) {
  // The new transform is applied after the placement; the block's own entities are not touched.
  AcGeMatrix3d m = xform * m_placement;
  if (m.isSingular()) return Acad::eCannotScaleNonUniformly;
  m_placement = m;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::subExplode(AcDbVoidPtrArray& entitySet) const {
  auto* btr = LookupAs<AcDbBlockTableRecord>(m_block);
  if (!btr) return Acad::eNotApplicable;
  AcGeMatrix3d m = blockTransform();
  // The caller's array may already hold entries. On failure only those added by this call are
  // deleted and the length is put back: with 2 entries before and 2 added, indices 2 and 3 go.
  int before = entitySet.length();
  for (AcDbObjectId id : btr->entityIds()) {
    auto* ent = LookupAs<AcDbEntity>(id);
    if (!ent || ent->isErased()) continue;
    AcDbEntity* copy = nullptr;
    if (ent->getTransformedCopy(m, copy) != Acad::eOk || !copy) {
      // A part that cannot be placed makes the whole explode fail.
      for (int i = before; i < entitySet.length(); ++i) delete static_cast<AcDbEntity*>(entitySet[i]);
      entitySet.setLogicalLength(before);
      return Acad::eCannotScaleNonUniformly;
    }
    entitySet.append(copy);
  }
  return Acad::eOk;
}
