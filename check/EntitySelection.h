#pragma once
// Collecting and measuring entities of the drawing: the user's repeated
// single picks with highlighting, the entities a polygon meets, and the
// extents of an entity along the axes of the current UCS.

#include "interfaces/kernel/ResultBuffer.h"
#include "interfaces/kernel/Selection.h"
#include "interfaces/kernel/TDbEntity.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/mfc/CString.h"

namespace QobChkFuncExport {

// Lets the user pick entities one at a time, with strFirstPrompt for the
// first pick and strNextPrompt for the later ones, adding every pick to
// result and highlighting it. Enter, Space or a right click ends the
// selection (5000); the picks stay in result, highlighted. Esc at the first
// prompt returns -5002 with result untouched; Esc at a later prompt
// unhighlights result and empties it, with whatever the caller had put in
// before, and returns -5002. A pick that selects nothing repeats the prompt.
// A selection that fails before the user did anything (a filter the host
// refuses) ends with -5001 instead of asking again and again; the picks
// made so far stay in result, highlighted.
int SelectEnts(CString strFirstPrompt, CString strNextPrompt, TPickEntSet& result, TRBList& filter);

// Replaces the contents of result with the entities that the polygon (in
// current UCS coordinates, taken as closed) crosses or encloses and that
// pass filter. Vertices that coincide with a neighbour or lie on the line
// through their neighbours are dropped first; arcs are flattened.
void GetEntityInPoly(const TGGePoly2D& poly, TPickEntSet& result, const TRBList& filter);

// The extents of pEnt along the axes of the current UCS, as a closed
// rectangle in UCS coordinates written to rect. With dScale non-zero every
// side moves outwards by dScale times the box's size in its direction. A
// room is measured as a copy with its outline hidden and its label shown,
// placed in model space for the measurement and erased again. rect stays
// unchanged when pEnt is null or not one of the kernel's entities.
void GetEntExtents(const TDbEntity* pEnt, TGGePoly2D& rect, double dScale);

}  // namespace QobChkFuncExport
