/*
 * Checks the variant class that owns its value: typed construction, deep copies, and conversions
 * that throw COleException where the C function would return an error code.
 */
#include <gtest/gtest.h>

#include "interfaces/mfc/OleVariant.h"
#include "interfaces/mfc/OleException.h"

TEST(OleVariant, HoldsTypedValuesAndCopiesDeeply) {
  COleVariant missing(LONG{DISP_E_PARAMNOTFOUND}, VT_ERROR);
  EXPECT_EQ(missing.vt, VT_ERROR);
  EXPECT_EQ(missing.scode, DISP_E_PARAMNOTFOUND);
  COleVariant flag(short{1}, VT_BOOL);
  // The short 1 is stored as VARIANT_TRUE, which is -1, because the second argument names the
  // type.
  EXPECT_EQ(flag.boolVal, VARIANT_TRUE);
  COleVariant small(short{1});
  EXPECT_EQ(small.vt, VT_I2);

  COleVariant text(L"abc");
  COleVariant copy(text);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_TRUE(copy == text);
  copy = 2.5;
  EXPECT_EQ(copy.vt, VT_R8);
}

TEST(OleVariant, ChangeTypeThrowsTheOleException) {
  COleVariant text(L"12");
  text.ChangeType(VT_I4);
  EXPECT_EQ(text.lVal, 12);
  COleVariant word(L"twelve");
  try {
    word.ChangeType(VT_I4);
    ADD_FAILURE() << "no exception";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(COleException::Process(&e), DISP_E_TYPEMISMATCH);
  }
  // The failed conversion left the original text in place.
  EXPECT_EQ(word.vt, VT_BSTR);
}
