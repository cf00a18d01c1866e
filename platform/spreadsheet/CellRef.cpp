/*
 * Converts between A1-style text and 1-based row and column numbers. The parsing helpers advance a
 * position through the text and give 0 for a part they cannot read, and a reference is accepted
 * only when the whole text has been consumed. Parsed ranges are put in order so that first is the
 * top-left corner, and whole rows or columns become rectangles that reach the sheet's limits. The
 * formatters go the other way without checking those limits.
 */
#include "platform/spreadsheet/CellRef.h"

#include <algorithm>

namespace qob::spreadsheet {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "$"? letters from text at pos; 0 when none or out of range.
std::uint32_t ReadColumn(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && text[pos] == '$') ++pos;
  std::size_t start = pos;
  while (pos < text.size() && IsLetter(text[pos])) ++pos;
  // pos moves past the "$" and the letters even when this fails, so callers that try another
  // reading must reset it.
  auto column = ParseColumnLetters(text.substr(start, pos - start));
  return column ? *column : 0;
}

// Reads "$"? digits; 0 when none or out of range.
std::uint32_t ReadRow(std::string_view text, std::size_t& pos) {
  if (pos < text.size() && text[pos] == '$') ++pos;
  std::size_t start = pos;
  std::uint64_t row = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    row = row * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    // Stopping here keeps row small enough that the multiplication cannot overflow, however many
    // digits follow.
    if (row > kMaxRows) return 0;
    ++pos;
  }
  // Row 0 and leading zeros are refused, so "A01" is no address.
  if (pos == start || text[start] == '0') return 0;
  return static_cast<std::uint32_t>(row);
}

CellRect Ordered(CellAddress a, CellAddress b) {
  return {{std::min(a.row, b.row), std::min(a.column, b.column)},
          {std::max(a.row, b.row), std::max(a.column, b.column)}};
}

}  // namespace

CellRect Union(const CellRect& a, const CellRect& b) {
  return {{std::min(a.first.row, b.first.row), std::min(a.first.column, b.first.column)},
          {std::max(a.last.row, b.last.row), std::max(a.last.column, b.last.column)}};
}

std::optional<std::uint32_t> ParseColumnLetters(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  std::uint32_t column = 0;
  for (char c : letters) {
    if (!IsLetter(c)) return std::nullopt;
    // Base 26 with digits 1 to 26: "AB" is 1 * 26 + 2 = 28. Setting bit 0x20 turns capitals into
    // small letters.
    column = column * 26 + static_cast<std::uint32_t>((c | 0x20) - 'a' + 1);
  }
  // Three letters reach at most ZZZ, 18278, so the sum cannot overflow, but columns past XFD still
  // have to be refused.
  if (column > kMaxColumns) return std::nullopt;
  return column;
}

std::string ColumnLetters(std::uint32_t column) {
  std::string letters;
  while (column > 0) {
    // There is no zero digit, hence the decrement: 28 becomes 27, giving B and leaving 1, which
    // becomes 0 and gives A, so "AB".
    --column;
    letters.insert(letters.begin(), static_cast<char>('A' + column % 26));
    column /= 26;
  }
  return letters;
}

std::optional<CellAddress> ParseCellAddress(std::string_view text) {
  std::size_t pos = 0;
  std::uint32_t column = ReadColumn(text, pos);
  if (column == 0) return std::nullopt;
  std::uint32_t row = ReadRow(text, pos);
  if (row == 0 || pos != text.size()) return std::nullopt;
  return CellAddress{row, column};
}

std::optional<CellRect> ParseRangeReference(std::string_view text) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    auto cell = ParseCellAddress(text);
    if (!cell) return std::nullopt;
    return CellRect{*cell, *cell};
  }
  std::string_view left = text.substr(0, colon);
  std::string_view right = text.substr(colon + 1);
  // A cell on the left demands one on the right: "A1:C" is refused.
  if (auto a = ParseCellAddress(left)) {
    auto b = ParseCellAddress(right);
    if (!b) return std::nullopt;
    return Ordered(*a, *b);
  }
  // Whole columns ("A:C") or whole rows ("2:5").
  std::size_t pos = 0;
  std::uint32_t c1 = ReadColumn(left, pos);
  if (c1 != 0 && pos == left.size()) {
    pos = 0;
    std::uint32_t c2 = ReadColumn(right, pos);
    if (c2 == 0 || pos != right.size()) return std::nullopt;
    return Ordered({1, c1}, {kMaxRows, c2});
  }
  // Without the reset, "AAAA2:5" would pass as rows 2 to 5, since the failed ReadColumn has
  // already skipped the letters.
  pos = 0;
  std::uint32_t r1 = ReadRow(left, pos);
  if (r1 == 0 || pos != left.size()) return std::nullopt;
  pos = 0;
  std::uint32_t r2 = ReadRow(right, pos);
  if (r2 == 0 || pos != right.size()) return std::nullopt;
  return Ordered({r1, 1}, {r2, kMaxColumns});
}

namespace {
std::string FormatOne(CellAddress a, bool absRow, bool absColumn) {
  std::string text;
  if (absColumn) text += '$';
  text += ColumnLetters(a.column);
  if (absRow) text += '$';
  text += std::to_string(a.row);
  return text;
}
}  // namespace

std::string FormatAddress(const CellRect& rect, bool absoluteRow, bool absoluteColumn) {
  std::string text = FormatOne(rect.first, absoluteRow, absoluteColumn);
  if (rect.first != rect.last) {
    text += ':';
    text += FormatOne(rect.last, absoluteRow, absoluteColumn);
  }
  return text;
}

std::string FormatCell(CellAddress cell) { return FormatOne(cell, false, false); }

}  // namespace qob::spreadsheet
