// AcDbEntity: properties, display state and the geometry operations with
// their defaults from what the entity draws; AcDbExtents.

#include <algorithm>
#include <numbers>

#include "platform/host/Geometry2d.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

// ---- AcDbExtents -------------------------------------------------------------

AcDbExtents::AcDbExtents() : m_min(1e20, 1e20, 1e20), m_max(-1e20, -1e20, -1e20) {}
AcDbExtents::AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint) { set(minPoint, maxPoint); }

// The corners may come in any order: (5,0,0) and (0,3,0) give the box (0,0,0)-(5,3,0).
void AcDbExtents::set(const AcGePoint3d& a, const AcGePoint3d& b) {
  m_min.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  m_max.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
  // An empty box has its corners inverted, so the first point replaces both of them.
  if (isEmpty()) {
    m_min = m_max = p;
    return;
  }
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
}

void AcDbExtents::addExt(const AcDbExtents& other) {
  // An empty box still holds its starting corners at plus and minus 1e20; adding those would
  // stretch this box to that size.
  if (other.isEmpty()) return;
  addPoint(other.m_min);
  addPoint(other.m_max);
}

void AcDbExtents::expandBy(const AcGeVector3d& v) {
  if (isEmpty()) return;
  addPoint(m_min + v);
  addPoint(m_max + v);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& m) {
  if (isEmpty()) return;
  // The corners are saved because the box is emptied before it is rebuilt from the transformed
  // points.
  AcGePoint3d lo = m_min, hi = m_max;
  *this = AcDbExtents();
  // The three low bits of i pick low or high for x, y and z, which visits all eight corners. Two
  // would not do: the unit square turned 45 degrees about Z has its old low and high corners both
  // at x = 0, while the other two reach x = -0.707 and 0.707.
  for (int i = 0; i < 8; ++i)
    addPoint(m * AcGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
}

// The tolerance widens the box on every side, but an empty box contains nothing however large it
// is.
bool AcDbExtents::contains(const AcGePoint3d& p, double tol) const {
  return !isEmpty() && p.x >= m_min.x - tol && p.x <= m_max.x + tol && p.y >= m_min.y - tol && p.y <= m_max.y + tol &&
         p.z >= m_min.z - tol && p.z <= m_max.z + tol;
}

// ---- AcDbEntity ----------------------------------------------------------------

AcRxClass* AcDbEntity::desc() {
  static AcRxClass cls(L"AcDbEntity", AcDbObject::desc());
  return &cls;
}
AcRxClass* AcDbEntity::isA() const { return desc(); }

AcDbEntity::~AcDbEntity() = default;

AcDbEntity::AcDbEntity(const AcDbEntity& other)
    : AcDbObject(other), m_layer(other.m_layer), m_linetype(other.m_linetype), m_linetypeScale(other.m_linetypeScale),
      m_color(other.m_color), m_visibility(other.m_visibility) {}

// Copies only the five display properties. The AcDbObject part is not assigned, and the highlight
// state and graphics count stay those of this entity.
AcDbEntity& AcDbEntity::operator=(const AcDbEntity& other) {
  if (this == &other) return *this;
  m_layer = other.m_layer;
  m_linetype = other.m_linetype;
  m_linetypeScale = other.m_linetypeScale;
  m_color = other.m_color;
  m_visibility = other.m_visibility;
  return *this;
}

// An entity not yet added to a drawing has no database, so names are resolved in the working one.
// The result can still be null.
static AcDbDatabase* DatabaseFor(const AcDbEntity* e) {
  return e->database() ? e->database() : acdbHostApplicationServices()->workingDatabase();
}

// An id that does not lead to a symbol table record gives an empty string rather than an error.
static AcString RecordName(AcDbObjectId id) {
  auto* rec = LookupAs<AcDbSymbolTableRecord>(id);
  return rec ? AcString(rec->name()) : AcString();
}

AcString AcDbEntity::layer() const { return RecordName(m_layer); }
AcString AcDbEntity::linetype() const { return RecordName(m_linetype); }

// Only turns the name into an id and leaves the change to the overload below, so both forms go
// through the same checks. An unknown name leaves the layer as it was.
Acad::ErrorStatus AcDbEntity::setLayer(const wchar_t* name, bool, bool) {
  AcDbDatabase* db = DatabaseFor(this);
  if (!db || !name) return Acad::eKeyNotFound;
  auto* table = LookupAs<AcDbLayerTable>(db->layerTableId());
  AcDbObjectId id;
  if (!table || table->getAt(name, id) != Acad::eOk) return Acad::eKeyNotFound;
  return setLayer(id);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layer, bool, bool) {
  // The id must lead to a layer record, which rules out a null id or one of another kind of
  // object. Checking first means that a refused call never gets as far as the write check.
  if (!LookupAs<AcDbLayerTableRecord>(layer)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_layer = layer;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(const wchar_t* name, bool) {
  AcDbDatabase* db = DatabaseFor(this);
  if (!db || !name) return Acad::eKeyNotFound;
  auto* table = LookupAs<AcDbLinetypeTable>(db->linetypeTableId());
  AcDbObjectId id;
  if (!table || table->getAt(name, id) != Acad::eOk) return Acad::eKeyNotFound;
  return setLinetype(id);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId linetype, bool) {
  if (!LookupAs<AcDbLinetypeTableRecord>(linetype)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_linetype = linetype;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool) {
  // Zero and negative scales are refused, and the old scale stays.
  if (scale <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_linetypeScale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool) {
  if (color > 257) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_color = color;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
  assertWriteEnabled();
  m_visibility = visibility;
  recordGraphicsModified(true);
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults() { setDatabaseDefaults(DatabaseFor(this)); }

// A null database changes nothing. Visibility is not among the defaults and keeps its value.
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (!db) return;
  m_layer = db->clayer();
  m_linetype = db->celtype();
  m_color = 256;
  m_linetypeScale = 1.0;
}

// Highlighting is display state, not drawing data, so it works on a const entity and makes no
// write check.
Acad::ErrorStatus AcDbEntity::highlight() const {
  m_highlighted = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::unhighlight() const {
  m_highlighted = false;
  return Acad::eOk;
}

void AcDbEntity::recordGraphicsModified(bool setModified) {
  if (setModified) ++m_graphicsModified;
}

bool AcDbEntity::worldDraw(AcGiWorldDraw* mode) const { return mode ? subWorldDraw(mode) : false; }

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const { return subGetGeomExtents(extents); }

// The public method holds the write check and the bookkeeping, and the overridable subTransformBy
// does the geometry. The graphics count goes up only if that succeeded.
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  Acad::ErrorStatus es = subTransformBy(xform);
  if (es == Acad::eOk) recordGraphicsModified(true);
  return es;
}

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const {
  // Cleared before the overridable part runs, so an override that fails early does not leave the
  // caller with an old pointer.
  copy = nullptr;
  return subGetTransformedCopy(xform, copy);
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                            Adesk::GsMarker thisMarker, Adesk::GsMarker otherMarker) const {
  if (!other) return Acad::eNullEntityPointer;
  return subIntersectWith(other, type, points, thisMarker, otherMarker);
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray& entitySet) const { return subExplode(entitySet); }

bool AcDbEntity::subWorldDraw(AcGiWorldDraw*) const { return true; }

// Measures what the entity draws, so a type that draws itself gets its extents without an
// override. If nothing measurable is drawn, extents is left unchanged.
Acad::ErrorStatus AcDbEntity::subGetGeomExtents(AcDbExtents& extents) const {
  DrawnGraphics g = DrawEntity(this);
  AcGePoint3d lo, hi;
  if (!geo::GraphicsExtents(g, lo, hi)) return Acad::eInvalidExtents;
  extents.set(lo, hi);
  return Acad::eOk;
}

// The base class has no geometry to move. A type that does not override this also fails in
// getTransformedCopy, which transforms a clone.
Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

// On success the caller owns the copy. On failure the clone is deleted here and copy stays null.
Acad::ErrorStatus AcDbEntity::subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const {
  copy = nullptr;
  AcDbEntity* c = AcDbEntity::cast(clone());
  if (!c) return Acad::eNotApplicable;
  Acad::ErrorStatus es = c->transformBy(xform);
  if (es != Acad::eOk) {
    delete c;
    return es;
  }
  copy = c;
  return Acad::eOk;
}

// Compares with everything already in the caller's array, earlier results included, so repeated
// calls gather points without duplicates. A crossing at the shared end of two segments is found
// twice but added once.
static void AppendPoints(const std::vector<AcGePoint3d>& found, AcGePoint3dArray& points) {
  for (const auto& p : found) {
    bool dup = false;
    for (const auto& q : points)
      if (p.distanceTo(q) <= 1e-9) {
        dup = true;
        break;
      }
    if (!dup) points.append(p);
  }
}

namespace qob::host::detail {
// Intersection of two entities' graphics; extension applies to lines and arcs only.
Acad::ErrorStatus IntersectEntities(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect type, AcGePoint3dArray& points) {
  auto extendable = [](const AcDbEntity* e) { return AcDbLine::cast(e) || AcDbArc::cast(e); };
  // The type says which side may be extended, with a as "this" and b as the argument. For anything
  // but a line or an arc the request is ignored, not refused.
  bool extendA = (type == AcDb::kExtendThis || type == AcDb::kExtendBoth) && extendable(a);
  bool extendB = (type == AcDb::kExtendArg || type == AcDb::kExtendBoth) && extendable(b);
  DrawnGraphics ga = DrawEntity(a), gb = DrawEntity(b);
  std::vector<AcGePoint3d> found;
  geo::IntersectGraphics(ga, extendA, gb, extendB, found);
  AppendPoints(found, points);
  // Finding no intersection is not an error: the status is eOk and the array is unchanged.
  return Acad::eOk;
}
}  // namespace qob::host::detail

Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points, Adesk::GsMarker,
                                               Adesk::GsMarker) const {
  return IntersectEntities(this, other, type, points);
}

// Builds the pieces from what the entity draws. They are new objects that belong to no database,
// so whoever receives the array owns them.
Acad::ErrorStatus AcDbEntity::subExplode(AcDbVoidPtrArray& entitySet) const {
  DrawnGraphics g = DrawEntity(this);
  if (g.isEmpty()) return Acad::eNotApplicable;
  // Gives each piece the layer, linetype, colour and linetype scale of the exploded entity, so
  // that it looks the same afterwards.
  auto dress = [this](AcDbEntity* e) {
    e->m_layer = m_layer;
    e->m_linetype = m_linetype;
    e->m_color = m_color;
    e->m_linetypeScale = m_linetypeScale;
    return e;
  };
  // Finds segments that merely outline an area, since the area becomes a closed polyline below and
  // its edges would otherwise appear twice. The modulo covers the closing edge: with four corners,
  // i = 3 pairs the last with the first. Only segments running in the area's own direction match.
  auto isAreaEdge = [&g](const DrawnSegment& s) {
    for (const auto& area : g.areas)
      for (std::size_t i = 0; i < area.size(); ++i)
        if (area[i] == s.start && area[(i + 1) % area.size()] == s.end) return true;
    return false;
  };
  for (const auto& s : g.segments)
    if (!isAreaEdge(s)) entitySet.append(dress(new AcDbLine(s.start, s.end)));
  for (const auto& a : g.arcs) {
    if (a.isFullCircle())
      entitySet.append(dress(new AcDbCircle(a.center, AcGeVector3d::kZAxis, a.radius)));
    else
      entitySet.append(dress(new AcDbArc(a.center, a.radius, a.startAngle, geo::NormalizeAngle(a.endAngle))));
  }
  for (const auto& area : g.areas) {
    // The polyline is flat: convert2d drops z, and the first corner's z becomes the elevation for
    // all of them. Closing it supplies the last edge, so the first corner is not repeated.
    auto* pl = new AcDbPolyline;
    for (std::size_t i = 0; i < area.size(); ++i) pl->addVertexAt(static_cast<unsigned>(i), area[i].convert2d());
    pl->setElevation(area.empty() ? 0.0 : area[0].z);
    pl->setClosed(true);
    entitySet.append(dress(pl));
  }
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return acdbOpenObject(entity, id, mode, openErased);
}
