// The level-2 table as a whole: its size, alphabet and radical components.

#include <string>

#include <gtest/gtest.h>

#include "check/PinyinLevel2Table.h"
#include "check/QobChkFuncExport.h"
#include "interfaces/win32/CodePage.h"

namespace {

// The GB2312 zone/position code of a character, through GBK.
int CodeOf(wchar_t ch) {
  // GB2312 bytes lie 0xA0 above the zone and the position, so the bytes 0xD8 0xA1 give 56 * 100 +
  // 1 = 5601, the first level-2 code.
  const std::string bytes = qob::win32::WideToMultiByte(std::wstring(1, ch), CP_GBK);
  // An ASCII character or a one-byte substitute for an unmappable one ends here. The 0 fails the
  // callers' check for at least 5601.
  if (bytes.size() != 2) return 0;
  // A plain char may be signed, and a byte such as 0xD8 would then turn negative before the
  // subtraction.
  return (static_cast<unsigned char>(bytes[0]) - 0xA0) * 100 +
         (static_cast<unsigned char>(bytes[1]) - 0xA0);
}

TEST(Level2Table, HasOneEntryPerCharacterFromTheLetterAlphabet) {
  // Level 2 fills zones 56 to 87 with 94 positions each: 32 * 94 = 3008.
  ASSERT_EQ(qob::check::kLevel2Initials.size(), 3008u);
  // I, U and V are absent because no pinyin syllable starts with them; '[' marks a radical
  // component.
  const std::string allowed = "ABCDEFGHJKLMNOPQRSTWXYZ[";
  for (std::size_t i = 0; i < qob::check::kLevel2Initials.size(); ++i) {
    EXPECT_NE(allowed.find(qob::check::kLevel2Initials[i]), std::string::npos) << "index " << i;
  }
}

TEST(Level2Table, TheFortyOneRadicalComponentsAreMarked) {
  const std::wstring components =
      L"丨丿丶匚刂冂亻勹亠冫冖讠卩阝廴凵厶艹廾尢扌彡犭夂饣忄氵宀辶彐屮纟巛攵灬礻肀钅疒衤虍";
  ASSERT_EQ(components.size(), 41u);
  // The count and the loop below work together: the loop proves that each listed component gives
  // '[', and the count proves that no other entry does.
  std::size_t marked = 0;
  for (char entry : qob::check::kLevel2Initials) marked += entry == '[';
  EXPECT_EQ(marked, 41u);
  for (wchar_t ch : components) {
    const int code = CodeOf(ch);
    // Also catches the 0 that CodeOf returns for a character without a two-byte code.
    EXPECT_GE(code, 5601) << "not level 2: U+" << std::hex << static_cast<int>(ch);
    CString letter;
    QobChkFuncExport::GetChs1stLetter(code, letter);
    EXPECT_EQ(letter.str(), L"[") << "code " << code;
  }
}

struct KnownCase {
  wchar_t character;
  const wchar_t* letter;
};

class Level2Readings : public testing::TestWithParam<KnownCase> {};

// Characters of level 2 with well-known readings, spread over the zones;
// radicals that are words of their own keep their letters.
TEST_P(Level2Readings, LetterOfCharacter) {
  const int code = CodeOf(GetParam().character);
  // Stops the case here, since a level-1 code would test the letter ranges instead of the table.
  ASSERT_GE(code, 5601);
  CString letter;
  QobChkFuncExport::GetChs1stLetter(code, letter);
  EXPECT_EQ(letter.str(), GetParam().letter) << "code " << code;
}

// From 豕 on the characters are radicals that are also words, so they must give a letter and not
// '['.
INSTANTIATE_TEST_SUITE_P(
    Characters, Level2Readings,
    testing::Values(KnownCase{L'佟', L"T"}, KnownCase{L'伽', L"J"}, KnownCase{L'冢', L"Z"},
                    KnownCase{L'邸', L"D"}, KnownCase{L'蔻', L"K"}, KnownCase{L'啖', L"D"},
                    KnownCase{L'幄', L"W"}, KnownCase{L'猕', L"M"}, KnownCase{L'濡', L"R"},
                    KnownCase{L'瑜', L"Y"}, KnownCase{L'熠', L"Y"}, KnownCase{L'祺', L"Q"},
                    KnownCase{L'钊', L"Z"}, KnownCase{L'鹦', L"Y"}, KnownCase{L'蟋', L"X"},
                    KnownCase{L'鳌', L"A"}, KnownCase{L'黢', L"Q"}, KnownCase{L'鼐', L"N"},
                    KnownCase{L'豕', L"S"}, KnownCase{L'隹', L"Z"}, KnownCase{L'耒', L"L"},
                    KnownCase{L'缶', L"F"}, KnownCase{L'髟', L"B"}, KnownCase{L'糸', L"M"}));

}  // namespace
