// Workbooks exchanged with LibreOffice, when it is installed (it is not in
// CI): what this engine writes opens there with the values where they were
// put, and what it writes reads back here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/spreadsheet/Workbook.h"
#include "tests/platform/spreadsheet/ZipFixture.h"

namespace qob::spreadsheet {
namespace {

std::string OfficeProgram() {
  for (const char* path : {"/usr/bin/soffice", "/usr/local/bin/soffice"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

// Converts file into the folder with the filter ("csv", "xlsx"); false when it failed.
bool Convert(const std::string& office, const std::string& folder, const std::string& file,
             const std::string& filter) {
  // A stuck office suite must not hold the test up for long.
  std::string command = "timeout 120 " + office + " -env:UserInstallation=file://" + folder +
                        "/profile --headless --convert-to " + filter + " --outdir " + folder + " " +
                        file + " > " + folder + "/office.log 2>&1";
  return std::system(command.c_str()) == 0;
}

class OfficeSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    office_ = OfficeProgram();
    if (office_.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    folder_ = test::TempFolder();
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::string office_, folder_;
};

TEST_F(OfficeSuiteTest, OpensWhatWasWritten) {
  std::string path = folder_ + "/edited.xlsx";
  test::WriteZip(path, test::SampleWorkbook(
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="D1"><v>3.5</v></c></row>)"
      R"(<row r="2"><c r="B2"><f>D1*2</f><v>7</v></c></row>)"));
  {
    auto book = Workbook::Open(path);
    Worksheet& sheet = book->sheet(0);
    book->setValue(sheet, {{1, 4}, {1, 4}}, CellValue::Number(10));
    book->setValue(sheet, {{3, 1}, {3, 1}}, CellValue::Text("new, with comma"));
    CellValue date = CellValue::Number(45352.5);
    date.format = FormatKind::Date;
    book->setValue(sheet, {{3, 2}, {3, 2}}, date);
    book->setValue(sheet, {{4, 1}, {4, 3}}, CellValue::Boolean(true));
    book->save();
  }
  ASSERT_TRUE(Convert(office_, folder_, path, "csv"));
  std::string csv = test::FileBytes(folder_ + "/edited.csv");
  // The date's text follows the office suite's locale; its year does not.
  std::size_t date = csv.find("\"new, with comma\",");
  ASSERT_NE(date, std::string::npos) << csv;
  std::size_t dateEnd = csv.find('\n', date);
  EXPECT_NE(csv.substr(date, dateEnd - date).find("2024"), std::string::npos) << csv;
  csv.erase(date, dateEnd - date);
  EXPECT_EQ(csv,
            "alpha,,,10\n"
            ",7,,\n"  // the cached result of the formula
            "\n"
            "TRUE,TRUE,TRUE,\n");
}

TEST_F(OfficeSuiteTest, ReadsWhatItWrote) {
  std::string csv = folder_ + "/table.csv";
  std::ofstream(csv) << "name,count\nfirst,12\nsecond,2.5\n";
  ASSERT_TRUE(Convert(office_, folder_, csv, "xlsx"));
  auto book = Workbook::Open(folder_ + "/table.xlsx");
  Worksheet& sheet = book->sheet(0);
  EXPECT_EQ(book->value(sheet, {1, 1}).text, "name");
  EXPECT_EQ(book->value(sheet, {2, 1}).text, "first");
  EXPECT_EQ(book->value(sheet, {2, 2}).number, 12);
  EXPECT_EQ(book->value(sheet, {3, 2}).number, 2.5);
  EXPECT_EQ(*sheet.cells().bounds(), (CellRect{{1, 1}, {3, 2}}));
  book->setValue(sheet, {{4, 1}, {4, 1}}, CellValue::Text("third"));
  book->save();
  auto again = Workbook::Open(folder_ + "/table.xlsx");
  EXPECT_EQ(again->value(again->sheet(0), {4, 1}).text, "third");
  EXPECT_EQ(again->value(again->sheet(0), {2, 2}).number, 12);
}

}  // namespace
}  // namespace qob::spreadsheet
