/*
 * Keeps the two sort orders that every lookup here relies on: rows by number, and cells by column
 * inside each row. Reads and erasures search for the exact position and report a miss, while row
 * and at create what is absent, with at going through row first. Duplicates cannot arise through
 * these methods, because insertion happens only after the search has missed.
 */
#include "platform/spreadsheet/CellStore.h"

#include <algorithm>

namespace qob::spreadsheet {
namespace {

auto FindRow(auto& rows, std::uint32_t number) {
  return std::lower_bound(rows.begin(), rows.end(), number,
                          [](const Row& r, std::uint32_t n) { return r.number < n; });
}

auto FindCell(auto& cells, std::uint32_t column) {
  return std::lower_bound(cells.begin(), cells.end(), column,
                          [](const Cell& c, std::uint32_t n) { return c.column < n; });
}

}  // namespace

const Cell* CellStore::find(std::uint32_t row, std::uint32_t column) const {
  auto r = FindRow(rows_, row);
  if (r == rows_.end() || r->number != row) return nullptr;
  auto c = FindCell(r->cells, column);
  if (c == r->cells.end() || c->column != column) return nullptr;
  return &*c;
}

Row& CellStore::row(std::uint32_t number) {
  if (rows_.empty() || rows_.back().number < number) {
    rows_.push_back(Row{number, 0, {}});
    return rows_.back();
  }
  auto r = FindRow(rows_, number);
  if (r != rows_.end() && r->number == number) return *r;
  // The search position is where the new number belongs, so order holds: 3 goes between 2 and 5.
  // Insertion may move rows, so Row references taken earlier must not be kept.
  return *rows_.insert(r, Row{number, 0, {}});
}

Cell& CellStore::at(std::uint32_t row, std::uint32_t column) {
  std::vector<Cell>& cells = this->row(row).cells;
  if (cells.empty() || cells.back().column < column) {
    Cell cell;
    // The stored column has 16 bits but the searches compare the full argument, so column must not
    // exceed 65535.
    cell.column = static_cast<std::uint16_t>(column);
    cells.push_back(cell);
    return cells.back();
  }
  auto c = FindCell(cells, column);
  if (c != cells.end() && c->column == column) return *c;
  Cell cell;
  cell.column = static_cast<std::uint16_t>(column);
  return *cells.insert(c, cell);
}

bool CellStore::erase(std::uint32_t row, std::uint32_t column) {
  auto r = FindRow(rows_, row);
  if (r == rows_.end() || r->number != row) return false;
  auto c = FindCell(r->cells, column);
  if (c == r->cells.end() || c->column != column) return false;
  r->cells.erase(c);
  // A row that held only cells goes with its last cell; one with its own
  // attributes (height, format) stays.
  if (r->cells.empty() && r->attributes == 0) rows_.erase(r);
  return true;
}

std::uint64_t CellStore::cellCount() const {
  std::uint64_t n = 0;
  for (const Row& r : rows_) n += r.cells.size();
  return n;
}

std::optional<CellRect> CellStore::bounds() const {
  std::optional<CellRect> rect;
  for (const Row& r : rows_) {
    if (r.cells.empty()) continue;
    // Sorted cells make the first and last ones the row's extent.
    CellRect here{{r.number, r.cells.front().column}, {r.number, r.cells.back().column}};
    rect = rect ? Union(*rect, here) : here;
  }
  return rect;
}

void CellStore::shrinkToFit() {
  rows_.shrink_to_fit();
  for (Row& r : rows_) r.cells.shrink_to_fit();
}

}  // namespace qob::spreadsheet
