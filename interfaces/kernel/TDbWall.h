#pragma once
// TDbWall: a straight wall (DXF class "QOB_WALL") and TWallData, its data
// record: the axis from m_ptStart to m_ptEnd and the width across it. The
// wall draws its two faces and its two ends.

#include "interfaces/kernel/TDbEntity.h"
#include "interfaces/kernel/TGGePoly2D.h"

class TWallData {
 public:
  TADSGePoint3d m_ptStart;
  TADSGePoint3d m_ptEnd;
  double m_dWidth = 0.0;

  double GetWidth() const { return m_dWidth; }
  void SetWidth(double width) { m_dWidth = width; }
  // The wall's plan outline: closed, counter-clockwise.
  TGGePoly2D GetOutlinePoly() const;
  void TransformBy(const AcGeMatrix3d& mat);
  bool operator==(const TWallData&) const = default;
};

class TDbWall : public TDbEntity {
 public:
  TDbWall() = default;
  TDbWall(const TADSGePoint3d& start, const TADSGePoint3d& end, double width);
  TDbWall(const TDbWall&) = default;
  TDbWall& operator=(const TDbWall&) = default;
  static AcRxClass* desc();
  static TDbWall* cast(const AcRxObject* obj) { return AcRxCast<TDbWall>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TDbWall(*this); }

  const TWallData& GetWallData() const;
  void SetWallData(const TWallData& data);
  double GetWidth() const { return GetWallData().GetWidth(); }

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& mat) override;

 private:
  TWallData m_data;
};
