// Text forms of numbers, logical values and dates.

#include "platform/com/VariantText.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "interfaces/com/OleAuto.h"

namespace qob::com::detail {
namespace {

std::wstring_view Trim(std::wstring_view text) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// Reads an unsigned decimal field of 1..maxDigits digits.
bool ReadField(std::wstring_view& text, int maxDigits, int& value) {
  int digits = 0;
  value = 0;
  while (!text.empty() && IsDigit(text.front()) && digits < maxDigits) {
    value = value * 10 + (text.front() - L'0');
    text.remove_prefix(1);
    ++digits;
  }
  return digits > 0;
}

bool ReadChar(std::wstring_view& text, wchar_t ch) {
  if (text.empty() || text.front() != ch) return false;
  text.remove_prefix(1);
  return true;
}

// Seconds are optional and default to 0, but a second colon must be followed by digits. Anything
// after the time stays in text for the caller to judge.
bool ReadTime(std::wstring_view& text, int& hour, int& minute, int& second) {
  second = 0;
  if (!ReadField(text, 2, hour) || !ReadChar(text, L':') || !ReadField(text, 2, minute))
    return false;
  if (ReadChar(text, L':') && !ReadField(text, 2, second)) return false;
  return hour < 24 && minute < 60 && second < 60;
}

}  // namespace

std::wstring FormatReal(double value, int significantDigits) {
  // Also catches negative zero, which would print as "-0".
  if (value == 0) return L"0";
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%.*G", significantDigits, value);
  std::wstring text = buffer;
  // "1E+20" keeps at least two exponent digits, as the platform writes them.
  return text;
}

std::wstring FormatCurrency(LONGLONG scaled) {
  const bool negative = scaled < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the lowest LONGLONG, whose
  // positive counterpart does not exist.
  const unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
  std::wstring text = std::to_wstring(magnitude / 10000);
  unsigned long long fraction = magnitude % 10000;
  if (fraction) {
    wchar_t digits[8];
    // The padding keeps leading zeros of the fraction: 500 gives "0500", then "05" once trailing
    // zeros are dropped, so the text is "0.05" and not "0.5".
    std::swprintf(digits, 8, L"%04llu", fraction);
    std::wstring tail = digits;
    while (!tail.empty() && tail.back() == L'0') tail.pop_back();
    text += L'.';
    text += tail;
  }
  return negative ? L"-" + text : text;
}

std::wstring FormatDate(DATE value) {
  int year, month, day, hour, minute, second;
  if (!VariantTimeToSystemTime(value, &year, &month, &day, &hour, &minute, &second)) return {};
  wchar_t buffer[48];
  // Midnight is written as a date alone, so 0.0 gives "1899-12-30" and 0.5 gives "1899-12-30
  // 12:00:00".
  if (hour || minute || second)
    std::swprintf(buffer, 48, L"%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                  second);
  else
    std::swprintf(buffer, 48, L"%04d-%02d-%02d", year, month, day);
  return buffer;
}

// Checks the form by hand before converting, because wcstod alone would also accept "inf", "nan",
// hexadecimal and trailing text. "5." and ".5" pass; "." and "1e" do not. A huge exponent yields
// infinity, which callers must check for.
std::optional<double> ParseReal(std::wstring_view text) {
  text = Trim(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == L'.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
    ++i;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // wcstod needs a terminating null, which a view into longer text does not guarantee.
  const std::wstring copy(text);
  return std::wcstod(copy.c_str(), nullptr);
}

std::optional<__int128> ParseInteger(std::wstring_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'+' || text.front() == L'-')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  // Twenty digits cover all of VT_UI8 and cannot overflow 128 bits. Longer text is refused here
  // even if it has only leading zeros, and ToInteger then tries it as a real.
  if (text.empty() || text.size() > 20) return std::nullopt;
  __int128 value = 0;
  for (wchar_t ch : text) {
    if (!IsDigit(ch)) return std::nullopt;
    value = value * 10 + (ch - L'0');
  }
  return negative ? -value : value;
}

std::optional<bool> ParseBoolWord(std::wstring_view text) {
  text = Trim(text);
  auto equalsNoCase = [](std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
  };
  if (equalsNoCase(text, L"true")) return true;
  if (equalsNoCase(text, L"false")) return false;
  return std::nullopt;
}

// Accepts a time, a date, or a date and time joined by one space or "T". Both date separators must
// match, so "2024-1/5" fails.
std::optional<DATE> ParseDate(std::wstring_view text) {
  text = Trim(text);
  // These defaults are day 0 of the DATE scale, so a time alone yields just its fraction: "18:00"
  // gives 0.75.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  std::wstring_view rest = text;
  // probe reads ahead to see what follows the first number, while rest stays at the start for the
  // real parse.
  std::wstring_view probe = text;
  int first = 0;
  if (!ReadField(probe, 4, first)) return std::nullopt;
  if (!probe.empty() && probe.front() == L':') {
    if (!ReadTime(rest, hour, minute, second)) return std::nullopt;
  } else {
    wchar_t separator = probe.empty() ? 0 : probe.front();
    if (separator != L'-' && separator != L'/') return std::nullopt;
    if (!ReadField(rest, 4, year) || !ReadChar(rest, separator) || !ReadField(rest, 2, month) ||
        !ReadChar(rest, separator) || !ReadField(rest, 2, day))
      return std::nullopt;
    if (!rest.empty()) {
      if (!ReadChar(rest, L' ') && !ReadChar(rest, L'T')) return std::nullopt;
      if (!ReadTime(rest, hour, minute, second)) return std::nullopt;
    }
  }
  if (!rest.empty()) return std::nullopt;
  DATE value = 0;
  // Also rejects impossible days such as February 30 and years below 100.
  if (!SystemTimeToVariantTime(year, month, day, hour, minute, second, &value))
    return std::nullopt;
  return value;
}

}  // namespace qob::com::detail

// ------------------------------------------------------------------ dates
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day at its end, so month lengths before it
  // do not depend on leap years. January and February belong to the year before.
  y -= m <= 2;
  // The adjustment makes the division round down for negative years, so yoe stays within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. For -25569 it finds year 299 of era 4 and day 304 counted from
// March 1, which is 1899-12-30.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr long long kEpochOffset = -25569;  // 1899-12-30 counted from 1970-01-01

bool ValidDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

// Returns FALSE without writing out when a field is out of range; nothing is carried over, so
// second 60 is refused.
int SystemTimeToVariantTime(int year, int month, int day, int hour, int minute, int second,
                            DATE* out) {
  if (!out || year < 100 || year > 9999 || !ValidDay(year, month, day) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return FALSE;
  const long long days = DaysFromCivil(year, static_cast<unsigned>(month),
                                       static_cast<unsigned>(day)) - kEpochOffset;
  // The fraction is added away from zero: 1899-12-29 06:00 is day -1 and becomes -1.25, not -0.75.
  const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before the epoch the time of day still counts forward from midnight.
  *out = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
  return TRUE;
}

int VariantTimeToSystemTime(DATE value, int* year, int* month, int* day, int* hour, int* minute,
                            int* second) {
  if (!year || !month || !day || !hour || !minute || !second) return FALSE;
  // The open lower limit still admits every time on 0100-01-01, which is day -657434. NaN fails
  // the comparison and is refused.
  if (!(value > -657435.0 && value < 2958466.0)) return FALSE;
  double whole = std::trunc(value);
  // The sign belongs to the day only, so the time is read from the absolute fraction: -1.25 is
  // 06:00 on day -1.
  double fraction = std::fabs(value - whole);
  // Most times have no exact binary fraction; rounding to the nearest second keeps 10:20:30 from
  // reading back as 10:20:29.
  long long seconds = std::llround(fraction * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += value >= 0 ? 1 : -1;
  }
  CivilFromDays(static_cast<long long>(whole) + kEpochOffset, *year, *month, *day);
  *hour = static_cast<int>(seconds / 3600);
  *minute = static_cast<int>(seconds / 60 % 60);
  *second = static_cast<int>(seconds % 60);
  return TRUE;
}
