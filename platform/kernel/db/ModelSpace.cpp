// Adding entities to model space; layers, text styles and the plot scale.

#include "interfaces/kernel/ModelSpace.h"

#include <memory>

#include "interfaces/host/AcDbDatabase.h"
#include "interfaces/host/AcDbEntity.h"
#include "interfaces/host/AcDbSymbolTable.h"
#include "interfaces/kernel/KernelControl.h"

namespace {

// Adds entities to model space, finds or creates layers and keeps the plot scale. AddToModelSpace
// and InitLayer fall back to the host's working database when given none, and close the tables and
// records they open on their error paths too. The plot scale is one value for the whole process,
// 100 until SetDocPScale changes it.
double g_plotScale = 100.0;

AcDbDatabase* DatabaseOr(AcDbDatabase* db) {
  if (db != nullptr) return db;
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  return services ? services->workingDatabase() : nullptr;
}

}  // namespace

const wchar_t* const LAY_MODI_DIM = L"QOB_MODI_DIM";

namespace qob::kernel {
void SetDocPScale(double scale) { g_plotScale = scale; }
}  // namespace qob::kernel

double DocGetPScale() { return g_plotScale; }

AcDbObjectId QobExport::AddToModelSpace(AcDbEntity* pEnt, int bClose, AcDbDatabase* pDb) {
  AcDbDatabase* db = DatabaseOr(pDb);
  // An entity that already lives in a database is refused, because it cannot be appended a second
  // time.
  if (pEnt == nullptr || db == nullptr || pEnt->isDatabaseResident()) return AcDbObjectId::kNull;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  // The table is closed before the status is tested, so a failed lookup does not leave it open.
  table->close();
  if (es != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId id;
  es = space->appendAcDbEntity(id, pEnt);
  space->close();
  // After a failure the entity still belongs to the caller. After success the database owns it,
  // and with bClose 0 the caller must still close it.
  if (es != Acad::eOk) return AcDbObjectId::kNull;
  if (bClose) pEnt->close();
  return id;
}

AcDbObjectId InitLayer(const wchar_t* name, int bCreate, AcDbDatabase* pDb) {
  AcDbDatabase* db = DatabaseOr(pDb);
  if (name == nullptr || db == nullptr) return AcDbObjectId::kNull;
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId id;
  // An existing layer is returned as it is; the colour and linetype below go to new layers only.
  if (table->getAt(name, id) == Acad::eOk || !bCreate) {
    table->close();
    return id;
  }
  // Write access is asked for only when a layer must be created, so plain lookups get by with a
  // read.
  if (table->upgradeOpen() != Acad::eOk) {
    table->close();
    return AcDbObjectId::kNull;
  }
  auto layer = std::make_unique<AcDbLayerTableRecord>();
  if (layer->setName(name) != Acad::eOk) {
    table->close();
    return AcDbObjectId::kNull;
  }
  layer->setColorIndex(7);
  layer->setLinetypeObjectId(db->continuousLinetype());
  if (table->add(id, layer.get()) != Acad::eOk) {
    table->close();
    return AcDbObjectId::kNull;
  }
  // Once added, the record belongs to the database and must be closed, not deleted, so the smart
  // pointer gives it up.
  layer.release()->close();
  table->close();
  return id;
}

// Numbers from 0 to 99 pass through and others give -1: 42 stays 42, 100 becomes -1.
int InitTextStyle(int nStyle, AcDbDatabase* /*pDb*/) { return nStyle >= 0 && nStyle <= 99 ? nStyle : -1; }
