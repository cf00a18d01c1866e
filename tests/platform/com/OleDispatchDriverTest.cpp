/*
 * Checks the wrapper that holds an IDispatch pointer and turns typed C++ arguments into Automation
 * calls. InvokeHelper packs the arguments by a string of type codes, calls the object, then
 * converts the result to the requested type or throws. A recording object stands at the other end:
 * it keeps the calls it receives, returns programmed answers and exposes its reference count.
 * These objects live on the stack and start with one reference of their own, so a count of 1 means
 * that no driver or record holds them any more.
 */
#include <gtest/gtest.h>

#include "interfaces/com/ComApi.h"
#include "interfaces/mfc/OleDispatchDriver.h"
#include "interfaces/mfc/OleVariant.h"
#include "tests/excel/RecordingDispatch.h"

using qob::test::Answer;
using qob::test::RecordingDispatch;

TEST(OleDispatchDriver, CreateDispatchFailsWithoutRaising) {
  COleDispatchDriver driver;
  COleException error;
  // The failure is returned as FALSE and its code is put into the exception object passed in;
  // nothing is thrown.
  EXPECT_FALSE(driver.CreateDispatch(L"no.such.server", &error));
  EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  // A null ProgID is refused in the same quiet way, here without an exception object to fill.
  EXPECT_FALSE(driver.CreateDispatch(static_cast<LPCTSTR>(nullptr)));

  qob::com::RegisterClassFunction(L"qob.recorder", [](const wchar_t*, REFIID riid, void** ppv) {
    auto* object = new RecordingDispatch;
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  });
  // Registered, but COM is not initialised on this thread.
  EXPECT_FALSE(driver.CreateDispatch(L"qob.recorder", &error));
  EXPECT_EQ(error.m_sc, CO_E_NOTINITIALIZED);
  qob::com::UnregisterClass(L"qob.recorder");
}

TEST(OleDispatchDriver, CopiesShareAndTheLastHolderReleases) {
  RecordingDispatch object;
  object.AddRef();  // the reference the first driver takes over
  {
    // The constructor adds no reference but takes over the one added above: 1 of the object itself
    // plus 1 for first makes 2.
    COleDispatchDriver first(&object);
    EXPECT_EQ(object.refs, 2u);
    {
      // A copy adds its own reference and gives it back at the end of the block, so the count goes
      // 2, 3, 2.
      COleDispatchDriver copy(first);
      EXPECT_EQ(object.refs, 3u);
      EXPECT_TRUE(copy.m_bAutoRelease);
    }
    EXPECT_EQ(object.refs, 2u);
    // Releasing the old pointer before adding the new reference could destroy the object here if
    // the driver were its last holder.
    first = first;  // self-assignment keeps the object
    EXPECT_EQ(object.refs, 2u);
    EXPECT_EQ(first.m_lpDispatch, &object);

    COleDispatchDriver other;
    other = first;
    EXPECT_EQ(object.refs, 3u);
    RecordingDispatch second;
    // With FALSE the driver borrows the pointer. The count of object falls from 3 to 2, while
    // second stays at 1 through attach and release.
    other.AttachDispatch(&second, FALSE);  // releases the first object, holds without count
    EXPECT_EQ(object.refs, 2u);
    other.ReleaseDispatch();
    EXPECT_EQ(second.refs, 1u);  // not auto-released
    EXPECT_EQ(other.m_lpDispatch, nullptr);
  }
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(object.overReleased, 0);

  // The holder takes over the object's initial reference, and the AddRef below raises the count to
  // 2. Detaching hands the pointer out without releasing it and leaves the holder empty, so its
  // destructor does nothing; the final Release brings the count back to 1.
  COleDispatchDriver holder(&object, TRUE);
  object.AddRef();
  LPDISPATCH detached = holder.DetachDispatch();
  EXPECT_EQ(detached, &object);
  EXPECT_EQ(holder.m_lpDispatch, nullptr);
  detached->Release();
}

TEST(OleDispatchDriver, InvokeHelperBuildsTheArgumentsLastFirst) {
  RecordingDispatch object;
  COleDispatchDriver driver(&object, FALSE);
  // The codes are string literals joined into one list, one code for each argument, in the order
  // of the call. Each must match the C++ type passed at its place.
  static const BYTE params[] = VTS_I2 VTS_I4 VTS_R8 VTS_BSTR VTS_BOOL VTS_VARIANT VTS_DISPATCH VTS_BSTR;
  // Stands for an omitted optional argument and has to arrive as this error value, not be
  // converted.
  COleVariant missing(LONG{DISP_E_PARAMNOTFOUND}, VT_ERROR);
  RecordingDispatch argument;
  driver.InvokeHelper(0x2AA, DISPATCH_METHOD, VT_EMPTY, nullptr, params, short{-5}, 70000L, 2.5,
                      L"name", TRUE, static_cast<const VARIANT*>(&missing),
                      static_cast<IDispatch*>(&argument), static_cast<const wchar_t*>(nullptr));
  // The record lists arguments in the caller's order, so args[0] is the short, although Invoke
  // itself receives them last first.
  ASSERT_EQ(object.calls.size(), 1u);
  const auto& call = object.calls[0];
  EXPECT_EQ(call.id, 0x2AA);
  EXPECT_EQ(call.flags, DISPATCH_METHOD);
  // VT_EMPTY with a null result pointer means that the caller wants no return value.
  EXPECT_FALSE(call.wantedResult);
  EXPECT_TRUE(call.named.empty());
  ASSERT_EQ(call.args.size(), 8u);
  EXPECT_EQ(call.args[0].vt, VT_I2);
  EXPECT_EQ(call.args[0].iVal, -5);
  EXPECT_EQ(call.args[1].vt, VT_I4);
  EXPECT_EQ(call.args[1].lVal, 70000);
  EXPECT_EQ(call.args[2].dblVal, 2.5);
  EXPECT_EQ(call.args[3].vt, VT_BSTR);
  EXPECT_STREQ(call.args[3].bstrVal, L"name");
  EXPECT_EQ(call.args[4].vt, VT_BOOL);
  // TRUE is 1 in C++ but true is -1 in a VARIANT, so the value is translated, not copied.
  EXPECT_EQ(call.args[4].boolVal, VARIANT_TRUE);
  EXPECT_EQ(call.args[5].vt, VT_ERROR);
  EXPECT_EQ(call.args[5].scode, DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(call.args[6].pdispVal, &argument);
  EXPECT_EQ(call.args[7].vt, VT_BSTR);
  // A null string stays a string argument with a null pointer; it does not become a missing
  // argument.
  EXPECT_EQ(call.args[7].bstrVal, nullptr);
  // Passed without an added reference (the record holds one while it lives).
  object.calls.clear();
  EXPECT_EQ(argument.refs, 1u);
}

// Automation expects the new value of a property put to be marked with DISPID_PROPERTYPUT. Just
// the last argument gets the name; the index before it stays positional.
TEST(OleDispatchDriver, PropertyPutNamesItsValue) {
  RecordingDispatch object;
  COleDispatchDriver driver(&object, FALSE);
  static const BYTE params[] = VTS_VARIANT VTS_VARIANT;
  COleVariant index(short{1}), value(L"v");
  driver.InvokeHelper(0xAA, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params,
                      static_cast<const VARIANT*>(&index), static_cast<const VARIANT*>(&value));
  const auto& call = object.calls.at(0);
  EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(call.named, std::vector<DISPID>{DISPID_PROPERTYPUT});
  EXPECT_STREQ(call.args.at(1).bstrVal, L"v");
}

TEST(OleDispatchDriver, ResultsAreConvertedAndOwnedByTheCaller) {
  RecordingDispatch child;  // outlives the answer that refers to it
  RecordingDispatch object;
  COleDispatchDriver driver(&object, FALSE);
  object.OnResult(1, _variant_t(L"12"));
  long number = 0;
  // The server answers with the text "12" and the caller asks for VT_I4, so the driver converts
  // before it stores the number.
  driver.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &number, nullptr);
  EXPECT_EQ(number, 12);

  object.OnResult(2, _variant_t(short{3}));
  BOOL flag = FALSE;
  driver.InvokeHelper(2, DISPATCH_PROPERTYGET, VT_BOOL, &flag, nullptr);
  // The short 3 becomes the VARIANT true value -1 and then the C++ TRUE, which is 1.
  EXPECT_EQ(flag, TRUE);

  object.OnResult(3, _variant_t(2.5));
  CString text;
  driver.InvokeHelper(3, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
  EXPECT_EQ(text, CString(L"2.5"));

  object.OnResult(4, _variant_t(static_cast<IDispatch*>(&child)));
  EXPECT_EQ(child.refs, 2u);  // the programmed answer holds one
  IDispatch* got = nullptr;
  // The caller gets a reference of its own beside the one in the programmed answer: 1 + 1 + 1 = 3.
  // It must release that reference, as done below.
  driver.InvokeHelper(4, DISPATCH_PROPERTYGET, VT_DISPATCH, &got, nullptr);
  EXPECT_EQ(got, &child);
  EXPECT_EQ(child.refs, 3u);  // one for the caller
  got->Release();

  object.OnResult(5, _variant_t(L"x"));
  VARIANT raw;
  driver.InvokeHelper(5, DISPATCH_PROPERTYGET, VT_VARIANT, &raw, nullptr);
  EXPECT_EQ(raw.vt, VT_BSTR);  // unchanged type
  // A raw VARIANT result hands over its string as well, so the caller has to clear it.
  VariantClear(&raw);

  try {
    // The call itself succeeds, but "x" is not a number; the failed conversion of the result is
    // reported as an exception too.
    driver.InvokeHelper(5, DISPATCH_PROPERTYGET, VT_R8, &raw.dblVal, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, DISP_E_TYPEMISMATCH);
  }
}

TEST(OleDispatchDriver, ServerErrorsBecomeTheTwoExceptions) {
  RecordingDispatch object;
  COleDispatchDriver driver(&object, FALSE);
  // A server may fill in the error details at once or leave a callback that fills them later. Both
  // ways must give the same exception contents.
  for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "deferred fill-in" : "filled at once");
    Answer raised;
    raised.hr = DISP_E_EXCEPTION;
    raised.scode = static_cast<SCODE>(0x800A03ECu);
    raised.source = L"Spreadsheet";
    raised.description = L"Cannot open the file.";
    raised.helpFile = L"help.chm";
    raised.helpContext = 7;
    raised.deferred = deferred;
    // The second round sets a new answer for the same member, so the deferred form replaces the
    // first one.
    object.On(0x2AA, raised);
    try {
      driver.InvokeHelper(0x2AA, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
      ADD_FAILURE() << "no exception";
    } catch (const COleDispatchException& e) {
      EXPECT_EQ(e.m_scError, static_cast<SCODE>(0x800A03ECu));
      EXPECT_EQ(e.m_strSource, CString(L"Spreadsheet"));
      EXPECT_EQ(e.m_strDescription, CString(L"Cannot open the file."));
      EXPECT_EQ(e.m_strHelpFile, CString(L"help.chm"));
      EXPECT_EQ(e.m_dwHelpContext, 7u);
    }
  }
  // A server may give its own error code (wCode) instead of an scode.
  Answer coded;
  // DISP_E_EXCEPTION says that the details are in the EXCEPINFO. Here they carry wCode 1004, so
  // m_scError stays 0.
  coded.hr = DISP_E_EXCEPTION;
  coded.wCode = 1004;
  coded.source = L"Spreadsheet";
  coded.description = L"Application-defined error.";
  object.On(0x2AB, coded);
  try {
    driver.InvokeHelper(0x2AB, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const COleDispatchException& e) {
    EXPECT_EQ(e.m_wCode, 1004);
    EXPECT_EQ(e.m_scError, 0);
    EXPECT_EQ(e.m_strDescription, CString(L"Application-defined error."));
  }
  Answer failed;
  // A plain failure code brings no details from the server, so the simpler exception type carries
  // the HRESULT in m_sc.
  failed.hr = DISP_E_MEMBERNOTFOUND;
  object.On(9, failed);
  try {
    long ignored = 0;
    driver.InvokeHelper(9, DISPATCH_PROPERTYGET, VT_I4, &ignored, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, DISP_E_MEMBERNOTFOUND);
  }
  EXPECT_EQ(driver.m_lpDispatch, &object);  // unchanged by a failed call
}

// Without an object InvokeHelper neither calls nor throws, but it still resets the result to zero,
// an empty string or null. The starting values 5, "old" and 1 would show through if the output
// were left untouched.
TEST(OleDispatchDriver, ADriverWithoutObjectReachesNothing) {
  COleDispatchDriver driver;
  long number = 5;
  driver.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &number, nullptr);
  EXPECT_EQ(number, 0);
  CString text(L"old");
  driver.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
  EXPECT_TRUE(text.IsEmpty());
  IDispatch* object = reinterpret_cast<IDispatch*>(1);
  driver.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_DISPATCH, &object, nullptr);
  EXPECT_EQ(object, nullptr);
}

TEST(OleDispatchDriver, LongArgumentsMustFit32Bits) {
  RecordingDispatch object;
  COleDispatchDriver driver(&object, FALSE);
  static const BYTE params[] = VTS_I4;
  // A long has 64 bits here, while VT_I4 holds at most 2147483647. The value 5000000000 is refused
  // before the object is called, so it cannot arrive cut down to its low 32 bits.
  EXPECT_THROW(driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, params, 5000000000L),
               COleException);
  EXPECT_TRUE(object.calls.empty());
}
