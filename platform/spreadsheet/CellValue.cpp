/*
 * Translates error codes to their display texts and back through one table, so a new code needs
 * just one entry there to work in both directions.
 */
#include "platform/spreadsheet/CellValue.h"

#include <string_view>

namespace qob::spreadsheet {
namespace {
struct ErrorName {
  CellError error;
  const char* text;
};
constexpr ErrorName kErrors[] = {
    {CellError::Null, "#NULL!"}, {CellError::Div0, "#DIV/0!"}, {CellError::Value, "#VALUE!"},
    {CellError::Ref, "#REF!"},   {CellError::Name, "#NAME?"},  {CellError::Num, "#NUM!"},
    {CellError::NA, "#N/A"},     {CellError::GettingData, "#GETTING_DATA"},
};
}  // namespace

const char* ErrorText(CellError error) {
  for (const auto& e : kErrors)
    if (e.error == error) return e.text;
  return nullptr;
}

// The match is exact, case included, and error stays unchanged on false.
bool ParseErrorText(std::string_view text, CellError& error) {
  for (const auto& e : kErrors)
    if (text == e.text) {
      error = e.error;
      return true;
    }
  return false;
}

}  // namespace qob::spreadsheet
