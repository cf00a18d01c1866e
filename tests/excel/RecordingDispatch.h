#pragma once
// A dispatch object for tests: records every Invoke (DISPID, flags, the
// arguments in the caller's order with their types, the named DISPIDs and
// whether a result was asked for) and answers what the test programmed:
// a result value, a failing HRESULT, or a dispatch exception (optionally
// with deferred fill-in).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "interfaces/com/ComSupport.h"
#include "interfaces/com/ComTypes.h"

namespace qob::test {

struct RecordedCall {
  DISPID id = 0;
  WORD flags = 0;
  std::vector<_variant_t> args;    // caller's order; a put value is the last one
  std::vector<DISPID> named;       // rgdispidNamedArgs
  bool wantedResult = false;
};

struct Answer {
  HRESULT hr = S_OK;
  _variant_t value;                // returned when the call wants a result
  // For hr == DISP_E_EXCEPTION:
  WORD wCode = 0;
  SCODE scode = 0;
  std::wstring source;
  std::wstring description;
  std::wstring helpFile;
  DWORD helpContext = 0;
  bool deferred = false;           // texts filled in by pfnDeferredFillIn
};

class RecordingDispatch : public IDispatch {
 public:
  RecordingDispatch() = default;
  RecordingDispatch(const RecordingDispatch&) = delete;
  RecordingDispatch& operator=(const RecordingDispatch&) = delete;
  virtual ~RecordingDispatch() = default;

  // Programs the answer for (DISPID, flags); flags 0 matches any kind.
  void On(DISPID id, Answer answer, WORD flags = 0) { m_answers[{id, flags}] = std::move(answer); }
  void OnResult(DISPID id, _variant_t value, WORD flags = 0) {
    Answer answer;
    answer.value = std::move(value);
    On(id, std::move(answer), flags);
  }
  // Called for every call after recording; may change the answer.
  std::function<void(const RecordedCall&, Answer&)> onCall;

  std::vector<RecordedCall> calls;
  ULONG refs = 1;
  bool deleted = false;     // set when the count reached zero (object kept for inspection)

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    if (refs == 0) {
      ++overReleased;
      return 0;
    }
    if (--refs == 0) deleted = true;
    return refs;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep, UINT*) override {
    RecordedCall call;
    call.id = id;
    call.flags = flags;
    call.wantedResult = result != nullptr;
    if (params) {
      for (UINT i = 0; i < params->cArgs; ++i)
        call.args.emplace_back(params->rgvarg[params->cArgs - 1 - i]);
      for (UINT i = 0; i < params->cNamedArgs; ++i) call.named.push_back(params->rgdispidNamedArgs[i]);
    }
    calls.push_back(call);
    Answer answer;
    if (auto it = m_answers.find({id, flags}); it != m_answers.end())
      answer = it->second;
    else if (auto any = m_answers.find({id, 0}); any != m_answers.end())
      answer = any->second;
    if (onCall) onCall(calls.back(), answer);
    if (answer.hr == DISP_E_EXCEPTION && excep) {
      *excep = EXCEPINFO{};
      excep->wCode = answer.wCode;
      excep->scode = answer.scode;
      excep->dwHelpContext = answer.helpContext;
      s_pending = answer;
      if (answer.deferred)
        excep->pfnDeferredFillIn = &FillIn;
      else
        FillIn(excep);
    }
    if (SUCCEEDED(answer.hr) && result) {
      VariantInit(result);
      VariantCopy(result, &answer.value);
    }
    return answer.hr;
  }

  int overReleased = 0;

 private:
  static HRESULT FillIn(EXCEPINFO* excep) {
    excep->bstrSource = SysAllocString(s_pending.source.c_str());
    excep->bstrDescription = SysAllocString(s_pending.description.c_str());
    excep->bstrHelpFile = s_pending.helpFile.empty() ? nullptr : SysAllocString(s_pending.helpFile.c_str());
    excep->pfnDeferredFillIn = nullptr;
    return S_OK;
  }
  static inline Answer s_pending;
  std::map<std::pair<DISPID, WORD>, Answer> m_answers;
};

}  // namespace qob::test
