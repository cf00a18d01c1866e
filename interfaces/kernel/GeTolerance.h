#pragma once
// The kernel's geometric tolerances, in drawing units (millimetres).
//
// GeEps is the general length tolerance: two points closer than GeEps are
// the same point, a length below GeEps is no length, a point farther than
// GeEps from a curve is off it. It is well above the rounding noise of
// coordinates up to 1e9 mm, and well below anything drawn.
//
// GeEps2 is the tolerance of the offset repair: an arc whose bulge exceeds
// it counts as a real (forward) arc, and a repaired outline whose area
// (mm^2) does not exceed it counts as empty.

inline constexpr double GeEps = 1.0e-3;
inline constexpr double GeEps2 = 1.0e-2;

namespace QobGeLib {
// Fast calculation mode: when non-zero, the point-polygon test of the
// analysis functions intersects straight edges with the host's segment
// intersection instead of the kernel's curve intersection. Off by default.
extern int g_bFastCalMode;
}  // namespace QobGeLib
