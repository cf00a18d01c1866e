#pragma once
// How many rows, cells and shared strings a load may create in all: a
// small package that inflates to millions of empty cells stops here
// instead of exhausting memory.

#include <cstdint>

#include "platform/spreadsheet/SheetError.h"

namespace qob::spreadsheet {

class CellBudget {
 public:
  explicit CellBudget(std::uint64_t items) : remaining_(items) {}
  void spend() {
    if (remaining_ == 0)
      throw SheetError(SheetErrorKind::TooLarge,
                       "The file is too large to open: it holds more cells than the limit.");
    --remaining_;
  }

 private:
  std::uint64_t remaining_;
};

}  // namespace qob::spreadsheet
