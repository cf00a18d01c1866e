#pragma once
// The cells of one sheet: rows sorted by number, each with its cells sorted
// by column. Lookup is two binary searches; appending in order (as a sheet
// is read) is amortised constant.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/spreadsheet/Cell.h"
#include "platform/spreadsheet/CellRef.h"

namespace qob::spreadsheet {

struct Row {
  std::uint32_t number = 0;     // 1-based
  std::uint32_t attributes = 0; // 1-based index into the sheet's row attribute texts, 0 none
  std::vector<Cell> cells;
};

class CellStore {
 public:
  const Cell* find(std::uint32_t row, std::uint32_t column) const;
  // The cell at (row, column), created blank when absent.
  Cell& at(std::uint32_t row, std::uint32_t column);
  // Removes the cell; returns whether there was one.
  bool erase(std::uint32_t row, std::uint32_t column);
  // The row, created without cells when absent.
  Row& row(std::uint32_t number);

  const std::vector<Row>& rows() const { return rows_; }
  std::vector<Row>& rows() { return rows_; }
  std::uint64_t cellCount() const;

  // The bounding rectangle of the stored cells, nullopt when there are none.
  std::optional<CellRect> bounds() const;

  // Visits the stored cells inside rect, row by row: f(row, cell).
  template <class F>
  void forEachIn(const CellRect& rect, F&& f) const;

  void shrinkToFit();

 private:
  std::vector<Row> rows_;
};

template <class F>
void CellStore::forEachIn(const CellRect& rect, F&& f) const {
  auto r = std::lower_bound(rows_.begin(), rows_.end(), rect.first.row,
                            [](const Row& x, std::uint32_t n) { return x.number < n; });
  for (; r != rows_.end() && r->number <= rect.last.row; ++r) {
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), rect.first.column,
                              [](const Cell& x, std::uint32_t n) { return x.column < n; });
    for (; c != r->cells.end() && c->column <= rect.last.column; ++c) f(r->number, *c);
  }
}

}  // namespace qob::spreadsheet
