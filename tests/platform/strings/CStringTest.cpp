/*
 * Pins down the results of CString operations, above all at their edges: indexes out of range,
 * empty arguments, null pointers and characters beyond ASCII. In the editing and buffer tests each
 * step works on the string left by the step before, so the statements can't be reordered without
 * new expected values. Some literals put a code point above U+FFFF into one wchar_t, which needs a
 * 32-bit wchar_t as on Linux.
 */
#include <gtest/gtest.h>

#include <set>

#include "interfaces/mfc/CString.h"

TEST(CString, ExtractionClampsLikeTheClassLibrary) {
  const CString s(L"abcdef");
  struct Case { int first, count; const wchar_t* expected; };
  // A negative start moves to 0 without shortening the count, so (-2, 2) gives "ab". A count past
  // the end is cut, so (4, 10) gives "ef".
  for (const Case& c : {Case{0, 3, L"abc"}, Case{4, 10, L"ef"}, Case{-2, 2, L"ab"},
                        Case{6, 1, L""}, Case{9, 1, L""}, Case{2, -1, L""}}) {
    EXPECT_STREQ(s.Mid(c.first, c.count), c.expected) << c.first << "," << c.count;
  }
  EXPECT_STREQ(s.Mid(2), L"cdef");
  EXPECT_STREQ(s.Left(10), L"abcdef");
  EXPECT_STREQ(s.Left(-1), L"");
  EXPECT_STREQ(s.Right(2), L"ef");
  EXPECT_STREQ(s.Right(99), L"abcdef");
}

TEST(CString, FindAndReverseFind) {
  const CString s(L"a=b=c");
  EXPECT_EQ(s.Find(L'='), 1);
  EXPECT_EQ(s.Find(L'=', 2), 3);
  EXPECT_EQ(s.Find(L'=', 4), -1);
  EXPECT_EQ(s.Find(L"b=c"), 2);
  EXPECT_EQ(s.Find(L""), 0);
  EXPECT_EQ(s.Find(L"x"), -1);
  EXPECT_EQ(s.Find(L'a', 99), -1);
  EXPECT_EQ(s.ReverseFind(L'='), 3);
  // The result is the lowest position of either character: 'b' at 2 wins over 'c' at 4, whatever
  // their order in the set.
  EXPECT_EQ(s.FindOneOf(L"cb"), 2);
}

TEST(CString, TrimRemovesWhitespaceOrGivenCharacters) {
  CString a(L" \t x y \r\n");
  EXPECT_STREQ(a.Trim(), L"x y");
  CString b(L"\"quoted\"");
  EXPECT_STREQ(b.Trim(L'"'), L"quoted");
  CString c(L"[[x]]");
  EXPECT_STREQ(c.TrimLeft(L"[").TrimRight(L"]"), L"x");
  CString wide(L"\x3000房间\x3000\xA0");
  EXPECT_STREQ(wide.Trim(), L"房间");
  CString d(L"   ");
  EXPECT_TRUE(d.Trim().IsEmpty());
}

TEST(CString, EditingInPlace) {
  CString s(L"a|b|c");
  // Inserted text is not searched again, or each new "||" would match once more.
  EXPECT_EQ(s.Replace(L"|", L"||"), 2);
  EXPECT_STREQ(s, L"a||b||c");
  EXPECT_EQ(s.Remove(L'|'), 4);
  EXPECT_STREQ(s, L"abc");
  EXPECT_EQ(s.Insert(1, L"XY"), 5);
  EXPECT_STREQ(s, L"aXYbc");
  // An index past the end appends. Insert and Delete both return the new length, while Replace and
  // Remove return a count of changes.
  EXPECT_EQ(s.Insert(99, L'!'), 6);
  EXPECT_STREQ(s, L"aXYbc!");
  EXPECT_EQ(s.Delete(1, 2), 4);
  EXPECT_STREQ(s, L"abc!");
  EXPECT_EQ(s.Delete(3, 99), 3);
  EXPECT_EQ(s.Delete(9, 1), 3);
  EXPECT_STREQ(s, L"abc");
  EXPECT_EQ(s.Replace(L'b', L'B'), 1);
  EXPECT_EQ(s.Replace(L'a', L'a'), 0);  // replacing a character by itself counts nothing
  EXPECT_EQ(s.Replace(L"", L"x"), 0);
  EXPECT_STREQ(s, L"aBc");
  EXPECT_STREQ(s.MakeUpper(), L"ABC");
}

TEST(CString, CompareOrdersByUtf16CodeUnits) {
  EXPECT_LT(CString(L"abc").Compare(L"abd"), 0);
  EXPECT_GT(CString(L"abc").Compare(L"ab"), 0);
  EXPECT_EQ(CString(L"abc").Compare(L"abc"), 0);
  EXPECT_EQ(CString(L"ABC").CompareNoCase(L"abc"), 0);
  // U+10000 is a surrogate pair (D800 DC00) in UTF-16 and sorts before U+FF01.
  const wchar_t supplementary[] = {static_cast<wchar_t>(0x10000), 0};
  // Comparing whole 32-bit wchar_t values would give the opposite order, as 0x10000 is above
  // 0xFF01; by UTF-16 units D800 comes first.
  EXPECT_LT(CString(supplementary).Compare(L"\xFF01"), 0);
  // The set sorts with operator<, which has to agree with Compare.
  std::set<CString> ordered{CString(L"\xFF01"), CString(supplementary), CString(L"a")};
  EXPECT_EQ(*ordered.begin(), CString(L"a"));
  EXPECT_EQ(*std::next(ordered.begin()), CString(supplementary));
}

TEST(CString, BufferAccess) {
  CString s(L"ab");
  wchar_t* buffer = s.GetBuffer(10);
  wcscpy(buffer, L"hello");
  // Without an argument the new length is found from the terminator, so the buffer must be
  // terminated before this call.
  s.ReleaseBuffer();
  EXPECT_STREQ(s, L"hello");
  EXPECT_EQ(s.GetLength(), 5);
  buffer = s.GetBuffer(0);
  buffer[2] = 0;
  s.ReleaseBuffer();
  EXPECT_STREQ(s, L"he");
  s.GetBufferSetLength(1);
  s.ReleaseBuffer(1);
  EXPECT_STREQ(s, L"h");
}

TEST(CString, NarrowTextComesFromTheAnsiCodePage) {
  // "中文" in GBK.
  CString s("\xD6\xD0\xCE\xC4");
  EXPECT_STREQ(s, L"\x4E2D\x6587");
  CString nullText(static_cast<const wchar_t*>(nullptr));
  EXPECT_TRUE(nullText.IsEmpty());
}

TEST(CString, FormatUsesWideStringArguments) {
  CString s;
  s.Format(L"%s-%d-%c-%hs", L"宽", 42, L'字', "narrow");
  EXPECT_STREQ(s, L"宽-42-字-narrow");
  s.AppendFormat(L"|%5.2f|", 3.14159);
  EXPECT_STREQ(s, L"宽-42-字-narrow| 3.14|");
}

TEST(CString, TokenizeWalksThePieces) {
  CString s(L"%one%two%%three");
  int pos = 0;
  std::vector<std::wstring> pieces;
  // The end is signalled by pos and not by an empty piece; pos is not yet -1 when "three" is
  // returned. Leading and doubled delimiters yield no empty pieces.
  for (CString t = s.Tokenize(L"%", pos); pos != -1; t = s.Tokenize(L"%", pos))
    pieces.push_back(t.str());
  EXPECT_EQ(pieces, (std::vector<std::wstring>{L"one", L"two", L"three"}));
}
