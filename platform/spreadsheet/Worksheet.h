#pragma once
// One sheet of a workbook: its name, its part in the package and its cells.
// Values are read and written through the Workbook, which owns the shared
// strings and the cell formats.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/spreadsheet/CellStore.h"
#include "platform/spreadsheet/StringPool.h"

namespace qob::spreadsheet {

// What a cell holds besides its value and format, as stored: its formula
// (the attributes of its f element as they appear in the file, such as
// ' t="shared" si="0"', and its text) and the c element's other attributes
// (' cm="1"'). All of it goes when a new value is put into the cell.
struct CellExtras {
  bool hasFormula = false;
  std::string formulaAttributes;
  std::string formulaText;
  std::string cellAttributes;
};

enum class SheetType : std::uint8_t { Worksheet, Chart, Other };

class Worksheet {
 public:
  Worksheet(std::string name, std::string partName, SheetType type)
      : name_(std::move(name)), partName_(std::move(partName)), type_(type) {}
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const std::string& name() const { return name_; }
  const std::string& partName() const { return partName_; }
  SheetType type() const { return type_; }

  CellStore& cells() { return cells_; }
  const CellStore& cells() const { return cells_; }
  StringPool& localStrings() { return localStrings_; }
  const StringPool& localStrings() const { return localStrings_; }
  std::vector<CellExtras>& extras() { return extras_; }
  const std::vector<CellExtras>& extras() const { return extras_; }
  const CellExtras* extrasOf(const Cell& cell) const {
    return cell.extras ? &extras_[cell.extras - 1] : nullptr;
  }
  bool hasFormula(const Cell& cell) const {
    const CellExtras* e = extrasOf(cell);
    return e && e->hasFormula;
  }
  // Attributes of row elements other than r and spans (' ht="20" customHeight="1"').
  std::vector<std::string>& rowAttributes() { return rowAttributes_; }
  const std::vector<std::string>& rowAttributes() const { return rowAttributes_; }

  // Whether the cells changed since the sheet was read or last saved.
  bool changed() const { return changed_; }
  void markChanged() { changed_ = true; }
  void markSaved() { changed_ = false; }

 private:
  std::string name_;
  std::string partName_;
  SheetType type_;
  CellStore cells_;
  StringPool localStrings_;
  std::vector<CellExtras> extras_;
  std::vector<std::string> rowAttributes_;
  bool changed_ = false;
};

}  // namespace qob::spreadsheet
