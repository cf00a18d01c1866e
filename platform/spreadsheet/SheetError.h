#pragma once
// The one exception type of the spreadsheet engine. Its kind tells the
// dispatch layer which error code to raise; its text is the description
// that the caller sees.

#include <stdexcept>
#include <string>

namespace qob::spreadsheet {

enum class SheetErrorKind {
  FileNotFound,    // the workbook file does not exist or cannot be read
  NotAWorkbook,    // not a zip package, no workbook part, damaged or malformed parts
  TooLarge,        // an inflated part or the whole package exceeds the cap
  ReadOnly,        // saving a workbook that was opened read-only
  BadIndex,        // a sheet position or name that the workbook does not have
  BadReference,    // a cell reference that cannot be parsed or lies outside the sheet
  BadValue,        // a value that cannot be stored in a cell
  WriteFailed,     // the file could not be written; the old file is unchanged
};

class SheetError : public std::runtime_error {
 public:
  SheetError(SheetErrorKind kind, const std::string& description)
      : std::runtime_error(description), kind_(kind) {}
  SheetErrorKind kind() const noexcept { return kind_; }

 private:
  SheetErrorKind kind_;
};

}  // namespace qob::spreadsheet
