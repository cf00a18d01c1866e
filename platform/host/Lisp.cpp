// LISP functions defined per document, their invocation and results.

#include "platform/host/DocumentImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

// Keeps a table of LISP functions in each document and runs them inside the module that defined
// them. InvokeLisp finds the entry by name, puts its code and arguments into the Session and sends
// the module a message. While handling it, the module reads acedGetFunCode and acedGetArgs and
// answers through the acedRet functions, which fill the result that InvokeLisp hands back.
int acedDefun(const wchar_t* name, int functionCode) {
  if (!name || !*name || functionCode < 0) return RTERROR;
  auto& fns = CurrentDoc()->impl().lispFunctions;
  void* app = CurrentApp();
  for (auto& f : fns)
    if (EqualNoCase(f.name, name)) {
      // Redefining a name replaces its code and owning module, so a document holds one entry for
      // each name.
      f.code = functionCode;
      f.app = app;
      return RTNORM;
    }
  fns.push_back({name, functionCode, app});
  return RTNORM;
}

// Both name and code must match, so a function since redefined under another code stays.
int acedUndef(const wchar_t* name, int functionCode) {
  if (!name) return RTERROR;
  auto& fns = CurrentDoc()->impl().lispFunctions;
  for (auto it = fns.begin(); it != fns.end(); ++it)
    if (EqualNoCase(it->name, name) && it->code == functionCode) {
      fns.erase(it);
      return RTNORM;
    }
  return RTERROR;
}

int acedGetFunCode() {
  Session& s = TheSession();
  return s.invoking ? s.funCode : RTERROR;
}

resbuf* acedGetArgs() { return TheSession().funArgs; }

namespace {
// Refuses outside an invocation. A second call in the same invocation overwrites the first.
int Return(int type, std::vector<ResultValue> value = {}) {
  Session& s = TheSession();
  if (!s.invoking) return RTERROR;
  s.lispResult.returned = true;
  s.lispResult.type = type;
  s.lispResult.value = std::move(value);
  return RTNORM;
}
}  // namespace

int acedRetVoid() { return Return(RTVOID); }
int acedRetNil() { return Return(RTNIL); }
int acedRetT() { return Return(RTT); }
int acedRetInt(int value) { return Return(RTSHORT, {ResultValue::Integer(RTSHORT, value)}); }
int acedRetReal(ads_real value) { return Return(RTREAL, {ResultValue::Real(RTREAL, value)}); }
int acedRetStr(const wchar_t* value) { return Return(RTSTR, {ResultValue::Text(RTSTR, value ? value : L"")}); }
int acedRetPoint(const ads_point value) {
  if (!value) return RTERROR;
  return Return(RT3DPOINT, {ResultValue::Point(RT3DPOINT, value[0], value[1], value[2])});
}
int acedRetList(const resbuf* list) { return Return(RTLB, ToValues(list)); }

namespace qob::host {

LispResult InvokeLisp(const wchar_t* name, const resbuf* args) {
  LispResult failed;
  if (!name) return failed;
  // Points into the document's vector, so it must not be used once the module runs: a call to
  // acedDefun there may reallocate the vector.
  const AcApDocument::Impl::LispFunction* fn = nullptr;
  for (const auto& f : CurrentDoc()->impl().lispFunctions)
    if (EqualNoCase(f.name, name)) fn = &f;
  if (!fn) return failed;
  Session& s = TheSession();
  // Save an invocation in progress (a function may invoke another).
  int savedCode = s.funCode;
  resbuf* savedArgs = s.funArgs;
  bool savedInvoking = s.invoking;
  LispResult savedResult = s.lispResult;
  s.funCode = fn->code;
  // The callee gets its own copy, released below; the caller's chain stays the caller's.
  s.funArgs = CopyChain(args);
  s.invoking = true;
  s.lispResult = LispResult{};
  AcRx::AppRetCode rc = AcRx::kRetError;
  bool sent = SendToApp(fn->app, AcRx::kInvkSubrMsg, rc);
  // Taken before the saved state returns, which overwrites the session's result.
  LispResult result = s.lispResult;
  result.status = sent && rc == AcRx::kRetOK ? RTNORM : RTERROR;
  // Must precede the restore, or the outer invocation's arguments would be freed instead.
  acutRelRb(s.funArgs);
  s.funCode = savedCode;
  s.funArgs = savedArgs;
  s.invoking = savedInvoking;
  s.lispResult = savedResult;
  return result;
}

std::vector<std::pair<std::wstring, int>> LispFunctions(const AcApDocument* document) {
  const AcApDocument* doc = document ? document : CurrentDoc();
  std::vector<std::pair<std::wstring, int>> out;
  for (const auto& f : doc->impl().lispFunctions) out.emplace_back(f.name, f.code);
  return out;
}

}  // namespace qob::host
