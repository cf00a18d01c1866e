/*
 * Classifies an entity against a closed polyline in two stages. It first looks for a crossing:
 * blocks are walked recursively through their definitions, rooms are replaced by their outline
 * curve, and other entities go to the host's intersection. If nothing crosses, the entity lies
 * wholly on one side, so a single point of it is enough to tell inside from outside.
 */
#include "check/geometry/EntityRelation.h"

#include <memory>

#include "check/geometry/GeometryPrimitives.h"
#include "interfaces/host/AcDbBlockReference.h"
#include "interfaces/kernel/QobExport2.h"
#include "interfaces/kernel/TAcDbObjectPtr.h"
#include "interfaces/kernel/TDbSpace.h"

namespace {

constexpr int kOutside = 0;
constexpr int kInside = 3;
constexpr int kCrossing = 6;
constexpr int kNoRelation = -1;

// The definition of a block reference, opened for write (which also keeps
// a reference that contains its own block from being followed again), and
// asked whether it crosses the outline in the given placement. A definition
// that cannot be opened does not cross.
bool DefinitionCrossesPoly(const AcDbBlockReference* ref, const AcGeMatrix3d& xform, const AcDbPolyline* pPoly) {
  TAcDbObjectPtr definition(ref->blockTableRecord(), AcDb::kForWrite);
  if (!definition) return false;
  const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(definition.get());
  return block != nullptr && BlockCrossesPoly(block, xform, pPoly);
}

// An entity opened for the length of a scope.
struct EntityClose {
  void operator()(AcDbEntity* ent) const { ent->close(); }
};
using OpenEntity = std::unique_ptr<AcDbEntity, EntityClose>;

}  // namespace

bool BlockCrossesPoly(const AcDbBlockTableRecord* pBlock, const AcGeMatrix3d& xform, const AcDbPolyline* pPoly) {
  AcDbBlockTableRecordIterator* rawIterator = nullptr;
  if (pBlock->newIterator(rawIterator, true, true) != Acad::eOk || rawIterator == nullptr) return true;
  std::unique_ptr<AcDbBlockTableRecordIterator> iterator(rawIterator);

  for (; !iterator->done(); iterator->step()) {
    AcDbEntity* rawEntity = nullptr;
    if (iterator->getEntity(rawEntity, AcDb::kForRead, true) != Acad::eOk || rawEntity == nullptr) continue;
    // The source entity belongs to the drawing and is closed at the end of each step, whereas the
    // transformed copy below belongs to this function and is deleted.
    OpenEntity entity(rawEntity);
    if (entity->visibility() == AcDb::kInvisible) continue;

    AcDbEntity* rawCopy = nullptr;
    // An entity that cannot be copied under this placement is skipped and so does not count as
    // crossing.
    if (entity->getTransformedCopy(xform, rawCopy) != Acad::eOk || rawCopy == nullptr) continue;
    std::unique_ptr<AcDbEntity> copy(rawCopy);

    if (const AcDbBlockReference* nested = AcDbBlockReference::cast(copy.get())) {
      // The copy already carries xform, so its blockTransform is the outer and the nested
      // placement combined. Multiplying by xform again would apply the outer one twice.
      if (DefinitionCrossesPoly(nested, nested->blockTransform(), pPoly)) return true;
    } else {
      AcGePoint3dArray points;
      pPoly->intersectWith(copy.get(), AcDb::kOnBothOperands, points, 0, 0);
      if (points.length() > 0) return true;
    }
  }
  return false;
}

bool GetEntityPoint(const AcDbEntity* pEnt, AcGePoint3d& pt) {
  if (pEnt == nullptr) return false;
  if (const AcDbCurve* curve = AcDbCurve::cast(pEnt)) return curve->getStartPoint(pt) == Acad::eOk;

  AcDbVoidPtrArray parts;
  // Parts may be references themselves, so the search recurses into them. If nothing comes out,
  // the loops do not run and the result is false.
  pEnt->explode(parts);
  bool found = false;
  for (void* part : parts) {
    const AcDbEntity* piece = static_cast<AcDbEntity*>(part);
    if (!found && piece->visibility() != AcDb::kInvisible) found = GetEntityPoint(piece, pt);
  }
  // The exploded parts belong to the caller, so all are deleted, including those not examined
  // after a point was found.
  for (void* part : parts) delete static_cast<AcDbEntity*>(part);
  return found;
}

namespace QobChkFuncExport {

int RelationEntity(const AcDbEntity* pEnt, const AcDbPolyline* pPoly) {
  if (pEnt == nullptr || pPoly == nullptr) return kNoRelation;

  if (const AcDbBlockReference* ref = AcDbBlockReference::cast(pEnt)) {
    if (DefinitionCrossesPoly(ref, ref->blockTransform(), pPoly)) return kCrossing;
  } else if (const TDbSpace* room = TDbSpace::cast(pEnt)) {
    TGGePoly2D outline(1);
    AcGeVector3d unused;
    room->GetSpaceOutline(outline, unused);
    std::unique_ptr<AcDbCurve> curve(outline.AsAcDbCurve());
    if (!curve) return kNoRelation;
    // The curve is neither a block reference nor a room, so this second call takes the
    // intersection branch and goes no deeper.
    return RelationEntity(curve.get(), pPoly);
  } else {
    AcGePoint3dArray points;
    if (pPoly->intersectWith(pEnt, AcDb::kOnBothOperands, points, 0, 0) != Acad::eOk) return kNoRelation;
    if (points.length() > 0) return kCrossing;
  }

  // A block reference without a crossing arrives here too, and gets its point by being exploded.
  AcGePoint3d point;
  if (!GetEntityPoint(pEnt, point)) return kNoRelation;
  TGGePoly2D outline;
  QobExport2::PolyConvert(pPoly, outline);
  const int where = RelationPointPoly(TADSGePoint3d(point.x, point.y, 0.0), outline);
  // RelationPointPoly gives 3 inside and 5 on the boundary, and both become kInside.
  return where == 0 ? kOutside : kInside;
}

}  // namespace QobChkFuncExport
