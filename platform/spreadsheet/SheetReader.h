#pragma once
// Streams a worksheet part into a Worksheet: rows, cells, their values,
// formats and formulas. Everything outside sheetData is left to the part
// itself, which saving keeps.

#include <cstdint>

#include "platform/spreadsheet/CellBudget.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/spreadsheet/XmlReader.h"

namespace qob::spreadsheet {

// sharedCount is the number of shared strings; a cell that names a higher
// one makes the part damaged.
// Every row and cell read spends one item of budget.
void ReadSheet(XmlReader& xml, Worksheet& sheet, std::uint32_t sharedCount, CellBudget& budget);

// The serial number of an ISO 8601 date/time ("2024-03-01T12:00:00"), as
// cells of type d store them; false when the text is no such date.
bool ParseIsoDate(std::string_view text, double& serial);

}  // namespace qob::spreadsheet
