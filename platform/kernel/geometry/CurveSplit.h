#pragma once
// Splitting curve pieces at points on them (kernel internal).

#include <vector>

#include "interfaces/kernel/TGGeCurveSegment.h"

namespace qob::kernel::ge {

// True when both pieces lie on one line or one circle (within tol).
bool OnSameSupport(const TGGeCurveSegment& a, const TGGeCurveSegment& b, double tol);

// The parts of piece between the given points on it (in any order; points
// within tol of its ends or of each other count once). A piece without
// such points gives itself. A circle split at k >= 1 points gives k arcs.
std::vector<TGGeCurveSegment> SplitPiece(const TGGeCurveSegment& piece, const std::vector<TADSGePoint3d>& points,
                                         double tol);

}  // namespace qob::kernel::ge
