#pragma once
// Text functions of the analysis: floor numbers of floor-frame texts and the
// pinyin initials of Chinese text.

#include "interfaces/mfc/CString.h"

namespace QobChkFuncExport {

// The floor number that a floor frame's text names: the greatest number in
// it ("1-5" -> 5, "2,4,6" -> 6, "B2" -> 2); with '-' as the first character,
// minus the smallest ("-3,-1" -> -1, basements nearest the ground). Numbers
// are runs of ASCII digits. A text without a digit gives -999; a digit run
// beyond the int range counts as INT_MAX.
int GetFloorRectNum(CString strFloorText);

// The capital initial of the pinyin of the GB2312 character with the
// zone/position code nCode (zone * 100 + position; 1601 is the first
// level-1 character). Level-2 radical components give "[". A code without a
// letter leaves strLetter exactly as it was.
void GetChs1stLetter(int nCode, CString& strLetter);

// The initials of a text: ASCII characters are copied, each GB2312 Chinese
// character becomes its initial, other characters contribute nothing. The
// text is converted through the thread's ANSI code page (GBK by default);
// characters it cannot represent become its default character '?'.
// Throws std::runtime_error when the conversion fails.
void GetWord1stLetter(const CString& strText, CString& strLetters);

}  // namespace QobChkFuncExport
