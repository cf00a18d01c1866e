#pragma once
// One sheet of a workbook: its name, its part in the package and its cells.
// Values are read and written through the Workbook, which owns the shared
// strings and the cell formats.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

// The value of an attribute in attribute text as CellExtras keeps it
// (' name="value"', values as escaped in the file); nullopt when absent.
std::optional<std::string> AttributeIn(std::string_view attributes, std::string_view name);

// Where a shared formula's text is: the first cell of its group.
struct SharedFormulaOrigin {
  std::string text;
  std::uint32_t row = 0;
  std::uint32_t column = 0;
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

  // The formula of a cell as its own text (a shared formula moved to the
  // cell), without the leading "="; nullopt when it has none.
  std::optional<std::string> formulaOf(const Cell& cell, std::uint32_t row) const;

  // Whether the cells changed since the sheet was read or last saved.
  bool changed() const { return changed_; }
  void markChanged() {
    changed_ = true;
    origins_.reset();
  }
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
  // Shared formula groups by si, found when first needed.
  mutable std::optional<std::map<std::string, SharedFormulaOrigin>> origins_;
};

}  // namespace qob::spreadsheet
