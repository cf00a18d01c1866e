#pragma once
// A cell's value as the workbook hands it out and takes it in.

#include <cstdint>
#include <string>

#include "platform/spreadsheet/Cell.h"
#include "platform/spreadsheet/NumberFormat.h"

namespace qob::spreadsheet {

struct CellValue {
  enum class Type : std::uint8_t { Empty, Number, Text, Boolean, Error };
  Type type = Type::Empty;
  double number = 0;             // Number; Boolean as 0 or 1
  std::string text;              // Text (UTF-8)
  CellError error = CellError::NA;
  FormatKind format = FormatKind::General;  // what the cell's number format makes of a Number
  bool hasFormula = false;
  std::uint32_t style = 0;       // the cell's format, as read

  static CellValue Empty() { return {}; }
  static CellValue Number(double v) { CellValue c; c.type = Type::Number; c.number = v; return c; }
  static CellValue Text(std::string v) { CellValue c; c.type = Type::Text; c.text = std::move(v); return c; }
  static CellValue Boolean(bool v) { CellValue c; c.type = Type::Boolean; c.number = v ? 1 : 0; return c; }
  static CellValue Error(CellError e) { CellValue c; c.type = Type::Error; c.error = e; return c; }
};

// "#N/A" for CellError::NA and so on; nullptr for an unknown code.
const char* ErrorText(CellError error);
// The error that the text names; false when it names none.
bool ParseErrorText(std::string_view text, CellError& error);

}  // namespace qob::spreadsheet
