// The text forms of numbers, truth values and DOM variants, checked on the
// private conversions themselves and on the typed members built on them.

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>

#include "tests/xml/XmlTestSupport.h"

// Gives the tests a way to the private static conversions of CXMLDOMNode. Double copies the text
// into a std::wstring, so it outlives the next conversion; DoubleBuffer passes on the raw pointer,
// whose text the next call replaces.
struct CXMLDOMNodeTestAccess {
  static std::wstring Double(double value) { return CXMLDOMNode::_DoubleToString(value); }
  static wchar_t* DoubleBuffer(double value) { return CXMLDOMNode::_DoubleToString(value); }
  static CString Variant(const _variant_t& value) { return CXMLDOMNode::_VariantToString(value); }
};

namespace xmltest {
namespace {

using Access = CXMLDOMNodeTestAccess;

TEST(TextForms, DoubleToString) {
  struct Case {
    double value;
    const wchar_t* text;
  };
  // The text keeps at most 16 significant digits, drops trailing zeros and keeps the point even
  // with nothing after it, as in "100.". Small values switch to the exponent form, 0.1 staying
  // plain while 0.05 becomes 5.e-002, and the exponent has a sign and three digits.
  const Case cases[] = {
      {2.5, L"2.5"},
      {100.0, L"100."},
      {0.0, L"0."},
      {0.5, L"0.5"},
      {0.1, L"0.1"},
      {1.0 / 3, L"0.3333333333333333"},
      {2.0 / 3, L"0.6666666666666666"},
      {-2.5, L"-2.5"},
      {-100.0, L"-100."},
      {1e20, L"1.e+020"},
      {0.05, L"5.e-002"},
      {-0.05, L"-5.e-002"},
      {0.01, L"1.e-002"},
      {1.25e-5, L"1.25e-005"},
      {1e-300, L"1.e-300"},
      {1.5e300, L"1.5e+300"},
      {123456789012345.67, L"123456789012345.7"},
      {1e15, L"1000000000000000"},           // 16 digits before the point: no point
      {1234567890123456.0, L"1234567890123456"},
      {1e16, L"1.e+016"},                     // one more digit: the exponent form
      {12345678901234567.0, L"1.234567890123457e+016"},
      {9.99999999999999999, L"10."},          // rounds up to the next power of ten
      {0.1 + 0.2, L"0.3"},                    // 0.30000000000000004 within 16 digits
      {3.14159265358979, L"3.14159265358979"},
  };
  for (const Case& c : cases) EXPECT_EQ(Access::Double(c.value), c.text) << c.value;
}

// Both calls return the same address, so the first pointer reads "100." after the second call. A
// caller must copy the text before converting another number.
TEST(TextForms, DoubleToStringOverwritesItsStorage) {
  wchar_t* first = Access::DoubleBuffer(2.5);
  wchar_t* second = Access::DoubleBuffer(100.0);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, L"100.");
}

TEST(TextForms, VariantToString) {
  _variant_t byte;
  byte.vt = VT_UI1;
  byte.bVal = 10;
  _variant_t byteMax;
  byteMax.vt = VT_UI1;
  byteMax.bVal = 255;
  _variant_t null;
  null.vt = VT_NULL;
  _variant_t currency;
  currency.vt = VT_CY;
  // A currency variant counts in ten-thousandths, so this is 1.5. The type is one the conversion
  // does not handle, and it yields empty text.
  currency.cyVal.int64 = 15000;
  struct Case {
    const char* what;
    _variant_t value;
    const wchar_t* text;
  };
  // Floating values have six decimals and an exponent here, unlike _DoubleToString: -0.05 gives
  // -5.000000e-002 rather than -5.e-002. Bytes become two uppercase hex digits, 10 being 0x0A. The
  // lowest 32-bit value is written as a subtraction because 2147483648 does not fit a 32-bit
  // signed integer. The text literal is split after \x1F, since the b would otherwise be read as
  // another hex digit.
  const Case cases[] = {
      {"16-bit", _variant_t(static_cast<short>(-12)), L"-12"},
      {"16-bit max", _variant_t(static_cast<short>(32767)), L"32767"},
      {"32-bit", _variant_t(static_cast<LONG>(-2147483647 - 1)), L"-2147483648"},
      {"32-bit small", _variant_t(static_cast<LONG>(7)), L"7"},
      {"float", _variant_t(2.5f), L"2.500000e+000"},
      {"double", _variant_t(-0.05), L"-5.000000e-002"},
      {"double large", _variant_t(1e20), L"1.000000e+020"},
      {"bool true", _variant_t(true), L"true"},
      {"bool false", _variant_t(false), L"false"},
      {"bool from short", _variant_t(static_cast<short>(5), VT_BOOL), L"true"},
      {"byte", byte, L"0x0A"},
      {"byte max", byteMax, L"0xFF"},
      {"text", _variant_t(L"  a\x1F" L"b"), L"  a\x1F" L"b"},
      {"null text", _variant_t(static_cast<const wchar_t*>(nullptr)), L""},
      {"empty", _variant_t(), L""},
      {"null", null, L""},
      {"other type", currency, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(Access::Variant(c.value), CString(c.text)) << c.what;
}

}  // namespace
}  // namespace xmltest
