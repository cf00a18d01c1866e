#pragma once
// A workbook: its sheets, shared strings and cell formats, read from an
// .xlsx package or made new, and saved back so that only the parts that
// changed are rewritten.

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/CellValue.h"
#include "platform/spreadsheet/Package.h"
#include "platform/spreadsheet/StringPool.h"
#include "platform/spreadsheet/Worksheet.h"

namespace qob::spreadsheet {

struct OpenOptions {
  bool readOnly = false;
  // Inflated bytes a load may read from the package in all (zip bombs stop here).
  std::uint64_t maxInflatedBytes = std::uint64_t{1} << 30;
  // Rows, cells and shared strings a load may create in all (about 1 GB of
  // memory at most).
  std::uint64_t maxCells = std::uint64_t{1} << 25;
};

class Workbook {
 public:
  // Throws SheetError: FileNotFound, NotAWorkbook, TooLarge.
  static std::unique_ptr<Workbook> Open(const std::string& path, const OpenOptions& options = {});
  // A workbook with one empty sheet "Sheet1" and no file yet; name is what
  // Name reports until it is saved ("Book1").
  static std::unique_ptr<Workbook> CreateNew(const std::string& name);

  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  ~Workbook();

  const std::string& path() const { return path_; }  // "" until saved
  std::string name() const;                           // the file name, or the new workbook's name
  bool readOnly() const { return readOnly_; }
  bool changed() const;
  bool date1904() const { return date1904_; }

  std::size_t sheetCount() const { return sheets_.size(); }
  Worksheet& sheet(std::size_t index) { return *sheets_.at(index); }  // from 0
  const Worksheet& sheet(std::size_t index) const { return *sheets_.at(index); }
  // By name, compared without case as sheet names are; nullptr when absent.
  Worksheet* findSheet(std::string_view name);
  std::size_t indexOf(const Worksheet& sheet) const;
  // The sheet shown when the workbook opens; nullptr without sheets.
  Worksheet* activeSheet();

  CellValue value(const Worksheet& sheet, CellAddress cell) const;
  // Every cell of rect gets the value; an Empty value removes the cells'
  // contents (their formats stay). Formulas in those cells are dropped.
  // A Number whose format says Date or Currency gives cells that show no
  // such format one that does, as typing a date does.
  void setValue(Worksheet& sheet, const CellRect& rect, const CellValue& value);
  FormatKind formatOf(std::uint32_t style) const;
  // The number format code of a cell format ("General" for an unknown one).
  const std::string& formatCode(std::uint32_t style) const;

  // Throws SheetError: ReadOnly (nothing is written), WriteFailed.
  void save();
  // Writes to path and goes on with that file (read-only no more).
  void saveAs(const std::string& path);
  // Writes a copy to path; the workbook stays as it is (changes unsaved).
  void saveCopyAs(const std::string& path);

  const StringPool& sharedStrings() const { return shared_; }

 private:
  Workbook() = default;
  void load(const OpenOptions& options);
  std::string readPart(const std::string& name, ReadBudget& budget) const;
  std::map<std::string, std::string> changedParts() const;
  // Writes the package to path; with adopt the workbook goes on with that
  // file, as saved.
  void writeTo(const std::string& path, bool adopt = true);
  // Forgets a cell's formula and other extras before it gets a new value.
  void dropExtras(Worksheet& sheet, Cell& cell, std::uint32_t row);
  void orphanSharedFormulas(Worksheet& sheet);

  Package package_;
  std::string path_;
  std::string newName_;
  bool readOnly_ = false;
  bool date1904_ = false;
  std::size_t activeTab_ = 0;
  std::uint64_t maxInflatedBytes_ = std::uint64_t{1} << 30;

  std::string workbookPart_;
  std::string sharedStringsPart_;  // "" when the package has none
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  StringPool shared_;
  std::uint32_t sharedStored_ = 0;  // how many shared strings the stored part holds
  std::vector<CellFormat> styleFormats_;
  std::string stylesPart_;  // "" when the package has none
  // Cell formats made for numbers given as dates or currency amounts: the
  // format they derive from and their number format, added to the styles
  // part on the next save; and which new format serves which old one.
  struct NewStyle {
    std::uint32_t base;
    std::uint32_t numberFormat;
  };
  std::vector<NewStyle> newStyles_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> derivedStyles_;
  std::uint32_t styleFor(std::uint32_t base, FormatKind kind, double number);
  std::map<std::string, std::string> memoryParts_;  // parts of a new workbook not yet written
  std::string calcChainPart_;       // "" when the package has none
  bool hasFormulas_ = false;        // some sheet stores a formula
  bool formulasRemoved_ = false;    // a write replaced a formula since the last save
  // Shared formula groups whose first cell (which holds the text) got a
  // new value: its formula text and where it was.
  struct SharedFormula {
    std::string text;
    std::uint32_t row, column;
  };
  std::map<std::string, SharedFormula> orphanedGroups_;
};

}  // namespace qob::spreadsheet
