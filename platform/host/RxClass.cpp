// AcRxObject, AcRxClass, AcRxDictionary and the system registry.

#include "platform/host/Internal.h"

// Keeps a runtime description of classes and finds them by name. Each desc() builds its class
// object on first call, asking for the parent's first, and the constructor enters it in the class
// dictionary. isKindOf then climbs the parent links, and acrxFindClass searches the dictionary.
// Dictionaries hold plain pointers and never delete the objects entered in them.
AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
  static AcRxClass cls(L"AcRxObject", nullptr);
  return &cls;
}
AcRxClass* AcRxObject::isA() const { return desc(); }

// A class counts as a kind of itself; a null class gives false.
bool AcRxObject::isKindOf(const AcRxClass* cls) const {
  const AcRxClass* mine = isA();
  return mine && cls && mine->isDerivedFrom(cls);
}

// Nothing can be copied at this level, so callers must be ready for a null clone.
AcRxObject* AcRxObject::clone() const { return nullptr; }
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

AcRxDictionary* acrxClassDictionaryPtr() {
  static AcRxDictionary* dictionary = new AcRxDictionary;  // lives for the process
  return dictionary;
}
// Filled in during static initialisation. Code that may run earlier has to call
// acrxClassDictionaryPtr(), as the AcRxClass constructor does.
AcRxDictionary* const acrxClassDictionary = acrxClassDictionaryPtr();

AcRxClass::AcRxClass(const wchar_t* name, AcRxClass* parent, const wchar_t* dxfName, const wchar_t* appName, Constructor constructor)
    : m_name(name ? name : L""), m_parent(parent), m_dxfName(dxfName ? dxfName : L""), m_appName(appName ? appName : L""),
      m_constructor(constructor) {
  // A later class with the same name takes over the entry.
  acrxClassDictionaryPtr()->atPut(m_name.c_str(), this);
}

AcRxClass::~AcRxClass() {
  AcRxDictionary* dictionary = acrxClassDictionaryPtr();
  // Removes the entry only if it is still this object's own, so destroying a replaced class leaves
  // its successor registered.
  if (dictionary->at(m_name.c_str()) == this) dictionary->remove(m_name.c_str());
}

AcRxClass* AcRxClass::desc() {
  static AcRxClass cls(L"AcRxClass", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcRxClass::isA() const { return desc(); }

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->m_parent)
    if (c == other) return true;
  return false;
}

AcRxClass* AcRxDictionary::desc() {
  static AcRxClass cls(L"AcRxDictionary", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcRxDictionary::isA() const { return desc(); }

AcRxObject* AcRxDictionary::at(const wchar_t* key) const {
  if (!key) return nullptr;
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : it->second;
}

// Returns the object that was replaced, or null. Storing null removes the key.
AcRxObject* AcRxDictionary::atPut(const wchar_t* key, AcRxObject* obj) {
  if (!key) return nullptr;
  AcRxObject*& slot = m_entries[key];
  AcRxObject* previous = slot;
  slot = obj;
  // The lookup above has already created a slot for the key, which must not stay behind holding
  // null.
  if (!obj) m_entries.erase(key);
  return previous;
}

AcRxObject* AcRxDictionary::remove(const wchar_t* key) {
  if (!key) return nullptr;
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return nullptr;
  AcRxObject* obj = it->second;
  m_entries.erase(it);
  return obj;
}

AcRxDictionary* acrxSysRegistry() {
  // The lambda runs once, on the first call, so the entries are in place before anyone sees the
  // registry.
  static AcRxDictionary* registry = [] {
    auto* r = new AcRxDictionary;  // lives for the process
    r->atPut(L"DynamicLinker", &qob::host::detail::LinkerInstance());
    r->atPut(L"ACAD_REGISTERED_COMMANDS", &qob::host::detail::CommandStackInstance());
    r->atPut(L"ClassDictionary", acrxClassDictionaryPtr());
    return r;
  }();
  return registry;
}

// A class is found only once its AcRxClass object exists, which for the classes here means after
// their first desc() call.
AcRxClass* acrxFindClass(const wchar_t* name) { return AcRxClass::cast(acrxClassDictionaryPtr()->at(name)); }
