#pragma once
// TDbEntity: the base of the kernel's drawing entities (rooms, openings,
// walls, floor frames, texts, revision clouds), and TEntityBase, the base
// of the entities that keep a layout rotation.
//
// The kernel's entities are host entities (AcDbEntity): they draw
// themselves, and the host selects, measures and intersects them by what
// they draw. Each concrete class has its DXF class name, which selection
// filters match.

#include "interfaces/host/AcDbEntity.h"
#include "interfaces/kernel/TADSGePoint3d.h"

class TDbEntity : public AcDbEntity {
 public:
  ~TDbEntity() override = default;
  static AcRxClass* desc();
  static TDbEntity* cast(const AcRxObject* obj) { return AcRxCast<TDbEntity>(obj); }
  AcRxClass* isA() const override { return desc(); }

  // The extents query with status: the box of what the entity draws, in
  // its own (world) coordinates. Returns 5100, or 5000 when the entity
  // draws nothing (the corners are then left as they were).
  int GetExtents(TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) const;

  // The identifier under which the entity is drawn: its object identifier
  // (null outside a database).
  AcDbObjectId GetDrawableId() const { return objectId(); }

 protected:
  TDbEntity() = default;
  TDbEntity(const TDbEntity&) = default;
  TDbEntity& operator=(const TDbEntity&) = default;
};

class TEntityBase : public TDbEntity {
 public:
  static AcRxClass* desc();
  static TEntityBase* cast(const AcRxObject* obj) { return AcRxCast<TEntityBase>(obj); }
  AcRxClass* isA() const override { return desc(); }

  // The rotation of the layout the entity was drawn for (radians): the
  // world angle of the X axis of the coordinate system it was made in.
  double GetLayoutRotation() const;
  void SetLayoutRotation(double angle);

 protected:
  TEntityBase() = default;
  TEntityBase(const TEntityBase&) = default;
  TEntityBase& operator=(const TEntityBase&) = default;
  // Turns the layout rotation with a transformation.
  void TransformLayoutRotation(const AcGeMatrix3d& mat);

 private:
  double m_dLayoutRotation = 0.0;
};
