/*
 * Rewrites a formula in one left-to-right scan without building a syntax tree. Quoted and
 * bracketed stretches are copied whole, other characters are copied singly, and each run of word
 * characters is judged by its form and by the character after it. Words that parse as references
 * are split into Parts, moved by Shift and written back with their $ signs. The order of the tests
 * decides what counts as a reference.
 */
#include "platform/spreadsheet/FormulaShift.h"

#include <optional>

#include "platform/spreadsheet/CellRef.h"

namespace qob::spreadsheet {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$'; }

// One half of a reference: a column or a row, with its $ remembered so that it can be written
// back.
struct Part {
  bool absolute = false;
  long value = 0;  // column or row number
};

// "$AB" or "AB": a column; nullopt when the text is not one.
std::optional<Part> ColumnPart(std::string_view text) {
  Part part;
  if (!text.empty() && text[0] == '$') {
    part.absolute = true;
    text.remove_prefix(1);
  }
  auto column = ParseColumnLetters(text);
  if (!column) return std::nullopt;
  part.value = static_cast<long>(*column);
  return part;
}

std::optional<Part> RowPart(std::string_view text) {
  Part part;
  if (!text.empty() && text[0] == '$') {
    part.absolute = true;
    text.remove_prefix(1);
  }
  // The seven-character limit keeps stol within range, and the leading zero test refuses 0 and
  // forms such as 007.
  if (text.empty() || text.size() > 7 || text[0] == '0') return std::nullopt;
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  part.value = std::stol(std::string(text));
  if (part.value > static_cast<long>(kMaxRows)) return std::nullopt;
  return part;
}

// A cell reference split into its column and row parts.
bool SplitCell(std::string_view word, Part& column, Part& row) {
  // The word must not be empty. For "$B$12" the scan passes the first $ and the letter, so the
  // split falls at 2 and gives "$B" and "$12".
  std::size_t i = word[0] == '$' ? 1 : 0;
  while (i < word.size() && IsLetter(word[i])) ++i;
  std::size_t split = i;
  if (split < word.size() && word[split] == '$') ++i;
  auto c = ColumnPart(word.substr(0, split));
  auto r = RowPart(word.substr(split));
  if (!c || !r) return false;
  column = *c;
  row = *r;
  (void)i;
  return true;
}

// Returns false when a relative part leaves 1 to limit. The part then holds an unusable number, so
// callers write #REF! instead of it.
bool Shift(Part& part, long by, long limit) {
  if (part.absolute) return true;
  part.value += by;
  return part.value >= 1 && part.value <= limit;
}

std::string ColumnText(const Part& p) {
  std::string text(p.absolute ? 1 : 0, '$');
  text.append(ColumnLetters(static_cast<std::uint32_t>(p.value)));
  return text;
}

std::string RowText(const Part& p) {
  std::string text(p.absolute ? 1 : 0, '$');
  text.append(std::to_string(p.value));
  return text;
}

}  // namespace

std::string ShiftFormula(std::string_view f, long rows, long columns) {
  std::string out;
  out.reserve(f.size() + 8);
  std::size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    if (c == '"' || c == '\'') {
      // A text, or a quoted sheet name: up to the closing quote (doubled quotes stay inside).
      std::size_t j = i + 1;
      while (j < f.size()) {
        if (f[j] == c) {
          // A doubled quote is an escaped one and does not end the text, as in 'It''s'!B2.
          if (j + 1 < f.size() && f[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // When the closing quote is absent, substr stops at the end of the formula, and i moves past
      // it and ends the loop.
      out.append(f.substr(i, j + 1 - i));
      i = j + 1;
      continue;
    }
    if (c == '[') {
      // Structured references and external workbook numbers, nested brackets included.
      int depth = 0;
      std::size_t j = i;
      for (; j < f.size(); ++j) {
        // Depth returns to zero at the bracket matching the first one, so in Table[[#All],[Qty]]
        // the inner brackets do not end the copy.
        if (f[j] == '[') ++depth;
        else if (f[j] == ']' && --depth == 0) break;
      }
      out.append(f.substr(i, j + 1 - i));
      i = j + 1;
      continue;
    }
    if (!IsWordChar(c)) {
      out += c;
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < f.size() && IsWordChar(f[j])) ++j;
    std::string_view word = f.substr(i, j - i);
    char next = j < f.size() ? f[j] : '\0';
    // The word after a colon, for whole columns and rows.
    std::string_view second;
    std::size_t secondEnd = j;
    // B:C and 2:3 are recognisable only as pairs, because a lone B is a name and a lone 2 a
    // number. B2:C3 does not need this: each cell is handled on its own and the colon is copied
    // between them.
    if (next == ':') {
      std::size_t k = j + 1;
      while (k < f.size() && IsWordChar(f[k])) ++k;
      second = f.substr(j + 1, k - j - 1);
      secondEnd = k;
    }
    Part column, row;
    // This test comes before the reference tests, or LOG10( would be read as column LOG, row 10,
    // and a sheet named Q1 before ! would be shifted.
    if (next == '(' || next == '[' || next == '!') {
      out.append(word);  // a function, a table or a sheet name
    } else if (SplitCell(word, column, row)) {
      // With one row and one column to move, B$2 becomes C$2. Moving A1 up one row gives row 0, so
      // the whole reference turns into #REF!.
      bool inside = Shift(column, columns, kMaxColumns) & Shift(row, rows, kMaxRows);
      out += inside ? ColumnText(column) + RowText(row) : std::string("#REF!");
    } else if (!second.empty() && ColumnPart(word) && ColumnPart(second)) {
      Part a = *ColumnPart(word), b = *ColumnPart(second);
      bool inside = Shift(a, columns, kMaxColumns) & Shift(b, columns, kMaxColumns);
      out += inside ? ColumnText(a) + ":" + ColumnText(b) : std::string("#REF!");
      // Both words are already written, so the scan resumes after the second.
      j = secondEnd;
    } else if (!second.empty() && RowPart(word) && RowPart(second)) {
      Part a = *RowPart(word), b = *RowPart(second);
      bool inside = Shift(a, rows, kMaxRows) & Shift(b, rows, kMaxRows);
      out += inside ? RowText(a) + ":" + RowText(b) : std::string("#REF!");
      j = secondEnd;
    } else if (IsDigit(word[0]) || word[0] == '.') {
      // A number, with its exponent sign and digits.
      out.append(word);
      // In 1.5E+3 the word stops at the sign, which is not a word character, so the sign and the
      // digits are taken here.
      if ((word.back() == 'E' || word.back() == 'e') && (next == '+' || next == '-')) {
        std::size_t k = j + 1;
        while (k < f.size() && IsDigit(f[k])) ++k;
        out.append(f.substr(j, k - j));
        j = k;
      }
    } else {
      out.append(word);  // a name, TRUE, FALSE
    }
    i = j;
  }
  return out;
}

}  // namespace qob::spreadsheet
