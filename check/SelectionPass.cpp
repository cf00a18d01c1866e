/*
 * Runs one interactive pick and reports how the user ended it. SelectionPass stores the keywords,
 * registers the message filter and blocks in the host's selection. Meanwhile the filter rewrites
 * ending keys and leaves a status in a file-level variable, which SelectionPass reads once the
 * selection returns.
 */
#include "check/SelectionPass.h"

#include <string>

#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/Editor.h"

namespace QobChkFuncExport {
namespace {

// Shared with the filter while a pass runs.
std::wstring g_keywords;
int g_pendingStatus = 0;
int g_messagesSeen = 0;

constexpr UINT kKeyDown = 0x0100;
constexpr UINT kRightButtonDown = 0x0204;
constexpr WPARAM kEnterKey = 13;
constexpr WPARAM kSpaceKey = 32;

// Registers the filter for the lifetime of the guard.
class FilterRegistration {
 public:
  FilterRegistration() { acedRegisterFilterWinMsg(SelectionMessageFilter); }
  FilterRegistration(const FilterRegistration&) = delete;
  FilterRegistration& operator=(const FilterRegistration&) = delete;
  ~FilterRegistration() { acedRemoveFilterWinMsg(SelectionMessageFilter); }
};

// A key-down message carries a virtual-key code, which for letters is the capital's code. Letter
// keywords must therefore be capitals: 'U' is 85 and matches the U key, with or without Shift.
bool IsKeyword(WPARAM key) {
  for (wchar_t c : g_keywords)
    if (static_cast<WPARAM>(c) == key) return true;
  return false;
}

}  // namespace

bool SelectionMessageFilter(MSG* message) {
  if (message == nullptr || acdbHostApplicationServices()->workingDatabase() == nullptr) return false;
  ++g_messagesSeen;
  if (message->message == kKeyDown) {
    if (message->wParam == kEnterKey || message->wParam == kSpaceKey) {
      message->wParam = kSpaceKey;
      g_pendingStatus = RTNONE;
    } else if (IsKeyword(message->wParam)) {
      // The character must be saved before wParam is overwritten with Space.
      const wchar_t echo[2] = {static_cast<wchar_t>(message->wParam), L'\0'};
      acutPrintf(L"%ls", echo);
      message->wParam = kSpaceKey;
      g_pendingStatus = RTKWORD;
    }
  } else if (message->message == kRightButtonDown) {
    message->wParam = 0x20;
    g_pendingStatus = RTNONE;
  }
  return false;
}

int SelectionPass(TPickEntSet& set, const wchar_t* prompt, const TRBList& filter, const wchar_t* keywords,
                  bool* userActed) {
  g_keywords = keywords != nullptr ? keywords : L"";
  g_messagesSeen = 0;
  FilterRegistration registration;
  const wchar_t* const prompts[2] = {prompt != nullptr ? prompt : L"", L""};
  const int selected = set.Get(L":S:$", prompts, nullptr, filter);
  if (userActed != nullptr) *userActed = g_messagesSeen > 0;
  // A pending status outranks the selection's own result, and is cleared so that it is not
  // reported again by the next pass.
  if (g_pendingStatus == RTKWORD || g_pendingStatus == RTNONE) {
    const int status = g_pendingStatus;
    g_pendingStatus = 0;
    return status;
  }
  if (selected == RTNORM) return RTNORM;
  if (selected == RTCAN) return RTCAN;
  return RTERROR;
}

}  // namespace QobChkFuncExport
