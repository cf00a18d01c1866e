#pragma once
// Moves a formula as copying it to another cell does: every relative part
// of its A1 references (B2, B$2, $B2, B:C, 2:3, Sheet1!B2) shifts by the
// distance; absolute parts ($) stay; a reference pushed off the sheet
// becomes #REF!. Texts in quotes, quoted sheet names, function names and
// structured references are left as they are.

#include <string>
#include <string_view>

namespace qob::spreadsheet {

std::string ShiftFormula(std::string_view formula, long rows, long columns);

}  // namespace qob::spreadsheet
