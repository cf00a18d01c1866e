// System variables through result buffers.

#include <cmath>

#include "platform/host/DocumentImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

namespace {

// Reads and writes system variables by name through result buffers. Settable variables are
// described in a fixed table, and just the values that were set are stored, either for the session
// or for the current document; until then the table's default is returned. Values such as the UCS
// axes or the view center are worked out on each read and cannot be set. CLAYER is handled apart,
// because its value lives in the database as a layer identifier.
struct Definition {
  const wchar_t* name;
  int type;          // RTSHORT, RTREAL, RTSTR
  bool session;      // shared by all documents
  double realDefault;
  int shortDefault;
};

// The last two columns are the real and the integer default; the type picks one and the other is
// ignored. Names must be upper case, as lookups compare them with an uppercased name.
const Definition kDefinitions[] = {
    {L"CMDECHO", RTSHORT, true, 0, 1},     {L"BLIPMODE", RTSHORT, true, 0, 0},  {L"PICKBOX", RTSHORT, true, 0, 3},
    {L"PICKFIRST", RTSHORT, true, 0, 1},   {L"FILEDIA", RTSHORT, true, 0, 1},   {L"ATTDIA", RTSHORT, true, 0, 0},
    {L"OSMODE", RTSHORT, false, 0, 4133},  {L"ORTHOMODE", RTSHORT, false, 0, 0}, {L"HIGHLIGHT", RTSHORT, false, 0, 1},
    {L"TILEMODE", RTSHORT, false, 0, 1},   {L"LUNITS", RTSHORT, false, 0, 2},   {L"LUPREC", RTSHORT, false, 0, 4},
    {L"AUNITS", RTSHORT, false, 0, 0},     {L"AUPREC", RTSHORT, false, 0, 0},   {L"ATTREQ", RTSHORT, false, 0, 1},
    {L"DIMSCALE", RTREAL, false, 1.0, 0},  {L"LTSCALE", RTREAL, false, 1.0, 0}, {L"TEXTSIZE", RTREAL, false, 2.5, 0},
};

const Definition* Find(const std::wstring& upper) {
  for (const auto& d : kDefinitions)
    if (upper == d.name) return &d;
  return nullptr;
}

ResultValue Default(const Definition& d) {
  if (d.type == RTREAL) return ResultValue::Real(RTREAL, d.realDefault);
  return ResultValue::Integer(RTSHORT, d.shortDefault);
}

// Picks the map a value belongs in. A session variable is seen by all documents, while the others
// change with the current document.
std::map<std::wstring, ResultValue>& Store(const Definition& d) {
  return d.session ? TheSession().sessionVars : CurrentDoc()->impl().variables;
}

void Write(resbuf* out, const ResultValue& v) {
  // The result is a single buffer, so a link left over from earlier use is cut.
  out->rbnext = nullptr;
  out->restype = static_cast<short>(v.code);
  switch (v.code) {
    case RTSHORT: out->resval.rint = static_cast<short>(v.integer); break;
    case RTREAL: out->resval.rreal = v.real; break;
    case RT3DPOINT:
    case RTPOINT:
      for (int i = 0; i < 3; ++i) out->resval.rpoint[i] = v.point[i];
      break;
    // Allocates a new string for the caller, who releases it with acutDelString.
    case RTSTR: acutNewString(v.text.c_str(), out->resval.rstring); break;
    default: break;
  }
}

bool ReadOnlyValue(const std::wstring& name, ResultValue& v) {
  AcApDocument* doc = CurrentDoc();
  const AcGeMatrix3d& ucs = doc->impl().ucs;
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  // The matrix leads from UCS to world coordinates, so its origin and axes come out in world
  // coordinates.
  ucs.getCoordSystem(origin, x, y, z);
  if (name == L"WORLDUCS") {
    v = ResultValue::Integer(RTSHORT, ucs.isIdentity() ? 1 : 0);
  } else if (name == L"UCSORG") {
    v = ResultValue::Point(RT3DPOINT, origin.x, origin.y, origin.z);
  } else if (name == L"UCSXDIR") {
    v = ResultValue::Point(RT3DPOINT, x.x, x.y, x.z);
  } else if (name == L"UCSYDIR") {
    v = ResultValue::Point(RT3DPOINT, y.x, y.y, y.z);
  } else if (name == L"VIEWCTR") {
    const ViewRect& view = doc->impl().view;
    // The view center is taken as a world point at height 0 and brought into the UCS. With the UCS
    // origin moved to (10,0,0), a center of (15,5) is reported as (5,5,0).
    AcGePoint3d c = ucs.inverse() * AcGePoint3d(view.center, 0);
    v = ResultValue::Point(RT3DPOINT, c.x, c.y, c.z);
  } else if (name == L"VIEWSIZE") {
    v = ResultValue::Real(RTREAL, doc->impl().view.height);
  } else if (name == L"EXTMIN" || name == L"EXTMAX") {
    AcGePoint3d p = name == L"EXTMIN" ? doc->database()->extmin() : doc->database()->extmax();
    v = ResultValue::Point(RT3DPOINT, p.x, p.y, p.z);
  } else if (name == L"DWGNAME") {
    v = ResultValue::Text(RTSTR, doc->docTitle());
  } else {
    // Tells acedGetVar() to go on with CLAYER and the table.
    return false;
  }
  return true;
}

}  // namespace

namespace qob::host::detail {
// Dropping the stored values brings session variables back to their table defaults. Values kept by
// documents stay.
void ResetSessionVars() { TheSession().sessionVars.clear(); }
}  // namespace qob::host::detail

int acedGetVar(const wchar_t* name, resbuf* result) {
  if (!name || !result) return RTERROR;
  std::wstring upper = Upper(name);
  ResultValue v;
  // Computed values come first, so their names need no entry in the table.
  if (ReadOnlyValue(upper, v)) {
    Write(result, v);
    return RTNORM;
  }
  if (upper == L"CLAYER") {
    AcDbDatabase* db = CurrentDoc()->database();
    auto* layer = LookupAs<AcDbLayerTableRecord>(db->clayer());
    // Layer "0" is the answer when the current layer cannot be resolved.
    Write(result, ResultValue::Text(RTSTR, layer ? layer->name() : L"0"));
    return RTNORM;
  }
  const Definition* d = Find(upper);
  if (!d) return RTERROR;
  auto& store = Store(*d);
  auto it = store.find(upper);
  // A variable that was never set is read without storing its default, so a read leaves the maps
  // unchanged.
  Write(result, it == store.end() ? Default(*d) : it->second);
  return RTNORM;
}

int acedSetVar(const wchar_t* name, const resbuf* value) {
  if (!name || !value) return RTERROR;
  std::wstring upper = Upper(name);
  if (upper == L"CLAYER") {
    if (value->restype != RTSTR || !value->resval.rstring) return RTERROR;
    AcDbDatabase* db = CurrentDoc()->database();
    auto* table = LookupAs<AcDbLayerTable>(db->layerTableId());
    AcDbObjectId id;
    // The layer must already exist and not be erased; setting CLAYER never creates one.
    if (!table || table->getAt(value->resval.rstring, id) != Acad::eOk) return RTERROR;
    return db->setClayer(id) == Acad::eOk ? RTNORM : RTERROR;
  }
  const Definition* d = Find(upper);
  if (!d) return RTERROR;  // unknown or read-only
  ResultValue v;
  if (d->type == RTSHORT) {
    // Wide enough for both integer types, so the range can be tested before the value is narrowed.
    long long n;
    if (value->restype == RTSHORT)
      n = value->resval.rint;
    else if (value->restype == RTLONG)
      n = value->resval.rlong;
    else
      return RTERROR;
    // A long is accepted if it fits into 16 bits: 32767 is stored, 40000 gives RTERROR.
    if (n < -32768 || n > 32767) return RTERROR;
    v = ResultValue::Integer(RTSHORT, n);
  } else {
    if (value->restype == RTREAL)
      v = ResultValue::Real(RTREAL, value->resval.rreal);
    else if (value->restype == RTSHORT)
      v = ResultValue::Real(RTREAL, value->resval.rint);
    else if (value->restype == RTLONG)
      v = ResultValue::Real(RTREAL, value->resval.rlong);
    else
      return RTERROR;
    // Real variables have to be above zero. Written as a negation so that NaN, which fails every
    // comparison, is refused as well.
    if (!(v.real > 0)) return RTERROR;
  }
  // The stored type is the variable's own and not that of the caller's buffer, so Write() returns
  // the declared type.
  Store(*d)[upper] = v;
  return RTNORM;
}
