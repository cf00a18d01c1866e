#pragma once
// The parts of a new, empty workbook with one sheet: the smallest package
// that spreadsheet programs open without complaint.

#include <map>
#include <string>

namespace qob::spreadsheet {

std::map<std::string, std::string> NewWorkbookParts();

inline constexpr const char* kSharedStringsContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr const char* kSharedStringsRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";

}  // namespace qob::spreadsheet
