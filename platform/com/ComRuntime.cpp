// COM run time: per-thread initialisation and object creation.

#include <cwchar>
#include <cwctype>

#include "interfaces/com/ComApi.h"
#include "interfaces/com/ComSupport.h"
#include "platform/com/ClassRegistry.h"

namespace {

// Gives each thread a count of its COM initialisations and refuses to create objects while that
// count is zero. Names and GUID strings are first resolved to a CLSID, by the class registry or by
// the parser here, and CoCreateInstance then asks the registry for the object. The count and mode
// are thread-local, so they need no lock, and initialising one thread does nothing for another.
struct ThreadState {
  ULONG count = 0;
  DWORD mode = 0;
};

thread_local ThreadState t_com;

int HexValue(wchar_t ch) {
  if (ch >= L'0' && ch <= L'9') return ch - L'0';
  ch = static_cast<wchar_t>(std::towlower(ch));
  if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
  return -1;
}

// Reads "{8-4-4-4-12}" hex digits into a GUID.
bool ParseGuid(const wchar_t* text, GUID& out) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  // The length 38 is 32 digits, 4 hyphens and 2 braces. Checking it first keeps the reads below
  // within the string.
  if (std::wcslen(text) != 38 || text[0] != L'{' || text[37] != L'}') return false;
  std::uint8_t bytes[16];
  int byte = 0;
  const wchar_t* p = text + 1;
  for (int g = 0; g < 5; ++g) {
    for (int i = 0; i < kGroups[g]; i += 2) {
      const int hi = HexValue(p[0]), lo = HexValue(p[1]);
      if (hi < 0 || lo < 0) return false;
      bytes[byte++] = static_cast<std::uint8_t>(hi * 16 + lo);
      p += 2;
    }
    // The hyphen is consumed only after the first four groups; after the last one p stands on the
    // closing brace.
    if (g < 4 && *p++ != L'-') return false;
  }
  // The bytes are in the order of the text and are joined by shifts, so the result does not depend
  // on the host's byte order: "00020400" gives 0x00020400. Nothing is written to out before the
  // whole text has parsed.
  out.Data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
              (std::uint32_t{bytes[2]} << 8) | bytes[3];
  out.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  out.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  for (int i = 0; i < 8; ++i) out.Data4[i] = bytes[8 + i];
  return true;
}

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
  // Only the apartment bit is compared; other flags do not affect the mode.
  const DWORD mode = coInit & COINIT_APARTMENTTHREADED;
  if (t_com.count > 0) {
    // A refused call does not raise the count, so it must not be paired with CoUninitialize. Once
    // the count is back at zero, the thread may choose another mode.
    if (t_com.mode != mode) return RPC_E_CHANGED_MODE;
    ++t_com.count;
    return S_FALSE;
  }
  t_com.mode = mode;
  t_com.count = 1;
  return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  // Surplus calls are ignored; without the test the unsigned count would wrap and the thread would
  // seem initialised.
  if (t_com.count > 0) --t_com.count;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  const HRESULT hr = qob::com::detail::LookupProgId(progId, *clsid);
  if (FAILED(hr)) *clsid = GUID_NULL;
  return hr;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  if (text[0] == L'{') {
    if (ParseGuid(text, *clsid)) return S_OK;
    *clsid = GUID_NULL;
    return CO_E_CLASSSTRING;
  }
  const HRESULT hr = CLSIDFromProgID(text, clsid);
  // Unlike CLSIDFromProgID, this reports an unknown name as a bad class string.
  return FAILED(hr) ? CO_E_CLASSSTRING : hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (t_com.count == 0) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!(clsContext & (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER))) return REGDB_E_CLASSNOTREG;
  const HRESULT hr = qob::com::detail::CreateRegisteredObject(clsid, riid, ppv);
  if (FAILED(hr) && *ppv) {
    // A server that failed must not hand out an object; do not trust it.
    *ppv = nullptr;
  }
  // Success therefore guarantees a non-null object to the caller.
  if (SUCCEEDED(hr) && !*ppv) return E_UNEXPECTED;
  return hr;
}

HRESULT OleRun(IUnknown* object) { return object ? S_OK : E_INVALIDARG; }

namespace qob::com {

ULONG ThreadInitCount() { return t_com.count; }

HRESULT CreateInstanceByProgId(const wchar_t* progId, IUnknown* outer, DWORD ctx, REFIID riid,
                               void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  CLSID clsid;
  const HRESULT hr = CLSIDFromString(progId, &clsid);
  // An unknown name and a malformed GUID both arrive as CO_E_CLASSSTRING and leave as class not
  // registered. A null progId keeps its E_INVALIDARG.
  if (FAILED(hr)) return hr == CO_E_CLASSSTRING ? REGDB_E_CLASSNOTREG : hr;
  return CoCreateInstance(clsid, outer, ctx, riid, ppv);
}

}  // namespace qob::com
