#pragma once
// Dynamic blocks: a block definition with properties (defined with
// AcDbBlockTableRecord::addDynamicProperty), and the property values of its
// references. A reference of a dynamic block points either at the
// definition itself or at an anonymous block whose dynamic definition
// (setDynamicBlockDefinition) is it; each reference keeps the values set
// on it, the others have the definition's default.

#include "interfaces/host/AcArray.h"
#include "interfaces/host/AcDbBlockReference.h"
#include "interfaces/host/AcDbSymbolTable.h"
#include "interfaces/host/AcString.h"
#include "interfaces/host/ResultBuffer.h"

// A typed value: RTREAL (kDwgReal), RTSTR (kDwgText), RTSHORT (kDwgInt16),
// RTLONG (kDwgInt32) or RTNONE (kDwgNull). It is a resbuf, so restype and
// resval may be read directly; it owns its string.
class AcDbEvalVariant : public resbuf {
 public:
  AcDbEvalVariant();
  AcDbEvalVariant(double value);
  AcDbEvalVariant(short value);
  AcDbEvalVariant(Adesk::Int32 value);
  AcDbEvalVariant(const wchar_t* value);
  AcDbEvalVariant(const AcDbEvalVariant& other);
  AcDbEvalVariant& operator=(const AcDbEvalVariant& other);
  ~AcDbEvalVariant();

  AcDb::DwgDataType getType() const;
  Acad::ErrorStatus getValue(double& value) const;
  Acad::ErrorStatus getValue(short& value) const;
  Acad::ErrorStatus getValue(Adesk::Int32& value) const;
  Acad::ErrorStatus getValue(AcString& value) const;
  void clear();
  bool operator==(const AcDbEvalVariant& other) const;

  qob::host::ResultValue toValue() const;
  static AcDbEvalVariant fromValue(const qob::host::ResultValue& value);
};

class AcDbDynBlockReferenceProperty {
 public:
  AcDbDynBlockReferenceProperty() = default;
  AcDbDynBlockReferenceProperty(AcDbObjectId reference, AcDbDynBlockPropertyDef definition);
  // For a reference that is not (yet) in a database.
  AcDbDynBlockReferenceProperty(AcDbBlockReference* reference, AcDbDynBlockPropertyDef definition);

  AcDbObjectId blockId() const { return m_reference; }
  AcString propertyName() const { return AcString(m_definition.name); }
  AcDb::DwgDataType propertyType() const { return m_definition.type; }
  bool readOnly() const { return m_definition.readOnly; }
  bool show() const { return m_definition.show; }
  AcString description() const { return AcString(m_definition.description); }
  // The reference's value, or the definition's default.
  AcDbEvalVariant value() const;
  // eNotApplicable for a read-only property, eInvalidInput for a value of
  // another type (a real property takes RTREAL, RTSHORT and RTLONG),
  // eWasOpenedForWrite... and the other open errors of the reference.
  Acad::ErrorStatus setValue(const AcDbEvalVariant& value);
  bool operator==(const AcDbDynBlockReferenceProperty& other) const {
    return m_reference == other.m_reference && m_object == other.m_object && m_definition.name == other.m_definition.name;
  }

 private:
  AcDbBlockReference* reference() const;
  AcDbObjectId m_reference;
  AcDbBlockReference* m_object = nullptr;
  AcDbDynBlockPropertyDef m_definition;
};

using AcDbDynBlockReferencePropertyArray = AcArray<AcDbDynBlockReferenceProperty>;

class AcDbDynBlockReference {
 public:
  explicit AcDbDynBlockReference(AcDbObjectId blockReference);
  // Also for a reference outside a database (a copy being made).
  explicit AcDbDynBlockReference(AcDbBlockReference* blockReference);

  // True for a block definition with properties, an anonymous block that
  // represents one, or a reference of either.
  static bool isDynamicBlock(AcDbObjectId blockTableRecordOrReference);
  bool isDynamicBlock() const;
  AcDbObjectId blockId() const { return m_reference; }
  // The dynamic definition (the null identifier when not dynamic).
  AcDbObjectId dynamicBlockTableRecord() const;
  AcDbObjectId anonymousBlockTableRecord() const;
  void getBlockProperties(AcDbDynBlockReferencePropertyArray& properties) const;
  // Clears the values set on the reference.
  Acad::ErrorStatus resetBlock();

 private:
  AcDbBlockReference* reference() const;
  AcDbObjectId m_reference;
  AcDbBlockReference* m_object = nullptr;
};
