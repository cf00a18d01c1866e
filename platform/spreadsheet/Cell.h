#pragma once
// One stored cell: 24 bytes, strings held as indexes into string pools.

#include <cstdint>

namespace qob::spreadsheet {

enum class CellKind : std::uint8_t {
  Blank,         // stored without a value (a formatted empty cell)
  Number,        // number
  SharedString,  // index into the workbook's shared strings
  LocalString,   // index into the sheet's own strings (inline strings, formula text results)
  Boolean,       // number is 0 or 1
  Error,         // index is the CellError
};

// Excel's error values, with the numbers that CVErr uses.
enum class CellError : std::uint32_t {
  Null = 2000,   // #NULL!
  Div0 = 2007,   // #DIV/0!
  Value = 2015,  // #VALUE!
  Ref = 2023,    // #REF!
  Name = 2029,   // #NAME?
  Num = 2036,    // #NUM!
  NA = 2042,     // #N/A
  GettingData = 2043,  // #GETTING_DATA
};

struct Cell {
  double number = 0;           // Number, Boolean
  std::uint32_t index = 0;     // string index or CellError
  std::uint32_t style = 0;     // index into the workbook's cell formats (s attribute)
  std::uint32_t extras = 0;    // 1-based index into the sheet's CellExtras, 0 none
  std::uint16_t column = 0;    // 1-based
  CellKind kind = CellKind::Blank;
};

}  // namespace qob::spreadsheet
