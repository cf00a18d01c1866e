#pragma once
// Drawing helpers shared by the kernel's entities.

#include "interfaces/host/AcGi.h"
#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace qob::kernel {

inline AcGePoint3d ToGe(const TADSGePoint3d& pt) { return {pt.x, pt.y, pt.z}; }
inline TADSGePoint3d FromGe(const AcGePoint3d& pt) { return {pt.x, pt.y, pt.z}; }

// Draws every segment of a polyline: straight pieces as lines, arcs as arcs.
void DrawPoly2D(AcGiWorldDraw* wd, const TGGePoly2D& poly);

// The scale that a transformation applies in the XY plane (the length of
// the transformed X axis), and whether it mirrors the XY plane.
double PlaneScale(const AcGeMatrix3d& mat);
bool IsMirroring(const AcGeMatrix3d& mat);
// The world angle that a direction of angle a has after the transformation.
double TransformAngle(const AcGeMatrix3d& mat, double angle);

}  // namespace qob::kernel
