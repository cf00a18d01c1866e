// The class library's chain of extension modules.

#include "interfaces/mfc/ExtensionModule.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

struct ExtensionModules {
  std::vector<std::unique_ptr<CDynLinkLibrary>> libraries;  // owned by the library
  std::map<HMODULE, qob::mfc::ExtensionModuleRecord> records;
};

// Never destroyed: a CDynLinkLibrary still in the chain at process exit may
// be deleted after static destruction has begun.
ExtensionModules& Modules() {
  static auto* modules = new ExtensionModules;
  return *modules;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (hModule == nullptr) return FALSE;
  state.bInitialized = TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  ++Modules().records[hModule].nInitialised;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  if (!state.bInitialized) return;
  auto& modules = Modules();
  std::vector<std::unique_ptr<CDynLinkLibrary>> dropped;
  for (auto& library : modules.libraries) {
    if (bAll || library->m_hModule == state.hModule) dropped.push_back(std::move(library));
  }
  std::erase(modules.libraries, nullptr);
  ++modules.records[state.hModule].nTerminated;
  dropped.clear();  // the destructors find themselves already out of the chain
  state = AFX_EXTENSION_MODULE{};
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
  auto& modules = Modules();
  modules.libraries.emplace_back(this);
  ++modules.records[m_hModule].nLibraries;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  auto& modules = Modules();
  // Deleted by someone other than the library: leave the chain without a
  // second delete.
  auto it = std::find_if(modules.libraries.begin(), modules.libraries.end(),
                         [this](const auto& library) { return library.get() == this; });
  if (it != modules.libraries.end()) {
    it->release();
    modules.libraries.erase(it);
  }
  --modules.records[m_hModule].nLibraries;
}

namespace qob::mfc {

ExtensionModuleRecord GetExtensionModuleRecord(HMODULE hModule) {
  auto& records = Modules().records;
  auto it = records.find(hModule);
  return it == records.end() ? ExtensionModuleRecord{} : it->second;
}

void ResetExtensionModuleRecords() {
  auto& modules = Modules();
  modules.records.clear();
  for (const auto& library : modules.libraries) ++modules.records[library->m_hModule].nLibraries;
}

}  // namespace qob::mfc
