// Rooms.

#include "interfaces/kernel/TDbSpace.h"

#include "interfaces/host/AcDbText.h"
#include "interfaces/host/AdeskTypes.h"
#include "interfaces/kernel/TGGeRectAngle.h"
#include "platform/kernel/db/DrawHelpers.h"

using qob::kernel::ToGe;

AcRxClass* TDbSpace::desc() {
  static AcRxClass cls(L"TDbSpace", TDbEntity::desc(), L"QOB_SPACE", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbSpace; });
  return &cls;
}

int TDbSpace::GetSpaceOutline(TGGePoly2D& outline, AcGeVector3d& /*vec*/) const {
  assertReadEnabled();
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

int TDbSpace::IsShowOutline() const {
  assertReadEnabled();
  return m_bShowOutline;
}

void TDbSpace::SetShowOutline(int bShow) {
  assertWriteEnabled();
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
  return LabelBox();
}

TGGePoly2D TDbSpace::LabelBox() const {
  double width = m_dTextHeight;
  if (!m_strName.IsEmpty()) width = qob::host::TextBoxSize(m_strName.c_str(), m_dTextHeight).x;
  TADSGePoint3d half(width / 2, m_dTextHeight / 2, 0.0);
  TGGePoly2D box = TGGeRectAngle(m_ptLabel - half, m_ptLabel + half).AsPoly2D();
  for (int i = 0; i < box.Length(); ++i) box.GetAt(i)->z = m_ptLabel.z;
  return box;
}

bool TDbSpace::subWorldDraw(AcGiWorldDraw* wd) const {
  if (m_bShowOutline) qob::kernel::DrawPoly2D(wd, m_outline);
  if (m_cFlag & kLabelHidden) return true;
  if (m_strName.IsEmpty()) {
    TGGePoly2D box = LabelBox();
    AcGePoint3d pts[4];
    for (int i = 0; i < 4; ++i) pts[i] = ToGe(*box.GetAt(i));
    wd->geometry().area(4, pts);
    return true;
  }
  double width = qob::host::TextBoxSize(m_strName.c_str(), m_dTextHeight).x;
  AcGePoint3d origin = ToGe(m_ptLabel - TADSGePoint3d(width / 2, m_dTextHeight / 2, 0.0));
  wd->geometry().text(origin, AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0), m_dTextHeight, 1.0, 0.0, m_strName.c_str());
  return true;
}

Acad::ErrorStatus TDbSpace::subTransformBy(const AcGeMatrix3d& mat) {
  m_outline.TransformBy(mat);
  m_ptLabel.TransformBy(mat);
  m_dTextHeight *= qob::kernel::PlaneScale(mat);
  return Acad::eOk;
}
