// acedCommand: the command log, "ZOOM", "UNDO", "REGEN", "REDRAW" and the
// commands of the command stack.

#include <cstdarg>
#include <cwchar>

#include "platform/host/DocumentImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

namespace {

// Command calls arrive either as variable arguments or as a resbuf list and are turned into a
// vector of ResultValue, with the command name first. Run logs the vector, handles the built-in
// commands itself and looks up all others on the command stack. Results are RTNORM or RTERROR. The
// view functions below keep each document's current view together with a short history, which ZOOM
// fills and ZOOM Previous takes back.
constexpr std::size_t kMaxSavedViews = 10;

std::wstring Format(const ResultValue& v) {
  wchar_t buf[128];
  switch (ValueKindOf(v.code)) {
    case ValueKind::String:
      return v.text;
    // %g keeps six significant digits, so 1234567 is logged as 1.23457e+06.
    case ValueKind::Real:
      std::swprintf(buf, 128, L"%g", v.real);
      return buf;
    case ValueKind::Short:
    case ValueKind::Long:
    case ValueKind::Int64:
      return std::to_wstring(v.integer);
    case ValueKind::Point:
      std::swprintf(buf, 128, L"%g,%g,%g", v.point[0], v.point[1], v.point[2]);
      return buf;
    case ValueKind::Name:
      return L"<Entity " + std::to_wstring(v.name[0]) + L">";
    default:
      return L"";
  }
}

// Leading underscores and dots are dropped in any mix: "_.zoom" becomes "ZOOM".
std::wstring CommandName(std::wstring s) {
  while (!s.empty() && (s[0] == L'_' || s[0] == L'.')) s.erase(0, 1);
  return Upper(s);
}

// The names passed in must be upper case and without prefix, since only the value is normalised.
bool IsOption(const ResultValue& v, std::initializer_list<const wchar_t*> names) {
  if (v.code != RTSTR) return false;
  std::wstring s = CommandName(v.text);
  for (const wchar_t* n : names)
    if (s == n) return true;
  return false;
}

AcGePoint2d WorldPointOf(const ResultValue& v) {
  // The point is taken from the user coordinate system to the world. A 2D point gets height 0
  // before that, because in a tilted system the height would shift the resulting X and Y.
  AcGePoint3d p = CurrentDoc()->impl().ucs * AcGePoint3d(v.point[0], v.point[1], v.code == RTPOINT ? 0.0 : v.point[2]);
  return p.convert2d();
}

int Zoom(const std::vector<ResultValue>& args) {
  AcApDocument* doc = CurrentDoc();
  if (args.size() < 2) return RTNORM;  // no option given: nothing changes
  const ResultValue& option = args[1];
  if (IsOption(option, {L"E", L"EXTENTS"})) {
    ZoomExtents(doc);
    return RTNORM;
  }
  if (IsOption(option, {L"P", L"PREVIOUS"})) {
    if (!ZoomPrevious(doc)) acutPrintf(L"\nNo previous view saved.");
    return RTNORM;
  }
  if (IsOption(option, {L"A", L"ALL"})) {
    AcDbDatabase* db = doc->database();
    db->updateExt();
    // ALL shows at least this area and grows it to the drawing's extents. A drawing from (-10,5)
    // to (500,100) gives (-10,0) to (500,297). An empty one has its minimum above its maximum and
    // adds nothing.
    AcGePoint2d lo(0, 0), hi(420, 297);
    if (db->extmin().x <= db->extmax().x) {
      lo.set(std::min(lo.x, db->extmin().x), std::min(lo.y, db->extmin().y));
      hi.set(std::max(hi.x, db->extmax().x), std::max(hi.y, db->extmax().y));
    }
    SetCurrentView(ViewOf(lo, hi), doc);
    return RTNORM;
  }
  // Index of the first corner: 2 after the word WINDOW, 1 when the points follow the command name
  // directly.
  std::size_t first = IsOption(option, {L"W", L"WINDOW"}) ? 2 : 1;
  if (args.size() >= first + 2 && ValueKindOf(args[first].code) == ValueKind::Point &&
      ValueKindOf(args[first + 1].code) == ValueKind::Point) {
    AcGePoint2d a = WorldPointOf(args[first]), b = WorldPointOf(args[first + 1]);
    // The corners may come in any order, so they are sorted into minimum and maximum.
    SetCurrentView(ViewOf({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}), doc);
    return RTNORM;
  }
  acutPrintf(L"\nInvalid zoom option.");
  return RTERROR;
}

// Only the options that open or close an undo group act; any other returns RTNORM without a
// change.
int Undo(const std::vector<ResultValue>& args) {
  AcApDocument* doc = CurrentDoc();
  if (args.size() < 2) return RTNORM;
  if (IsOption(args[1], {L"BE", L"BEGIN", L"G", L"GROUP"})) {
    doc->beginUndoGroup();
    return RTNORM;
  }
  if (IsOption(args[1], {L"E", L"END"})) {
    doc->endUndoGroup();
    return RTNORM;
  }
  return RTNORM;
}

int Run(const std::vector<ResultValue>& args) {
  Session& s = TheSession();
  std::vector<std::wstring> logged;
  for (const auto& v : args) logged.push_back(Format(v));
  // Logged before any check, so that commands that fail below appear in the log too.
  s.commandLog.push_back(logged);
  if (args.empty()) return RTNORM;
  if (args[0].code != RTSTR) return RTERROR;
  std::wstring name = CommandName(args[0].text);
  if (name.empty()) return RTNORM;  // "" ends a command: nothing is pending
  if (name == L"ZOOM" || name == L"Z") return Zoom(args);
  if (name == L"UNDO") return Undo(args);
  if (name == L"REGEN" || name == L"REGENALL" || name == L"REDRAW" || name == L"REDRAWALL") {
    ++s.redrawAllCount;
    return RTNORM;
  }
  AcEdCommandStack& stack = CommandStackInstance();
  // Built-in names were tested above and win over registered ones. Here global names come before
  // local names.
  AcEdCommand* cmd = stack.lookupGlobalCmd(name.c_str());
  if (!cmd) cmd = stack.lookupLocalCmd(name.c_str());
  if (cmd) {
    // The function's code lies in the module, so it must not be called once that is unloaded.
    // Serial 0 skips the test.
    if (cmd->moduleSerial() != 0 && !ModuleLoaded(cmd->moduleSerial())) {
      acutPrintf(L"\nThe module of command \"%ls\" is not loaded.", cmd->globalName());
      return RTERROR;
    }
    if (cmd->functionAddr()) cmd->functionAddr()();
    return RTNORM;
  }
  acutPrintf(L"\nUnknown command \"%ls\".  Press F1 for help.", name.c_str());
  return RTERROR;
}

// Reads type and value pairs until RTNONE or 0. Each va_arg type must match what the caller
// passed, or every later argument is read wrongly.
std::vector<ResultValue> Collect(int type, std::va_list args) {
  std::vector<ResultValue> out;
  while (type != RTNONE && type != 0) {
    ResultValue v;
    v.code = type;
    switch (type) {
      case RTSTR:
      case RTDXF0: {
        const wchar_t* s = va_arg(args, const wchar_t*);
        // Both string types are stored as RTSTR, the only one that Run and IsOption accept.
        v.code = RTSTR;
        v.text = s ? s : L"";
        break;
      }
      case RTREAL:
      case RTANG:
      case RTORINT:
        v.real = va_arg(args, double);
        break;
      case RTSHORT:
      case RTLONG:
        // A short is promoted to int when passed through variable arguments, so it must be read as
        // int.
        v.integer = va_arg(args, int);
        break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(args, const double*);
        // For RTPOINT the third coordinate is not read, so an array of two doubles is enough.
        for (int i = 0; i < 3 && p; ++i) v.point[i] = (i == 2 && type == RTPOINT) ? 0.0 : p[i];
        break;
      }
      case RTENAME:
      case RTPICKS: {
        const std::int64_t* n = va_arg(args, const std::int64_t*);
        if (n) {
          v.name[0] = n[0];
          v.name[1] = n[1];
        }
        break;
      }
      default:
        // The size of an unknown argument is not known, so reading cannot go on. A single RTNONE
        // value marks the refusal; it cannot arise otherwise, as that code ends the loop.
        out.clear();
        out.push_back(ResultValue::Integer(RTNONE, type));
        return out;  // an unknown type: the whole call is refused
    }
    out.push_back(std::move(v));
    type = va_arg(args, int);
  }
  return out;
}

int RunCollected(std::vector<ResultValue> args) {
  // A refused call ends here and does not reach the log.
  if (!args.empty() && args[0].code == RTNONE) return RTERROR;
  return Run(args);
}

}  // namespace

namespace qob::host::detail {

bool ZoomExtents(AcApDocument* doc) {
  AcDbDatabase* db = doc->database();
  db->updateExt();
  AcGePoint3d lo = db->extmin(), hi = db->extmax();
  // Extents with the minimum above the maximum mean an empty drawing, which gets the default view.
  if (lo.x > hi.x)
    SetCurrentView(DefaultView(), doc);
  else
    SetCurrentView(ViewOf(lo.convert2d(), hi.convert2d()), doc);
  return true;
}

bool ZoomPrevious(AcApDocument* doc) {
  auto& previous = doc->impl().previousViews;
  if (previous.empty()) return false;
  // Set directly, because SetCurrentView would save the view being left and repeated calls would
  // only switch between two views.
  doc->impl().view = previous.back();
  previous.pop_back();
  return true;
}

}  // namespace qob::host::detail

namespace qob::host {

bool ViewRect::contains(const AcGePoint2d& p) const {
  AcGePoint2d lo = minPoint(), hi = maxPoint();
  // The tolerance grows with the view: a height of 1000 allows 1e-6.
  double tol = 1e-9 * std::max(1.0, height);
  return p.x >= lo.x - tol && p.x <= hi.x + tol && p.y >= lo.y - tol && p.y <= hi.y + tol;
}

ViewRect CurrentView(const AcApDocument* document) {
  const AcApDocument* doc = document ? document : CurrentDoc();
  return doc->impl().view;
}

void SetCurrentView(const ViewRect& view, AcApDocument* document) {
  AcApDocument* doc = document ? document : CurrentDoc();
  auto& previous = doc->impl().previousViews;
  previous.push_back(doc->impl().view);
  // The oldest view is dropped once the limit is passed, so the eleventh one pushes out the first.
  if (previous.size() > kMaxSavedViews) previous.erase(previous.begin());
  doc->impl().view = view;
}

ViewRect ViewOf(const AcGePoint2d& min, const AcGePoint2d& max) {
  ViewRect v;
  v.center.set((min.x + max.x) / 2, (min.y + max.y) / 2);
  double w = std::fabs(max.x - min.x), h = std::fabs(max.y - min.y);
  double aspect = static_cast<double>(kScreenWidth) / kScreenHeight;
  // The height must also leave room for the width. With an aspect of 2, a box 10 wide and 3 high
  // needs max(3, 5) = 5.
  v.height = std::max(h, w / aspect);
  // A single point has no size; height 1 keeps the view usable.
  if (v.height <= 0) v.height = 1.0;
  return v;
}

int SavedViewCount(const AcApDocument* document) {
  const AcApDocument* doc = document ? document : CurrentDoc();
  return static_cast<int>(doc->impl().previousViews.size());
}

}  // namespace qob::host

int acedCommand(int type, ...) {
  std::va_list args;
  va_start(args, type);
  std::vector<ResultValue> values = Collect(type, args);
  va_end(args);
  return RunCollected(std::move(values));
}

int acedCommandS(int type, ...) {
  std::va_list args;
  va_start(args, type);
  std::vector<ResultValue> values = Collect(type, args);
  va_end(args);
  return RunCollected(std::move(values));
}

int acedCmd(const resbuf* list) {
  std::vector<ResultValue> values = ToValues(list);
  for (auto& v : values)
    if (v.code == RTDXF0) v.code = RTSTR;
  return Run(values);
}

int acedCmdS(const resbuf* list) { return acedCmd(list); }
