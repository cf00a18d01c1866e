#pragma once
// TDbFloorRect: the frame of one floor's plan (DXF class "QOB_FLOORRECT"):
// four corners and the floor-number text (for example "3", "-1", "3-5").
// It draws its four edges.

#include "interfaces/kernel/TDbEntity.h"
#include "interfaces/kernel/TWCString.h"

class TDbFloorRect : public TDbEntity {
 public:
  TDbFloorRect() = default;
  // The axis-parallel frame spanned by two corners in any order.
  TDbFloorRect(const TADSGePoint3d& corner1, const TADSGePoint3d& corner2, const wchar_t* floorNum = L"");
  TDbFloorRect(const TDbFloorRect&) = default;
  TDbFloorRect& operator=(const TDbFloorRect&) = default;
  static AcRxClass* desc();
  static TDbFloorRect* cast(const AcRxObject* obj) { return AcRxCast<TDbFloorRect>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TDbFloorRect(*this); }

  TADSGePoint3d GetLowLeft() const;
  TADSGePoint3d GetLowRight() const;
  TADSGePoint3d GetUpRight() const;
  TADSGePoint3d GetUpLeft() const;
  // Corners in the order low left, low right, up right, up left.
  void SetCorners(const TADSGePoint3d& lowLeft, const TADSGePoint3d& lowRight, const TADSGePoint3d& upRight,
                  const TADSGePoint3d& upLeft);

  // The floor-number text.
  TWCString m_strFloorNum;

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& mat) override;

 private:
  TADSGePoint3d m_corners[4];
};
