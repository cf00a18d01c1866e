#pragma once
// Where a drawing entity lies relative to a closed outline given as a host
// polyline.
//
// Codes of RelationEntity:
//   -1  a null argument, or no relation can be established (a room whose
//       outline gives no curve, a failed intersection, an entity of which
//       no point can be found);
//    0  outside;
//    3  inside: the entity's deciding point lies inside the outline or on it;
//    6  crossing: the entity, or a visible entity within it, meets the outline.

#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbEntity.h"
#include "interfaces/host/AcDbSymbolTable.h"

namespace QobChkFuncExport {

// Block references are tested piece by piece in their placement (nested
// blocks included), rooms by their outline, other entities by the host's
// intersection; when nothing crosses, one point of the entity decides.
int RelationEntity(const AcDbEntity* pEnt, const AcDbPolyline* pPoly);

}  // namespace QobChkFuncExport

// True when a visible entity of the block definition, placed by xform,
// meets the outline (nested references are followed with their own
// placement composed). A definition that cannot be iterated counts as
// crossing; a nested definition that cannot be opened as not crossing.
bool BlockCrossesPoly(const AcDbBlockTableRecord* pBlock, const AcGeMatrix3d& xform, const AcDbPolyline* pPoly);

// One point of the entity: the start point of a curve, else a point of the
// first visible part it explodes into that has one. False when no point
// was found (pt is then unchanged).
bool GetEntityPoint(const AcDbEntity* pEnt, AcGePoint3d& pt);
