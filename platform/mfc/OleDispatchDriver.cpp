// COleDispatchDriver: holding, creating and releasing the IDispatch reference.

#include "interfaces/mfc/OleDispatchDriver.h"

#include <new>

#include "interfaces/com/ComApi.h"

COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(nullptr), m_bAutoRelease(TRUE) {}

// The driver takes over the caller's reference and adds none of its own. With bAutoRelease FALSE
// it only borrows the pointer and does not release it.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}

// The copy takes its own reference and always auto-releases, even when the source does not, so
// that the destructor balances the AddRef made here.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc) {
  if (this != &dispatchSrc) {
    LPDISPATCH fresh = dispatchSrc.m_lpDispatch;
    // AddRef comes before the old reference is let go: when both drivers hold the same object,
    // releasing first could destroy it before it is stored again.
    if (fresh) fresh->AddRef();
    ReleaseDispatch();
    m_lpDispatch = fresh;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError) {
  SCODE sc = S_OK;
  try {
    IUnknown* unknown = nullptr;
    sc = CoCreateInstance(clsid, nullptr, CLSCTX_ALL & ~CLSCTX_REMOTE_SERVER, IID_IUnknown,
                          reinterpret_cast<void**>(&unknown));
    if (SUCCEEDED(sc)) {
      sc = OleRun(unknown);
      LPDISPATCH dispatch = nullptr;
      if (SUCCEEDED(sc))
        sc = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
      // The IUnknown reference is given up on success and failure alike; a dispatch pointer from
      // QueryInterface carries its own.
      unknown->Release();
      if (SUCCEEDED(sc) && !dispatch) sc = E_NOINTERFACE;
      if (SUCCEEDED(sc)) {
        // Takes over the reference from QueryInterface without another AddRef. The old object is
        // released only here, so a failed creation leaves the driver as it was.
        AttachDispatch(dispatch, TRUE);
        return TRUE;
      }
    }
  } catch (const std::bad_alloc&) {
    sc = E_OUTOFMEMORY;
  } catch (...) {
    sc = E_UNEXPECTED;
  }
  if (pError) pError->m_sc = sc;
  return FALSE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError) {
  CLSID clsid;
  const SCODE sc = lpszProgID ? CLSIDFromProgID(lpszProgID, &clsid) : E_INVALIDARG;
  if (FAILED(sc)) {
    if (pError) pError->m_sc = sc;
    return FALSE;
  }
  return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

// The caller receives the pointer without a Release and takes over whatever reference the driver
// held.
LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch) {
    LPDISPATCH dispatch = m_lpDispatch;
    // Cleared before Release, so code that re-enters this driver while the object is going away
    // finds no pointer to release twice.
    m_lpDispatch = nullptr;
    if (m_bAutoRelease) dispatch->Release();
  }
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  // A one-character parameter string with its terminator: VT_BSTR is 8, so a string property sends
  // {8, 0}.
  const BYTE params[2] = {static_cast<BYTE>(vtProp), 0};
  std::va_list args;
  va_start(args, vtProp);
  try {
    InvokeHelperV(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp,
                                                      pvProp, nullptr);
}
