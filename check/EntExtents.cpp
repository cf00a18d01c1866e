#include "check/EntitySelection.h"

#include <memory>

#include "interfaces/host/Editor.h"
#include "interfaces/kernel/ModelSpace.h"
#include "interfaces/kernel/TDbSpace.h"
#include "interfaces/kernel/TGGeRectAngle.h"

namespace QobChkFuncExport {
namespace {

constexpr unsigned char kRoomMeasureClearedBit = 0x80;

// Measures a room copy as the drawing shows it with its outline hidden: the
// copy is placed in model space, measured and erased again. The corners
// stay at the origin when it cannot be placed (the copy is then deleted).
void MeasureRoomCopy(std::unique_ptr<TDbSpace> room, TADSGePoint3d& ptMin, TADSGePoint3d& ptMax) {
  room->assertWriteEnabled();
  room->SetFlag(static_cast<unsigned char>(room->GetFlag() & ~kRoomMeasureClearedBit));
  room->SetShowOutline(0);
  if (QobExport::AddToModelSpace(room.get(), 0, nullptr).isNull()) return;
  TDbSpace* placed = room.release();  // the drawing owns it now
  placed->GetExtents(ptMin, ptMax);
  placed->erase(true);
  placed->close();
}

}  // namespace

void GetEntExtents(const TDbEntity* pEnt, TGGePoly2D& rect, double dScale) {
  if (pEnt == nullptr) return;
  AcGeMatrix3d ucs;
  acedGetCurrentUCS(ucs);

  const AcDbEntity* source = pEnt;  // callers may hand any host entity here
  std::unique_ptr<AcRxObject> clone(source->clone());
  TDbEntity* copy = TDbEntity::cast(clone.get());
  if (copy == nullptr) return;
  clone.release();
  std::unique_ptr<TDbEntity> owned(copy);
  owned->transformBy(ucs.inverse());

  TADSGePoint3d ptMin, ptMax;
  if (TDbSpace* room = TDbSpace::cast(owned.get())) {
    owned.release();
    MeasureRoomCopy(std::unique_ptr<TDbSpace>(room), ptMin, ptMax);
  } else {
    owned->GetExtents(ptMin, ptMax);
  }

  if (dScale != 0.0) {
    const TADSGePoint3d size = ptMin - ptMax;
    ptMin += size * dScale;
    ptMax -= size * dScale;
  }
  rect = TGGeRectAngle(ptMin, ptMax).AsPoly2D();
}

}  // namespace QobChkFuncExport
