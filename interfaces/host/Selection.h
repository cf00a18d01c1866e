#pragma once
// Selection sets.
//
// acedSSGet(mode, pt1, pt2, filter, ss) fills a new selection set ss:
//   "X"    every entity of model space and paper space that passes the
//          filter, drawn or not (pt1, pt2 unused);
//   "CP"   crossing polygon: pt1 is a resbuf chain of RTPOINT/RT3DPOINT
//          points in UCS coordinates (closed implicitly); every entity whose
//          graphics lie inside the polygon or cross it;
//   "WP"   window polygon: entities whose graphics lie wholly inside;
//   "C", "W" crossing and window rectangles by the corners pt1 and pt2
//          (const double*, UCS);
//   "F"    fence: pt1 a point chain; entities the open polyline crosses;
//   ""/nullptr, ":S", "$", ":S:$" and their combinations: the user picks
//          (qob::host::UserInput) until Enter, Space or a right click (":S":
//          after the first pick, with RTERROR when it selected nothing: a
//          miss, an entity out of view or one the filter rejects); with "$" pt1 is
//          const wchar_t* const[2], the prompt and the removal prompt.
// Graphical modes see only entities that are drawn (AcDbEntity::
// subWorldDraw), visible, on layers that are on and thawed, in the current
// space, and only where they lie within the current view: selection works
// in the world XY plane on the points converted from the UCS.
// Filters are resbuf lists of (group, value) pairs, all of which must hold:
// 0 or RTDXF0 the DXF name, 8 the layer name, 2 the block name of a
// reference, 6 the linetype name (wildcards and comma-separated
// alternatives, case-insensitive), 62 the color number, 60 the visibility
// (0 visible, 1 invisible), 67 the space (0 model, 1 paper); -4 with
// "<AND" "AND>" "<OR" "OR>" "<NOT" "NOT>" "<XOR" "XOR>" groups them.
// Another group code does not match (the entity is left out).
// Results: RTNORM with a set that holds at least one entity; RTERROR when
// nothing was selected (or for a bad mode or filter), and then ss is not
// set; RTCAN when the user pressed Esc.
// A set holds its entities in drawing order (the order they were added to
// their block), a user's picks in the order picked.
// A set lives until acedSSFree (qob::host::SelectionSetCount tells how many
// are open).

#include "interfaces/host/AdeskTypes.h"
#include "interfaces/host/ResultBuffer.h"

int acedSSGet(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
int acedSSFree(const ads_name ss);
int acedSSLength(const ads_name ss, Adesk::Int32* length);
int acedSSName(const ads_name ss, Adesk::Int32 index, ads_name entity);
// entity null and ss null: a new empty set in result; entity and ss null: a
// new set with the entity; both: the entity added to ss (result = ss).
int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result);
int acedSSDel(const ads_name entity, const ads_name ss);
int acedSSMemb(const ads_name entity, const ads_name ss);
