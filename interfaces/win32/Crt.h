#pragma once
// Number conversions of the Windows C runtime, with its observable results.

#include "interfaces/win32/WinTypes.h"

// Integer to text in the radix (2 to 36, lower-case letters above 9). In
// radix 10 a negative value gets a leading '-'; in any other radix the value
// is written as its unsigned 32-bit pattern. The buffer must hold 33
// characters (32 binary digits and the terminating zero).
// Returns the buffer. A radix outside 2 to 36 gives the empty text.
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(long value, wchar_t* buffer, int radix);  // value taken as 32 bits

// What the Windows runtime's iswspace counts as white space: tab to
// carriage return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028,
// U+2029, U+202F, U+205F and the ideographic space U+3000.
namespace qob::win32 {
bool IsWideSpace(wchar_t ch);
}

// Text to integer: leading white space (IsWideSpace) is skipped, then an
// optional sign, then the decimal digits up to the first other character;
// 0 when there are none.
// A value beyond the 32-bit range gives INT_MAX or INT_MIN.
int _wtoi(const wchar_t* text);
long _wtol(const wchar_t* text);  // the same, with LONG's 32-bit range

// Text to double in the old Microsoft runtime's form: leading white space
// (IsWideSpace), an optional sign, digits with '.' as the decimal point, and
// an optional exponent introduced by 'e', 'E', 'd' or 'D' ("1.5d2" is 150).
// "inf", "nan" and hexadecimal texts are not numbers there and give 0.0
// ("0x10" reads as 0). 0.0 when nothing converts, +/-HUGE_VAL on overflow.
double _wtof(const wchar_t* text);

// Double to text with 'digits' significant digits, in the old Microsoft
// runtime's forms: with e the decimal exponent, the exponent form is written
// when e < -1 or e >= digits ("5.e-002", "1.e+020", "1.25e-005": at least
// three exponent digits), otherwise the fixed form ("2.5", "100.", "0.",
// "0.3333333333333333"); zeros at the end of the fraction are dropped and the
// point stays, except that a fixed number with 'digits' digits before the
// point has no point. Infinities and NaN give "1.#INF", "-1.#INF",
// "1.#QNAN" and, for the negative quiet NaN that 0/0 gives, "-1.#IND".
// digits below 1 count as 1, above 300 as 300. The buffer must hold
// digits + 8 characters. Returns the buffer.
char* _gcvt(double value, int digits, char* buffer);
