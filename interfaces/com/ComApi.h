#pragma once
// COM run time: per-thread initialisation, class lookup by ProgID and
// object creation through the class registry.
//
// The class registry maps a ProgID (compared without regard to case) to a
// CLSID and to the in-process server that implements it. A server is
// either a shared library, loaded with dlopen on first use and asked for
// objects through its entry QobComCreateObject (see ComServer.h), or a
// creation function registered in-process.
//
// Built in: "excel.application" -> the library libqob_spreadsheet.so,
// looked up first in the folder of libqob_com.so, then by the dynamic
// linker's search path. A caller that links only the module therefore
// reaches the spreadsheet application as long as the library is installed
// beside libqob_com.so.

#include "interfaces/com/ComTypes.h"

// -------------------------------------------------------- initialisation
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
inline constexpr DWORD COINIT_MULTITHREADED = 0x0;

// Counted per thread: the first call on a thread returns S_OK, each further
// call S_FALSE. Each successful call must be balanced by one
// CoUninitialize; a CoUninitialize on a thread that is not initialised does
// nothing. A thread keeps the apartment kind of its first call; asking for
// the other kind gives RPC_E_CHANGED_MODE (and no count).
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();

// ------------------------------------------------------------- creation
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

// REGDB_E_CLASSNOTREG / CO_E_CLASSSTRING for an unknown ProgID; E_INVALIDARG
// for null arguments. Does not need an initialised thread.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" or a registered ProgID.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);

// CO_E_NOTINITIALIZED when the calling thread has not called CoInitialize;
// REGDB_E_CLASSNOTREG for an unknown class; CLASS_E_NOAGGREGATION when an
// outer object is given; CO_E_DLLNOTFOUND when the server library cannot be
// loaded; CO_E_ERRORINDLL when it lacks the entry; otherwise what the
// server's entry returns. *ppv is null on failure.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         void** ppv);

// Puts a created object into its running state; in-process servers here are
// always running, so this only checks the pointer (E_INVALIDARG for null).
HRESULT OleRun(IUnknown* object);

namespace qob::com {

// The entry a server exposes (see ComServer.h).
using CreateObjectFunction = HRESULT (*)(const wchar_t* progId, REFIID riid, void** ppv);

// Registers progId as served by the shared library at libraryPath (a path
// or a bare file name for the dynamic linker's search); loaded on first
// use. clsid may be null: a CLSID is then derived from the ProgID. A later
// registration of the same ProgID replaces the earlier one.
HRESULT RegisterServerLibrary(const wchar_t* progId, const char* libraryPath,
                              const CLSID* clsid = nullptr);

// Registers progId as served by a function of this process (tests, tools).
HRESULT RegisterClassFunction(const wchar_t* progId, CreateObjectFunction create,
                              const CLSID* clsid = nullptr);

// Removes a registration (built-in ones too); S_FALSE when none existed.
HRESULT UnregisterClass(const wchar_t* progId);

// Number of CoInitialize calls on the calling thread not yet balanced.
ULONG ThreadInitCount();

}  // namespace qob::com
