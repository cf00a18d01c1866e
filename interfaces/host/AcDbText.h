#pragma once
// Texts: AcDbText (one line) and AcDbMText (paragraphs). The host measures
// text with fixed metrics (qob::host::TextBoxSize): each character of the
// East Asian wide ranges is as wide as the text height, every other
// character 0.6 of it, times the width factor; a line is one height tall,
// and the lines of a multi-line text are height * 5/3 * line spacing apart.
// Texts are drawn (and so selected and measured) as the filled box of that
// extent.

#include <string>

#include "interfaces/host/AcDbEntity.h"

namespace qob::host {
// Width and height of one line of text.
AcGeVector2d TextBoxSize(const wchar_t* text, double height, double widthFactor = 1.0);
}  // namespace qob::host

class AcDbText : public AcDbEntity {
 public:
  AcDbText() = default;
  AcDbText(const AcGePoint3d& position, const wchar_t* text, AcDbObjectId style = AcDbObjectId::kNull, double height = 0.0,
           double rotation = 0.0);
  static AcRxClass* desc();
  static AcDbText* cast(const AcRxObject* obj) { return AcRxCast<AcDbText>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbText(*this); }

  AcGePoint3d position() const { return m_position; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGePoint3d alignmentPoint() const { return m_alignment; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& point);
  bool isDefaultAlignment() const { return m_horizontal == AcDb::kTextLeft && m_vertical == AcDb::kTextBase; }
  AcDb::TextHorzMode horizontalMode() const { return m_horizontal; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
  AcDb::TextVertMode verticalMode() const { return m_vertical; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
  double height() const { return m_height; }
  Acad::ErrorStatus setHeight(double height);
  double widthFactor() const { return m_widthFactor; }
  Acad::ErrorStatus setWidthFactor(double factor);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  double oblique() const { return m_oblique; }
  Acad::ErrorStatus setOblique(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  const wchar_t* textStringConst() const { return m_text.c_str(); }
  AcString textString() const { return AcString(m_text); }
  Acad::ErrorStatus setTextString(const wchar_t* text);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);

 protected:
  bool subWorldDraw(AcGiWorldDraw* mode) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

 private:
  AcGePoint3d m_position;
  AcGePoint3d m_alignment;
  AcDb::TextHorzMode m_horizontal = AcDb::kTextLeft;
  AcDb::TextVertMode m_vertical = AcDb::kTextBase;
  double m_height = 2.5;
  double m_widthFactor = 1.0;
  double m_rotation = 0.0;
  double m_oblique = 0.0;
  AcGeVector3d m_normal{0, 0, 1};
  std::wstring m_text;
  AcDbObjectId m_style;
};

class AcDbMText : public AcDbEntity {
 public:
  enum AttachmentPoint {
    kTopLeft = 1, kTopCenter = 2, kTopRight = 3,
    kMiddleLeft = 4, kMiddleCenter = 5, kMiddleRight = 6,
    kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9,
  };

  AcDbMText() = default;
  static AcRxClass* desc();
  static AcDbMText* cast(const AcRxObject* obj) { return AcRxCast<AcDbMText>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbMText(*this); }

  AcGePoint3d location() const { return m_location; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& point);
  // Contents with formatting codes ("\P" breaks a paragraph); text() the
  // plain text with line breaks as '\n'.
  AcString contents() const { return AcString(m_contents); }
  Acad::ErrorStatus setContents(const wchar_t* text);
  AcString text() const;
  double textHeight() const { return m_height; }
  Acad::ErrorStatus setTextHeight(double height);
  // Reference width (0: no wrapping; the host does not wrap lines).
  double width() const { return m_width; }
  Acad::ErrorStatus setWidth(double width);
  double rotation() const { return m_rotation; }
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const { return m_normal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  AcGeVector3d direction() const;
  AttachmentPoint attachment() const { return m_attachment; }
  Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
  double lineSpacingFactor() const { return m_lineSpacing; }
  Acad::ErrorStatus setLineSpacingFactor(double factor);
  AcDbObjectId textStyle() const { return m_style; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  // Width and height of the text as drawn.
  double actualWidth() const;
  double actualHeight() const;

 protected:
  bool subWorldDraw(AcGiWorldDraw* mode) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;

 private:
  AcGePoint3d m_location;
  std::wstring m_contents;
  double m_height = 2.5;
  double m_width = 0.0;
  double m_rotation = 0.0;
  double m_lineSpacing = 1.0;
  AcGeVector3d m_normal{0, 0, 1};
  AttachmentPoint m_attachment = kTopLeft;
  AcDbObjectId m_style;
};
