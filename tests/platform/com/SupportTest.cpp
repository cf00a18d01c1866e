/*
 * Checks the C++ helpers around strings, variants and interface pointers, and then the base class
 * for writing Automation objects. The helpers manage ownership by themselves and report failures
 * as _com_error. The base class takes a raw Invoke call, puts the arguments into the caller's
 * order, separates the value of a property put and passes the rest to InvokeMember. Echo records
 * what arrives there, so the tests can compare both sides.
 */
#include <gtest/gtest.h>

#include "interfaces/com/ComServer.h"
#include "interfaces/com/ComSupport.h"
#include "tests/excel/RecordingDispatch.h"

TEST(ComSupport, BstrSharesAndDetaches) {
  _bstr_t a(L"abc");
  _bstr_t b = a;
  // Copying shares one string buffer, so both objects return the same pointer.
  EXPECT_EQ(a.GetBSTR(), b.GetBSTR());
  EXPECT_EQ(b.length(), 3u);
  BSTR owned = b.Detach();  // shared: a copy is handed out
  EXPECT_NE(owned, a.GetBSTR());
  SysFreeString(owned);
  EXPECT_STREQ((a + _bstr_t(L"d")).c_str(), L"abcd");
  EXPECT_STREQ(_bstr_t().c_str(), L"");
  EXPECT_STREQ(_bstr_t("\xD6\xD0").c_str(), L"\u4E2D");  // from the ANSI code page
}

TEST(ComSupport, VariantConvertsAndThrowsComError) {
  _variant_t number(L"42");
  EXPECT_EQ(static_cast<LONG>(number), 42);
  EXPECT_DOUBLE_EQ(static_cast<double>(_variant_t(LONG{3})), 3.0);
  _variant_t text(L"x");
  try {
    // "x" is a valid variant but not a number, so the cast throws; the outer cast to void discards
    // the unused result.
    static_cast<void>(static_cast<double>(text));
    ADD_FAILURE() << "no exception";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    EXPECT_STREQ(e.ErrorMessage(), L"Type mismatch.");
  }
  _variant_t missing(LONG{DISP_E_PARAMNOTFOUND}, VT_ERROR);
  EXPECT_EQ(missing.vt, VT_ERROR);
  // The value does not fit the 32 bits of a VT_I4, so construction throws instead of cutting it.
  EXPECT_THROW(_variant_t(5000000000L), _com_error);
  _variant_t moved(std::move(text));
  // Moving hands over the string and leaves the source empty, so the string is freed once.
  EXPECT_EQ(text.vt, VT_EMPTY);
  EXPECT_STREQ(moved.bstrVal, L"x");
}

TEST(ComSupport, ComPtrCountsReferences) {
  qob::test::RecordingDispatch object;
  {
    IDispatchPtr a(&object);
    // Unlike a driver that takes over a reference, the smart pointer adds one: 1 of the object
    // plus 1 makes 2.
    EXPECT_EQ(object.refs, 2u);
    IDispatchPtr b = a;
    EXPECT_EQ(object.refs, 3u);
    b = a;  // same object
    EXPECT_EQ(object.refs, 3u);
    a = nullptr;
    EXPECT_EQ(object.refs, 2u);
  }
  EXPECT_EQ(object.refs, 1u);
  IDispatchPtr empty;
  // The arrow operator checks for null and throws before any member is reached.
  EXPECT_THROW(empty->AddRef(), _com_error);
}

namespace {

// Member 2 raises an error; any other member records its arguments as text, with "-" for an
// omitted one, and returns their number.
class Echo : public qob::com::DispatchObject {
 public:
  std::vector<std::wstring> seen;
  bool putSeen = false;

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, const qob::com::DispArgs& args, VARIANT* result,
                       EXCEPINFO* excep) override {
    if (id == 2) return qob::com::RaiseException(excep, L"Echo", L"refused", E_INVALIDARG);
    seen.clear();
    for (UINT i = 0; i < args.Count(); ++i)
      seen.push_back(args.IsMissing(i) ? L"-" : std::wstring(_bstr_t(*args.At(i)).c_str()));
    // The new value of a property put is reached through PutValue and is not among the counted
    // arguments.
    putSeen = (flags & DISPATCH_PROPERTYPUT) && args.PutValue();
    return qob::com::SetResult(result, LONG(args.Count()));
  }
  DISPID MemberId(std::wstring_view name) const override { return name == L"Echo" ? 1 : DISPID_UNKNOWN; }
};

}  // namespace

TEST(DispatchObject, ArgumentsComeInTheCallersOrder) {
  auto* echo = new Echo;
  VARIANT args[3];
  for (VARIANT& a : args) VariantInit(&a);
  // Invoke order: last first.
  args[0].vt = VT_I4; args[0].lVal = 3;
  args[1].vt = VT_ERROR; args[1].scode = DISP_E_PARAMNOTFOUND;
  args[2].vt = VT_I4; args[2].lVal = 1;
  // Three arguments, none of them named. Storage order 3, missing, 1 is therefore seen as 1,
  // missing, 3.
  DISPPARAMS params{args, nullptr, 3, 0};
  _variant_t result;
  ASSERT_EQ(echo->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(echo->seen, (std::vector<std::wstring>{L"1", L"-", L"3"}));

  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS putParams{args, &put, 3, 1};  // args[0] is the new value
  ASSERT_EQ(echo->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &putParams, nullptr, nullptr, nullptr), S_OK);
  EXPECT_TRUE(echo->putSeen);
  // args[0], the 3, was taken out as the new value, so two arguments remain.
  EXPECT_EQ(echo->seen, (std::vector<std::wstring>{L"1", L"-"}));

  // A name other than DISPID_PROPERTYPUT is refused, since the base class cannot place such an
  // argument.
  DISPID other = 5;
  DISPPARAMS named{args, &other, 3, 1};
  EXPECT_EQ(echo->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &named, nullptr, nullptr, nullptr),
            DISP_E_NONAMEDARGS);

  EXCEPINFO info;
  DISPPARAMS none;
  EXPECT_EQ(echo->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &info, nullptr), DISP_E_EXCEPTION);
  EXPECT_STREQ(info.bstrSource, L"Echo");
  EXPECT_STREQ(info.bstrDescription, L"refused");
  EXPECT_EQ(info.scode, E_INVALIDARG);
  // The strings in the EXCEPINFO belong to the caller after a failed Invoke.
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);

  wchar_t name[] = L"Echo";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(echo->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  // The object was made with one reference and no call kept another, so this Release destroys it.
  EXPECT_EQ(echo->Release(), 0u);
}
