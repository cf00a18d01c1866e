// Pinyin initials of GB2312 characters and of whole texts.

#include <array>
#include <stdexcept>
#include <string>

#include "check/PinyinLevel2Table.h"
#include "check/TextFunctions.h"
#include "interfaces/win32/CodePage.h"

namespace QobChkFuncExport {
namespace {

// The first level-1 code of each initial. Level-1 characters (zones 16 to
// 55) are ordered by pinyin; no reading starts with I, U or V.
struct Level1Row {
  int firstCode;
  wchar_t letter;
};

constexpr std::array<Level1Row, 23> kLevel1Rows{{
    {1601, L'A'}, {1637, L'B'}, {1833, L'C'}, {2078, L'D'}, {2274, L'E'}, {2302, L'F'},
    {2433, L'G'}, {2594, L'H'}, {2787, L'J'}, {3106, L'K'}, {3212, L'L'}, {3472, L'M'},
    {3635, L'N'}, {3722, L'O'}, {3730, L'P'}, {3858, L'Q'}, {4027, L'R'}, {4086, L'S'},
    {4390, L'T'}, {4558, L'W'}, {4684, L'X'}, {4925, L'Y'}, {5249, L'Z'},
}};

constexpr int kLastCodeWithoutLetter = 1600;
constexpr int kLevel2Start = 5590;

bool IsGbkTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

}  // namespace

void GetChs1stLetter(int nCode, CString& strLetter) {
  if (nCode <= kLastCodeWithoutLetter) return;
  if (nCode < kLevel2Start) {
    for (auto row = kLevel1Rows.rbegin(); row != kLevel1Rows.rend(); ++row) {
      if (row->firstCode <= nCode) {
        strLetter = CString(row->letter);
        return;
      }
    }
    return;
  }
  // (zone - 56) * 94 + (position - 1), computed from the code as a whole.
  const int index = nCode - 6 * (nCode / 100) - 5265;
  if (index < 0 || index >= static_cast<int>(qob::check::kLevel2Length)) return;
  strLetter = CString(static_cast<wchar_t>(qob::check::kLevel2Initials[index]));
}

void GetWord1stLetter(const CString& strText, CString& strLetters) {
  strLetters.Empty();
  if (strText.IsEmpty()) return;

  const int length = strText.GetLength();
  const int needed =
      WideCharToMultiByte(CP_THREAD_ACP, 0, strText, length, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
  if (needed <= 0 || WideCharToMultiByte(CP_THREAD_ACP, 0, strText, length, bytes.data(), needed,
                                         nullptr, nullptr) != needed) {
    throw std::runtime_error("GetWord1stLetter: the text cannot be converted to the ANSI code page");
  }

  const std::size_t count = bytes.size();
  for (std::size_t i = 0; i < count;) {
    const auto b1 = static_cast<unsigned char>(bytes[i]);
    if (b1 < 0x80) {
      strLetters.AppendChar(static_cast<wchar_t>(b1));
      ++i;
      continue;
    }
    if (i + 1 == count) break;  // a lead byte without its partner
    const auto b2 = static_cast<unsigned char>(bytes[i + 1]);
    if (b1 >= 0xA1 && b2 >= 0xA1) {
      CString letter;
      GetChs1stLetter(b1 * 100 + b2 - 16160, letter);
      strLetters += letter;
      i += 2;
    } else if (b1 >= 0x81 && IsGbkTrailByte(b2)) {
      // A double-byte character outside GB2312: it has no letter, and its
      // second byte is not read as a character of its own.
      i += 2;
    } else {
      ++i;
    }
  }
}

}  // namespace QobChkFuncExport
