// Doors and windows.

#include "interfaces/kernel/TDbOpening.h"

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "platform/kernel/db/DrawHelpers.h"

AcRxClass* TDbOpening::desc() {
  static AcRxClass cls(L"TDbOpening", TDbEntity::desc(), L"QOB_OPENING", L"qob_kernal",
                       []() -> AcRxObject* { return new TDbOpening; });
  return &cls;
}

void TDbOpening::SetOpeningData(const TOpeningData& data) {
  assertWriteEnabled();
  m_data = data;
}

bool TDbOpening::subWorldDraw(AcGiWorldDraw* wd) const {
  // An opening narrower than GeEps draws nothing yet still reports success.
  if (m_data.m_dWidth < GeEps) return true;  // no body
  // Offset 0 gives the bare body; GetOutlinePoly asks a linked wall for its current thickness, so
  // the drawing follows a wall whose width has changed.
  qob::kernel::DrawPoly2D(wd, m_data.GetOutlinePoly(0.0, 0));
  return true;
}

Acad::ErrorStatus TDbOpening::subTransformBy(const AcGeMatrix3d& mat) {
  m_data.TransformBy(mat);
  return Acad::eOk;
}
