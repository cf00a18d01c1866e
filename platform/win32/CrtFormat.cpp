// printf-style formatting with the Windows C runtime's wide-format rules.
// Each conversion is parsed here and handed to the C library one at a time,
// so that the argument types follow the Windows meaning of each format.
#include "interfaces/win32/CrtFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "interfaces/win32/CodePage.h"

namespace qob::win32 {
namespace {

// Formats wide text by reading a printf-style format one conversion at a time. CrtFormatV parses
// flags, width, precision and length into a Spec, and the type letter then picks a helper that
// takes its argument from the shared va_list and appends to the output. Numbers go through a
// rebuilt narrow format and snprintf, except infinities and NaNs, which are mostly spelled out
// here; strings and characters are padded directly. Since the helpers advance one argument list,
// each must take exactly the type the caller passed, or later conversions read wrong values.
enum class Length { None, Char, Short, Long, LongLong, LongDouble, Size, IntMax, PtrDiff, Wide };

// One parsed conversion. A width or precision of -1 means none was given, which differs from a
// precision of 0. The flags are narrow characters because CFormat puts them straight into a
// snprintf format.
struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  Length length = Length::None;
  wchar_t type = 0;
};

bool IsFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0'; }

// Pads text to the field width, on the left unless the '-' flag is set.
void AppendPadded(std::wstring& out, std::wstring_view text, const Spec& spec) {
  const bool left = spec.flags.find('-') != std::string::npos;
  size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  size_t pad = width > text.size() ? width - text.size() : 0;
  // The '0' flag pads text with zeros too, but '-' overrides it.
  if (!left) out.append(pad, spec.flags.find('0') != std::string::npos ? L'0' : L' ');
  out.append(text);
  if (left) out.append(pad, L' ');
}

// The old Microsoft runtime writes at least three exponent digits.
std::string WidenExponent(std::string text) {
  size_t e = text.find_first_of("eE");
  // Text without an exponent, such as "%g" of 1.5, passes through unchanged.
  if (e == std::string::npos || e + 1 >= text.size()) return text;
  size_t digits = e + 1;
  if (text[digits] == '+' || text[digits] == '-') ++digits;
  size_t end = digits;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  size_t count = end - digits;
  // Zeros go between the sign and the digits: 1.5e+07 becomes 1.5e+007. Exponents that already
  // have three digits stay as they are.
  if (count < 3 && count > 0) text.insert(digits, 3 - count, '0');
  return text;
}

// Pads a formatted number to the field width: on the right with '-', with
// zeros after the sign with '0' (finite numbers only), else on the left.
std::string PadNumber(std::string text, const Spec& spec, bool finite) {
  const size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  if (text.size() >= width) return text;
  const size_t pad = width - text.size();
  if (spec.flags.find('-') != std::string::npos) {
    text.append(pad, ' ');
  } else if (finite && spec.flags.find('0') != std::string::npos) {
    // The test result doubles as the insert position, 1 after a sign and 0 without one. "-1.5" in
    // a width of 8 becomes -00001.5.
    const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ');
    text.insert(sign, pad, '0');
  } else {
    text.insert(0, pad, ' ');
  }
  return text;
}

// Rebuilds the conversion for the C library, replacing the Windows length prefix with lengthText.
// "%-8I64d" becomes "%-8lld". The caller must pair lengthText with the type of value it hands to
// FormatOne.
std::string CFormat(const Spec& spec, const char* lengthText, char type) {
  std::string f = "%" + spec.flags;
  if (spec.width >= 0) f += std::to_string(spec.width);
  if (spec.precision >= 0) f += "." + std::to_string(spec.precision);
  f += lengthText;
  f += type;
  return f;
}

template <typename T>
std::string FormatOne(const std::string& format, T value) {
  char small[128];
  // snprintf returns the full length without the terminator even when it cuts the text. A result
  // of 128 or more therefore means a second pass into a string of the exact size, with one extra
  // place for the terminator that is dropped afterwards.
  int n = std::snprintf(small, sizeof small, format.c_str(), value);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format.c_str(), value);
  big.resize(static_cast<size_t>(n));
  return big;
}

// Widens character by character with no code page, so it suits only ASCII text such as formatted
// numbers.
void AppendAscii(std::wstring& out, const std::string& text) {
  out.append(text.begin(), text.end());
}

// The list is passed by reference so that the caller sees which arguments have been used. The
// conditional operator evaluates only the chosen branch, so one argument is taken per call.
void FormatInteger(std::wstring& out, const Spec& spec, char type, std::va_list& args) {
  const bool isSigned = type == 'd' || type == 'i';
  std::string text;
  switch (spec.length) {
    case Length::LongLong:
    case Length::IntMax:
      text = isSigned ? FormatOne(CFormat(spec, "ll", type), va_arg(args, long long))
                      : FormatOne(CFormat(spec, "ll", type), va_arg(args, unsigned long long));
      break;
    case Length::Size:
    case Length::PtrDiff:
      text = isSigned ? FormatOne(CFormat(spec, "t", type), va_arg(args, std::ptrdiff_t))
                      : FormatOne(CFormat(spec, "z", type), va_arg(args, std::size_t));
      break;
    case Length::Short:
      // A short or char argument arrives promoted to int, so it is read as int; the "h" or "hh" in
      // the format then narrows it.
      text = isSigned ? FormatOne(CFormat(spec, "h", type), va_arg(args, int))
                      : FormatOne(CFormat(spec, "h", type), va_arg(args, unsigned int));
      break;
    case Length::Char:
      text = isSigned ? FormatOne(CFormat(spec, "hh", type), va_arg(args, int))
                      : FormatOne(CFormat(spec, "hh", type), va_arg(args, unsigned int));
      break;
    default:  // "l" too: long is 32 bits on Windows (LONG, DWORD)
      text = isSigned ? FormatOne(CFormat(spec, "", type), va_arg(args, int))
                      : FormatOne(CFormat(spec, "", type), va_arg(args, unsigned int));
      break;
  }
  AppendAscii(out, text);
}

// The old runtime writes an infinity or NaN as a number whose digits are
// "1#INF", "1#QNAN", "1#SNAN" or "1#IND" (the negative quiet NaN that 0/0
// gives): "%f" 1.#INF00, "%e" 1.#INF00e+000, "%g" 1.#INF. The characters are
// cut and rounded as digits are, so "%.2f" gives 1.#J.
std::string NonFiniteText(double value, const Spec& spec, char type) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = std::signbit(value);
  std::string digits = "1#INF";
  if (std::isnan(value)) {
    const bool quiet = (bits >> 51 & 1) != 0;
    const std::uint64_t payload = bits & ((std::uint64_t{1} << 51) - 1);
    digits = !quiet ? "1#SNAN" : (negative && payload == 0) ? "1#IND" : "1#QNAN";
  }
  const bool general = type == 'g' || type == 'G';
  const bool alternate = spec.flags.find('#') != std::string::npos;
  int precision = spec.precision < 0 ? 6 : spec.precision;
  // As in C, "%g" treats a precision of 0 as 1.
  if (general && precision == 0) precision = 1;
  // Characters kept: the one before the point and the fraction (for "%g"
  // the significant digits in all).
  const std::size_t kept = static_cast<std::size_t>(general ? precision : precision + 1);
  // Zeros fill the text up to one character past the kept ones, so that the rounding test below
  // has a character to look at.
  if (digits.size() < kept + 1) digits.resize(kept + 1, '0');
  // The comparison is by character code. For "%.2f" of infinity, "1#I" is kept and 'N' is above
  // '5', so 'I' becomes 'J'. For "%.0f" the next character is '#', which is below '5', and the
  // result is just 1.
  const bool roundUp = digits[kept] >= '5';
  digits.resize(kept);
  if (roundUp) ++digits.back();
  std::string fraction = digits.substr(1);
  if (general && !alternate) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  std::string text;
  if (negative) {
    text = "-";
  } else if (spec.flags.find('+') != std::string::npos) {
    text = "+";
  } else if (spec.flags.find(' ') != std::string::npos) {
    text = " ";
  }
  text += digits.substr(0, 1);
  if (!fraction.empty() || alternate) text += "." + fraction;
  if (type == 'e' || type == 'E') text += type == 'e' ? "e+000" : "E+000";
  return text;
}

void FormatFloat(std::wstring& out, const Spec& spec, char type, std::va_list& args) {
  const bool exponent = type == 'e' || type == 'E' || type == 'g' || type == 'G';
  // With an exponent the width is applied after it has been widened.
  Spec unpadded = spec;
  // Padding first would spoil the width: "%14e" of 1.5 is 12 characters, padded to 14, and a third
  // exponent digit would make it 15. The width and its two flags are held back for PadNumber,
  // while '+', space, '#' and the precision still reach snprintf.
  if (exponent) {
    unpadded.width = -1;
    std::erase(unpadded.flags, '-');
    std::erase(unpadded.flags, '0');
  }
  bool finite = true;
  std::string text;
  if (spec.length == Length::LongDouble) {
    const long double value = va_arg(args, long double);
    finite = std::isfinite(value);
    if (!finite && type != 'a' && type != 'A') {  // long double is double on Windows
      // Passing true lets the '0' flag fill with zeros as for a finite number, so "%010f" of
      // infinity gives 001.#INF00.
      AppendAscii(out, PadNumber(NonFiniteText(static_cast<double>(value), spec, type), spec, true));
      return;
    }
    text = FormatOne(CFormat(unpadded, "L", type), value);
  } else {
    const double value = va_arg(args, double);
    finite = std::isfinite(value);
    if (!finite && type != 'a' && type != 'A') {
      AppendAscii(out, PadNumber(NonFiniteText(value, spec, type), spec, true));
      return;
    }
    text = FormatOne(CFormat(unpadded, "", type), value);
  }
  if (exponent) text = PadNumber(WidenExponent(text), spec, finite);
  AppendAscii(out, text);
}

void FormatString(std::wstring& out, const Spec& spec, bool wide, std::va_list& args) {
  std::wstring text;
  if (wide) {
    const wchar_t* s = va_arg(args, const wchar_t*);
    text = s ? s : L"(null)";
  } else {
    const char* s = va_arg(args, const char*);
    text = s ? MultiByteToWide(s) : L"(null)";
  }
  // The precision is applied after conversion, so it counts wide characters and not the bytes of a
  // narrow string. It also cuts "(null)".
  if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
    text.resize(static_cast<size_t>(spec.precision));
  AppendPadded(out, text, spec);
}

void FormatChar(std::wstring& out, const Spec& spec, bool wide, std::va_list& args) {
  int value = va_arg(args, int);
  std::wstring text;
  if (wide) {
    // A character of zero still adds one character, so the result may contain embedded zeros.
    text.assign(1, static_cast<wchar_t>(value));
  } else {
    char c = static_cast<char>(value);
    text = MultiByteToWide(std::string_view(&c, 1));
  }
  AppendPadded(out, text, spec);
}

}  // namespace

// Returns the formatted text, or an empty string for a null format. The arguments must match the
// Windows meaning of the format: "%s" takes a wide string and "%hs" a narrow one.
std::wstring CrtFormatV(const wchar_t* format, std::va_list argsIn) {
  std::wstring out;
  if (!format) return out;
  std::va_list args;
  // Working on a copy leaves the caller's list where it was. The copy is also a true local
  // va_list, which the helpers' reference parameters need where va_list is an array type and
  // decays to a pointer as a parameter.
  va_copy(args, argsIn);
  for (const wchar_t* p = format; *p; ++p) {
    if (*p != L'%') {
      out.push_back(*p);
      continue;
    }
    // Kept so that a conversion that is not recognised can be copied from its '%' onward.
    const wchar_t* start = p++;
    if (*p == L'%') {
      out.push_back(L'%');
      continue;
    }
    Spec spec;
    while (IsFlag(*p)) spec.flags.push_back(static_cast<char>(*p++));
    if (*p == L'*') {
      spec.width = va_arg(args, int);
      // A negative '*' width means left alignment: -8 acts as the '-' flag with a width of 8.
      if (spec.width < 0) {
        spec.flags.push_back('-');
        spec.width = -spec.width;
      }
      ++p;
    } else {
      while (*p >= L'0' && *p <= L'9') spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p++ - L'0');
    }
    if (*p == L'.') {
      ++p;
      // A point with no digits after it means a precision of 0.
      spec.precision = 0;
      if (*p == L'*') {
        // A negative value counts as no precision, since the helpers test for 0 or more.
        spec.precision = va_arg(args, int);
        ++p;
      } else {
        while (*p >= L'0' && *p <= L'9') spec.precision = spec.precision * 10 + (*p++ - L'0');
      }
    }
    // Length modifiers, the Windows ones included.
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
      spec.length = Length::LongLong;
      p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
      // The length stays None, which FormatInteger reads as a 32-bit int.
      p += 3;
    } else if (*p == L'I') {
      spec.length = Length::Size;
      ++p;
    } else if (p[0] == L'h' && p[1] == L'h') {
      spec.length = Length::Char;
      p += 2;
    } else if (*p == L'h') {
      spec.length = Length::Short;
      ++p;
    } else if (p[0] == L'l' && p[1] == L'l') {
      spec.length = Length::LongLong;
      p += 2;
    } else if (*p == L'l') {
      spec.length = Length::Long;
      ++p;
    } else if (*p == L'w') {
      spec.length = Length::Wide;
      ++p;
    } else if (*p == L'L') {
      spec.length = Length::LongDouble;
      ++p;
    } else if (*p == L'z') {
      spec.length = Length::Size;
      ++p;
    } else if (*p == L'j') {
      spec.length = Length::IntMax;
      ++p;
    } else if (*p == L't') {
      spec.length = Length::PtrDiff;
      ++p;
    }
    spec.type = *p;
    switch (spec.type) {
      case L'd': case L'i': case L'u': case L'o': case L'x': case L'X':
        FormatInteger(out, spec, static_cast<char>(spec.type), args);
        break;
      case L'e': case L'E': case L'f': case L'F': case L'g': case L'G': case L'a': case L'A':
        FormatFloat(out, spec, static_cast<char>(spec.type), args);
        break;
      case L's':  // wide unless "%hs"
        FormatString(out, spec, spec.length != Length::Short, args);
        break;
      case L'S':  // narrow unless "%lS" / "%wS"
        FormatString(out, spec, spec.length == Length::Long || spec.length == Length::Wide, args);
        break;
      case L'c':
        FormatChar(out, spec, spec.length != Length::Short, args);
        break;
      case L'C':
        FormatChar(out, spec, spec.length == Length::Long || spec.length == Length::Wide, args);
        break;
      case L'p': {
        Spec hex = spec;
        // The given flags and width are replaced to get zero-filled capital hex without "0x". With
        // 8-byte pointers, 0x1234 gives 0000000000001234.
        hex.flags = "0";
        hex.width = static_cast<int>(sizeof(void*) * 2);
        AppendAscii(out, FormatOne(CFormat(hex, "ll", 'X'),
                                   static_cast<unsigned long long>(
                                       reinterpret_cast<std::uintptr_t>(va_arg(args, void*)))));
        break;
      }
      // The argument is still taken, so that the conversions after it read their own.
      case L'n':  // writes nothing back: a format must not store through its arguments
        (void)va_arg(args, void*);
        break;
      default:  // an unknown or cut-off conversion is copied as it stands
        out.append(start, p + (*p ? 1 : 0));
        // Steps back from the terminator so that the loop's ++p lands on it and ends the scan
        // instead of running past it.
        if (!*p) --p;
        break;
    }
    if (!*p) break;
  }
  va_end(args);
  return out;
}

// The arguments pass through the variadic list unchecked, so only plain values and pointers belong
// here, not string objects.
std::wstring CrtFormat(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::wstring out = CrtFormatV(format, args);
  va_end(args);
  return out;
}

}  // namespace qob::win32
