#pragma once
// Polygon and curve operations of the kernel.

#include "interfaces/kernel/TDPtrList.h"
#include "interfaces/kernel/TGGePoly2D.h"

class AcDbPolyline;

namespace QobExport2 {

// Chord tolerance (mm) within which arcs are flattened for PolyBoolOper.
inline constexpr double PolyBoolChordTol = 0.1;

// Boolean operation of two closed outlines, nOperType as the host's boolean
// types: 0 union, 1 intersection, 2 subtraction (a minus b). The result
// polygons (closed, straight-edged: arcs flattened within PolyBoolChordTol)
// are appended to result, which should be an owning list (the new polygons
// belong to it): outer outlines counter-clockwise, holes clockwise.
// Outlines that merely touch along an edge unite into one. Returns non-zero
// on success, 0 for an unknown operation or an outline that encloses nothing
// (fewer than 3 points once flattened; result unchanged).
int PolyBoolOper(const TGGePoly2D& a, const TGGePoly2D& b, TDPtrList<TGGePoly2D>& result, int nOperType);

// Splits every piece of the list at its intersections with the others
// (points within tol are one point; pieces overlapping along a stretch are
// split at the ends of the overlap). The list's pieces are replaced by the
// split ones, in order (each piece's parts in its direction). Returns the
// new number of pieces.
int IntersectCurves(TDPtrList<TGGeCurveSegment>& curves, double tol);

// Converts a host lightweight polyline (vertices, bulges, closed flag,
// elevation) into a kernel polyline, replacing poly's vertices. Returns 1,
// or 0 when pline is null.
int PolyConvert(const AcDbPolyline* pline, TGGePoly2D& poly);

}  // namespace QobExport2

// Removes duplicated pieces from a list: pieces with the same geometry within
// GeEps. With bSameDirOnly 0 a reversed copy is a duplicate too. With bKeepOne
// non-zero the first of equal pieces stays, with 0 every copy is removed.
// Owning lists delete what they remove. Returns the number removed.
int TdRemoveDupCurves(TDPtrList<TGGeCurveSegment>& curves, int bSameDirOnly, int bKeepOne);
