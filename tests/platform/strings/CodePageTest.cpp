/*
 * Covers conversion between wide text and bytes in the ANSI code page or UTF-8, through both the
 * Windows calls with buffers and sizes and the helpers that return strings. The ANSI code page is
 * state shared by the tests: it starts as 936 and the other cases count on that, so a test that
 * changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "interfaces/win32/CodePage.h"

using namespace qob::win32;

TEST(CodePage, AnsiIsGbkByDefaultAndSettable) {
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(MultiByteToWide("\xD6\xD0"), L"\x4E2D");
  UINT previous = SetAnsiCodePage(1252);
  EXPECT_EQ(previous, 936u);
  EXPECT_EQ(MultiByteToWide("\xE9"), L"\xE9");
  SetAnsiCodePage(previous);
}

TEST(CodePage, SizeQueryThenConversionAsWindowsDoes) {
  const char* text = "a\xD6\xD0";
  // A length of -1 takes the text up to and including its terminator, and a null buffer of size 0
  // only asks for the size needed.
  int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  EXPECT_EQ(needed, 3);  // 'a', U+4E2D and the terminator
  wchar_t buffer[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, 8), 3);
  EXPECT_STREQ(buffer, L"a\x4E2D");
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, 2), 0) << "too small";
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 0, buffer, 8), 0);
}

TEST(CodePage, InvalidBytes) {
  wchar_t buffer[8] = {};
  // The flag makes one bad byte fail the whole call; without it the byte turns into U+FFFD and
  // counts as a character.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, buffer, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xFF", 2, buffer, 8), 2);
  EXPECT_EQ(buffer[1], L'\xFFFD');
}

TEST(CodePage, UnrepresentableCharactersBecomeTheDefaultCharacter) {
  char out[16] = {};
  BOOL usedDefault = FALSE;
  // U+0E01 (Thai) has no GBK code; U+4E2D has.
  int n = WideCharToMultiByte(CP_ACP, 0, L"\x4E2D\x0E01", 2, out, 16, nullptr, &usedDefault);
  // With an explicit length of 2 no terminator is counted: two bytes for U+4E2D and one for '?'.
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::string(out, 3), "\xD6\xD0?");
  EXPECT_TRUE(usedDefault);
  bool used = false;
  EXPECT_EQ(WideToMultiByte(L"\x4E2D", CP_ACP, &used), "\xD6\xD0");
  EXPECT_FALSE(used);
}

TEST(CodePage, Utf8RoundTrip) {
  std::wstring text = L"房间 room \x1F600";
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
}

TEST(CodePage, Utf8DecodingReplacesEachInvalidSequenceOnce) {
  struct Case { std::string bytes; std::wstring expected; };
  // A cut-off but so far valid start such as E4 B8 gives one U+FFFD. A0 can't follow ED, so there
  // each of the three bytes gets its own.
  for (const Case& c : {Case{"\xE4\xB8\xAD", L"\x4E2D"}, Case{"\xF0\x9F\x98\x80", L"\x1F600"},
                        Case{"a\xE4\xB8", L"a\xFFFD"},            // cut short at the end
                        Case{"\xE4\xB8x", L"\xFFFDx"},            // cut short before ASCII
                        Case{"\xC0\xAF", L"\xFFFD\xFFFD"},       // overlong form
                        Case{"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},  // an encoded surrogate
                        Case{"\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
                        Case{"\x80", L"\xFFFD"}}) {
    EXPECT_EQ(Utf8ToWide(c.bytes), c.expected) << c.bytes.size();
  }
  const wchar_t lone[] = {static_cast<wchar_t>(0xD800), L'a', 0};
  // The literal is split because 'a' would otherwise be read as another hex digit of \xBD.
  EXPECT_EQ(WideToUtf8(lone), "\xEF\xBF\xBD" "a");
}
