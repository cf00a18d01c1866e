#pragma once
// Run-time classes of the host: AcRxObject (the root of every host class),
// AcRxClass (name, DXF name, parent), AcRxDictionary and the system
// registry.
//
// A class of another library (the kernel's entities, for example) takes
// part like this:
//
//   class TDbSpace : public AcDbEntity {
//    public:
//     static AcRxClass* desc();
//     static TDbSpace* cast(const AcRxObject* obj) { return AcRxCast<TDbSpace>(obj); }
//     AcRxClass* isA() const override { return desc(); }
//     AcRxObject* clone() const override { return new TDbSpace(*this); }
//     ...
//   };
//   AcRxClass* TDbSpace::desc() {
//     static AcRxClass cls(L"TDbSpace", AcDbEntity::desc(), L"QOB_SPACE", L"qob_kernal",
//                          [] () -> AcRxObject* { return new TDbSpace; });
//     return &cls;
//   }
//
// An AcRxClass enters the class dictionary when it is constructed and
// leaves it when it is destroyed; selection filters match the DXF name.

#include <map>
#include <string>

#include "interfaces/host/AcadStatus.h"

class AcRxClass;

class AcRxObject {
 public:
  virtual ~AcRxObject();
  static AcRxClass* desc();
  static AcRxObject* cast(const AcRxObject* obj) { return const_cast<AcRxObject*>(obj); }
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* cls) const;
  // A new copy that the caller owns, or nullptr when the class cannot be copied.
  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);

 protected:
  AcRxObject() = default;
  AcRxObject(const AcRxObject&) = default;
  AcRxObject& operator=(const AcRxObject&) = default;
};

// The object as a T when it is one (its class is T's or derived from it).
template <class T>
T* AcRxCast(const AcRxObject* obj) {
  return (obj && obj->isKindOf(T::desc())) ? const_cast<T*>(static_cast<const T*>(obj)) : nullptr;
}

class AcRxClass : public AcRxObject {
 public:
  using Constructor = AcRxObject* (*)();
  AcRxClass(const wchar_t* name, AcRxClass* parent, const wchar_t* dxfName = L"", const wchar_t* appName = L"",
            Constructor constructor = nullptr);
  ~AcRxClass() override;
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;

  static AcRxClass* desc();
  static AcRxClass* cast(const AcRxObject* obj) { return AcRxCast<AcRxClass>(obj); }
  AcRxClass* isA() const override;

  const wchar_t* name() const { return m_name.c_str(); }
  const wchar_t* dxfName() const { return m_dxfName.c_str(); }
  const wchar_t* appName() const { return m_appName.c_str(); }
  AcRxClass* myParent() const { return m_parent; }
  AcRxClass* parent() const { return m_parent; }
  // True for this class itself and for every class derived from other.
  bool isDerivedFrom(const AcRxClass* other) const;
  // A new object of the class, or nullptr when it has no constructor.
  AcRxObject* create() const { return m_constructor ? m_constructor() : nullptr; }

 private:
  std::wstring m_name;
  AcRxClass* m_parent;
  std::wstring m_dxfName;
  std::wstring m_appName;
  Constructor m_constructor;
};

// A dictionary of named objects. It does not own what it holds.
class AcRxDictionary : public AcRxObject {
 public:
  AcRxDictionary() = default;
  static AcRxClass* desc();
  static AcRxDictionary* cast(const AcRxObject* obj) { return AcRxCast<AcRxDictionary>(obj); }
  AcRxClass* isA() const override;

  AcRxObject* at(const wchar_t* key) const;
  // Stores obj under key and returns what was there before (or nullptr).
  AcRxObject* atPut(const wchar_t* key, AcRxObject* obj);
  // Takes the entry out and returns it (or nullptr).
  AcRxObject* remove(const wchar_t* key);
  bool has(const wchar_t* key) const { return at(key) != nullptr; }
  unsigned numEntries() const { return static_cast<unsigned>(m_entries.size()); }
  const std::map<std::wstring, AcRxObject*>& entries() const { return m_entries; }

 private:
  std::map<std::wstring, AcRxObject*> m_entries;
};

// The system registry. It holds "DynamicLinker" (the AcRxDynamicLinker),
// "ACAD_REGISTERED_COMMANDS" (the AcEdCommandStack) and "ClassDictionary";
// a test may remove an entry and put it back with atPut.
AcRxDictionary* acrxSysRegistry();
// Every AcRxClass by its class name.
AcRxDictionary* acrxClassDictionaryPtr();
extern AcRxDictionary* const acrxClassDictionary;
AcRxClass* acrxFindClass(const wchar_t* name);
