// The floor number of a floor frame's text.

#include <climits>
#include <cstdint>

#include "check/TextFunctions.h"

namespace QobChkFuncExport {

int GetFloorRectNum(CString strFloorText) {
  constexpr int kNoNumber = -999;
  const int length = strFloorText.GetLength();
  if (length == 0) return kNoNumber;

  // With a leading '-' the smallest number is wanted, else the greatest.
  const bool lowest = strFloorText.GetAt(0) == L'-';
  bool found = false;
  int best = 0;
  auto consider = [&](int candidate) {
    if (!found || (lowest ? candidate < best : candidate > best)) best = candidate;
    found = true;
  };

  bool inNumber = false;
  std::int64_t number = 0;
  for (int i = 0; i < length; ++i) {
    const wchar_t ch = strFloorText.GetAt(i);
    if (ch >= L'0' && ch <= L'9') {
      number = inNumber ? number * 10 + (ch - L'0') : ch - L'0';
      if (number > INT_MAX) number = INT_MAX;
      inNumber = true;
    } else if (inNumber) {
      consider(static_cast<int>(number));
      inNumber = false;
    }
  }
  if (inNumber) consider(static_cast<int>(number));

  if (!found) return kNoNumber;
  return lowest ? -best : best;
}

}  // namespace QobChkFuncExport
