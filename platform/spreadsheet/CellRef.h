#pragma once
// A1-style cell references: column letters, cell addresses and rectangles,
// within the sheet's limits (last column XFD, last row 1048576).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qob::spreadsheet {

inline constexpr std::uint32_t kMaxRows = 1048576;
inline constexpr std::uint32_t kMaxColumns = 16384;

// One cell, 1-based row and column.
struct CellAddress {
  std::uint32_t row = 1;
  std::uint32_t column = 1;
  friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

// A rectangle of cells; first is the top-left corner, last the bottom-right.
struct CellRect {
  CellAddress first;
  CellAddress last;
  std::uint32_t rows() const { return last.row - first.row + 1; }
  std::uint32_t columns() const { return last.column - first.column + 1; }
  std::uint64_t count() const { return std::uint64_t{rows()} * columns(); }
  bool contains(CellAddress a) const {
    return a.row >= first.row && a.row <= last.row && a.column >= first.column &&
           a.column <= last.column;
  }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The smallest rectangle holding both.
CellRect Union(const CellRect& a, const CellRect& b);

// "A" -> 1, "XFD" -> 16384, case-insensitive; nullopt for anything else.
std::optional<std::uint32_t> ParseColumnLetters(std::string_view letters);
// 1 -> "A"; the column must be within 1..kMaxColumns.
std::string ColumnLetters(std::uint32_t column);

// "B7", "$B$7", "b7"; nullopt when the text is no cell address within the limits.
std::optional<CellAddress> ParseCellAddress(std::string_view text);

// A cell ("B7"), a rectangle ("A1:C3", corners in any order), whole columns
// ("A:C") or whole rows ("2:5"); "$" signs are allowed. nullopt otherwise.
std::optional<CellRect> ParseRangeReference(std::string_view text);

// "$A$1" or "$A$1:$C$3" (absolute parts as asked); a one-cell rectangle
// gives one address.
std::string FormatAddress(const CellRect& rect, bool absoluteRow = true,
                          bool absoluteColumn = true);
std::string FormatCell(CellAddress cell);  // "A1"

}  // namespace qob::spreadsheet
