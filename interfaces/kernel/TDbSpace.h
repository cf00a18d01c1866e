#pragma once
// TDbSpace: a room (DXF class "QOB_SPACE").
//
// A room has an outline (closed, world coordinates), a name, a label point
// where its name is written, the label's writing direction (turned with the
// room by transformBy), an outline display flag and a flag byte.
// It draws its outline only while the outline display is on, and its label
// (the name, centred on the label point, m_dTextHeight tall; a square of
// that size when the name is empty) unless the flag bit kLabelHidden is
// set. With the outline hidden only the label can be hit, and the room's
// extents are those of its label.

#include "interfaces/kernel/TDbEntity.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/kernel/TWCString.h"

class TDbSpace : public TDbEntity {
 public:
  // Bits of the flag byte.
  static constexpr unsigned char kLabelHidden = 0x80;  // the label is not drawn

  TDbSpace() = default;
  TDbSpace(const TDbSpace&) = default;
  TDbSpace& operator=(const TDbSpace&) = default;
  static AcRxClass* desc();
  static TDbSpace* cast(const AcRxObject* obj) { return AcRxCast<TDbSpace>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TDbSpace(*this); }

  // The room outline query: fills outline with the room's outline in world
  // coordinates (closed). vec is not used. Returns 5100, or 5000 when the
  // room has no outline (outline then unchanged).
  virtual int GetSpaceOutline(TGGePoly2D& outline, AcGeVector3d& vec) const;
  const TGGePoly2D& GetOutline() const;
  void SetOutline(const TGGePoly2D& outline);  // stored closed

  const TWCString& GetName() const;
  void SetName(const wchar_t* name);
  const TADSGePoint3d& GetLabelPoint() const;
  void SetLabelPoint(const TADSGePoint3d& pt);
  double GetTextHeight() const;
  void SetTextHeight(double height);
  // The world angle of the label's writing direction (radians, 0 along X).
  double GetLabelAngle() const;
  void SetLabelAngle(double angle);

  // Outline display: non-zero when the outline is drawn.
  int IsShowOutline() const;
  void SetShowOutline(int bShow);

  unsigned char GetFlag() const;
  void SetFlag(unsigned char flag);

  // The label's box (closed, counter-clockwise, world coordinates).
  TGGePoly2D GetLabelOutline() const;

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& mat) override;

 private:
  TGGePoly2D LabelBox() const;

  TGGePoly2D m_outline{1};
  TWCString m_strName;
  TADSGePoint3d m_ptLabel;
  double m_dTextHeight = 350.0;
  double m_dLabelAngle = 0.0;
  int m_bShowOutline = 1;
  unsigned char m_cFlag = 0;
};
