// Dynamic blocks: typed values, properties and their references.

#include <cwchar>

#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

// ---- AcDbEvalVariant ----------------------------------------------------------

AcDbEvalVariant::AcDbEvalVariant() : resbuf{} { restype = RTNONE; }
AcDbEvalVariant::AcDbEvalVariant(double value) : resbuf{} {
  restype = RTREAL;
  resval.rreal = value;
}
AcDbEvalVariant::AcDbEvalVariant(short value) : resbuf{} {
  restype = RTSHORT;
  resval.rint = value;
}
AcDbEvalVariant::AcDbEvalVariant(Adesk::Int32 value) : resbuf{} {
  restype = RTLONG;
  resval.rlong = value;
}
// The text is copied, so the variant owns its buffer and clear() must release it. A null pointer
// is stored as an empty string.
AcDbEvalVariant::AcDbEvalVariant(const wchar_t* value) : resbuf{} {
  restype = RTSTR;
  acutNewString(value ? value : L"", resval.rstring);
}
// The base is zeroed first because the assignment starts with clear(), which reads restype; an
// uninitialised value there could make it free a stray pointer.
AcDbEvalVariant::AcDbEvalVariant(const AcDbEvalVariant& other) : resbuf{} { *this = other; }

AcDbEvalVariant& AcDbEvalVariant::operator=(const AcDbEvalVariant& other) {
  // Without this check, assigning a variant to itself would free the string in clear() before it
  // could be copied.
  if (this == &other) return *this;
  clear();
  restype = other.restype;
  // A copy stands alone: it does not join the chain the other buffer may be linked into.
  rbnext = nullptr;
  // Strings need their own copy, since two variants sharing one pointer would both free it. The
  // other types are copied as a plain union.
  if (restype == RTSTR)
    acutNewString(other.resval.rstring ? other.resval.rstring : L"", resval.rstring);
  else
    resval = other.resval;
  return *this;
}

AcDbEvalVariant::~AcDbEvalVariant() { clear(); }

// Resetting restype to RTNONE makes a second call harmless, as when the destructor follows an
// explicit clear().
void AcDbEvalVariant::clear() {
  if (restype == RTSTR) acutDelString(resval.rstring);
  restype = RTNONE;
  resval = {};
}

AcDb::DwgDataType AcDbEvalVariant::getType() const {
  switch (restype) {
    case RTREAL:
      return AcDb::kDwgReal;
    case RTSTR:
      return AcDb::kDwgText;
    case RTSHORT:
      return AcDb::kDwgInt16;
    case RTLONG:
      return AcDb::kDwgInt32;
    default:
      return AcDb::kDwgNull;
  }
}

// Widens both integer types, so a stored short 3 reads as 3.0. Text and empty variants are refused
// and leave the argument untouched.
Acad::ErrorStatus AcDbEvalVariant::getValue(double& value) const {
  switch (restype) {
    case RTREAL: value = resval.rreal; return Acad::eOk;
    case RTSHORT: value = resval.rint; return Acad::eOk;
    case RTLONG: value = resval.rlong; return Acad::eOk;
    default: return Acad::eInvalidInput;
  }
}
// Only an exact match is accepted: a long such as 70000 would not fit, so RTLONG is refused
// whatever its value.
Acad::ErrorStatus AcDbEvalVariant::getValue(short& value) const {
  if (restype != RTSHORT) return Acad::eInvalidInput;
  value = resval.rint;
  return Acad::eOk;
}
// A short always fits and is accepted; a real is refused, so no fraction is silently dropped.
Acad::ErrorStatus AcDbEvalVariant::getValue(Adesk::Int32& value) const {
  if (restype == RTSHORT) value = resval.rint;
  else if (restype == RTLONG) value = resval.rlong;
  else return Acad::eInvalidInput;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEvalVariant::getValue(AcString& value) const {
  if (restype != RTSTR) return Acad::eInvalidInput;
  value = AcString(resval.rstring ? resval.rstring : L"");
  return Acad::eOk;
}

// Comparing the ResultValue forms means that strings are compared by content, not by buffer
// address.
bool AcDbEvalVariant::operator==(const AcDbEvalVariant& other) const { return toValue() == other.toValue(); }

ResultValue AcDbEvalVariant::toValue() const {
  switch (restype) {
    case RTREAL: return ResultValue::Real(RTREAL, resval.rreal);
    case RTSHORT: return ResultValue::Integer(RTSHORT, resval.rint);
    case RTLONG: return ResultValue::Integer(RTLONG, resval.rlong);
    case RTSTR: return ResultValue::Text(RTSTR, resval.rstring ? resval.rstring : L"");
    default: return ResultValue{};
  }
}

// The inverse of toValue for the four codes it handles; any other code gives an empty RTNONE
// variant. Integers are narrowed to the width their code implies.
AcDbEvalVariant AcDbEvalVariant::fromValue(const ResultValue& v) {
  switch (v.code) {
    case RTREAL: return AcDbEvalVariant(v.real);
    case RTSHORT: return AcDbEvalVariant(static_cast<short>(v.integer));
    case RTLONG: return AcDbEvalVariant(static_cast<Adesk::Int32>(v.integer));
    case RTSTR: return AcDbEvalVariant(v.text.c_str());
    default: return AcDbEvalVariant();
  }
}

// ---- Properties --------------------------------------------------------------

AcDbDynBlockReferenceProperty::AcDbDynBlockReferenceProperty(AcDbObjectId reference, AcDbDynBlockPropertyDef definition)
    : m_reference(reference), m_definition(std::move(definition)) {}
// Keeps the pointer as well as the id, so the property also works for a reference that has no id
// yet. The property does not own the pointer, so the reference must outlive it.
AcDbDynBlockReferenceProperty::AcDbDynBlockReferenceProperty(AcDbBlockReference* reference, AcDbDynBlockPropertyDef definition)
    : m_reference(reference ? reference->objectId() : AcDbObjectId::kNull), m_object(reference), m_definition(std::move(definition)) {}

// The direct pointer wins; otherwise the id is looked up on each call, so the result can be null
// and callers must check it.
AcDbBlockReference* AcDbDynBlockReferenceProperty::reference() const {
  return m_object ? m_object : LookupAs<AcDbBlockReference>(m_reference);
}

// A value stored on the reference overrides the default in the block's definition. Names match
// without regard to case, and the default is also returned when the reference cannot be found.
AcDbEvalVariant AcDbDynBlockReferenceProperty::value() const {
  if (auto* ref = reference())
    for (const auto& [name, value] : ref->dynamicValues())
      if (EqualNoCase(name, m_definition.name)) return AcDbEvalVariant::fromValue(value);
  return AcDbEvalVariant::fromValue(m_definition.value);
}

// The value is converted to the type the definition declares, not stored in the type it arrives
// in. A real property given the short 2 stores the real 2.0, while a 16-bit property given a long
// fails with eInvalidInput. All these checks come before the reference is touched.
Acad::ErrorStatus AcDbDynBlockReferenceProperty::setValue(const AcDbEvalVariant& value) {
  if (m_definition.readOnly) return Acad::eNotApplicable;
  AcDbBlockReference* ref = reference();
  if (!ref) return Acad::ePermanentlyErased;
  ResultValue v;
  switch (m_definition.type) {
    case AcDb::kDwgReal: {
      double d;
      if (value.getValue(d) != Acad::eOk) return Acad::eInvalidInput;
      v = ResultValue::Real(RTREAL, d);
      break;
    }
    case AcDb::kDwgText: {
      AcString s;
      if (value.getValue(s) != Acad::eOk) return Acad::eInvalidInput;
      v = ResultValue::Text(RTSTR, s.str());
      break;
    }
    case AcDb::kDwgInt16: {
      short s;
      if (value.getValue(s) != Acad::eOk) return Acad::eInvalidInput;
      v = ResultValue::Integer(RTSHORT, s);
      break;
    }
    case AcDb::kDwgInt32: {
      Adesk::Int32 i;
      if (value.getValue(i) != Acad::eOk) return Acad::eInvalidInput;
      v = ResultValue::Integer(RTLONG, i);
      break;
    }
    default:
      return Acad::eNotApplicable;
  }
  // The host changes the reference as an open for write would.
  if (ref->database() && !ref->isWriteEnabled()) {
    // Reached only for a reference that is in a database and not yet open for write. Existing
    // readers rule out a write open, so the call fails instead of changing the object under them.
    if (ObjectAccess::Readers(ref) > 0) return Acad::eWasOpenedForRead;
    ObjectAccess::Open(ref, AcDb::kForWrite, false);
    // The status is kept until after the close, so the reference is closed again even when the
    // value is refused.
    Acad::ErrorStatus es = ref->setDynamicValue(m_definition.name.c_str(), v);
    ref->close();
    return es;
  }
  return ref->setDynamicValue(m_definition.name.c_str(), v);
}

// ---- References ----------------------------------------------------------------

AcDbDynBlockReference::AcDbDynBlockReference(AcDbObjectId blockReference) : m_reference(blockReference) {}
AcDbDynBlockReference::AcDbDynBlockReference(AcDbBlockReference* blockReference)
    : m_reference(blockReference ? blockReference->objectId() : AcDbObjectId::kNull), m_object(blockReference) {}

AcDbBlockReference* AcDbDynBlockReference::reference() const {
  return m_object ? m_object : LookupAs<AcDbBlockReference>(m_reference);
}

// Resolves a block record to its dynamic definition. A record that is itself dynamic is returned
// as is; another, such as an anonymous variant, is followed through its one link to the
// definition. The result is null if neither is dynamic.
static AcDbObjectId DynamicDefinitionOf(AcDbObjectId btrId) {
  auto* btr = LookupAs<AcDbBlockTableRecord>(btrId);
  if (!btr) return AcDbObjectId::kNull;
  if (btr->isDynamicBlock()) return btrId;
  auto* def = LookupAs<AcDbBlockTableRecord>(btr->dynamicBlockDefinition());
  return def && def->isDynamicBlock() ? def->objectId() : AcDbObjectId::kNull;
}

// Accepts the id of a reference or of a block record. The reference is tried first, and then the
// record it points to is the one tested.
bool AcDbDynBlockReference::isDynamicBlock(AcDbObjectId id) {
  if (auto* ref = LookupAs<AcDbBlockReference>(id)) return !DynamicDefinitionOf(ref->blockTableRecord()).isNull();
  return !DynamicDefinitionOf(id).isNull();
}

bool AcDbDynBlockReference::isDynamicBlock() const {
  AcDbBlockReference* ref = reference();
  return ref && !DynamicDefinitionOf(ref->blockTableRecord()).isNull();
}

AcDbObjectId AcDbDynBlockReference::dynamicBlockTableRecord() const {
  AcDbBlockReference* ref = reference();
  return ref ? DynamicDefinitionOf(ref->blockTableRecord()) : AcDbObjectId::kNull;
}

// Gives null when the reference points straight at a named block, so a null result does not mean
// that the block is not dynamic.
AcDbObjectId AcDbDynBlockReference::anonymousBlockTableRecord() const {
  AcDbBlockReference* ref = reference();
  if (!ref) return AcDbObjectId::kNull;
  auto* btr = LookupAs<AcDbBlockTableRecord>(ref->blockTableRecord());
  return btr && btr->isAnonymous() ? btr->objectId() : AcDbObjectId::kNull;
}

// Appends without clearing the caller's array, and adds nothing for a block that is not dynamic.
// Each property gets the same pointer or id as this object, so that it acts on the same reference.
void AcDbDynBlockReference::getBlockProperties(AcDbDynBlockReferencePropertyArray& properties) const {
  auto* def = LookupAs<AcDbBlockTableRecord>(dynamicBlockTableRecord());
  if (!def) return;
  for (const auto& property : def->dynamicProperties())
    properties.append(m_object ? AcDbDynBlockReferenceProperty(m_object, property) : AcDbDynBlockReferenceProperty(m_reference, property));
}

Acad::ErrorStatus AcDbDynBlockReference::resetBlock() {
  AcDbBlockReference* ref = reference();
  if (!ref) return Acad::ePermanentlyErased;
  // Remembers whether the caller already had the reference open for write, so that only an open
  // made here is closed at the end.
  bool open = ref->isWriteEnabled();
  if (!open && ObjectAccess::Open(ref, AcDb::kForWrite, false) != Acad::eOk) return Acad::eWasOpenedForRead;
  // Loops over a copy, because setDynamicValue changes the very values being walked.
  for (const auto& [name, value] : std::vector(ref->dynamicValues())) {
    (void)value;
    auto* def = LookupAs<AcDbBlockTableRecord>(dynamicBlockTableRecord());
    if (!def) break;
    // Each stored value goes back to the default in the definition. A value whose name matches no
    // property there is left alone.
    for (const auto& p : def->dynamicProperties())
      if (EqualNoCase(p.name, name)) ref->setDynamicValue(name.c_str(), p.value);
  }
  if (!open) ref->close();
  return Acad::eOk;
}
