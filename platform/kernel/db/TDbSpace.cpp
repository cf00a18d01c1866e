// Rooms.

#include "interfaces/kernel/TDbSpace.h"

#include <cmath>

#include "interfaces/host/AcDbText.h"
#include "interfaces/host/AdeskTypes.h"
#include "platform/kernel/db/DrawHelpers.h"

using qob::kernel::ToGe;

AcRxClass* TDbSpace::desc() {
  static AcRxClass cls(L"TDbSpace", TDbEntity::desc(), L"QOB_SPACE", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbSpace; });
  return &cls;
}

int TDbSpace::GetSpaceOutline(TGGePoly2D& outline, AcGeVector3d& /*vec*/) const {
  assertReadEnabled();
  // Without an outline the caller's polygon stays untouched, so RTNONE has to be checked before
  // using it.
  if (m_outline.Length() == 0) return RTNONE;
  outline = m_outline;
  outline.SetClosed(1);
  return RTNORM;
}

const TGGePoly2D& TDbSpace::GetOutline() const {
  assertReadEnabled();
  return m_outline;
}

void TDbSpace::SetOutline(const TGGePoly2D& outline) {
  assertWriteEnabled();
  m_outline = outline;
  // A room outline is a ring whatever closed flag the caller's polygon carries.
  m_outline.SetClosed(1);
}

const TWCString& TDbSpace::GetName() const {
  assertReadEnabled();
  return m_strName;
}

void TDbSpace::SetName(const wchar_t* name) {
  assertWriteEnabled();
  m_strName = name;
}

const TADSGePoint3d& TDbSpace::GetLabelPoint() const {
  assertReadEnabled();
  return m_ptLabel;
}

void TDbSpace::SetLabelPoint(const TADSGePoint3d& pt) {
  assertWriteEnabled();
  m_ptLabel = pt;
}

double TDbSpace::GetTextHeight() const {
  assertReadEnabled();
  return m_dTextHeight;
}

void TDbSpace::SetTextHeight(double height) {
  assertWriteEnabled();
  m_dTextHeight = height;
}

double TDbSpace::GetLabelAngle() const {
  assertReadEnabled();
  return m_dLabelAngle;
}

void TDbSpace::SetLabelAngle(double angle) {
  assertWriteEnabled();
  m_dLabelAngle = angle;
}

int TDbSpace::IsShowOutline() const {
  assertReadEnabled();
  return m_bShowOutline;
}

void TDbSpace::SetShowOutline(int bShow) {
  assertWriteEnabled();
  // Any non-zero argument is stored as 1, so the stored flag stays 0 or 1.
  m_bShowOutline = bShow != 0 ? 1 : 0;
}

unsigned char TDbSpace::GetFlag() const {
  assertReadEnabled();
  return m_cFlag;
}

void TDbSpace::SetFlag(unsigned char flag) {
  assertWriteEnabled();
  m_cFlag = flag;
}

TGGePoly2D TDbSpace::GetLabelOutline() const {
  assertReadEnabled();
  // This is the same box that subWorldDraw places the label with, so the reported and the drawn
  // label agree.
  return LabelBox();
}

// The box is centred on m_ptLabel and turned by m_dLabelAngle. Without a name it is a square of
// the text height: height 300 at angle 0 puts the corners 150 to each side of the label point.
TGGePoly2D TDbSpace::LabelBox() const {
  double width = m_dTextHeight;
  if (!m_strName.IsEmpty()) width = qob::host::TextBoxSize(m_strName.c_str(), m_dTextHeight).x;
  // Along the writing direction and across it, counter-clockwise from the
  // lower left corner of the text.
  const TADSGePoint3d along(std::cos(m_dLabelAngle) * width / 2, std::sin(m_dLabelAngle) * width / 2, 0.0);
  // This is the direction of along turned a quarter to the left, scaled to half the text height.
  const TADSGePoint3d across(-std::sin(m_dLabelAngle) * m_dTextHeight / 2, std::cos(m_dLabelAngle) * m_dTextHeight / 2,
                             0.0);
  TGGePoly2D box(1);
  // This corner must stay the first node, because subWorldDraw starts the text at node 0.
  box.AppendNode(m_ptLabel - along - across);
  box.AppendNode(m_ptLabel + along - across);
  box.AppendNode(m_ptLabel + along + across);
  box.AppendNode(m_ptLabel - along + across);
  return box;
}

bool TDbSpace::subWorldDraw(AcGiWorldDraw* wd) const {
  if (m_bShowOutline) qob::kernel::DrawPoly2D(wd, m_outline);
  // The flag hides just the label; the outline above has its own switch and is already drawn.
  if (m_cFlag & kLabelHidden) return true;
  TGGePoly2D box = LabelBox();
  // A room without a name shows the label square as an area instead of a text.
  if (m_strName.IsEmpty()) {
    AcGePoint3d pts[4];
    for (int i = 0; i < 4; ++i) pts[i] = ToGe(*box.GetAt(i));
    wd->geometry().area(4, pts);
    return true;
  }
  const AcGeVector3d direction(std::cos(m_dLabelAngle), std::sin(m_dLabelAngle), 0.0);
  // Starting at the lower left corner of the measured box centres the text on m_ptLabel.
  wd->geometry().text(ToGe(*box.GetAt(0)), AcGeVector3d(0, 0, 1), direction, m_dTextHeight, 1.0, 0.0,
                      m_strName.c_str());
  return true;
}

Acad::ErrorStatus TDbSpace::subTransformBy(const AcGeMatrix3d& mat) {
  m_outline.TransformBy(mat);
  m_ptLabel.TransformBy(mat);
  m_dLabelAngle = qob::kernel::TransformAngle(mat, m_dLabelAngle);
  // The label box is computed from this height, so scaling it here makes the box grow with the
  // outline.
  m_dTextHeight *= qob::kernel::PlaneScale(mat);
  return Acad::eOk;
}
