// Damaged workbooks made at random from a good one: each either opens or
// gives the engine's error, and a save of what opened reads back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "tests/platform/spreadsheet/ZipFixture.h"

namespace qob::spreadsheet {
namespace {

const char* kCells =
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1.5</v></c><c r="C1" t="b"><v>0</v></c></row>)"
    R"(<row r="3"><c r="A3" t="inlineStr"><is><t>x</t></is></c><c r="B3"><f>B1*2</f><v>3</v></c></row>)";

// Opens the file; false when it was refused with the engine's error.
bool OpensOrRefuses(const std::string& path) {
  try {
    auto book = Workbook::Open(path, {.maxInflatedBytes = 4 << 20});
    for (std::size_t i = 0; i < book->sheetCount(); ++i) book->sheet(i).cells().bounds();
    return true;
  } catch (const SheetError& e) {
    EXPECT_NE(std::string(e.what()), "");
    return false;
  }
}

TEST(DamagedInput, FlippedBytesInThePackage) {
  std::string folder = test::TempFolder();
  std::string good = folder + "/good.xlsx";
  test::WriteZip(good, test::SampleWorkbook(kCells));
  const std::string bytes = test::FileBytes(good);
  std::mt19937 random(20240301);
  int opened = 0;
  for (int round = 0; round < 150; ++round) {
    std::string damaged = bytes;
    int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i)
      damaged[random() % damaged.size()] = static_cast<char>(random());
    std::string path = folder + "/damaged.xlsx";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    opened += OpensOrRefuses(path);
  }
  // Most flips hit compressed data, which the checksums catch.
  EXPECT_LT(opened, 150);
  std::filesystem::remove_all(folder);
}

TEST(DamagedInput, CutAndScrambledSheetXml) {
  std::string folder = test::TempFolder();
  test::Parts parts = test::SampleWorkbook(kCells);
  const std::string sheet = parts["xl/worksheets/sheet1.xml"];
  std::mt19937 random(7);
  const char pieces[] = "<>/=\"'&;!?[]-x \n";
  for (int round = 0; round < 200; ++round) {
    std::string xml = sheet;
    switch (round % 3) {
      case 0: xml.resize(random() % xml.size()); break;  // cut short
      case 1:
        for (int i = 0; i < 4; ++i) xml[random() % xml.size()] = pieces[random() % (sizeof pieces - 1)];
        break;
      default:  // a piece moved elsewhere
        std::size_t from = random() % xml.size(), length = random() % 40;
        std::string piece = xml.substr(from, length);
        xml.insert(random() % xml.size(), piece);
    }
    parts["xl/worksheets/sheet1.xml"] = xml;
    std::string path = folder + "/scrambled.xlsx";
    test::WriteZip(path, parts);
    if (OpensOrRefuses(path)) {
      // What opens also saves and reads back.
      auto book = Workbook::Open(path);
      book->setValue(book->sheet(0), {{9, 9}, {9, 9}}, CellValue::Number(round));
      book->save();
      auto again = Workbook::Open(path);
      EXPECT_EQ(again->value(again->sheet(0), {9, 9}).number, round);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qob::spreadsheet
