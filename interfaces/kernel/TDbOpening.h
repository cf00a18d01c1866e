#pragma once
// TDbOpening: a door or window (DXF class "QOB_OPENING"). Its data record
// (TOpeningData) holds its geometry, its host wall and its flags; it draws
// the outline of its body in the wall (TOpeningData::GetOutlinePoly), and
// nothing when it has no width.

#include "interfaces/kernel/TDbEntity.h"
#include "interfaces/kernel/TOpeningData.h"

class TGGePoly2D;

class TDbOpening : public TDbEntity {
 public:
  TDbOpening() = default;
  explicit TDbOpening(const TOpeningData& data) : m_data(data) {}
  TDbOpening(const TDbOpening&) = default;
  TDbOpening& operator=(const TDbOpening&) = default;
  static AcRxClass* desc();
  static TDbOpening* cast(const AcRxObject* obj) { return AcRxCast<TDbOpening>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TDbOpening(*this); }

  // The opening's data record. Members read or changed through these are
  // read or changed in place (the host wall identifier among them).
  TOpeningData& GetOpeningData() { return m_data; }
  const TOpeningData& GetOpeningData() const { return m_data; }
  void SetOpeningData(const TOpeningData& data);

  // Shortcuts to the data record.
  void GetSidePoints(TADSGePoint3d& ptSide1, TADSGePoint3d& ptSide2) const { m_data.GetSidePoints(ptSide1, ptSide2); }
  AcDbObjectId GetWallId() const { return m_data.m_idWall; }
  void SetWallId(AcDbObjectId id) { m_data.m_idWall = id; }

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& mat) override;

 private:
  TOpeningData m_data;
};
