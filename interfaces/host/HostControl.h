#pragma once
// The driver's side of the host: what tests (and later the drawing-file
// tools) use to set up drawings, play the user, and read what the host
// did. None of this is part of the module's view of the host.

#include <functional>
#include <string>
#include <vector>

#include "interfaces/host/AcDbObjectId.h"
#include "interfaces/host/AcGe.h"
#include "interfaces/host/ResultBuffer.h"
#include "interfaces/win32/WinTypes.h"

class AcApDocument;
class AcDbDatabase;
class AcDbEntity;

namespace qob::host {

// ---- Drawings -------------------------------------------------------------
// A new empty drawing, made current (loaded modules get kLoadDwgMsg). Its
// view shows the default limits (0,0)-(420,297).
AcApDocument* NewDrawing(const wchar_t* fileName = nullptr);
// A new drawing filled by fill and opened with its extents in view.
AcApDocument* OpenDrawing(const std::function<void(AcDbDatabase&)>& fill, const wchar_t* fileName = nullptr);
bool CloseDrawing(AcApDocument* document);
AcApDocument* CurrentDocument();
// Convenience for tests: appends an entity to the model space of db (the
// working database when null) and closes it; the null id on failure (the
// entity is then deleted).
AcDbObjectId AddToModelSpace(AcDbEntity* entity, AcDbDatabase* db = nullptr);
// Back to the start state: every drawing closed and one new empty one
// open, UCS world, session variables at their defaults, command line,
// command log, input queue, message filters and counters cleared. Loaded
// modules, registered commands and the demand-load registry stay.
void ResetSession();

// ---- View ----------------------------------------------------------------
// The view: a rectangle of the world XY plane (plan view), with the
// screen's aspect (kScreenWidth x kScreenHeight pixels).
inline constexpr int kScreenWidth = 1600;
inline constexpr int kScreenHeight = 1000;
struct ViewRect {
  AcGePoint2d center;
  double height = 0.0;
  double width() const { return height * kScreenWidth / kScreenHeight; }
  AcGePoint2d minPoint() const { return {center.x - width() / 2, center.y - height / 2}; }
  AcGePoint2d maxPoint() const { return {center.x + width() / 2, center.y + height / 2}; }
  bool contains(const AcGePoint2d& p) const;
};
ViewRect CurrentView(const AcApDocument* document = nullptr);
// Sets the view, remembering the one before for "ZOOM" "P".
void SetCurrentView(const ViewRect& view, AcApDocument* document = nullptr);
// The view that shows the box (min, max) whole, as "ZOOM" "W" does.
ViewRect ViewOf(const AcGePoint2d& min, const AcGePoint2d& max);
int SavedViewCount(const AcApDocument* document = nullptr);

// ---- The user --------------------------------------------------------------
// A scripted queue of the user's input. While a selection runs, it takes
// events from the front; each becomes a window message (a pick
// WM_LBUTTONDOWN, a key WM_KEYDOWN with its key code, a right click
// WM_RBUTTONDOWN) that passes the filters of acedRegisterFilterWinMsg and
// then acts. An empty queue answers as Esc does.
namespace UserInput {
void PickEntity(AcDbObjectId entity);   // a click on the entity
void PickPoint(const AcGePoint3d& wcs); // a click at a world point
void Key(WPARAM keyCode);               // VK_RETURN, VK_SPACE, VK_ESCAPE, 'A', ...
void Enter();
void Space();
void Escape();
void RightClick();
std::size_t Pending();
void Clear();
}  // namespace UserInput
// Every message delivered to the filters, as they left them, in order.
std::vector<MSG> DeliveredMessages();

// ---- What the host did -------------------------------------------------------
std::wstring CommandLineText();
void ClearCommandLine();
// Each acedCommand call: its arguments as text ("ZOOM", "E"; points as
// "x,y,z"; numbers with %g).
std::vector<std::vector<std::wstring>> CommandLog();
void ClearCommandLog();
unsigned UpdateDisplayCount();
unsigned RedrawAllCount();
unsigned OpenViolationCount();  // assertReadEnabled/assertWriteEnabled failures
int SelectionSetCount();        // selection sets not yet freed

// ---- LISP ----------------------------------------------------------------
struct LispResult {
  int status = RTERROR;     // RTERROR: no such function; else what the module returned
  bool returned = false;    // an acedRet... function was called
  int type = RTNONE;        // RTVOID, RTNIL, RTT, RTSHORT, RTREAL, RTSTR, RTPOINT, RTLB (list)
  std::vector<ResultValue> value;
};
// Invokes a function defined with acedDefun in the current document (name
// case-insensitive, e.g. "C:TEST1") by sending kInvkSubrMsg to its module.
LispResult InvokeLisp(const wchar_t* name, const resbuf* args = nullptr);
// The functions defined in a document: name and function code.
std::vector<std::pair<std::wstring, int>> LispFunctions(const AcApDocument* document = nullptr);

}  // namespace qob::host
