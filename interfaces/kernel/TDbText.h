#pragma once
// The kernel's texts: TDbText, one line (DXF class "QOB_TEXT"), and
// TDbMText, several lines (DXF class "QOB_MTEXT"). Both measure their text
// with the host's text metrics (qob::host::TextBoxSize) and draw it as the
// host draws text; GetTextOutline gives the box of what they draw.
//
// Heights, page widths and line spaces may be given in paper units: with
// the scale argument 1 they are multiplied by the drawing's plot scale
// (DocGetPScale), with 0 they are drawing units.

#include <vector>

#include "interfaces/kernel/TDbEntity.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/kernel/TWCString.h"

class TDbTextBase : public TEntityBase {
 public:
  static AcRxClass* desc();
  static TDbTextBase* cast(const AcRxObject* obj) { return AcRxCast<TDbTextBase>(obj); }
  AcRxClass* isA() const override { return desc(); }

  // The text outline query: the closed counter-clockwise outline of the
  // text's box, in the entity's coordinates.
  virtual void GetTextOutline(TGGePoly2D& outline) const = 0;

  const TWCString& GetText() const;
  void SetText(const wchar_t* text);
  double GetHeight() const;
  void SetHeight(double height, int bScale = 0);
  // Direction of the text's base line, radians.
  double GetRotation() const;
  void SetRotation(double angle);
  // A kernel text style (InitTextStyle).
  int GetTextStyle() const;
  void SetTextStyle(int style);
  // Alignment, by attachment point: 1 top left, 2 top centre, 3 top right,
  // 4 middle left, 5 middle centre, 6 middle right, 7 bottom left,
  // 8 bottom centre, 9 bottom right (the base line of the last line); 10
  // left on that base line, as 7. Others count as 10.
  int GetAlignment() const;
  void SetAlignment(int alignment);
  // The point the text is aligned on.
  const TADSGePoint3d& GetLocation() const;
  void SetLocation(const TADSGePoint3d& pt);

 protected:
  TDbTextBase() = default;
  TDbTextBase(const TDbTextBase&) = default;
  TDbTextBase& operator=(const TDbTextBase&) = default;
  // The text's lines, split at "\n" and "\P".
  std::vector<std::wstring> Lines() const;
  double WidthFactor() const;
  double LinePitch() const;  // distance between base lines
  // The lower left corner of each line in the text's own axes (location at
  // the origin, base line along X), and the size of the whole box.
  void Layout(const std::vector<std::wstring>& lines, std::vector<TADSGePoint3d>& origins, double& width,
              double& height) const;
  bool DrawLines(AcGiWorldDraw* wd) const;
  void TransformText(const AcGeMatrix3d& mat);
  void OutlineOfLines(TGGePoly2D& outline) const;

  TWCString m_strText;
  TADSGePoint3d m_ptLocation;
  double m_dHeight = 350.0;
  double m_dRotation = 0.0;
  double m_dLineSpace = 1.0;  // factor of the host's line pitch
  int m_nStyle = 0;
  int m_nAlignment = 7;
};

class TDbText : public TDbTextBase {
 public:
  TDbText() = default;
  TDbText(const TADSGePoint3d& position, const wchar_t* text, double height, double rotation = 0.0);
  TDbText(const TDbText&) = default;
  TDbText& operator=(const TDbText&) = default;
  static AcRxClass* desc();
  static TDbText* cast(const AcRxObject* obj) { return AcRxCast<TDbText>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TDbText(*this); }

  void GetTextOutline(TGGePoly2D& outline) const override;

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& mat) override;
};

class TDbMText : public TDbTextBase {
 public:
  TDbMText() { m_nAlignment = 1; }
  TDbMText(const TDbMText&) = default;
  TDbMText& operator=(const TDbMText&) = default;
  static AcRxClass* desc();
  static TDbMText* cast(const AcRxObject* obj) { return AcRxCast<TDbMText>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TDbMText(*this); }

  void GetTextOutline(TGGePoly2D& outline) const override;

  // Page width: kept with the text; lines break only where the text breaks
  // them.
  double GetPageWidth() const;
  void SetPageWidth(double width, int bScale = 0);
  // Line space: with bFactor 1 a factor of the host's line pitch (height *
  // 5/3), with 0 the distance between base lines in drawing units.
  double GetLineSpace() const;
  void SetLineSpace(double space, int bFactor = 1);

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& mat) override;

 private:
  double m_dPageWidth = 0.0;
};
