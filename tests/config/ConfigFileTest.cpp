// CParaseCfgFile::GetTypeValue and GetKeysValues over small files.

#include "config/ParaseCfgFile.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/config/ConfigFiles.h"

namespace {

using qob::test::ConfigFolder;
using Entries = std::vector<std::pair<std::wstring, std::wstring>>;

// Keeps the order of the map, so comparing with a list checks the key order as well as the
// contents.
Entries AsEntries(const std::map<CString, CString>& map) {
  Entries entries;
  for (const auto& [key, value] : map) entries.emplace_back(key.str(), value.str());
  return entries;
}

// Each section holds one kind of irregular input. The text serves the tests of both GetTypeValue
// and GetKeysValues, so a changed line can alter the expected results of either.
constexpr const char* kSettings =
    "[Paths]\n"
    "Library = \"C:\\Data\\words.xml\"\n"
    "Comment = a;b\n"
    "; Hidden = 1\n"
    "[Repeats]\n"
    "A=1\n"
    "B=2\n"
    "A=3\n"
    "[Shapes]\n"
    "x=y=z\n"
    "a line without equals\n"
    "  k  =  v  \n"
    "q=\"quoted\"\n"
    "[Order]\n"
    "b=1\n"
    "B=2\n"
    "a=3\n"
    "_=4\n"
    "[Empty]\n";

TEST(GetTypeValue, ReadsValuesByCaseInsensitiveNames) {
  ConfigFolder folder;
  CParaseCfgFile cfg(folder.Write("settings.ini", kSettings));
  // The enclosing quotes are gone here, while GetKeysValues returns a quoted value with its
  // quotes.
  EXPECT_EQ(cfg.GetTypeValue(L"Paths", L"Library"), L"C:\\Data\\words.xml");
  EXPECT_EQ(cfg.GetTypeValue(L"PATHS", L"library"), L"C:\\Data\\words.xml");
  EXPECT_EQ(cfg.GetTypeValue(L"Paths", L"Comment"), L"a;b");
  // A line that starts with a semicolon is a comment and cannot be read even by its full name; a
  // semicolon inside a value, as in a;b, is kept.
  EXPECT_EQ(cfg.GetTypeValue(L"Paths", L"; Hidden"), L"");
  EXPECT_EQ(cfg.GetTypeValue(L"Paths", L"Absent"), L"");
  EXPECT_EQ(cfg.GetTypeValue(L"Nowhere", L"Library"), L"");
  EXPECT_EQ(cfg.GetTypeValue(L"Repeats", L"A"), L"1");
  // Only the first '=' separates here, so x has the value y=z. GetKeysValues makes y and z of the
  // same line.
  EXPECT_EQ(cfg.GetTypeValue(L"Shapes", L"x"), L"y=z");
}

TEST(GetTypeValue, LongValueComesBackWithItsFirst259Characters) {
  ConfigFolder folder;
  std::string value;
  // The letters run through the alphabet, so a value cut at the wrong place or shifted would
  // differ. The last one kept, at index 258, is y, as 258 % 26 is 24.
  for (int i = 0; i < 300; ++i) value.push_back(static_cast<char>('a' + i % 26));
  CParaseCfgFile cfg(folder.Write("long.ini", "[S]\nv=" + value + "\n"));
  const CString read = cfg.GetTypeValue(L"S", L"v");
  EXPECT_EQ(read.GetLength(), 259);
  EXPECT_EQ(read.str(), std::wstring(value.begin(), value.begin() + 259));
}

TEST(GetTypeValue, MissingFileGivesEmptyResults) {
  ConfigFolder folder;
  CParaseCfgFile cfg(folder.Path("missing.ini"));
  EXPECT_EQ(cfg.GetTypeValue(L"S", L"v"), L"");
  EXPECT_TRUE(cfg.GetKeysValues(L"S").empty());
  // A preset text shows that the output parameter is not written when nothing matches.
  CString type = L"unchanged";
  EXPECT_FALSE(cfg.GetMainType(L"S", L"text", type, false));
  EXPECT_EQ(type, L"unchanged");
}

// The expected entries are listed in key order, not in the order of the file's lines.
struct SectionCase {
  const wchar_t* section;
  Entries expected;
};

class GetKeysValuesTest : public testing::TestWithParam<SectionCase> {};

TEST_P(GetKeysValuesTest, SplitsEntries) {
  ConfigFolder folder;
  CParaseCfgFile cfg(folder.Write("settings.ini", kSettings));
  EXPECT_EQ(AsEntries(cfg.GetKeysValues(GetParam().section)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, GetKeysValuesTest,
    testing::Values(
        // The first pair of a key wins.
        SectionCase{L"Repeats", {{L"A", L"1"}, {L"B", L"2"}}},
        // x=y=z gives y -> z; a line without '=' gives the empty key; the
        // profile call has trimmed around '=' and kept the quotes.
        SectionCase{L"shapes",
                    {{L"", L"a line without equals"},
                     {L"k", L"v"},
                     {L"q", L"\"quoted\""},
                     {L"y", L"z"}}},
        // Keys ordered by code units, case-sensitive.
        SectionCase{L"Order", {{L"B", L"2"}, {L"_", L"4"}, {L"a", L"3"}, {L"b", L"1"}}},
        SectionCase{L"Empty", {}}, SectionCase{L"Missing", {}}));

TEST(GetKeysValues, NullSectionGivesAnEmptyMap) {
  ConfigFolder folder;
  // The file does have sections, so the empty map comes from the null name and not from an empty
  // file.
  CParaseCfgFile cfg(folder.Write("settings.ini", kSettings));
  EXPECT_TRUE(cfg.GetKeysValues(nullptr).empty());
}

TEST(GetKeysValues, KeysOrderAsUtf16CodeUnits) {
  // U+20000 is a surrogate pair (0xD840 0xDC00) in UTF-16, so it orders
  // after U+4E2D and before U+FF21.
  const std::wstring text = std::wstring(L"[S]\r\n\xFF21=fullwidth\r\n") + wchar_t(0x20000) +
                            L"=extension\r\n\x4E2D=middle\r\n";
  // The byte order mark marks the file as UTF-16 little endian. The units are written by hand
  // because Utf16Le emits one unit per character and cannot express U+20000.
  std::string bytes = "\xFF\xFE";
  for (wchar_t ch : text) {
    if (ch > 0xFFFF) {
      // For U+20000, v is 0x10000: its upper bits, 0x40, give 0xD840 and its lower ten bits, 0,
      // give 0xDC00.
      const unsigned v = static_cast<unsigned>(ch) - 0x10000;
      for (unsigned unit : {0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)}) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
      }
    } else {
      bytes.push_back(static_cast<char>(ch & 0xFF));
      bytes.push_back(static_cast<char>((ch >> 8) & 0xFF));
    }
  }
  ConfigFolder folder;
  CParaseCfgFile cfg(folder.Write("order.ini", bytes));
  // Comparing whole code points would put U+20000 last, behind U+FF21; comparing UTF-16 units puts
  // it in the middle.
  const Entries expected = {{L"\x4E2D", L"middle"},
                            {std::wstring(1, wchar_t(0x20000)), L"extension"},
                            {L"\xFF21", L"fullwidth"}};
  EXPECT_EQ(AsEntries(cfg.GetKeysValues(L"S")), expected);
}

TEST(GetKeysValues, SectionBeyond2048CharactersIsCut) {
  // 100 entries of 29 characters and their zeros: 3000 characters.
  std::string text = "[Big]\n";
  Entries all;
  for (int i = 0; i < 100; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "key%03d", i);
    // Six characters of key, the '=' and 22 of value make the 29 characters of an entry.
    const std::string value(22, static_cast<char>('A' + i % 26));
    text += std::string(key) + "=" + value + "\n";
    all.emplace_back(std::wstring(key, key + 6), std::wstring(value.begin(), value.end()));
  }
  ConfigFolder folder;
  CParaseCfgFile cfg(folder.Write("big.ini", text));
  const Entries read = AsEntries(cfg.GetKeysValues(L"Big"));
  // 2046 characters come back: 68 entries of 30 characters (2040) and the
  // first 6 characters of the 69th, which, without its '=', has the empty
  // key and so comes first.
  ASSERT_EQ(read.size(), 69u);
  // Entries count from zero, so the 69th is key068, and the cut falls exactly behind its key.
  EXPECT_EQ(read[0], (std::pair<std::wstring, std::wstring>{L"", L"key068"}));
  // The numbers are padded with zeros, so the map's text order equals the order in which the
  // entries were written.
  EXPECT_EQ(Entries(read.begin() + 1, read.end()), Entries(all.begin(), all.begin() + 68));
}

struct ChineseCase {
  const char* name;
  std::string bytes;
};

class ChineseFileTest : public testing::TestWithParam<ChineseCase> {};

// The same checks run for both encodings of one file, so the expected texts must not depend on how
// the bytes were stored.
TEST_P(ChineseFileTest, ChineseKeysAndValues) {
  ConfigFolder folder;
  CParaseCfgFile cfg(folder.Write("rooms.ini", GetParam().bytes));
  EXPECT_EQ(cfg.GetTypeValue(L"房间类型", L"卧室"), L"卧室|主卧");
  EXPECT_EQ(AsEntries(cfg.GetKeysValues(L"房间类型")),
            (Entries{{L"卧室", L"卧室|主卧"}, {L"厨房", L"厨房|餐厅"}}));
  CString type;
  // The text contains both 卧室 and 主卧, keywords of the same key, so the substring search finds that
  // key.
  EXPECT_TRUE(cfg.GetMainType(L"房间类型", L"东南主卧室", type, false));
  EXPECT_EQ(type, L"卧室");
  // The exact search needs the whole text to equal one keyword, here the second one of 厨房, and it
  // replaces the type found before.
  EXPECT_TRUE(cfg.GetMainType(L"房间类型", L"餐厅", type, true));
  EXPECT_EQ(type, L"厨房");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ChineseFileTest,
    testing::Values(
        ChineseCase{"Gbk",
                    "[\xB7\xBF\xBC\xE4\xC0\xE0\xD0\xCD]\r\n"
                    "\xCE\xD4\xCA\xD2=\xCE\xD4\xCA\xD2|\xD6\xF7\xCE\xD4\r\n"
                    "\xB3\xF8\xB7\xBF=\xB3\xF8\xB7\xBF|\xB2\xCD\xCC\xFC\r\n"},
        ChineseCase{"Utf16Le",
                    qob::test::Utf16Le(L"[房间类型]\r\n卧室=卧室|主卧\r\n厨房=厨房|餐厅\r\n")}),
    [](const testing::TestParamInfo<ChineseCase>& info) { return info.param.name; });

}  // namespace
