#pragma once
// AcDbEntity: what a block (model space, a block definition) holds.
//
// EXTENSION POINT FOR ENTITIES OF OTHER LIBRARIES (the kernel's rooms,
// openings, walls, floor frames, texts, revision clouds):
//
//   class TDbSpace : public AcDbEntity {
//    public:
//     static AcRxClass* desc();                   // AcRxClass with DXF name "QOB_SPACE"
//     static TDbSpace* cast(const AcRxObject* o) { return AcRxCast<TDbSpace>(o); }
//     AcRxClass* isA() const override { return desc(); }
//     AcRxObject* clone() const override { return new TDbSpace(*this); }
//    protected:
//     bool subWorldDraw(AcGiWorldDraw* wd) const override;               // required
//     Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;  // required to move/copy
//     // optional: subGetGeomExtents, subIntersectWith, subExplode,
//     //           subGetTransformedCopy
//   };
//
// - subWorldDraw is what the host shows. Selection ("CP", "WP", "C", "W",
//   picks) hits an entity where its drawn graphics lie, and only within the
//   current view; an entity that draws nothing (or is invisible, or on a
//   layer that is off or frozen) is not found graphically. "X" finds every
//   entity that passes the filter, drawn or not. Draw in world coordinates
//   (the entity's own); block references apply their transform around it.
//   So a room draws its outline only while its outline display is on, and
//   its label always: then it is hit by its label alone.
// - The defaults of the other hooks work from subWorldDraw:
//   subGetGeomExtents is the box of what is drawn (eInvalidExtents when
//   nothing is), subIntersectWith intersects the drawn segments and arcs
//   of both entities in the world XY plane (kExtend... extends only host
//   lines and arcs), subExplode turns the drawn pieces into AcDbLine,
//   AcDbArc, AcDbCircle and closed AcDbPolyline (areas: texts, filled
//   polygons) entities with the entity's layer, linetype and colour
//   (eNotApplicable when nothing is drawn), subGetTransformedCopy clones
//   and then calls subTransformBy on the copy.
// - qob::host::DrawEntity(entity) gives what an entity draws, for tests and
//   for entities that build on others' graphics.
// - subTransformBy has no default (eNotApplicable): an entity that can be
//   moved implements it. transformBy() checks the entity is writable and
//   records a graphics change.
// - clone() must return a copy (new T(*this)); a copy starts outside any
//   database and without an extension dictionary (AcDbObject's copy
//   constructor sees to that).
// - The class's DXF name (AcRxClass::dxfName) is what group 0 of a
//   selection filter matches and what a drawing file writes.

#include "interfaces/host/AcArray.h"
#include "interfaces/host/AcDbExtents.h"
#include "interfaces/host/AcDbObject.h"
#include "interfaces/host/AcGe.h"
#include "interfaces/host/AcGi.h"
#include "interfaces/host/AcString.h"

class AcDbEntity : public AcDbObject {
 public:
  ~AcDbEntity() override;
  static AcRxClass* desc();
  static AcDbEntity* cast(const AcRxObject* obj) { return AcRxCast<AcDbEntity>(obj); }
  AcRxClass* isA() const override;

  // Properties. Names resolve in the entity's database, or in the working
  // database for an entity outside one (eKeyNotFound for an unknown name).
  AcDbObjectId blockId() const { return ownerId(); }
  AcString layer() const;
  AcDbObjectId layerId() const { return m_layer; }
  Acad::ErrorStatus setLayer(const wchar_t* name, bool doSubents = true, bool allowHiddenLayer = false);
  Acad::ErrorStatus setLayer(AcDbObjectId layer, bool doSubents = true, bool allowHiddenLayer = false);
  AcString linetype() const;
  AcDbObjectId linetypeId() const { return m_linetype; }
  Acad::ErrorStatus setLinetype(const wchar_t* name, bool doSubents = true);
  Acad::ErrorStatus setLinetype(AcDbObjectId linetype, bool doSubents = true);
  double linetypeScale() const { return m_linetypeScale; }
  Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
  Adesk::UInt16 colorIndex() const { return m_color; }
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);
  AcDb::Visibility visibility() const { return m_visibility; }
  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);
  // Layer, linetype and color from the database (current layer, "ByLayer").
  void setDatabaseDefaults();
  void setDatabaseDefaults(AcDbDatabase* db);

  // Display. The host keeps each entity's highlight state for tests to read.
  Acad::ErrorStatus highlight() const;
  Acad::ErrorStatus unhighlight() const;
  bool isHighlighted() const { return m_highlighted; }
  void recordGraphicsModified(bool setModified = true);
  Adesk::UInt32 graphicsModifiedCount() const { return m_graphicsModified; }
  bool worldDraw(AcGiWorldDraw* mode) const;

  // Geometry (see the extension point above).
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  // A new entity outside any database, owned by the caller.
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const;
  // Appends the intersection points with another entity (points within a
  // tolerance of 1e-9 of one already found are not repeated).
  Acad::ErrorStatus intersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                  Adesk::GsMarker thisMarker = 0, Adesk::GsMarker otherMarker = 0) const;
  // Appends new entities (AcDbEntity*, owned by the caller) to entitySet.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;

 protected:
  AcDbEntity() = default;
  AcDbEntity(const AcDbEntity& other);
  AcDbEntity& operator=(const AcDbEntity& other);

  virtual bool subWorldDraw(AcGiWorldDraw* mode) const;
  virtual Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const;
  virtual Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform);
  virtual Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& copy) const;
  virtual Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                             Adesk::GsMarker thisMarker, Adesk::GsMarker otherMarker) const;
  virtual Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const;

 private:
  AcDbObjectId m_layer;
  AcDbObjectId m_linetype;
  double m_linetypeScale = 1.0;
  Adesk::UInt16 m_color = 256;  // ByLayer
  AcDb::Visibility m_visibility = AcDb::kVisible;
  mutable bool m_highlighted = false;
  Adesk::UInt32 m_graphicsModified = 0;
};

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);

namespace qob::host {
// What the entity draws, in world coordinates.
DrawnGraphics DrawEntity(const AcDbEntity* entity);
}  // namespace qob::host
