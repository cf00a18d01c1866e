// The entry through which the COM layer creates the application.

#include <cwctype>
#include <memory>
#include <string_view>

#include "platform/spreadsheet/ServerObjects.h"

namespace {
// The lengths are compared first, so one index is valid for both texts. kProgId is in lower case
// already, so only the caller's text is folded.
bool IsApplicationProgId(std::wstring_view progId) {
  constexpr std::wstring_view kProgId = L"excel.application";
  if (progId.size() != kProgId.size()) return false;
  for (std::size_t i = 0; i < progId.size(); ++i)
    if (std::towlower(static_cast<wint_t>(progId[i])) != static_cast<wint_t>(kProgId[i])) return false;
  return true;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT QobComCreateObject(const wchar_t* progId,
                                                                            REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!progId || !IsApplicationProgId(progId)) return CLASS_E_CLASSNOTAVAILABLE;
  if (!(riid == IID_IUnknown || riid == IID_IDispatch)) return E_NOINTERFACE;
  try {
    // Each call builds a fresh AppState; application objects handed out later by CommonMember
    // share it.
    auto* app = new qob::spreadsheet::ApplicationObject(std::make_shared<qob::spreadsheet::AppState>());
    *ppv = static_cast<IDispatch*>(app);
    return S_OK;
  } catch (...) {
    // No exception may pass through this C entry point. *ppv is still null here.
    return E_OUTOFMEMORY;
  }
}
