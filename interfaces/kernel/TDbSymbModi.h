#pragma once
// The revision cloud TDbSymbModi (DXF class "QOB_SYMBMODI") and its base
// TDbSymbWithText, a symbol that may show a text.
//
// The cloud's path is a closed list of points; between each two
// consecutive points of different position it draws one arc of the arc
// angle (radians), bulging to the left of the path (outwards for a
// clockwise path). Repeated points draw nothing. With the edition display
// on, the edition text is written at the path's first point.

#include "interfaces/kernel/TDbEntity.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/kernel/TWCString.h"

class TDbSymbWithText : public TEntityBase {
 public:
  static AcRxClass* desc();
  static TDbSymbWithText* cast(const AcRxObject* obj) { return AcRxCast<TDbSymbWithText>(obj); }
  AcRxClass* isA() const override { return desc(); }

  double GetTextHeight() const;
  void SetTextHeight(double height);

 protected:
  TDbSymbWithText() = default;
  TDbSymbWithText(const TDbSymbWithText&) = default;
  TDbSymbWithText& operator=(const TDbSymbWithText&) = default;
  double TextHeightValue() const { return m_dTextHeight; }

 private:
  double m_dTextHeight = 5.0;
};

class TDbSymbModi : public TDbSymbWithText {
 public:
  TDbSymbModi() = default;
  TDbSymbModi(const TDbSymbModi&) = default;
  TDbSymbModi& operator=(const TDbSymbModi&) = default;
  static AcRxClass* desc();
  static TDbSymbModi* cast(const AcRxObject* obj) { return AcRxCast<TDbSymbModi>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TDbSymbModi(*this); }

  // The path, as given (points kept, closed flag kept).
  const TGGePoly2D& GetModiPoly() const;
  void SetModiPoly(const TGGePoly2D& path);
  double GetArcAngle() const;
  void SetArcAngle(double angle);
  int IsShowEdition() const;
  void SetIsShowEdition(int bShow);
  const TWCString& GetEdition() const;
  void SetEdition(const wchar_t* text);

  // The cloud as drawn: the path's points with the arcs' bulges, the
  // repeated points left out; closed when the path is.
  TGGePoly2D GetCloudPoly() const;

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& mat) override;

 private:
  TGGePoly2D m_path{1};
  double m_dArcAngle = 0.5;
  int m_bShowEdition = 1;
  TWCString m_strEdition;
};
