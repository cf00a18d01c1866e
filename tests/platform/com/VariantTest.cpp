/*
 * Checks clearing, copying and converting VARIANTs, and the conversion between dates and day
 * numbers. Small builders make source values and AsText turns a value into text, so most cases fit
 * on one line. A conversion writes its destination only on success; after a failure the
 * destination keeps what it had. Strings and object references inside a VARIANT are owned by it,
 * so a test either clears the value or hands it to AsText.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interfaces/com/ComSupport.h"
#include "interfaces/com/OleAuto.h"
#include "tests/excel/RecordingDispatch.h"

namespace {

// Sets just the type; the builders below fill the union member that belongs to it.
VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}
VARIANT I4(LONG x) { VARIANT v = Make(VT_I4); v.lVal = x; return v; }
VARIANT R8(double x) { VARIANT v = Make(VT_R8); v.dblVal = x; return v; }
VARIANT Bool(bool x) { VARIANT v = Make(VT_BOOL); v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
// The returned value owns a new string, so whoever receives it must clear it.
VARIANT Text(const wchar_t* x) { VARIANT v = Make(VT_BSTR); v.bstrVal = SysAllocString(x); return v; }
VARIANT Error(SCODE x) { VARIANT v = Make(VT_ERROR); v.scode = x; return v; }
// Currency is an integer count of ten-thousandths: 15000 means 1.5.
VARIANT Cy(LONGLONG scaled) { VARIANT v = Make(VT_CY); v.cyVal.int64 = scaled; return v; }
VARIANT Date(double x) { VARIANT v = Make(VT_DATE); v.date = x; return v; }

// Takes over the value: the parameter shares the caller's string pointer and is cleared here, so
// the caller must not clear it again.
std::wstring AsText(VARIANT v) {
  VARIANT out;
  VariantInit(&out);
  HRESULT hr = VariantChangeType(&out, &v, 0, VT_BSTR);
  VariantClear(&v);
  if (FAILED(hr)) return L"<error>";
  // The stored length is used instead of the terminator, so zeros inside the text would be kept.
  std::wstring text(out.bstrVal, SysStringLen(out.bstrVal));
  VariantClear(&out);
  return text;
}

}  // namespace

TEST(Variant, ClearFreesAndResets) {
  VARIANT v = Text(L"abc");
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
  qob::test::RecordingDispatch object;
  VARIANT d = Make(VT_DISPATCH);
  d.pdispVal = &object;
  // The variant needs a reference of its own, since clearing it releases one; the count goes 1, 2,
  // 1.
  object.AddRef();
  VariantClear(&d);
  EXPECT_EQ(object.refs, 1u);
}

TEST(Variant, CopyIsDeep) {
  VARIANT src = Text(L"abc");
  VARIANT dst = I4(5);
  ASSERT_EQ(VariantCopy(&dst, &src), S_OK);
  EXPECT_EQ(dst.vt, VT_BSTR);
  EXPECT_NE(dst.bstrVal, src.bstrVal);
  EXPECT_STREQ(dst.bstrVal, L"abc");
  VariantClear(&src);
  VariantClear(&dst);

  qob::test::RecordingDispatch object;
  VARIANT d = Make(VT_DISPATCH);
  d.pdispVal = &object;
  VARIANT copy;
  VariantInit(&copy);
  VariantCopy(&copy, &d);
  // Copying an object adds a reference to the same object instead of duplicating it. The variant d
  // borrows the pointer and is never cleared.
  EXPECT_EQ(object.refs, 2u);
  VariantClear(&copy);
  EXPECT_EQ(object.refs, 1u);
}

TEST(Variant, CopyIndFollowsTheReference) {
  LONG value = 42;
  VARIANT ref = Make(VT_I4 | VT_BYREF);
  // The variant points at a local variable, so it owns nothing and clearing it inside AsText
  // leaves value alone.
  ref.plVal = &value;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantCopyInd(&out, &ref), S_OK);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 42);
  // A conversion reads through the reference too.
  EXPECT_EQ(AsText(ref), L"42");
}

struct NumberCase {
  const char* name;
  // A function instead of a ready value, so that a source owning a string is created when its case
  // runs and cleared right after it.
  VARIANT (*make)();
  VARTYPE target;
  HRESULT hr;
  double expected;  // compared after reading the target back as a double
};

// Brings every numeric target to one type for comparison. An unexpected type gives NAN, which
// equals nothing, so the case fails instead of passing by chance.
double ReadNumber(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_UI2: return v.uiVal;
    case VT_I4: case VT_INT: return v.lVal;
    case VT_UI4: case VT_UINT: return v.ulVal;
    case VT_I8: return static_cast<double>(v.llVal);
    case VT_UI8: return static_cast<double>(v.ullVal);
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_DATE: return v.date;
    // Undoes the currency scaling: 12346 is read as 1.2346.
    case VT_CY: return static_cast<double>(v.cyVal.int64) / 10000.0;
    case VT_BOOL: return v.boolVal;
    default: return NAN;
  }
}

TEST(VariantChangeType, NumbersTable) {
  // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Values outside the target's
  // range overflow, whereas text that is no number, null and error values are type mismatches. An
  // empty variant counts as 0, but an empty string does not.
  const NumberCase cases[] = {
      {"R8 2.5 to I4 rounds to even", [] { return R8(2.5); }, VT_I4, S_OK, 2},
      {"R8 3.5 to I4 rounds to even", [] { return R8(3.5); }, VT_I4, S_OK, 4},
      {"R8 -2.5 to I2", [] { return R8(-2.5); }, VT_I2, S_OK, -2},
      {"R8 1e10 to I4 overflows", [] { return R8(1e10); }, VT_I4, DISP_E_OVERFLOW, 0},
      {"I4 40000 to I2 overflows", [] { return I4(40000); }, VT_I2, DISP_E_OVERFLOW, 0},
      {"I4 -32768 to I2", [] { return I4(-32768); }, VT_I2, S_OK, -32768},
      {"I4 -1 to UI4 overflows", [] { return I4(-1); }, VT_UI4, DISP_E_OVERFLOW, 0},
      {"I4 7 to R8", [] { return I4(7); }, VT_R8, S_OK, 7},
      {"text 12 to I4", [] { return Text(L" 12 "); }, VT_I4, S_OK, 12},
      {"text 1.5e3 to R8", [] { return Text(L"1.5e3"); }, VT_R8, S_OK, 1500},
      {"text abc to I4 mismatches", [] { return Text(L"abc"); }, VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"text inf to R8 mismatches", [] { return Text(L"inf"); }, VT_R8, DISP_E_TYPEMISMATCH, 0},
      {"empty text to I4 mismatches", [] { return Text(L""); }, VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"empty to I4 is 0", [] { return Make(VT_EMPTY); }, VT_I4, S_OK, 0},
      {"null to I4 mismatches", [] { return Make(VT_NULL); }, VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"error to I4 mismatches", [] { return Error(E_FAIL); }, VT_I4, DISP_E_TYPEMISMATCH, 0},
      {"bool true to I4 is -1", [] { return Bool(true); }, VT_I4, S_OK, -1},
      {"I4 5 to bool is true", [] { return I4(5); }, VT_BOOL, S_OK, VARIANT_TRUE},
      {"text True to bool", [] { return Text(L"true"); }, VT_BOOL, S_OK, VARIANT_TRUE},
      {"text 0 to bool", [] { return Text(L"0"); }, VT_BOOL, S_OK, VARIANT_FALSE},
      {"currency 1.5 to I4 rounds to even", [] { return Cy(15000); }, VT_I4, S_OK, 2},
      {"R8 1.23456 to CY", [] { return R8(1.23456); }, VT_CY, S_OK, 1.2346},
      {"date to R8", [] { return Date(45000.25); }, VT_R8, S_OK, 45000.25},
      {"R8 to date beyond range overflows", [] { return R8(1e7); }, VT_DATE, DISP_E_OVERFLOW, 0},
      {"text to I8 exact", [] { return Text(L"9007199254740993"); }, VT_I8, S_OK, 9007199254740993.0},
  };
  // The trace names the failing row, since the checks themselves are the same for all rows.
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    VARIANT src = c.make();
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(VariantChangeType(&out, &src, 0, c.target), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out.vt, c.target);
      EXPECT_DOUBLE_EQ(ReadNumber(out), c.expected);
    } else {
      EXPECT_EQ(out.vt, VT_EMPTY);  // the destination is left as it was
    }
    VariantClear(&src);
    VariantClear(&out);
  }
}

TEST(VariantChangeType, ToText) {
  EXPECT_EQ(AsText(I4(-12)), L"-12");
  EXPECT_EQ(AsText(R8(3.14159265)), L"3.14159265");
  // The sum is slightly above 0.3 in binary; the text is rounded to fewer digits, which hides the
  // difference.
  EXPECT_EQ(AsText(R8(0.1 + 0.2)), L"0.3");
  EXPECT_EQ(AsText(R8(1e20)), L"1E+20");
  EXPECT_EQ(AsText(Bool(true)), L"-1");
  // -12500 ten-thousandths are -1.25, written without trailing zeros.
  EXPECT_EQ(AsText(Cy(-12500)), L"-1.25");
  EXPECT_EQ(AsText(Make(VT_EMPTY)), L"");
  // The whole part counts days from 30 December 1899 and the fraction is the time of day, so .5 is
  // noon.
  EXPECT_EQ(AsText(Date(45306.5)), L"2024-01-15 12:00:00");
  // Two days after that epoch is 1 January 1900. At midnight the time is left out of the text.
  EXPECT_EQ(AsText(Date(2)), L"1900-01-01");
  EXPECT_EQ(AsText(Make(VT_NULL)), L"<error>");
  EXPECT_EQ(AsText(Error(DISP_E_PARAMNOTFOUND)), L"<error>");

  VARIANT b = Bool(false);
  VARIANT out;
  VariantInit(&out);
  // Without this flag a boolean is written as a number, as the -1 above shows.
  ASSERT_EQ(VariantChangeType(&out, &b, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_STREQ(out.bstrVal, L"False");
  VariantClear(&out);
}

TEST(VariantChangeType, PointerStrings) {
  VARIANT wide = Make(VT_LPWSTR);
  wchar_t text[] = L"\u4E2D\u6587";
  // The text is a local array, so the variant must not free it when AsText clears it.
  wide.pwszVal = text;
  EXPECT_EQ(AsText(wide), L"\u4E2D\u6587");

  VARIANT narrow = Make(VT_LPSTR);
  char gbk[] = "\xD6\xD0\xCE\xC4";  // the same two characters in the ANSI code page (GBK)
  narrow.pszVal = gbk;
  EXPECT_EQ(AsText(narrow), L"\u4E2D\u6587");

  char broken[] = "\xD6";  // a lead byte without its trail byte
  narrow.pszVal = broken;
  VARIANT out;
  VariantInit(&out);
  // Half a character is reported as an error, not replaced by a substitute character.
  EXPECT_EQ(VariantChangeType(&out, &narrow, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
}

TEST(VariantChangeType, TextToDate) {
  VARIANT src = Text(L"2024-01-15 06:00");
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_DATE), S_OK);
  // Six hours are a quarter of a day, hence .25.
  EXPECT_DOUBLE_EQ(out.date, 45306.25);
  VariantClear(&src);
  // 2023 is not a leap year, so this day does not exist and is not moved to 1 March.
  src = Text(L"2023-02-29");
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_DATE), DISP_E_TYPEMISMATCH);
  VariantClear(&src);
}

TEST(VariantChangeType, InPlaceReplacesTheValue) {
  VARIANT v = Text(L"17");
  // Source and destination are the same variant, so the text has to be read before it is freed and
  // overwritten.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 17);
  // A failed change leaves it as it was.
  VARIANT t = Text(L"x");
  EXPECT_EQ(VariantChangeType(&t, &t, 0, VT_R8), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(t.vt, VT_BSTR);
  VariantClear(&t);
}

TEST(VariantChangeType, ObjectsAndTheirDefaultValue) {
  qob::test::RecordingDispatch object;
  // An object is converted through its default property: the object is asked for DISPID_VALUE, and
  // its answer, the text "7", is then converted to the number.
  object.OnResult(DISPID_VALUE, _variant_t(L"7"), DISPATCH_PROPERTYGET);
  VARIANT d = Make(VT_DISPATCH);
  d.pdispVal = &object;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &d, 0, VT_I4), S_OK);
  EXPECT_EQ(out.lVal, 7);
  ASSERT_EQ(object.calls.size(), 1u);
  EXPECT_EQ(object.calls[0].id, DISPID_VALUE);
  // The flag forbids asking for the default property, which leaves no way to turn the object into
  // a number.
  EXPECT_EQ(VariantChangeType(&out, &d, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);

  // Changing to another interface pointer adds a reference, so out must be cleared. The variant d
  // only borrows the stack object and is not.
  ASSERT_EQ(VariantChangeType(&out, &d, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(out.punkVal, static_cast<IUnknown*>(&object));
  EXPECT_EQ(object.refs, 2u);
  VariantClear(&out);
  EXPECT_EQ(object.refs, 1u);

  VARIANT empty = Make(VT_EMPTY);
  // An empty value becomes a null object pointer, but a number cannot become an object.
  ASSERT_EQ(VariantChangeType(&out, &empty, 0, VT_DISPATCH), S_OK);
  EXPECT_EQ(out.pdispVal, nullptr);
  VARIANT number = I4(1);
  EXPECT_EQ(VariantChangeType(&out, &number, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
}

TEST(VariantTime, RoundTripsDatesBeforeAndAfterTheEpoch) {
  DATE d = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(1899, 12, 30, 0, 0, 0, &d));
  EXPECT_EQ(d, 0);
  ASSERT_TRUE(SystemTimeToVariantTime(1899, 12, 29, 6, 0, 0, &d));
  // Before the epoch the whole part counts days backwards, while the fraction still counts
  // forwards within the day. So 29 December at 06:00 is -1 with .25 attached, not -0.75.
  EXPECT_DOUBLE_EQ(d, -1.25);
  int y, m, day, h, min, s;
  ASSERT_TRUE(VariantTimeToSystemTime(-1.25, &y, &m, &day, &h, &min, &s));
  // Packs the date into one number for a single comparison: 1899 * 10000 + 12 * 100 + 29.
  EXPECT_EQ(y * 10000 + m * 100 + day, 18991229);
  EXPECT_EQ(h, 6);
  // Day 2958465 is 31 December 9999, the last day of the range, and noon on it must still be
  // accepted.
  ASSERT_TRUE(VariantTimeToSystemTime(2958465.5, &y, &m, &day, &h, &min, &s));
  EXPECT_EQ(y, 9999);
  EXPECT_FALSE(SystemTimeToVariantTime(2023, 2, 29, 0, 0, 0, &d));
}
