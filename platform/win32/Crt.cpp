// The C runtime's number conversions with the Windows runtime's results.

#include "interfaces/win32/Crt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

// Turns integers and doubles into text, and text back into numbers, in the Windows runtime's
// forms. The integer writers share UnsignedToText, which takes a 32-bit magnitude and a separate
// minus sign; the integer readers share TextToInt32, which clamps instead of wrapping. _wtof
// copies the characters it accepts into a narrow string for strtod_l, while _gcvt takes rounded
// digits from snprintf and lays them out itself. The writers check the caller's buffer only for
// null, so its size is the caller's duty.
wchar_t* UnsignedToText(std::uint32_t value, bool negative, wchar_t* buffer, int radix) {
  if (buffer == nullptr) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = L'\0';
    return buffer;
  }
  // Base 2 needs the most room, 32 digits for a 32-bit value. Digits are produced lowest first and
  // copied out backwards.
  wchar_t digits[40];
  int count = 0;
  // The test comes last so that 0 still yields one digit.
  do {
    const unsigned digit = value % static_cast<unsigned>(radix);
    digits[count++] = static_cast<wchar_t>(digit < 10 ? L'0' + digit : L'a' + digit - 10);
    value /= static_cast<unsigned>(radix);
  } while (value != 0);
  wchar_t* out = buffer;
  if (negative) *out++ = L'-';
  while (count > 0) *out++ = digits[--count];
  *out = L'\0';
  return buffer;
}

// The digits of text after white space and sign, clamped to the 32-bit range.
std::int32_t TextToInt32(const wchar_t* text) {
  if (text == nullptr) return 0;
  while (qob::win32::IsWideSpace(*text)) ++text;
  bool negative = false;
  if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
  std::int64_t value = 0;
  // The limit is a magnitude, one larger for negative text: 2147483648 against 2147483647.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
  bool overflow = false;
  for (; *text >= L'0' && *text <= L'9'; ++text) {
    // Once past the limit, further digits are skipped without being added, so a long run cannot
    // overflow the 64-bit value.
    if (!overflow) {
      value = value * 10 + (*text - L'0');
      if (value > limit) overflow = true;
    }
  }
  if (overflow) return negative ? INT32_MIN : INT32_MAX;
  return static_cast<std::int32_t>(negative ? -value : value);
}

locale_t CLocale() {
  // Created on the first call and kept for the life of the process, so callers must not free it.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

namespace qob::win32 {

bool IsWideSpace(wchar_t ch) {
  switch (ch) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return ch >= 0x2000 && ch <= 0x200A;
  }
}

}  // namespace qob::win32

wchar_t* _itow(int value, wchar_t* buffer, int radix) {
  // Only base 10 has a minus sign. In other bases the 32-bit pattern is written, so -1 in base 16
  // gives ffffffff.
  if (radix == 10 && value < 0) {
    // Unsigned subtraction also gives the magnitude of INT_MIN, whose negation does not fit in an
    // int.
    return UnsignedToText(0u - static_cast<std::uint32_t>(value), true, buffer, radix);
  }
  return UnsignedToText(static_cast<std::uint32_t>(value), false, buffer, radix);
}

wchar_t* _ltow(long value, wchar_t* buffer, int radix) {
  // Where long has 64 bits, only the low 32 are written.
  return _itow(static_cast<int>(static_cast<std::int32_t>(value)), buffer, radix);
}

int _wtoi(const wchar_t* text) { return TextToInt32(text); }

long _wtol(const wchar_t* text) { return TextToInt32(text); }

double _wtof(const wchar_t* text) {
  if (text == nullptr) return 0.0;
  while (qob::win32::IsWideSpace(*text)) ++text;
  // The number the old runtime reads: sign, digits, '.', digits, then an
  // exponent introduced by e, E, d or D. Nothing else (no "inf", "nan" or
  // hexadecimal forms); the first other character ends it.
  auto isDigit = [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; };
  std::string number;
  if (*text == L'+' || *text == L'-') number.push_back(static_cast<char>(*text++));
  std::size_t digits = 0;
  for (; isDigit(*text); ++text, ++digits) number.push_back(static_cast<char>(*text));
  if (*text == L'.') {
    number.push_back('.');
    for (++text; isDigit(*text); ++text, ++digits) number.push_back(static_cast<char>(*text));
  }
  // A lone sign or point is no number, but ".5" and "5." are.
  if (digits == 0) return 0.0;
  if (*text == L'e' || *text == L'E' || *text == L'd' || *text == L'D') {
    // The exponent is read ahead and added only if it has a digit, so "2e+" reads as 2. Its letter
    // becomes 'e' because strtod_l does not accept 'd'.
    const wchar_t* exponent = text + 1;
    std::string tail = "e";
    if (*exponent == L'+' || *exponent == L'-') tail.push_back(static_cast<char>(*exponent++));
    if (isDigit(*exponent)) {
      for (; isDigit(*exponent); ++exponent) tail.push_back(static_cast<char>(*exponent));
      number += tail;
    }
  }
  // The C locale keeps '.' as the decimal point whatever locale the program has set.
  return strtod_l(number.c_str(), nullptr, CLocale());
}

char* _gcvt(double value, int digits, char* buffer) {
  if (buffer == nullptr) return buffer;
  digits = std::clamp(digits, 1, 300);
  if (std::isnan(value)) {
    // The negative quiet NaN without payload (what 0/0 gives) is the
    // runtime's "indefinite".
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Bit 51, the top fraction bit, is set in a quiet NaN; the 51 bits below it are the payload.
    const bool quiet = (bits >> 51 & 1) != 0;
    const bool indefinite = quiet && std::signbit(value) && (bits & ((std::uint64_t{1} << 51) - 1)) == 0;
    std::strcpy(buffer, std::signbit(value) ? "-" : "");
    std::strcat(buffer, !quiet ? "1.#SNAN" : indefinite ? "1.#IND" : "1.#QNAN");
    return buffer;
  }
  if (std::isinf(value)) {
    std::strcpy(buffer, value < 0 ? "-1.#INF" : "1.#INF");
    return buffer;
  }

  // The significant digits after rounding, and the exponent they give.
  std::string scientific(static_cast<std::size_t>(digits) + 32, '\0');
  // 123.456 with 4 digits gives 1.235e+02, so mantissa 1235 and exponent 2. Reading the exponent
  // after rounding matters: 9.99 with 2 digits becomes 1.0e+01.
  const int written = std::snprintf(scientific.data(), scientific.size(), "%.*e", digits - 1,
                                    std::fabs(value));
  scientific.resize(static_cast<std::size_t>(written));
  const std::size_t ePos = scientific.find('e');
  std::string mantissa = scientific.substr(0, 1);
  if (digits > 1) mantissa += scientific.substr(2, ePos - 2);
  const int exponent = value == 0.0 ? 0 : std::atoi(scientific.c_str() + ePos + 1);

  std::string out;
  if (std::signbit(value)) out.push_back('-');
  auto dropTrailingZeros = [](std::string& fraction) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  };
  // With 5 digits, 0.01 gives 1.e-002, 100 gives 100. with its point kept, and 100000 gives
  // 1.e+005.
  if (exponent < -1 || exponent >= digits) {
    std::string fraction = mantissa.substr(1);
    dropTrailingZeros(fraction);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += mantissa.substr(0, 1) + "." + fraction + tail;
  } else if (exponent >= 0) {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    out += mantissa.substr(0, whole);
    if (whole < mantissa.size()) {
      std::string fraction = mantissa.substr(whole);
      dropTrailingZeros(fraction);
      out += "." + fraction;
    }
  } else {  // exponent == -1: "0." then every significant digit
    std::string fraction = mantissa;
    dropTrailingZeros(fraction);
    out += "0." + fraction;
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return buffer;
}
