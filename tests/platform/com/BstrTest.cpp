/*
 * Checks the length-prefixed string functions: allocation, both length counts, null input and
 * reallocation. Each test frees what it allocated, because a BSTR belongs to its caller.
 */
#include <gtest/gtest.h>

#include "interfaces/com/OleAuto.h"

TEST(Bstr, AllocatesCountsAndFrees) {
  BSTR text = SysAllocString(L"abc");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(SysStringByteLen(text), 3 * sizeof(wchar_t));
  EXPECT_STREQ(text, L"abc");
  SysFreeString(text);
}

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);  // allowed
  BSTR empty = SysAllocString(L"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(Bstr, KeepsEmbeddedZerosAndCountsCharacters) {
  // The zero at index 1 would end a C string after "a"; the explicit length of 4 carries the rest
  // across.
  const wchar_t source[] = {L'a', 0, L'\u4E2D', L'b'};
  BSTR text = SysAllocStringLen(source, 4);
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_EQ(text[2], L'\u4E2D');
  // A terminator follows the 4 counted characters and is not part of the length.
  EXPECT_EQ(text[4], 0);
  SysFreeString(text);
  BSTR zeroed = SysAllocStringLen(nullptr, 3);
  EXPECT_EQ(SysStringLen(zeroed), 3u);
  EXPECT_EQ(zeroed[0], 0);
  SysFreeString(zeroed);
}

TEST(Bstr, ReallocatesFromItsOwnText) {
  BSTR text = SysAllocString(L"hello world");
  // The source lies inside the string being replaced, so the new text must be copied before the
  // old block is freed. Offset 6 with length 5 picks "world".
  ASSERT_TRUE(SysReAllocStringLen(&text, text + 6, 5));
  EXPECT_STREQ(text, L"world");
  ASSERT_TRUE(SysReAllocString(&text, L"x"));
  EXPECT_EQ(SysStringLen(text), 1u);
  SysFreeString(text);
}
