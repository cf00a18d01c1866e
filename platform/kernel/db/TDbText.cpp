// The kernel's texts.

#include "interfaces/kernel/TDbText.h"

#include <algorithm>
#include <cmath>

#include "interfaces/host/AcDbText.h"
#include "interfaces/kernel/ModelSpace.h"
#include "platform/kernel/db/DrawHelpers.h"

using qob::kernel::ToGe;

namespace {

// Corners of the box (x0, y0)-(x1, y1) given in the text's own axes,
// placed at the location and turned by the rotation.
TADSGePoint3d Place(const TADSGePoint3d& location, double rotation, double x, double y) {
  // The point is turned about the text's origin first and shifted afterwards. With a rotation of
  // pi/2 the text point (2, 1) lands 1 to the left of the location and 2 above it.
  double c = std::cos(rotation), s = std::sin(rotation);
  return {location.x + x * c - y * s, location.y + x * s + y * c, location.z};
}

}  // namespace

AcRxClass* TDbTextBase::desc() {
  static AcRxClass cls(L"TDbTextBase", TEntityBase::desc(), L"", L"qob_kernal");
  return &cls;
}

const TWCString& TDbTextBase::GetText() const {
  assertReadEnabled();
  return m_strText;
}

void TDbTextBase::SetText(const wchar_t* text) {
  assertWriteEnabled();
  m_strText = text;
}

double TDbTextBase::GetHeight() const {
  assertReadEnabled();
  return m_dHeight;
}

void TDbTextBase::SetHeight(double height, int bScale) {
  assertWriteEnabled();
  // The factor is applied once, here. GetHeight returns the product, and a later change of the
  // document's scale does not reach a height already stored.
  m_dHeight = bScale ? height * QobExport::DocGetPScale() : height;
}

double TDbTextBase::GetRotation() const {
  assertReadEnabled();
  return m_dRotation;
}

void TDbTextBase::SetRotation(double angle) {
  assertWriteEnabled();
  m_dRotation = angle;
}

int TDbTextBase::GetTextStyle() const {
  assertReadEnabled();
  return m_nStyle;
}

void TDbTextBase::SetTextStyle(int style) {
  assertWriteEnabled();
  m_nStyle = style;
}

int TDbTextBase::GetAlignment() const {
  assertReadEnabled();
  return m_nAlignment;
}

void TDbTextBase::SetAlignment(int alignment) {
  assertWriteEnabled();
  // Anything outside 1 to 10 becomes 10, which keeps the column and row that Layout computes
  // within 0 to 2.
  m_nAlignment = (alignment >= 1 && alignment <= 10) ? alignment : 10;
}

const TADSGePoint3d& TDbTextBase::GetLocation() const {
  assertReadEnabled();
  return m_ptLocation;
}

void TDbTextBase::SetLocation(const TADSGePoint3d& pt) {
  assertWriteEnabled();
  m_ptLocation = pt;
}

std::vector<std::wstring> TDbTextBase::Lines() const {
  // Starting with one empty line means the result has at least one entry even for an empty text;
  // Layout and OutlineOfLines depend on that.
  std::vector<std::wstring> lines(1);
  const std::wstring& text = m_strText.str();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n') {
      lines.emplace_back();
    } else if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'P') {
      // The two characters \P break a line just as a newline does. A break at the very end adds an
      // empty last line, which still counts in the block's height.
      lines.emplace_back();
      // This steps over the P, which would otherwise be added to the new line.
      ++i;
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

// Layout measures and DrawLines draws with this same factor, so the box fits the drawn text.
double TDbTextBase::WidthFactor() const { return 1.0; }

// This is the distance between baselines: a height of 300 with a line space of 1 gives 500.
double TDbTextBase::LinePitch() const { return m_dHeight * 5.0 / 3.0 * m_dLineSpace; }

void TDbTextBase::Layout(const std::vector<std::wstring>& lines, std::vector<TADSGePoint3d>& origins, double& width,
                         double& height) const {
  // Positions are worked out in the text's own axes relative to its location; Place turns and
  // shifts them later. The block is as wide as its longest line.
  width = 0.0;
  for (const auto& line : lines) width = std::max(width, qob::host::TextBoxSize(line.c_str(), m_dHeight, WidthFactor()).x);
  int count = static_cast<int>(lines.size());
  // The first line adds its text height and each further line one pitch: three lines of height 300
  // with a pitch of 500 give 1300.
  height = m_dHeight + (count - 1) * LinePitch();
  // Alignments 1 to 9 run row by row from top left to bottom right, so 5 gives column 1 and row 1.
  // Alignment 10 is laid out like 7, at the bottom left.
  int column = m_nAlignment == 10 ? 0 : (m_nAlignment - 1) % 3;  // 0 left, 1 centre, 2 right
  int row = m_nAlignment == 10 ? 2 : (m_nAlignment - 1) / 3;     // 0 top, 1 middle, 2 bottom
  double x0 = -width * column / 2.0;
  // Together with x0 this is the block's lower left corner. A centred block (alignment 5) of 1000
  // by 1300 starts at (-500, -650).
  double y0 = -height * (2 - row) / 2.0;
  origins.clear();
  // The first baseline lies one text height below the top and the last one exactly on y0. All
  // lines share x0, so the alignment shifts the block as a whole and not single lines.
  for (int k = 0; k < count; ++k) origins.push_back(TADSGePoint3d(x0, y0 + height - m_dHeight - k * LinePitch(), 0.0));
}

bool TDbTextBase::DrawLines(AcGiWorldDraw* wd) const {
  std::vector<std::wstring> lines = Lines();
  std::vector<TADSGePoint3d> origins;
  double width = 0.0, height = 0.0;
  Layout(lines, origins, width, height);
  AcGeVector3d direction(std::cos(m_dRotation), std::sin(m_dRotation), 0.0);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // An empty line is not drawn but keeps its origin, so the lines below it stay in place.
    if (lines[k].empty()) continue;
    TADSGePoint3d origin = Place(m_ptLocation, m_dRotation, origins[k].x, origins[k].y);
    wd->geometry().text(ToGe(origin), AcGeVector3d(0, 0, 1), direction, m_dHeight, WidthFactor(), 0.0,
                        lines[k].c_str());
  }
  return true;
}

void TDbTextBase::OutlineOfLines(TGGePoly2D& outline) const {
  std::vector<std::wstring> lines = Lines();
  std::vector<TADSGePoint3d> origins;
  double width = 0.0, height = 0.0;
  Layout(lines, origins, width, height);
  double x0 = origins.front().x;
  // The last baseline is the bottom of the block. Lines() returns at least one line, so front()
  // and back() are valid here.
  double y0 = origins.back().y;
  outline.Reset();
  outline.SetClosed(1);
  outline.AppendNode(Place(m_ptLocation, m_dRotation, x0, y0));
  outline.AppendNode(Place(m_ptLocation, m_dRotation, x0 + width, y0));
  outline.AppendNode(Place(m_ptLocation, m_dRotation, x0 + width, y0 + height));
  outline.AppendNode(Place(m_ptLocation, m_dRotation, x0, y0 + height));
}

// Both text classes move through here; TDbMText scales its page width on top of it.
void TDbTextBase::TransformText(const AcGeMatrix3d& mat) {
  m_ptLocation.TransformBy(mat);
  m_dRotation = qob::kernel::TransformAngle(mat, m_dRotation);
  m_dHeight *= qob::kernel::PlaneScale(mat);
  TransformLayoutRotation(mat);
}

// The members are set directly, so the height is taken as it is, without the document scale that
// SetHeight can apply.
TDbText::TDbText(const TADSGePoint3d& position, const wchar_t* text, double height, double rotation) {
  m_ptLocation = position;
  m_strText = text;
  m_dHeight = height;
  m_dRotation = rotation;
}

AcRxClass* TDbText::desc() {
  static AcRxClass cls(L"TDbText", TDbTextBase::desc(), L"QOB_TEXT", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbText; });
  return &cls;
}

void TDbText::GetTextOutline(TGGePoly2D& outline) const {
  assertReadEnabled();
  OutlineOfLines(outline);
}

bool TDbText::subWorldDraw(AcGiWorldDraw* wd) const { return DrawLines(wd); }

Acad::ErrorStatus TDbText::subTransformBy(const AcGeMatrix3d& mat) {
  TransformText(mat);
  return Acad::eOk;
}

AcRxClass* TDbMText::desc() {
  static AcRxClass cls(L"TDbMText", TDbTextBase::desc(), L"QOB_MTEXT", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbMText; });
  return &cls;
}

void TDbMText::GetTextOutline(TGGePoly2D& outline) const {
  assertReadEnabled();
  OutlineOfLines(outline);
}

double TDbMText::GetPageWidth() const {
  assertReadEnabled();
  return m_dPageWidth;
}

void TDbMText::SetPageWidth(double width, int bScale) {
  assertWriteEnabled();
  // As in SetHeight, the scaled product is what gets stored and returned.
  m_dPageWidth = bScale ? width * QobExport::DocGetPScale() : width;
}

double TDbMText::GetLineSpace() const {
  assertReadEnabled();
  return m_dLineSpace;
}

void TDbMText::SetLineSpace(double space, int bFactor) {
  assertWriteEnabled();
  double pitch = m_dHeight * 5.0 / 3.0;
  // Without bFactor, space is a baseline distance and is turned into a factor: 750 at height 300
  // gives 750 / 500 = 1.5. The current height enters here, so set it first; a height that is not
  // positive gives 1.
  m_dLineSpace = bFactor ? space : (pitch > 0 ? space / pitch : 1.0);
}

bool TDbMText::subWorldDraw(AcGiWorldDraw* wd) const { return DrawLines(wd); }

Acad::ErrorStatus TDbMText::subTransformBy(const AcGeMatrix3d& mat) {
  TransformText(mat);
  m_dPageWidth *= qob::kernel::PlaneScale(mat);
  return Acad::eOk;
}
