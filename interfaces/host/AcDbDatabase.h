#pragma once
// AcDbDatabase: one drawing's objects, and the working database.
//
// A database owns its objects and destroys them with itself. Each object
// that enters it gets an identifier, a handle (from the database's handle
// seed) and an owner; objectIds() lists them in handle order, which is the
// order a drawing file writes them in.

#include <memory>
#include <vector>

#include "interfaces/host/AcDbObject.h"
#include "interfaces/host/AcGe.h"

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbDictionary;
class AcDbSymbolTable;

class AcDbDatabase : public AcRxObject {
 public:
  // buildDefaultDrawing makes the tables, the named-objects dictionary,
  // model and paper space, layer "0" and the three standard linetypes.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;
  static AcRxClass* desc();
  static AcDbDatabase* cast(const AcRxObject* obj) { return AcRxCast<AcDbDatabase>(obj); }
  AcRxClass* isA() const override;

  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) { return getBlockTable(table, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) { return getLayerTable(table, mode); }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) { return getLinetypeTable(table, mode); }
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);

  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId namedObjectsDictionaryId() const;
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;
  AcDbObjectId currentSpaceId() const;
  Acad::ErrorStatus setCurrentSpaceId(AcDbObjectId blockId);

  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layer);
  AcDbObjectId celtype() const;
  Acad::ErrorStatus setCeltype(AcDbObjectId linetype);
  AcDbObjectId layerZero() const;
  AcDbObjectId byLayerLinetype() const;
  AcDbObjectId byBlockLinetype() const;
  AcDbObjectId continuousLinetype() const;

  // Adds an object without an owner (the caller sets one).
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* obj);
  Acad::ErrorStatus addAcDbObject(AcDbObject* obj);
  // The identifier of the object with the handle (eUnknownHandle if none).
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle, Adesk::UInt32 xRefId = 0);
  AcDbHandle handseed() const;
  std::vector<AcDbObjectId> objectIds() const;

  // Drawing extents: of the visible entities of model space, updated by
  // updateExt (and by "ZOOM" "E").
  AcGePoint3d extmin() const;
  AcGePoint3d extmax() const;
  Acad::ErrorStatus updateExt(bool doBestJob = false);

  struct Impl;
  Impl& impl() const { return *m_impl; }

 private:
  std::unique_ptr<Impl> m_impl;
};

class AcDbHostApplicationServices {
 public:
  // The current document's database, or the one set with setWorkingDatabase.
  AcDbDatabase* workingDatabase() const;
  void setWorkingDatabase(AcDbDatabase* db);
};

AcDbHostApplicationServices* acdbHostApplicationServices();
