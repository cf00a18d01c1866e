#pragma once
// Writes a worksheet back: its sheetData element from the cells, spliced
// into the part as it was stored, with the dimension brought up to date.

#include <string>
#include <string_view>

#include "platform/spreadsheet/StringPool.h"
#include "platform/spreadsheet/Worksheet.h"

namespace qob::spreadsheet {

// The sheetData element; prefix is the namespace prefix of the part's
// elements ("" or "x:").
std::string WriteSheetData(const Worksheet& sheet, const std::string& prefix);

// The part with its sheetData replaced by the sheet's cells and its
// dimension set to their bounds. Throws SheetError(NotAWorkbook) when the
// stored part has no sheetData.
std::string SpliceSheet(std::string_view storedPart, const Worksheet& sheet);

// The stored shared strings part with the texts from index `stored` on
// appended, and its counts set.
std::string AppendSharedStrings(std::string_view storedPart, const StringPool& pool,
                                std::uint32_t stored, std::uint64_t referenceCount);

}  // namespace qob::spreadsheet
