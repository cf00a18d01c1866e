// The class registry and the loading of in-process server libraries.

#include "platform/com/ClassRegistry.h"

#include <dlfcn.h>

#include <cwctype>
#include <mutex>
#include <string>
#include <vector>

#include "interfaces/com/ComServer.h"

namespace qob::com::detail {
namespace {

// Keeps one table, guarded by one mutex, that maps a ProgID to a CLSID and to the function that
// makes its objects. Registration only stores an entry; a server library is opened when an object
// of its class is first created, and the function found there is kept in the entry for later
// calls. Lookups by name use the lower-case key and creation uses the CLSID, so a caller normally
// turns a name into a CLSID first. The free functions at the end pass their work to a single
// shared registry.
struct ClassEntry {
  std::wstring progId;       // as registered
  std::wstring key;          // lower case, for lookup
  CLSID clsid;
  std::string library;       // empty for an in-process function
  CreateObjectFunction create = nullptr;  // set once the library is loaded
};

std::wstring Lower(const wchar_t* text) {
  std::wstring key(text);
  for (wchar_t& ch : key) ch = static_cast<wchar_t>(std::towlower(ch));
  return key;
}

// The folder of this library (libqob_com.so), with a trailing slash.
std::string OwnFolder() {
  // dladdr is given the address of this very function, so it reports the library that contains it.
  // A path such as /opt/app/lib/libqob_com.so gives /opt/app/lib/, while a bare file name gives an
  // empty string, which Load takes as folder unknown.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class Registry {
 public:
  Registry() {
    Add(L"excel.application", nullptr, "libqob_spreadsheet.so", nullptr);
  }

  HRESULT Add(const wchar_t* progId, const CLSID* clsid, std::string library,
              CreateObjectFunction create) {
    if (!progId || !*progId) return E_INVALIDARG;
    std::lock_guard lock(m_mutex);
    ClassEntry entry;
    entry.progId = progId;
    entry.key = Lower(progId);
    // The CLSID is derived from the lower-case key, not from the name as passed, so spellings that
    // differ only in case get the same CLSID.
    entry.clsid = clsid ? *clsid : DeriveClsid(entry.key);
    entry.library = std::move(library);
    entry.create = create;
    // A second registration of a name replaces the whole entry, including its CLSID and any
    // function already loaded for it. Keys therefore stay unique in the list.
    for (ClassEntry& existing : m_entries) {
      if (existing.key == entry.key) {
        existing = std::move(entry);
        return S_OK;
      }
    }
    m_entries.push_back(std::move(entry));
    return S_OK;
  }

  HRESULT Remove(const wchar_t* progId) {
    if (!progId) return E_INVALIDARG;
    const std::wstring key = Lower(progId);
    std::lock_guard lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->key == key) {
        m_entries.erase(it);
        return S_OK;
      }
    }
    // S_FALSE is a success code: removing an unknown name does not count as a failure.
    return S_FALSE;
  }

  HRESULT Lookup(const wchar_t* progId, CLSID& clsid) {
    const std::wstring key = Lower(progId);
    std::lock_guard lock(m_mutex);
    for (const ClassEntry& entry : m_entries) {
      if (entry.key == key) {
        clsid = entry.clsid;
        return S_OK;
      }
    }
    return REGDB_E_CLASSNOTREG;
  }

  HRESULT Create(REFCLSID clsid, REFIID riid, void** ppv) {
    CreateObjectFunction create = nullptr;
    std::wstring progId;
    {
      std::lock_guard lock(m_mutex);
      ClassEntry* entry = nullptr;
      // The scan does not stop at a match, so if two names share a CLSID, the entry nearer the end
      // of the list is used.
      for (ClassEntry& candidate : m_entries)
        if (candidate.clsid == clsid) entry = &candidate;
      if (!entry) return REGDB_E_CLASSNOTREG;
      // Loading happens under the lock, so two threads cannot both load the same entry.
      if (!entry->create) {
        const HRESULT hr = Load(*entry);
        if (FAILED(hr)) return hr;
      }
      // Copies are taken because entry points into the vector, which another thread may change
      // once the lock is released.
      create = entry->create;
      progId = entry->progId;
    }
    // The server runs without the registry's lock: it may create objects too.
    return create(progId.c_str(), riid, ppv);
  }

 private:
  static HRESULT Load(ClassEntry& entry) {
    void* handle = nullptr;
    // A bare file name is tried beside this library first and then left to the loader's own
    // search. A name with a slash goes straight to dlopen as given.
    if (entry.library.find('/') == std::string::npos) {
      const std::string beside = OwnFolder() + entry.library;
      if (!OwnFolder().empty()) handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_GLOBAL);
    }
    if (!handle) handle = dlopen(entry.library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) return CO_E_DLLNOTFOUND;
    // The library stays loaded: its objects may live until the process ends.
    void* symbol = dlsym(handle, kServerEntryName);
    // On either failure entry.create stays null, so the next creation tries to load again.
    if (!symbol) return CO_E_ERRORINDLL;
    entry.create = reinterpret_cast<CreateObjectFunction>(symbol);
    return S_OK;
  }

  std::mutex m_mutex;
  std::vector<ClassEntry> m_entries;
};

Registry& TheRegistry() {
  // A local static is built on first use, under the language's own locking, so code that runs
  // during static initialisation can already register classes.
  static Registry registry;
  return registry;
}

}  // namespace

CLSID DeriveClsid(const std::wstring& lowerProgId) {
  // Two 64-bit FNV-1a hashes of the name, shaped as a name-based identifier.
  std::uint64_t a = 1469598103934665603ull, b = 1099511628211ull * 31;
  for (wchar_t ch : lowerProgId) {
    a = (a ^ static_cast<std::uint32_t>(ch)) * 1099511628211ull;
    b = (b ^ static_cast<std::uint32_t>(ch) ^ (b >> 29)) * 0x100000001B3ull;
  }
  CLSID id;
  id.Data1 = static_cast<std::uint32_t>(a >> 32);
  id.Data2 = static_cast<std::uint16_t>(a >> 16);
  // The top four bits of Data3 are fixed to 5, the version, and below the top two bits of Data4[0]
  // are fixed to binary 10, the variant. Changing any step here changes the CLSIDs of classes
  // registered without one.
  id.Data3 = static_cast<std::uint16_t>((a & 0x0FFF) | 0x5000);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<std::uint8_t>(b >> (8 * i));
  id.Data4[0] = static_cast<std::uint8_t>((id.Data4[0] & 0x3F) | 0x80);
  return id;
}

HRESULT LookupProgId(const wchar_t* progId, CLSID& clsid) {
  return TheRegistry().Lookup(progId, clsid);
}

HRESULT CreateRegisteredObject(REFCLSID clsid, REFIID riid, void** ppv) {
  return TheRegistry().Create(clsid, riid, ppv);
}

}  // namespace qob::com::detail

namespace qob::com {

HRESULT RegisterServerLibrary(const wchar_t* progId, const char* libraryPath, const CLSID* clsid) {
  if (!libraryPath || !*libraryPath) return E_INVALIDARG;
  return detail::TheRegistry().Add(progId, clsid, libraryPath, nullptr);
}

HRESULT RegisterClassFunction(const wchar_t* progId, CreateObjectFunction create,
                              const CLSID* clsid) {
  if (!create) return E_INVALIDARG;
  // The library name stays empty because create is already set, so Create never reaches Load for
  // this entry.
  return detail::TheRegistry().Add(progId, clsid, {}, create);
}

HRESULT UnregisterClass(const wchar_t* progId) { return detail::TheRegistry().Remove(progId); }

}  // namespace qob::com
