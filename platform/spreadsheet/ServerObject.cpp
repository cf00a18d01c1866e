/*
 * Wraps the calls on every automation object. A name is turned into an id by MemberId from the
 * table of the derived class, and InvokeMember passes that id to the derived Call. Whatever Call
 * throws becomes an HRESULT with exception details, after the result is cleared so that no partly
 * filled value reaches the caller.
 */
#include <cwctype>
#include <exception>
#include <new>

#include "platform/spreadsheet/DispatchSupport.h"
#include "platform/spreadsheet/ServerObjects.h"

namespace qob::spreadsheet {

using qob::com::DispArgs;

HRESULT ServerObject::InvokeMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result,
                                   EXCEPINFO* info) {
  if (app_->quit) return RaiseDisconnected(info);
  // No member here takes an object by reference.
  if (flags & DISPATCH_PROPERTYPUTREF) return DISP_E_MEMBERNOTFOUND;
  // The order of the handlers matters: std::bad_alloc derives from std::exception and must be
  // caught before it to keep its own error code.
  try {
    return Call(id, flags, args, result, info);
  } catch (const SheetError& error) {
    if (result) VariantClear(result);
    return Raise(info, error);
  } catch (const Disconnected&) {
    if (result) VariantClear(result);
    return RaiseDisconnected(info);
  } catch (const std::bad_alloc&) {
    if (result) VariantClear(result);
    return Raise(info, L"Not enough memory.", E_OUTOFMEMORY);
  } catch (const std::exception& error) {
    // Nothing else may cross the automation boundary as a C++ exception.
    if (result) VariantClear(result);
    return Raise(info, ToWide(error.what()));
  } catch (...) {
    if (result) VariantClear(result);
    return Raise(info, L"Unexpected error.", E_UNEXPECTED);
  }
}

DISPID ServerObject::MemberId(std::wstring_view name) const {
  for (const MemberName& m : Names()) {
    std::wstring_view known = m.name;
    if (known.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i)
      same = std::towlower(static_cast<wint_t>(known[i])) == std::towlower(static_cast<wint_t>(name[i]));
    if (same) return m.id;
  }
  return DISPID_UNKNOWN;
}

HRESULT ServerObject::CommonMember(DISPID id, WORD flags, VARIANT* result) {
  if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
  switch (id) {
    // The new object shares app_, so it sees the same quit flag as this one.
    case 0x94: return ReturnObject(result, new ApplicationObject(app_));
    case 0x95: return qob::com::SetResult(result, static_cast<LONG>(0x5843454C));  // "XCEL"
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

}  // namespace qob::spreadsheet
