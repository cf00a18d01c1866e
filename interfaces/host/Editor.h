#pragma once
// The editor: system variables, the user coordinate system, commands, the
// command line, display updates, LISP functions and window-message filters.
//
// System variables (acedGetVar/acedSetVar, through result buffers):
//   CMDECHO, BLIPMODE, OSMODE, PICKBOX, PICKFIRST, ORTHOMODE, HIGHLIGHT,
//   TILEMODE, LUNITS, LUPREC, AUNITS, AUPREC, ATTDIA, ATTREQ, FILEDIA
//   (16-bit integers, RTSHORT; RTLONG accepted when it fits);
//   DIMSCALE, LTSCALE, TEXTSIZE, VIEWSIZE (read-only) (reals);
//   CLAYER (string: the current layer's name, which must exist);
//   WORLDUCS (read-only: 1 when the UCS is the world), UCSORG, UCSXDIR,
//   UCSYDIR (read-only 3D points), VIEWCTR (read-only, UCS), EXTMIN,
//   EXTMAX (read-only), DWGNAME (read-only string).
// An unknown name, a read-only variable or a value of the wrong type gives
// RTERROR. Variables belong to the current document, except CMDECHO,
// BLIPMODE, PICKBOX, PICKFIRST, FILEDIA and ATTDIA, which are the session's.
//
// acedCommand takes (type, value) pairs ended by RTNONE or 0: RTSTR with a
// string, RTREAL/RTANG with a double, RTSHORT/RTLONG with an int,
// RTPOINT/RT3DPOINT with a point (const double*, UCS), RTENAME with an
// ads_name. The host knows "ZOOM" ("E" extents, "P" previous, "W" with two
// points, "A" all), "UNDO" ("BE"/"BEGIN", "E"/"END"), "REGEN", "REDRAW" and
// the commands of the command stack; a leading "_" or "." (or both) is
// ignored, and so is the case. Every call is logged (qob::host::CommandLog).
// An unknown command prints "Unknown command" and gives RTERROR.

#include "interfaces/host/AcGe.h"
#include "interfaces/host/AdeskTypes.h"
#include "interfaces/host/AcadStatus.h"
#include "interfaces/host/ResultBuffer.h"
#include "interfaces/win32/WinTypes.h"

int acedGetVar(const wchar_t* name, resbuf* result);
int acedSetVar(const wchar_t* name, const resbuf* value);

// The current UCS as the matrix from UCS to world coordinates.
Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs);
// Any matrix whose axes are orthogonal and of unit length (else eInvalidInput).
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs);
// Converts a point (or, with disp non-zero, a displacement) between
// coordinate systems. from/to: RTSHORT 0 world, 1 UCS, 2 display (the plan
// view: as the world), 3 paper-space display; RTENAME an entity's object
// coordinate system (its normal's, for the entities that have one);
// RT3DPOINT the object coordinate system of that normal.
int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int disp, ads_point result);

int acedCommand(int type, ...);
int acedCommandS(int type, ...);
int acedCmd(const resbuf* list);
int acedCmdS(const resbuf* list);

// Counted (qob::host::UpdateDisplayCount).
void acedUpdateDisplay();
// mode 1 redraw, 2 undraw, 3 highlight, 4 unhighlight (negative for the
// entity alone); a null name redraws all (counted).
int acedRedraw(const ads_name entity, int mode);

// Appends to the command-line buffer (qob::host::CommandLineText); the
// format follows the wide printf rules of the Windows C runtime
// (%s and %ls a wide string, %hs a narrow one).
int acutPrintf(const wchar_t* format, ...);
int acedPrompt(const wchar_t* text);

// LISP functions, defined per document: acedDefun(name, code) makes the
// function "name" (case-insensitive) of the calling module, invoked with
// kInvkSubrMsg; acedGetFunCode gives the code of the function being
// invoked (RTERROR when none is), acedGetArgs its arguments, and the
// acedRet... functions set its result.
int acedDefun(const wchar_t* name, int functionCode);
int acedUndef(const wchar_t* name, int functionCode);
int acedGetFunCode();
resbuf* acedGetArgs();
int acedRetVoid();
int acedRetNil();
int acedRetT();
int acedRetInt(int value);
int acedRetReal(ads_real value);
int acedRetStr(const wchar_t* value);
int acedRetPoint(const ads_point value);
int acedRetList(const resbuf* list);

// Window-message filters: each message of the host (the user's keys and
// clicks during a selection) passes through every registered filter, in
// the order registered; a filter may change it, and one that returns true
// swallows it. Registering a filter twice, or removing one that is not
// registered, returns false.
using AcedFilterWinMsgFn = bool (*)(MSG* message);
using AcedWatchWinMsgFn = void (*)(const MSG* message);
bool acedRegisterFilterWinMsg(AcedFilterWinMsgFn filter);
bool acedRemoveFilterWinMsg(AcedFilterWinMsgFn filter);
bool acedRegisterWatchWinMsg(AcedWatchWinMsgFn watcher);
bool acedRemoveWatchWinMsg(AcedWatchWinMsgFn watcher);
