#pragma once
// AcDbBlockReference: an insertion of a block definition.
//
// blockTransform() maps the block's coordinates into the coordinates of the
// space that holds the reference: translation to the position, the object
// coordinate system of the normal, rotation about it, scale, and the
// block's origin moved to 0. setBlockTransform stores any matrix (the
// position, scale factors, rotation and normal are read back from it), so
// that a transform set and then set back is exactly what it was.
// The reference draws its block's visible entities under its transform
// (nested references compose), so it is selected, measured and intersected
// by them; a reference with an enabled clip boundary (SpatialFilter.h)
// shows only what lies inside the boundary. explode gives transformed
// copies of all its block's entities, clipped or not.
// Spatial filters (SpatialFilter.h) and dynamic-block properties
// (DynBlock.h) belong to references too.

#include <string>
#include <vector>

#include "interfaces/host/AcDbEntity.h"
#include "interfaces/host/ResultBuffer.h"

class AcDbBlockReference : public AcDbEntity {
 public:
  AcDbBlockReference() = default;
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  static AcRxClass* desc();
  static AcDbBlockReference* cast(const AcRxObject* obj) { return AcRxCast<AcDbBlockReference>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbBlockReference(*this); }

  AcDbObjectId blockTableRecord() const { return m_block; }
  virtual Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
  AcGePoint3d position() const;
  virtual Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeScale3d scaleFactors() const;
  virtual Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  double rotation() const;
  virtual Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const;
  virtual Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  AcGeMatrix3d blockTransform() const;
  virtual Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& xform);

  // Values of dynamic-block properties set on this reference, by name
  // (those not set have the definition's default).
  const std::vector<std::pair<std::wstring, qob::host::ResultValue>>& dynamicValues() const { return m_dynamicValues; }
  Acad::ErrorStatus setDynamicValue(const wchar_t* name, const qob::host::ResultValue& value);

 protected:
  bool subWorldDraw(AcGiWorldDraw* mode) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

 private:
  void compose(const AcGePoint3d& position, const AcGeScale3d& scale, double rotation, const AcGeVector3d& normal);
  AcDbObjectId m_block;
  AcGeMatrix3d m_placement;  // blockTransform() without the block origin
  std::vector<std::pair<std::wstring, qob::host::ResultValue>> m_dynamicValues;
};
