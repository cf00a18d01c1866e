/*
 * Checks arrays with bounds chosen per dimension, both on their own and as the content of a
 * VARIANT. Elements go in and come out as copies, so each side frees its own strings. Destroying
 * an array, or clearing the VARIANT that owns it, frees the elements too. Indexes are passed as
 * one LONG for each dimension, row first.
 */
#include <gtest/gtest.h>

#include "interfaces/com/OleAuto.h"

namespace {

// A 2 x 3 array of VARIANTs indexed from 1, as a range's values come.
SAFEARRAY* MakeTable() {
  // Each bound is a count followed by the lowest index: {2, 1} gives rows 1 to 2 and {3, 1} gives
  // columns 1 to 3.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 1}};
  return SafeArrayCreate(VT_VARIANT, 2, bounds);
}

// SafeArrayPutElement stores a copy, so the local string is cleared afterwards. The function
// returns void because ASSERT_EQ leaves it with a plain return.
void PutText(SAFEARRAY* array, LONG row, LONG col, const wchar_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  LONG index[2] = {row, col};
  ASSERT_EQ(SafeArrayPutElement(array, index, &v), S_OK);
  VariantClear(&v);
}

}  // namespace

TEST(SafeArray, TwoDimensionalBoundsAndElements) {
  SAFEARRAY* array = MakeTable();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  LONG low = 0, high = 0;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 2);
  // The upper bound is the lowest index plus the count minus one: 1 + 3 - 1 = 3.
  SafeArrayGetUBound(array, 2, &high);
  EXPECT_EQ(high, 3);
  // Dimensions are numbered from 1, so a two-dimensional array has no third.
  EXPECT_EQ(SafeArrayGetUBound(array, 3, &high), DISP_E_BADINDEX);
  VARTYPE vt = VT_EMPTY;
  SafeArrayGetVartype(array, &vt);
  EXPECT_EQ(vt, VT_VARIANT);

  PutText(array, 2, 3, L"last");
  PutText(array, 2, 3, L"replaced");  // the old string is freed
  LONG index[2] = {2, 3};
  VARIANT out;
  ASSERT_EQ(SafeArrayGetElement(array, index, &out), S_OK);
  EXPECT_STREQ(out.bstrVal, L"replaced");
  VariantClear(&out);

  // The first dimension varies fastest in storage.
  VARIANT* data = nullptr;
  SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
  // Cell (2, 3) lies at (2 - 1) + (3 - 1) * 2 = 5, the last of the six elements. Storing by rows
  // would put a different cell at index 4, so loops over raw data must follow this order.
  EXPECT_EQ(data[5].vt, VT_BSTR);
  // Accessing the data locks the array, and it cannot be destroyed until the matching unaccess
  // call.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  SafeArrayUnaccessData(array);

  // Row 3 lies just past the upper bound of 2.
  LONG outside[2] = {3, 1};
  EXPECT_EQ(SafeArrayGetElement(array, outside, &out), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, VariantOwnsItsArrayAndCopiesIt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = MakeTable();
  PutText(v.parray, 1, 1, L"a");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &v), S_OK);
  ASSERT_NE(copy.parray, v.parray);
  VariantClear(&v);  // frees the array and its strings
  LONG index[2] = {1, 1};
  VARIANT out;
  // The source is already freed, so finding "a" here proves that the copy has its own array and
  // its own string.
  SafeArrayGetElement(copy.parray, index, &out);
  EXPECT_STREQ(out.bstrVal, L"a");
  VariantClear(&out);
  VariantClear(&copy);
}

TEST(SafeArray, ArraysConvertOnlyToArrays) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = MakeTable();
  PutText(v.parray, 1, 2, L"12");
  VARIANT out;
  VariantInit(&out);
  // An array has no single text value, so conversion to a scalar type is refused.
  EXPECT_EQ(VariantChangeType(&out, &v, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  // Element by element into an array of another type: empty cells become 0.
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_ARRAY | VT_I4), S_OK);
  LONG index[2] = {1, 2};
  LONG number = 0;
  SafeArrayGetElement(out.parray, index, &number);
  EXPECT_EQ(number, 12);
  VariantClear(&out);
  VariantClear(&v);
}

TEST(SafeArray, VectorOfStrings) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  LONG i = 1;
  BSTR text = SysAllocString(L"two");
  // A BSTR element is passed as the string pointer itself, not as the address of the variable.
  // Reading it back takes the address.
  ASSERT_EQ(SafeArrayPutElement(array, &i, text), S_OK);
  SysFreeString(text);  // the array holds its own copy
  BSTR out = nullptr;
  SafeArrayGetElement(array, &i, &out);
  EXPECT_STREQ(out, L"two");
  SysFreeString(out);
  SafeArrayDestroy(array);
}

TEST(SafeArray, TypedArraysBecomeArraysOfVariants) {
  // These bounds start at 0, so the valid indexes are 0 and 1 in both dimensions, and the
  // converted array is read with the same indexes.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_BSTR;
  v.parray = SafeArrayCreate(VT_BSTR, 2, bounds);
  LONG index[2] = {1, 0};
  BSTR text = SysAllocString(L"cell");
  SafeArrayPutElement(v.parray, index, text);
  SysFreeString(text);
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_ARRAY | VT_VARIANT), S_OK);
  EXPECT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_EQ(SafeArrayGetDim(out.parray), 2u);
  VARIANT element;
  ASSERT_EQ(SafeArrayGetElement(out.parray, index, &element), S_OK);
  EXPECT_EQ(element.vt, VT_BSTR);
  EXPECT_STREQ(element.bstrVal, L"cell");
  VariantClear(&element);
  // Cell (0, 1) was never set and holds a null string.
  LONG empty[2] = {0, 1};
  ASSERT_EQ(SafeArrayGetElement(out.parray, empty, &element), S_OK);
  EXPECT_EQ(element.vt, VT_BSTR);  // a null string stays a string
  VariantClear(&element);
  VariantClear(&out);
  VariantClear(&v);
}
