#pragma once
// printf-style formatting with the Windows C runtime's wide-format rules:
// in a wide format "%s" and "%c" take wide arguments ("%S", "%hs" and "%hc"
// take narrow ones), "%I64d" and "%I32d" give the integer width, "%ld" and
// "%lu" take 32-bit values as long is on Windows (LONG, DWORD; a 64-bit value
// goes with "%I64d" or "%lld"), and the exponent of "%e" and "%g" has at
// least three digits ("1.000000e+020"). Infinities and NaNs are written in
// the old runtime's forms ("1.#INF00", "1.#INF00e+000", "-1.#IND", "1.#QNAN").

#include <cstdarg>
#include <string>

namespace qob::win32 {

std::wstring CrtFormatV(const wchar_t* format, std::va_list args);
std::wstring CrtFormat(const wchar_t* format, ...);

}  // namespace qob::win32
