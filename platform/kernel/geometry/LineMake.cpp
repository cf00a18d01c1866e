// TGGeLine::Make: a kernel line made into a drawing entity.

#include "interfaces/host/AcDbCurve.h"
#include "interfaces/kernel/ModelSpace.h"
#include "interfaces/kernel/TGGeLine.h"

AcDbObjectId TGGeLine::Make(const wchar_t* layer) const {
  auto* line = new AcDbLine(AcGePoint3d(m_ptStart.x, m_ptStart.y, m_ptStart.z),
                            AcGePoint3d(m_ptEnd.x, m_ptEnd.y, m_ptEnd.z));
  if (layer && *layer) line->setLayer(layer);
  const AcDbObjectId id = QobExport::AddToModelSpace(line, 1);
  // A null id means the line did not get into the drawing, so it still belongs to this method and
  // has to be freed here.
  if (id.isNull()) delete line;
  return id;
}

