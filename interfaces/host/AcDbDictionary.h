#pragma once
// Dictionaries and extension records of the drawing database.
//
// AcDbDictionary maps keys to objects it owns. Keys compare without regard
// to the case of ASCII letters and keep the case they were stored with;
// entries are iterated in key order. setAt puts an object that is not yet
// in a database into the dictionary's database, makes the dictionary its
// owner and hands back its identifier; a key that exists already is given
// to the new object and the old one is erased.
//
// AcDbXrecord holds a result-buffer chain: rbChain hands out a new copy
// (the caller releases it with acutRelRb), setFromRbChain replaces the data
// with a copy of the chain (group codes of the RT range are refused with
// eInvalidDxfCode).

#include <map>
#include <string>
#include <vector>

#include "interfaces/host/AcDbObject.h"
#include "interfaces/host/AcString.h"
#include "interfaces/host/ResultBuffer.h"

class AcDbDictionaryIterator;

class AcDbDictionary : public AcDbObject {
 public:
  AcDbDictionary() = default;
  ~AcDbDictionary() override;
  static AcRxClass* desc();
  static AcDbDictionary* cast(const AcRxObject* obj) { return AcRxCast<AcDbDictionary>(obj); }
  AcRxClass* isA() const override;
  // A copy would share the owned entries: dictionaries are not cloned.
  AcRxObject* clone() const override { return nullptr; }

  Acad::ErrorStatus getAt(const wchar_t* key, AcDbObject*& obj, AcDb::OpenMode mode) const;
  Acad::ErrorStatus getAt(const wchar_t* key, AcDbObjectId& id) const;
  bool has(const wchar_t* key) const;
  bool has(AcDbObjectId id) const;
  Acad::ErrorStatus nameAt(AcDbObjectId id, AcString& key) const;
  Acad::ErrorStatus setAt(const wchar_t* key, AcDbObject* newValue, AcDbObjectId& newId);
  // Takes the entry out of the dictionary; the object stays, without owner.
  Acad::ErrorStatus remove(const wchar_t* key);
  Acad::ErrorStatus remove(const wchar_t* key, AcDbObjectId& removedId);
  Acad::ErrorStatus remove(AcDbObjectId id);
  // Entries whose object is erased do not count, and are not found.
  Adesk::UInt32 numEntries() const;
  // The caller deletes the iterator.
  AcDbDictionaryIterator* newIterator() const;

  // Entries in key order: stored key and identifier.
  std::vector<std::pair<std::wstring, AcDbObjectId>> entries() const;

 private:
  // Upper-cased key -> (key as stored, object).
  std::map<std::wstring, std::pair<std::wstring, AcDbObjectId>> m_entries;
};

class AcDbDictionaryIterator {
 public:
  explicit AcDbDictionaryIterator(std::vector<std::pair<std::wstring, AcDbObjectId>> entries);
  const wchar_t* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode);
  bool done() const { return m_index >= m_entries.size(); }
  bool next() { ++m_index; return !done(); }

 private:
  std::vector<std::pair<std::wstring, AcDbObjectId>> m_entries;
  std::size_t m_index = 0;
};

class AcDbXrecord : public AcDbObject {
 public:
  AcDbXrecord() = default;
  static AcRxClass* desc();
  static AcDbXrecord* cast(const AcRxObject* obj) { return AcRxCast<AcDbXrecord>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbXrecord(*this); }

  Acad::ErrorStatus rbChain(resbuf** chain, AcDbDatabase* auxDb = nullptr) const;
  Acad::ErrorStatus setFromRbChain(const resbuf& chain, AcDbDatabase* auxDb = nullptr);
  const std::vector<qob::host::ResultValue>& values() const { return m_values; }

 private:
  std::vector<qob::host::ResultValue> m_values;
};
