#pragma once
// COleVariant: the class library's VARIANT that owns and clears its
// contents. Failures throw COleException (E_OUTOFMEMORY as CMemoryException).

#include "interfaces/com/ComTypes.h"
#include "interfaces/com/OleAuto.h"
#include "interfaces/mfc/CString.h"

class COleVariant : public tagVARIANT {
 public:
  COleVariant();
  COleVariant(const VARIANT& value);
  COleVariant(const COleVariant& value);
  COleVariant(COleVariant&& value) noexcept;
  COleVariant(LPCTSTR text);                 // VT_BSTR; null gives a null string
  COleVariant(const CString& text);          // VT_BSTR
  COleVariant(BYTE value);                   // VT_UI1
  COleVariant(short value, VARTYPE vt = VT_I2);  // VT_I2 or VT_BOOL
  COleVariant(LONG value, VARTYPE vt = VT_I4);   // VT_I4, VT_ERROR or VT_BOOL
  COleVariant(long value, VARTYPE vt = VT_I4);   // as LONG; COleException(DISP_E_OVERFLOW) beyond 32 bits
  COleVariant(float value);                  // VT_R4
  COleVariant(double value, VARTYPE vt = VT_R8);  // VT_R8 or VT_DATE
  COleVariant(const CY& value);              // VT_CY
  ~COleVariant();

  COleVariant& operator=(const VARIANT& value);
  COleVariant& operator=(const COleVariant& value);
  COleVariant& operator=(COleVariant&& value) noexcept;
  COleVariant& operator=(LPCTSTR text);
  COleVariant& operator=(short value);
  COleVariant& operator=(LONG value);
  COleVariant& operator=(double value);

  bool operator==(const VARIANT& other) const;  // same type and value (strings by text)

  void Clear();
  void ChangeType(VARTYPE vt, LPVARIANT src = nullptr);
  void Attach(VARIANT& value);   // takes the contents, value becomes VT_EMPTY
  VARIANT Detach();              // gives the contents away, this becomes VT_EMPTY

  operator LPVARIANT() { return this; }
  operator const VARIANT*() const { return this; }
};
