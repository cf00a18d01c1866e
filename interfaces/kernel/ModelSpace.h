#pragma once
// Adding entities to the drawing, and the drawing's layers, text styles
// and plot scale as the kernel's entities use them.

#include "interfaces/host/AcDbObjectId.h"

class AcDbDatabase;
class AcDbEntity;

namespace QobExport {

// Appends the entity to the model space of pDb (the working database when
// null) and returns its identifier. With bClose non-zero the entity is
// closed afterwards (the caller opens it again by its identifier); with 0
// it stays open for write and the caller closes it. Returns the null
// identifier when it could not be added (no entity or database, an entity
// already in a database); the caller then still owns and deletes it.
AcDbObjectId AddToModelSpace(AcDbEntity* pEnt, int bClose = 1, AcDbDatabase* pDb = nullptr);

}  // namespace QobExport

// The layer of revision marks.
extern const wchar_t* const LAY_MODI_DIM;

// The layer named name of pDb (the working database when null). With
// bCreate non-zero a missing layer is created (colour 7, linetype
// Continuous). The null identifier for a name the host refuses, or a
// missing layer when bCreate is 0.
AcDbObjectId InitLayer(const wchar_t* name, int bCreate = 1, AcDbDatabase* pDb = nullptr);

// The kernel text style of number nStyle (0 is the standard style): the
// number itself for nStyle from 0 to 99, -1 otherwise. The kernel's styles
// all measure as the host's standard text.
int InitTextStyle(int nStyle, AcDbDatabase* pDb = nullptr);

// The drawing's plot scale (drawing units per paper unit); 100 unless set
// (qob::kernel::SetDocPScale).
double DocGetPScale();

namespace QobExport {
using ::DocGetPScale;
using ::InitLayer;
using ::InitTextStyle;
}  // namespace QobExport
