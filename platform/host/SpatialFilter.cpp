// Spatial filters (clip boundaries) of block references.

#include "platform/host/Internal.h"

using namespace qob::host::detail;

namespace {
// Stores clip boundaries as filter objects attached to block references. A filter lives in a
// dictionary under the ACAD_FILTER key of the reference's extension dictionary, and the manager
// functions reach it through FilterDictionary(). addFilter() builds that path on demand, while the
// other functions report a missing path as no filters or eKeyNotFound. AcDbSpatialFilter itself
// holds the boundary, its plane and clip distances, and two matrices that may be set separately.
const wchar_t* const kFilterDictionary = L"ACAD_FILTER";
}

AcRxClass* AcDbFilter::desc() {
  static AcRxClass cls(L"AcDbFilter", AcDbObject::desc());
  return &cls;
}
AcRxClass* AcDbFilter::isA() const { return desc(); }

AcRxClass* AcDbSpatialFilter::desc() {
  // The lambda lets the class create an empty instance by itself. AcDbFilter registers without
  // one, as it serves only as the parent here.
  static AcRxClass cls(L"AcDbSpatialFilter", AcDbFilter::desc(), L"SPATIAL_FILTER", L"",
                       [] () -> AcRxObject* { return new AcDbSpatialFilter; });
  return &cls;
}
AcRxClass* AcDbSpatialFilter::isA() const { return desc(); }

AcDbSpatialFilter::AcDbSpatialFilter(const AcGePoint2dArray& points, const AcGeVector3d& normal, double elevation, double frontClip,
                                     double backClip, bool enabled) {
  // The status is dropped: with fewer than two points or a zero normal the new object keeps its
  // member defaults.
  setDefinition(points, normal, elevation, frontClip, backClip, enabled);
}

Acad::ErrorStatus AcDbSpatialFilter::setDefinition(const AcGePoint2dArray& points, const AcGeVector3d& normal, double elevation,
                                                   double frontClip, double backClip, bool enabled) {
  // Checked before anything is assigned, so a rejected call leaves the previous definition whole.
  if (points.length() < 2 || normal.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_points = points;
  // Kept at unit length, so the normal read back can differ in length from the one passed in:
  // (0,0,5) comes back as (0,0,1).
  m_normal = normal.normal();
  m_elevation = elevation;
  m_front = frontClip;
  m_back = backClip;
  m_enabled = enabled;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getDefinition(AcGePoint2dArray& points, AcGeVector3d& normal, double& elevation, double& frontClip,
                                                   double& backClip, bool& enabled) const {
  // Fewer than two points means that no definition was ever accepted. The output arguments are
  // left untouched in that case.
  if (m_points.length() < 2) return Acad::eNotApplicable;
  points = m_points;
  normal = m_normal;
  elevation = m_elevation;
  frontClip = m_front;
  backClip = m_back;
  enabled = m_enabled;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getClipSpaceToWCSMatrix(AcGeMatrix3d& xform) const {
  if (m_clipSpaceSet) {
    xform = m_clipSpaceToWcs;
  } else {
    // Without an explicit matrix the clip space follows from the definition. The right factor acts
    // first: a point is lifted by the elevation along the plane's own Z, then turned into world
    // axes. With normal (0,0,1) and elevation 5, (1,2,0) goes to (1,2,5).
    xform = AcGeMatrix3d::planeToWorld(m_normal) * AcGeMatrix3d::translation({0, 0, m_elevation});
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getOriginalInverseBlockXform(AcGeMatrix3d& xform) const {
  xform = m_originalInverse;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::setClipSpaceToWCSMatrix(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  m_clipSpaceToWcs = xform;
  // From here on the stored matrix wins over the derived one, and a later setDefinition() does not
  // reset it.
  m_clipSpaceSet = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::setOriginalInverseBlockXform(const AcGeMatrix3d& xform) {
  assertWriteEnabled();
  m_originalInverse = xform;
  m_inverseSet = true;
  return Acad::eOk;
}

namespace AcDbIndexFilterManager {

// Null when the reference has no extension dictionary, when that dictionary is erased, or when no
// key matches. It never creates anything, so the read-only functions can call it freely.
static AcDbDictionary* FilterDictionary(const AcDbBlockReference* reference) {
  auto* xdict = LookupAs<AcDbDictionary>(reference->extensionDictionary());
  if (!xdict || xdict->isErased()) return nullptr;
  for (const auto& [key, id] : xdict->entries())
    if (EqualNoCase(key, kFilterDictionary)) return LookupAs<AcDbDictionary>(id);
  return nullptr;
}

Acad::ErrorStatus addFilter(AcDbBlockReference* reference, AcDbFilter* filter) {
  if (!reference || !filter) return Acad::eNullObjectPointer;
  if (!reference->database()) return Acad::eNotInDatabase;
  if (!reference->isWriteEnabled()) return Acad::eNotOpenForWrite;
  // The last of the checks that run before any change, so a call refused up to here leaves the
  // drawing as it was.
  if (filter->database()) return Acad::eAlreadyInDb;
  Acad::ErrorStatus es = reference->createExtensionDictionary();
  // eAlreadyInDb only says that the extension dictionary exists already, which suits this call as
  // well.
  if (es != Acad::eOk && es != Acad::eAlreadyInDb) return es;
  auto* xdict = LookupAs<AcDbDictionary>(reference->extensionDictionary());
  if (!xdict) return Acad::eKeyNotFound;
  AcDbDictionary* filters = FilterDictionary(reference);
  if (!filters) {
    filters = new AcDbDictionary;
    AcDbObjectId id;
    // Remembers whether the dictionary was already open for write. Only an access opened here is
    // closed again, so a caller's own open stays valid.
    bool opened = ObjectAccess::Writer(xdict);
    if (!opened) ObjectAccess::Open(xdict, AcDb::kForWrite, false);
    xdict->setAt(kFilterDictionary, filters, id);
    if (!opened) xdict->close();
    filters->close();
  }
  if (auto* spatial = AcDbSpatialFilter::cast(filter); spatial && !spatial->hasOriginalInverseBlockXform())
    spatial->setOriginalInverseBlockXform(reference->blockTransform().inverse());
  bool opened = ObjectAccess::Writer(filters);
  if (!opened) {
    es = ObjectAccess::Open(filters, AcDb::kForWrite, false);
    if (es != Acad::eOk) return es;
  }
  AcDbObjectId id;
  es = filters->setAt(filter->filterKey(), filter, id);
  if (!opened) filters->close();
  // After success the filter is closed here and the caller must open it again to use it. After a
  // failed setAt() it stays in the caller's hands.
  if (es == Acad::eOk) filter->close();
  reference->recordGraphicsModified(true);
  return es;
}

Acad::ErrorStatus removeFilter(AcDbBlockReference* reference, const wchar_t* key) {
  if (!reference) return Acad::eNullObjectPointer;
  if (!reference->isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbDictionary* filters = FilterDictionary(reference);
  if (!filters) return Acad::eKeyNotFound;
  AcDbObjectId id;
  for (const auto& [name, entry] : filters->entries())
    if (EqualNoCase(name, key ? key : L"")) id = entry;
  AcDbObject* obj = Lookup(id);
  if (!obj) return Acad::eKeyNotFound;
  // Erases the filter object itself; the ACAD_FILTER dictionary stays in place, even when this was
  // its last filter.
  ObjectAccess::SetErased(obj, true);
  reference->recordGraphicsModified(true);
  return Acad::eOk;
}

int numFilters(const AcDbBlockReference* reference) {
  if (!reference) return 0;
  AcDbDictionary* filters = FilterDictionary(reference);
  return filters ? static_cast<int>(filters->numEntries()) : 0;
}

Acad::ErrorStatus getFilter(const AcDbBlockReference* reference, int index, AcDb::OpenMode mode, AcDbFilter*& filter) {
  filter = nullptr;
  if (!reference) return Acad::eNullObjectPointer;
  AcDbDictionary* filters = FilterDictionary(reference);
  if (!filters) return Acad::eKeyNotFound;
  auto entries = filters->entries();
  // Valid indexes run from 0 to numFilters() - 1 in the order of entries().
  if (index < 0 || index >= static_cast<int>(entries.size())) return Acad::eInvalidIndex;
  return acdbOpenObject(filter, entries[index].second, mode);
}

Acad::ErrorStatus getFilter(const AcDbBlockReference* reference, const AcRxClass* filterClass, AcDb::OpenMode mode, AcDbFilter*& filter) {
  filter = nullptr;
  if (!reference) return Acad::eNullObjectPointer;
  AcDbDictionary* filters = FilterDictionary(reference);
  if (!filters) return Acad::eKeyNotFound;
  for (const auto& [key, id] : filters->entries()) {
    AcDbObject* obj = Lookup(id);
    // The class is tested on the looked-up object, so only the filter that is returned gets
    // opened. The first match wins, and a null class accepts any filter.
    if (obj && (!filterClass || obj->isKindOf(filterClass))) return acdbOpenObject(filter, id, mode);
  }
  return Acad::eKeyNotFound;
}

}  // namespace AcDbIndexFilterManager
