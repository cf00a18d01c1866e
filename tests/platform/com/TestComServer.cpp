// A tiny in-process server library for the class registry tests.

#include <cwchar>

#include "interfaces/com/ComServer.h"

namespace {

// Its one member returns a fixed number, by which a test can tell that the object came from this
// library.
class Answer : public qob::com::DispatchObject {
 protected:
  HRESULT InvokeMember(DISPID id, WORD, const qob::com::DispArgs&, VARIANT* result,
                       EXCEPINFO*) override {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    return qob::com::SetResult(result, LONG{4711});
  }
};

}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name. The caller receives
// the one remaining reference.
extern "C" HRESULT QobComCreateObject(const wchar_t* progId, REFIID riid, void** ppv) {
  if (std::wcscmp(progId, L"qob.testserver") != 0) return CLASS_E_CLASSNOTAVAILABLE;
  auto* object = new Answer;
  const HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}
