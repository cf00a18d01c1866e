/*
 * Looks up attributes in a cell's stored attribute text and works out the formula a cell shows. A
 * cell with its own text answers directly; a textless member of a shared group borrows the text of
 * its group's first cell, moved by the distance between the two. The index of groups is built on
 * first need and dropped by markChanged(), so that call must follow edits to formulas.
 */
#include "platform/spreadsheet/Worksheet.h"

#include "platform/spreadsheet/FormulaShift.h"

namespace qob::spreadsheet {

std::optional<std::string> AttributeIn(std::string_view attributes, std::string_view name) {
  std::string key(" ");
  key.append(name).append("=\"");
  auto at = attributes.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  auto start = at + key.size();
  auto end = attributes.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(attributes.substr(start, end - start));
}

std::optional<std::string> Worksheet::formulaOf(const Cell& cell, std::uint32_t row) const {
  const CellExtras* extras = extrasOf(cell);
  if (!extras || !extras->hasFormula) return std::nullopt;
  // Text that is present is returned as stored, so the search below only serves shared cells that
  // carry just a group number.
  if (!extras->formulaText.empty() || AttributeIn(extras->formulaAttributes, "t") != "shared")
    return extras->formulaText;
  if (!origins_) {
    origins_.emplace();
    for (const Row& r : cells_.rows())
      for (const Cell& c : r.cells) {
        const CellExtras* e = extrasOf(c);
        if (!e || !e->hasFormula || e->formulaText.empty()) continue;
        if (AttributeIn(e->formulaAttributes, "t") != "shared") continue;
        if (auto group = AttributeIn(e->formulaAttributes, "si"))
          (*origins_)[*group] = SharedFormulaOrigin{e->formulaText, r.number, c.column};
      }
  }
  auto group = AttributeIn(extras->formulaAttributes, "si");
  auto origin = group ? origins_->find(*group) : origins_->end();
  if (origin == origins_->end()) return std::string();
  return ShiftFormula(origin->second.text, static_cast<long>(row) - origin->second.row,
                      static_cast<long>(cell.column) - origin->second.column);
}

}  // namespace qob::spreadsheet
