/*
 * Exercises the per-thread initialisation count and the class registry that turns a ProgID into a
 * CLSID and then into an object. A class comes either from a function registered in the process or
 * from a server library named by file. The registry outlives a single test, so tests that register
 * a class unregister it at their end. The fixture does the same for the initialisation count,
 * which must be zero when a test begins.
 */
#include <gtest/gtest.h>

#include <thread>

#include "interfaces/com/ComApi.h"
#include "interfaces/com/ComServer.h"
#include "interfaces/com/ComSupport.h"

namespace {

// The live count shows from outside when an object is really destroyed, which a reference count
// returned by Release would not prove.
class Counter : public qob::com::DispatchObject {
 public:
  static inline int live = 0;
  Counter() { ++live; }
  ~Counter() override { --live; }

 protected:
  HRESULT InvokeMember(DISPID id, WORD, const qob::com::DispArgs&, VARIANT* result,
                       EXCEPINFO*) override {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    return qob::com::SetResult(result, LONG{99});
  }
};

// The new object starts with one reference and QueryInterface adds the caller's. Releasing the
// first leaves the caller as sole owner, or destroys the object if the interface was refused.
HRESULT CreateCounter(const wchar_t*, REFIID riid, void** ppv) {
  auto* object = new Counter;
  const HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

class ComRuntime : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(qob::com::ThreadInitCount(), 0u); }
  // Undoes initialisations a test left open, also after a failed assertion, so that the next SetUp
  // finds zero.
  void TearDown() override {
    while (qob::com::ThreadInitCount()) CoUninitialize();
  }
};

}  // namespace

TEST_F(ComRuntime, InitialisationIsCountedPerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(qob::com::ThreadInitCount(), 2u);
  std::thread other([] {
    EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // CoInitialize made this thread single-threaded, and the model cannot change while it is
    // initialised. The refused call adds no count, so one CoUninitialize is enough.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
  });
  other.join();
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
  CoUninitialize();  // unbalanced: ignored
  EXPECT_EQ(qob::com::ThreadInitCount(), 0u);
  EXPECT_EQ(CoInitialize(nullptr), S_OK);  // a fresh start again
  CoUninitialize();
}

TEST_F(ComRuntime, UnknownProgIdIsNotRegistered) {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(L"no.such.server", &clsid), REGDB_E_CLASSNOTREG);
  EXPECT_TRUE(clsid == GUID_NULL);
  CoInitialize(nullptr);
  IDispatchPtr object;
  EXPECT_EQ(object.CreateInstance(L"no.such.server"), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(object);
}

TEST_F(ComRuntime, CreationNeedsAnInitialisedThread) {
  ASSERT_EQ(qob::com::RegisterClassFunction(L"Qob.Counter", &CreateCounter), S_OK);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(L"qob.counter", &clsid), S_OK);  // any case
  // The non-null start value proves that a failed creation writes null to the output.
  IDispatch* object = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&object)),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  CoInitialize(nullptr);
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(Counter::live, 1);
  // CreateCounter kept no reference, so this one Release takes live from 1 to 0.
  object->Release();
  EXPECT_EQ(Counter::live, 0);
  qob::com::UnregisterClass(L"Qob.Counter");
  EXPECT_EQ(CLSIDFromProgID(L"qob.counter", &clsid), REGDB_E_CLASSNOTREG);
}

TEST_F(ComRuntime, ServerLibrariesAreLoadedOnFirstUse) {
  CoInitialize(nullptr);
  // Found by file name beside libqob_com.so.
  ASSERT_EQ(qob::com::RegisterServerLibrary(L"qob.testserver", "libqob_test_com_server.so"), S_OK);
  IDispatchPtr object;
  ASSERT_EQ(object.CreateInstance(L"qob.testserver"), S_OK);
  DISPPARAMS none;
  _variant_t result;
  ASSERT_EQ(object->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(static_cast<LONG>(result), 4711);
  object.Release();

  // Registration succeeds although the library cannot be found; the error appears at the first
  // creation.
  ASSERT_EQ(qob::com::RegisterServerLibrary(L"qob.missing", "libqob_no_such_server.so"), S_OK);
  EXPECT_EQ(object.CreateInstance(L"qob.missing"), CO_E_DLLNOTFOUND);
  qob::com::UnregisterClass(L"qob.testserver");
  qob::com::UnregisterClass(L"qob.missing");
}

TEST_F(ComRuntime, ExcelApplicationIsRegisteredByDefault) {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(L"excel.application", &clsid), S_OK);
  EXPECT_EQ(CLSIDFromProgID(L"Excel.Application", &clsid), S_OK);
}

TEST_F(ComRuntime, ClassIdentifiersFromText) {
  CLSID clsid;
  ASSERT_EQ(CLSIDFromString(L"{00020400-0000-0000-C000-000000000046}", &clsid), S_OK);
  EXPECT_TRUE(clsid == IID_IDispatch);
  // The last group has 11 digits instead of 12, so the text is refused.
  EXPECT_EQ(CLSIDFromString(L"{00020400-0000-0000-C000-00000000004}", &clsid), CO_E_CLASSSTRING);
}
