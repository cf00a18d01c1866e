#pragma once
// Symbol tables of the drawing database: blocks, layers and linetypes.
//
// Names compare without regard to the case of ASCII letters. Every
// database has the blocks "*Model_Space" and "*Paper_Space", the layer "0"
// and the linetypes "ByLayer", "ByBlock" and "Continuous".
// A block table record owns the entities appended to it, in order; appending
// needs the record open for write (or not yet in a database).

#include <string>
#include <vector>

#include "interfaces/host/AcDbObject.h"
#include "interfaces/host/AcGe.h"
#include "interfaces/host/AcString.h"
#include "interfaces/host/ResultBuffer.h"

class AcDbEntity;
class AcDbBlockTableRecord;
class AcDbLayerTableRecord;
class AcDbLinetypeTableRecord;
class AcDbSymbolTableIterator;
class AcDbBlockTableRecordIterator;

inline constexpr const wchar_t* ACDB_MODEL_SPACE = L"*Model_Space";
inline constexpr const wchar_t* ACDB_PAPER_SPACE = L"*Paper_Space";

class AcDbSymbolTableRecord : public AcDbObject {
 public:
  static AcRxClass* desc();
  static AcDbSymbolTableRecord* cast(const AcRxObject* obj) { return AcRxCast<AcDbSymbolTableRecord>(obj); }
  AcRxClass* isA() const override;

  Acad::ErrorStatus getName(AcString& name) const;
  Acad::ErrorStatus getName(const wchar_t*& name) const;
  const wchar_t* name() const { return m_name.c_str(); }
  // Refuses empty names and the characters <>/\":;?*|,=` (a leading '*'
  // marks the host's own blocks) with eInvalidSymbolTableName, and a name
  // that another record of the same table has with eDuplicateRecordName.
  Acad::ErrorStatus setName(const wchar_t* name);

 protected:
  AcDbSymbolTableRecord() = default;
  AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;

 private:
  std::wstring m_name;
};

class AcDbSymbolTable : public AcDbObject {
 public:
  ~AcDbSymbolTable() override;
  static AcRxClass* desc();
  static AcDbSymbolTable* cast(const AcRxObject* obj) { return AcRxCast<AcDbSymbolTable>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return nullptr; }

  Acad::ErrorStatus getAt(const wchar_t* name, AcDbObjectId& id, bool getErased = false) const;
  Acad::ErrorStatus getAt(const wchar_t* name, AcDbSymbolTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;
  bool has(const wchar_t* name) const;
  bool has(AcDbObjectId id) const;
  // Adds a record that is not yet in a database (the table open for write).
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true, bool skipDeleted = true) const;
  const std::vector<AcDbObjectId>& recordIds() const { return m_records; }

 protected:
  AcDbSymbolTable() = default;
  virtual bool accepts(const AcDbSymbolTableRecord* record) const = 0;

 private:
  std::vector<AcDbObjectId> m_records;
};

class AcDbSymbolTableIterator {
 public:
  AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted);
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;

 private:
  void skip(bool forward);
  std::vector<AcDbObjectId> m_ids;
  long m_index = 0;
  bool m_skipDeleted = true;
};

class AcDbBlockTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  static AcDbBlockTable* cast(const AcRxObject* obj) { return AcRxCast<AcDbBlockTable>(obj); }
  AcRxClass* isA() const override;
  using AcDbSymbolTable::getAt;
  Acad::ErrorStatus getAt(const wchar_t* name, AcDbBlockTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;

 protected:
  bool accepts(const AcDbSymbolTableRecord* record) const override;
};

class AcDbLayerTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  static AcDbLayerTable* cast(const AcRxObject* obj) { return AcRxCast<AcDbLayerTable>(obj); }
  AcRxClass* isA() const override;
  using AcDbSymbolTable::getAt;
  Acad::ErrorStatus getAt(const wchar_t* name, AcDbLayerTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;

 protected:
  bool accepts(const AcDbSymbolTableRecord* record) const override;
};

class AcDbLinetypeTable : public AcDbSymbolTable {
 public:
  static AcRxClass* desc();
  static AcDbLinetypeTable* cast(const AcRxObject* obj) { return AcRxCast<AcDbLinetypeTable>(obj); }
  AcRxClass* isA() const override;
  using AcDbSymbolTable::getAt;
  Acad::ErrorStatus getAt(const wchar_t* name, AcDbLinetypeTableRecord*& record, AcDb::OpenMode mode, bool openErased = false) const;

 protected:
  bool accepts(const AcDbSymbolTableRecord* record) const override;
};

// One property of a dynamic block definition (see DynBlock.h): its name,
// its value type (AcDb::kDwgReal, kDwgText, kDwgInt16, kDwgInt32) and
// default value, whether it is shown in the property list and whether it
// is read-only.
struct AcDbDynBlockPropertyDef {
  std::wstring name;
  AcDb::DwgDataType type = AcDb::kDwgReal;
  qob::host::ResultValue value;  // RTREAL, RTSTR, RTSHORT or RTLONG
  bool show = true;
  bool readOnly = false;
  std::wstring description;
};

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  AcDbBlockTableRecord() = default;
  ~AcDbBlockTableRecord() override;
  static AcRxClass* desc();
  static AcDbBlockTableRecord* cast(const AcRxObject* obj) { return AcRxCast<AcDbBlockTableRecord>(obj); }
  AcRxClass* isA() const override;
  // A copy would share the owned entities: block definitions are not cloned.
  AcRxObject* clone() const override { return nullptr; }

  // The entity must not be in a database yet (else eAlreadyInDb); the
  // record must be in a database and open for write (else eNotInDatabase,
  // eNotOpenForWrite). The entity gets the database's defaults for what it
  // has not set (layer, linetype).
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  // The caller deletes the iterator.
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true, bool skipDeleted = true) const;
  const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }

  AcGePoint3d origin() const { return m_origin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  bool isLayout() const;      // model space or paper space
  bool isAnonymous() const;   // a name that starts with "*U" or "*D"
  bool isFromExternalReference() const { return !m_pathName.empty(); }
  const wchar_t* pathName() const { return m_pathName.c_str(); }
  Acad::ErrorStatus setPathName(const wchar_t* path);

  // Dynamic blocks (read through AcDbDynBlockReference). A definition with
  // properties is a dynamic block; an anonymous block that represents one
  // names it with setDynamicBlockDefinition.
  Acad::ErrorStatus addDynamicProperty(const AcDbDynBlockPropertyDef& property);
  const std::vector<AcDbDynBlockPropertyDef>& dynamicProperties() const { return m_dynamicProperties; }
  bool isDynamicBlock() const { return !m_dynamicProperties.empty(); }
  Acad::ErrorStatus setDynamicBlockDefinition(AcDbObjectId definition);
  AcDbObjectId dynamicBlockDefinition() const { return m_dynamicDefinition; }

 private:
  friend struct qob::host::detail::ObjectAccess;
  std::vector<AcDbObjectId> m_entities;
  AcGePoint3d m_origin;
  std::wstring m_pathName;
  std::vector<AcDbDynBlockPropertyDef> m_dynamicProperties;
  AcDbObjectId m_dynamicDefinition;
};

class AcDbBlockTableRecordIterator {
 public:
  AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted);
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

 private:
  void skip(bool forward);
  std::vector<AcDbObjectId> m_ids;
  long m_index = 0;
  bool m_skipDeleted = true;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  AcDbLayerTableRecord() = default;
  static AcRxClass* desc();
  static AcDbLayerTableRecord* cast(const AcRxObject* obj) { return AcRxCast<AcDbLayerTableRecord>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbLayerTableRecord(*this); }

  bool isOff() const { return m_off; }
  void setIsOff(bool off);
  bool isFrozen() const { return m_frozen; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isLocked() const { return m_locked; }
  void setIsLocked(bool locked);
  Adesk::UInt16 colorIndex() const { return m_color; }
  void setColorIndex(Adesk::UInt16 color);
  AcDbObjectId linetypeObjectId() const { return m_linetype; }
  void setLinetypeObjectId(AcDbObjectId id);

 private:
  bool m_off = false;
  bool m_frozen = false;
  bool m_locked = false;
  Adesk::UInt16 m_color = 7;
  AcDbObjectId m_linetype;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  AcDbLinetypeTableRecord() = default;
  static AcRxClass* desc();
  static AcDbLinetypeTableRecord* cast(const AcRxObject* obj) { return AcRxCast<AcDbLinetypeTableRecord>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbLinetypeTableRecord(*this); }

  const wchar_t* comments() const { return m_comments.c_str(); }
  Acad::ErrorStatus setComments(const wchar_t* text);
  double patternLength() const { return m_patternLength; }
  Acad::ErrorStatus setPatternLength(double length);

 private:
  std::wstring m_comments;
  double m_patternLength = 0.0;
};
