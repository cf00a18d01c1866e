/*
 * Renders a number as the text its format code displays. FormatNumberText picks the section for
 * the value's sign, Parse turns that section into tokens and flags, and the flags choose between
 * FormatDate, FormatDecimal and GeneralNumberText. The formatters get the value with its sign
 * already removed, and a minus is put in front at the very end if it is still needed. Rounding
 * works on fifteen significant digits throughout the decimal and date paths, so binary noise does
 * not reach the text.
 */
#include "platform/spreadsheet/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qob::spreadsheet {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

// The sections of a format code, split at ';' outside quotes and brackets.
std::vector<std::string_view> Sections(std::string_view code) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (quoted) {
      if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      std::size_t end = code.find(']', i);
      i = end == std::string_view::npos ? code.size() : end;
    } else if (c == ';') {
      sections.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  // The remainder is added even when empty, so there is at least one section and callers may read
  // sections[0]. "0;" gives "0" and an empty second section.
  sections.push_back(code.substr(start));
  return sections;
}

// ------------------------------------------------------------ tokens
enum class Kind { Literal, Digit, Point, Exponent, Year, Month, Day, Hour, Minute, Second,
                  SubSecond, AmPm, Elapsed, General, Fraction };

struct Token {
  explicit Token(Kind k, std::string t = {}) : kind(k), text(std::move(t)) {}
  Kind kind;
  std::string text;   // Literal text; Digit: the placeholder; AmPm: "AM/PM" or "A/P"
  int width = 0;      // letters in a date token (yyyy = 4), exponent digits, sub-second digits
  bool plusSign = false;  // Exponent: E+ rather than E-
  char unit = 0;          // Elapsed: 'h', 'm' or 's'
};

// One section after parsing. The date flag selects the date formatter; thousands, scale and
// percent matter only to FormatDecimal.
struct Parsed {
  std::vector<Token> tokens;
  bool date = false;
  bool thousands = false;
  int scale = 0;    // trailing commas: thousands to divide by
  int percent = 0;
};

// Neighbouring literals are merged into one token.
void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
  if (!tokens.empty() && tokens.back().kind == Kind::Literal) tokens.back().text += text;
  else tokens.emplace_back(Kind::Literal, std::string(text));
}

bool IsDigitPlaceholder(char c) { return c == '0' || c == '#' || c == '?'; }

// The order of the tests matters. Quotes, escapes and brackets come first because they hide their
// contents, and the words General, AM/PM and A/P come before single letters, whose e and m would
// otherwise be read as a year and a month.
Parsed Parse(std::string_view s) {
  Parsed p;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    char l = Lower(c);
    if (c == '"') {
      std::size_t end = s.find('"', i + 1);
      // An unclosed quote runs to the end of the section.
      if (end == std::string_view::npos) end = s.size();
      AddLiteral(p.tokens, s.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '\\') {
      if (i + 1 < s.size()) AddLiteral(p.tokens, s.substr(++i, 1));
    } else if (c == '_') {
      ++i;
      AddLiteral(p.tokens, " ");
    } else if (c == '*') {
      ++i;  // fill to the column width: nothing here
    } else if (c == '[') {
      std::size_t end = s.find(']', i);
      if (end == std::string_view::npos) end = s.size();
      std::string_view inside = s.substr(i + 1, end - i - 1);
      if (!inside.empty() && inside[0] == '$') {
        std::size_t dash = inside.find('-');
        // The symbol lies between the $ and the dash: [$EUR-407] gives "EUR", and [$-409] gives an
        // empty text.
        AddLiteral(p.tokens, inside.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1));
      } else if (!inside.empty() && (Lower(inside[0]) == 'h' || Lower(inside[0]) == 'm' || Lower(inside[0]) == 's')) {
        Token t(Kind::Elapsed);
        t.unit = Lower(inside[0]);
        t.width = static_cast<int>(inside.size());
        p.tokens.push_back(t);
        p.date = true;
      } else if (!inside.empty() && (inside[0] == '<' || inside[0] == '>' || inside[0] == '=')) {
        p.tokens.emplace_back(Kind::Fraction);  // a condition: shown as General
      }
      // A colour such as [Red] has matched no branch above and leaves no token.
      i = end;
    } else if (StartsWithNoCase(s.substr(i), "general")) {
      p.tokens.emplace_back(Kind::General);
      i += 6;
    } else if (StartsWithNoCase(s.substr(i), "am/pm")) {
      p.tokens.emplace_back(Kind::AmPm, "AM/PM");
      p.date = true;
      i += 4;
    } else if (StartsWithNoCase(s.substr(i), "a/p")) {
      p.tokens.emplace_back(Kind::AmPm, "A/P");
      p.date = true;
      i += 2;
    } else if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's' || (l == 'e' && !(i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')))) {
      std::size_t j = i;
      while (j < s.size() && Lower(s[j]) == l) ++j;
      Kind kind = l == 'y' || l == 'e' ? Kind::Year : l == 'm' ? Kind::Month : l == 'd' ? Kind::Day
                  : l == 'h' ? Kind::Hour : Kind::Second;
      Token t(kind);
      // A run of e is a four-digit year whatever its length; for the other letters the length
      // selects the form.
      t.width = l == 'e' ? 4 : static_cast<int>(j - i);
      p.tokens.push_back(t);
      p.date = true;
      // One short of the next character, because the loop adds one.
      i = j - 1;
    } else if (IsDigitPlaceholder(c)) {
      p.tokens.emplace_back(Kind::Digit, std::string(1, c));
    } else if (c == '.') {
      bool seconds = false;
      // Looks back past literals to see whether the point follows seconds. In "ss.00" it opens a
      // sub-second token of width 2; in "0.00" it is the decimal point.
      for (auto it = p.tokens.rbegin(); it != p.tokens.rend(); ++it)
        if (it->kind != Kind::Literal) {
          seconds = it->kind == Kind::Second || (it->kind == Kind::Elapsed && it->unit == 's');
          break;
        }
      if (seconds && i + 1 < s.size() && s[i + 1] == '0') {
        std::size_t j = i + 1;
        while (j < s.size() && s[j] == '0') ++j;
        Token t(Kind::SubSecond);
        t.width = static_cast<int>(j - i - 1);
        p.tokens.push_back(t);
        i = j - 1;
      } else {
        // Only the first point separates the fraction; later ones are shown as text.
        bool first = std::none_of(p.tokens.begin(), p.tokens.end(),
                                  [](const Token& t) { return t.kind == Kind::Point; });
        if (first) p.tokens.emplace_back(Kind::Point);
        else AddLiteral(p.tokens, ".");
      }
    } else if (c == ',') {
      // A comma between placeholders asks for grouping, as in "#,##0". After a placeholder with
      // none following, it divides by a thousand. It adds no token, so in "0,," the second comma
      // still sees the digit before it and scale becomes 2.
      bool afterDigit = !p.tokens.empty() && p.tokens.back().kind == Kind::Digit;
      bool beforeDigit = i + 1 < s.size() && IsDigitPlaceholder(s[i + 1]);
      if (afterDigit && beforeDigit) p.thousands = true;
      else if (afterDigit) ++p.scale;
      else AddLiteral(p.tokens, ",");
    } else if (c == '%') {
      // The sign is shown and also counted, since each one multiplies the value by 100.
      ++p.percent;
      AddLiteral(p.tokens, "%");
    } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      Token t(Kind::Exponent);
      t.plusSign = s[i + 1] == '+';
      std::size_t j = i + 2;
      while (j < s.size() && IsDigitPlaceholder(s[j])) ++j;
      // The placeholders after the sign are consumed here as a minimum width, so E+00 has width 2
      // and yields no Digit tokens.
      t.width = static_cast<int>(j - i - 2);
      p.tokens.push_back(t);
      i = j - 1;
    } else if (c == '/' && !p.tokens.empty() && p.tokens.back().kind == Kind::Digit) {
      // Marks a fraction format such as "# ?/?", which FormatNumberText shows as a decimal through
      // GeneralNumberText.
      p.tokens.emplace_back(Kind::Fraction);
    } else if (c == '@') {
      // The text placeholder: nothing for a number.
    } else {
      AddLiteral(p.tokens, s.substr(i, 1));
    }
  }
  // A scale comma counts only when no digit placeholder follows it.
  return p;
}

// --------------------------------------------------------------- numbers
// The value (not negative) with that many decimals, rounded half away from
// zero at the fifteen significant digits a cell holds: "2.5" gives "3".
std::string Digits(double value, int decimals) {
  // Written as a negation so that NaN takes this path too, as zero does.
  if (!(value > 0)) return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
  char buffer[64];
  // Fifteen significant digits hide the binary error. 2.675 is stored slightly low but prints as
  // 2.67500000000000e+00, so with two decimals keep is 3, the digit there is 5, and the result is
  // 2.68.
  std::snprintf(buffer, sizeof buffer, "%.14e", value);  // d.dddddddddddddde±x
  std::string mantissa;
  for (const char* c = buffer; *c && *c != 'e'; ++c)
    if (*c != '.') mantissa += *c;
  int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  // digits[k] has the weight 10^(exponent - k).
  int keep = exponent + 1 + decimals;  // digits before the rounding position
  std::string digits = mantissa;
  // The value is below a tenth of the last shown place. For 0.001 with one decimal, keep is -3 + 1
  // + 1 = -1, which gives 0.0.
  if (keep < 0) return Digits(0, decimals);
  if (keep < static_cast<int>(digits.size())) {
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    // The carry runs left through nines. For 9.99 with one decimal, "99" becomes "00", the block
    // below puts a 1 in front and raises the exponent, and the result is 10.0.
    for (int k = keep - 1; up && k >= 0; --k) {
      char& d = digits[static_cast<std::size_t>(k)];
      if (d == '9') {
        d = '0';
      } else {
        ++d;
        up = false;
      }
    }
    // This also serves keep equal to 0, when no digit is left: 0.05 with one decimal rounds up to
    // a lone 1 and gives 0.1.
    if (up) {
      digits.insert(digits.begin(), '1');
      ++exponent;
    }
  }
  // Lay the digits out around the point.
  int integerDigits = exponent + 1;
  std::string whole, part;
  // Places beyond the fifteen known digits are filled with zeros.
  for (int k = 0; k < integerDigits; ++k)
    whole += k < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(k)] : '0';
  if (whole.empty()) whole.push_back('0');
  for (int k = 0; k < decimals; ++k) {
    // Negative for the zeros between the point and the first digit. 0.05 with two decimals has
    // integerDigits -1, so the first place is 0 and the second takes the 5.
    int at = integerDigits + k;
    part += at >= 0 && at < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(at)] : '0';
  }
  return decimals > 0 ? whole + "." + part : whole;
}

// A count of time units as the fifteen significant digits of a cell give it.
double CellPrecision(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return std::strtod(buffer, nullptr);
}

std::string GroupThousands(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[static_cast<std::size_t>(i)];
    // A comma follows a digit when a multiple of three digits is still to come, but not the last
    // digit: 1234567 becomes 1,234,567.
    if ((n - i - 1) % 3 == 0 && i != n - 1) out += ',';
  }
  return out;
}

// The value must not be negative, since the logarithm and Digits both depend on it.
std::string FormatDecimal(double value, const Parsed& p) {
  // Percent and scale apply before rounding, so the decimals refer to the displayed number: 0.256
  // under "0.0%" is rounded as 25.6.
  value *= std::pow(100.0, p.percent);
  value /= std::pow(1000.0, p.scale);
  // These hold addresses of tokens inside p. The output loop recognises a placeholder by comparing
  // addresses, so it must walk the same vector and not a copy.
  std::vector<const Token*> integer, fraction;
  const Token* exponent = nullptr;
  bool point = false;
  for (const Token& t : p.tokens) {
    if (t.kind == Kind::Point) point = true;
    else if (t.kind == Kind::Exponent) exponent = &t;
    else if (t.kind == Kind::Digit && !exponent) (point ? fraction : integer).push_back(&t);
  }
  int decimals = static_cast<int>(fraction.size());
  int power = 0;
  if (exponent && value != 0) {
    // The number of integer placeholders is the step of the exponent. Under "##0.0E+0" the step is
    // 3, so 12345 has power 4 lowered to 3, mantissa 12.345 and text 12.3E+3.
    int group = std::max<int>(1, static_cast<int>(integer.size()));
    power = static_cast<int>(std::floor(std::log10(value)));
    // Floor rather than truncation keeps the mantissa at 1 or more for small values: 0.5 with a
    // step of 3 has power -3 and mantissa 500.
    if (group > 1) power = static_cast<int>(std::floor(static_cast<double>(power) / group)) * group;
    double mantissa = value / std::pow(10.0, power);
    // Rounding may carry the mantissa to the next power.
    if (std::stod(Digits(mantissa, decimals)) >= std::pow(10.0, group)) {
      // 9.999 under "0.00E+00" would round to 10.00, so the power becomes 1, the mantissa 0.9999,
      // and the text 1.00E+01.
      power += group;
      mantissa = value / std::pow(10.0, power);
    }
    value = mantissa;
  }
  std::string rounded = Digits(value, decimals);
  auto dot = rounded.find('.');
  std::string whole = rounded.substr(0, dot);
  std::string part = dot == std::string::npos ? std::string() : rounded.substr(dot + 1);

  // Integer digits: as many as there are, at least the 0 placeholders.
  int zeros = 0;
  for (const Token* t : integer) zeros += t->text == "0";
  // With no 0 placeholder a zero integer part disappears, so 0.5 under "#.##" shows as .5.
  if (whole == "0" && zeros == 0) whole.clear();
  while (static_cast<int>(whole.size()) < zeros) whole.insert(whole.begin(), '0');
  std::string integerText = p.thousands ? GroupThousands(whole) : whole;
  int spaces = 0;
  for (const Token* t : integer) spaces += t->text == "?";
  if (static_cast<int>(whole.size()) < zeros + spaces)
    integerText.insert(0, static_cast<std::size_t>(zeros + spaces) - whole.size(), ' ');

  // Fraction digits: # drops trailing zeros, ? shows them as spaces.
  std::string fractionText = part;
  // Works from the right and stops at the first nonzero digit or 0 placeholder. For 1.5 under
  // "0.0##" the fraction 500 loses two zeros and shows 1.5.
  for (int i = decimals - 1; i >= 0; --i) {
    const std::string& placeholder = fraction[static_cast<std::size_t>(i)]->text;
    if (fractionText[static_cast<std::size_t>(i)] != '0' || placeholder == "0") break;
    if (placeholder == "#") fractionText.erase(static_cast<std::size_t>(i), 1);
    else fractionText[static_cast<std::size_t>(i)] = ' ';
  }

  std::string out;
  bool integerDone = false, fractionDone = false;
  for (const Token& t : p.tokens) {
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      case Kind::Digit:
        // Addresses in one vector follow token order, so this skips placeholders after the
        // exponent, which were not collected above either.
        if (exponent && &t > exponent) break;
        // The first integer placeholder emits the whole integer text and the others add nothing.
        // The fraction below works the same way.
        if (!integerDone && std::find(integer.begin(), integer.end(), &t) != integer.end()) {
          out += integerText;
          integerDone = true;
        } else if (!fractionDone && std::find(fraction.begin(), fraction.end(), &t) != fraction.end()) {
          out += fractionText;
          fractionDone = true;
        }
        break;
      case Kind::Point:
        // A code such as ".00" has no integer placeholder, so the integer part is written here:
        // 12.5 gives 12.50.
        if (!integerDone) {
          out += integerText;
          integerDone = true;
        }
        out += '.';
        break;
      case Kind::Exponent: {
        out += 'E';
        if (power < 0) out += '-';
        else if (t.plusSign) out += '+';
        // The sign is already written, so the digits come from the absolute value, padded to the
        // exponent's width: 5 becomes 05 for E+00.
        std::string digits = std::to_string(std::abs(power));
        while (static_cast<int>(digits.size()) < t.width) digits.insert(digits.begin(), '0');
        out += digits;
        break;
      }
      default: break;
    }
  }
  return out;
}

// ----------------------------------------------------------------- dates
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct Civil {
  std::int64_t year;
  int month, day, weekday;
};

// Converts a day count to a proleptic Gregorian date using integer arithmetic on 400-year eras of
// 146097 days. Years are counted from March, which puts the leap day at the end of the year.
Civil FromDays(std::int64_t z) {  // days since 1970-01-01
  // The remainder lies between -6 and 6, so adding 11 keeps it positive for days before 1970. Day
  // 0 gives 4, Thursday with Sunday as 0.
  int weekday = static_cast<int>(((z % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  z += 719468;
  // Adjusted for negative z because integer division truncates towards zero and the era must round
  // down.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days of the era. For day 0, doe is 135080, yoe 369, doy 306
  // and mp 10, which ends as 1 January 1970.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February end the March-based year, so they belong to the next calendar year.
  return {y + (m <= 2), static_cast<int>(m), static_cast<int>(d), weekday};
}

// The width is a minimum; longer numbers are not cut.
std::string Padded(std::int64_t n, int width) {
  std::string s = std::to_string(n);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

std::string FormatDate(double serial, const Parsed& p, bool date1904) {
  int subDigits = 0;
  for (const Token& t : p.tokens)
    if (t.kind == Kind::SubSecond) subDigits = std::max(subDigits, t.width);
  // A tick is the smallest unit shown: a second, or a hundredth of one under "ss.00".
  double unit = std::pow(10.0, subDigits);
  // Time rounded to what is shown.
  double ticks = std::round(CellPrecision(serial * 86400.0 * unit));
  // The day is split off after rounding so that a carry reaches the date. Serial 1.999999 is
  // 172799.9136 seconds, rounds to 172800, and becomes day 2 at 0:00:00 rather than day 1 at
  // 24:00:00.
  double days = std::floor(ticks / (86400.0 * unit));
  double inDay = ticks - days * 86400.0 * unit;
  auto dayNumber = static_cast<std::int64_t>(days);
  Civil date;
  if (date1904) {
    // 24107 is the serial of 1970-01-01 in the 1904 system, 1462 less than the 25569 used below.
    date = FromDays(dayNumber - 24107);  // serial 0 is 1904-01-01
  } else if (dayNumber == 60) {
    date = {1900, 2, 29, 3};  // the day the 1900 system counts that never was
  } else if (dayNumber == 0) {
    // Serial 0 is displayed as day 0 of January 1900, which no calendar conversion would yield.
    date = {1900, 1, 0, 6};
  } else {
    // 25569 is the serial of 1970-01-01. Serials below 60 come before the extra day and need one
    // more: serial 1 gives -25567, which is 1900-01-01, and serial 61 gives -25508, which is
    // 1900-03-01.
    date = FromDays(dayNumber - 25569 + (dayNumber < 60 ? 1 : 0));
  }
  auto totalSeconds = static_cast<std::int64_t>(std::floor(inDay / unit));
  std::int64_t fractionTicks = static_cast<std::int64_t>(inDay) - totalSeconds * static_cast<std::int64_t>(unit);
  int hour = static_cast<int>(totalSeconds / 3600), minute = static_cast<int>(totalSeconds / 60 % 60),
      second = static_cast<int>(totalSeconds % 60);
  bool twelve = std::any_of(p.tokens.begin(), p.tokens.end(), [](const Token& t) { return t.kind == Kind::AmPm; });

  // m next to hours or seconds means minutes.
  std::vector<Token> tokens = p.tokens;
  // Works on a copy because p is constant. In "yyyy-mm-dd h:mm" the first mm stands between year
  // and day and stays a month, while the second follows an hour and becomes minutes. Three or more
  // letters mean a month regardless.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Month || tokens[i].width > 2) continue;
    auto near = [&](int step) -> Kind {
      // A step of -1 wraps as an unsigned number: adding it moves j down by one, and going below 0
      // yields a huge value that fails the size test and ends the search.
      for (std::size_t j = i + static_cast<std::size_t>(step); j < tokens.size(); j += static_cast<std::size_t>(step))
        if (tokens[j].kind != Kind::Literal) return tokens[j].kind;
      return Kind::Literal;
    };
    Kind before = near(-1), after = near(1);
    if (before == Kind::Hour || (before == Kind::Elapsed) || after == Kind::Second) tokens[i].kind = Kind::Minute;
  }

  std::string out;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      case Kind::Year: out += t.width <= 2 ? Padded(date.year % 100, 2) : Padded(date.year, 4); break;
      case Kind::Month:
        // One or two letters give the number, three the short name, five the initial, and other
        // widths the full name.
        if (t.width <= 2) out += Padded(date.month, t.width);
        else if (t.width == 3) out += std::string(kMonths[date.month - 1]).substr(0, 3);
        else if (t.width == 5) out += kMonths[date.month - 1][0];
        else out += kMonths[date.month - 1];
        break;
      case Kind::Day:
        if (t.width <= 2) out += Padded(date.day, t.width);
        else if (t.width == 3) out += std::string(kDays[date.weekday]).substr(0, 3);
        else out += kDays[date.weekday];
        break;
      case Kind::Hour: {
        // On the twelve-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
        int h = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        out += Padded(h, std::min(t.width, 2));
        break;
      }
      case Kind::Minute: out += Padded(minute, std::min(t.width, 2)); break;
      case Kind::Second: out += Padded(second, std::min(t.width, 2)); break;
      case Kind::SubSecond: {
        // Padded to the finest precision first, then cut to this token's width, so 5 hundredths
        // show as .05.
        std::string digits = Padded(fractionTicks, subDigits);
        out += '.';
        out += digits.substr(0, static_cast<std::size_t>(t.width));
        break;
      }
      case Kind::AmPm:
        if (t.text == "A/P") out += hour < 12 ? "A" : "P";
        else out += hour < 12 ? "AM" : "PM";
        break;
      case Kind::Elapsed: {
        // Elapsed units include the whole days: serial 1.5 is 129600 seconds, which [h] shows as
        // 36.
        std::int64_t whole = dayNumber * 86400 + totalSeconds;
        std::int64_t n = t.unit == 'h' ? whole / 3600 : t.unit == 'm' ? whole / 60 : whole;
        out += Padded(n, t.width);
        break;
      }
      default: break;
    }
  }
  return out;
}

}  // namespace

// Displays at most ten integer and decimal digits together, or six significant digits in
// scientific form for very large and very small magnitudes, except that eleven-digit integers are
// kept in full.
std::string GeneralNumberText(double v) {
  if (v == 0) return "0";
  double magnitude = std::fabs(v);
  char buffer[40];
  if (magnitude >= 1e11 || magnitude < 1e-9) {
    std::snprintf(buffer, sizeof buffer, "%.5E", v);
    std::string s = buffer;
    auto e = s.find('E');
    // 2.00000E+11 is shortened to 2E+11.
    std::string mantissa = s.substr(0, e), exponent = s.substr(e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    return mantissa + exponent;
  }
  int integerDigits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  // 1234.5678901 has four integer digits, so six decimals are printed and the text ends as
  // 1234.56789. Values below 1 count their leading zero as a digit and get nine.
  int decimals = std::max(0, 10 - integerDigits);
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  std::string s = buffer;
  // Zeros are stripped only after a point; otherwise 1000000000 would lose its own digits.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

// Chooses the section by sign: positive, negative, then zero. -5 under "0;(0)" uses the second
// section and gives (5), while under "0" it falls back to the first and gives -5. A fourth
// section, meant for text, is not used.
std::string FormatNumberText(double value, std::string_view code, bool date1904) {
  std::vector<std::string_view> sections = Sections(code);
  std::string_view section = sections[0];
  bool minus = false;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    value = -value;  // the negative section shows its own signs
  } else if (value == 0 && sections.size() >= 3) {
    section = sections[2];
  } else if (value < 0) {
    // Only remembered here, because rounding may leave nothing but zeros: -0.001 under "0.00"
    // shows 0.00.
    minus = true;
    value = -value;
  }
  Parsed p = Parse(section);
  // A section that is empty or holds just a colour has no tokens and is shown as General.
  bool general = p.tokens.empty() ||
                 std::any_of(p.tokens.begin(), p.tokens.end(), [](const Token& t) {
                   return t.kind == Kind::General || t.kind == Kind::Fraction;
                 });
  bool digits = std::any_of(p.tokens.begin(), p.tokens.end(),
                            [](const Token& t) { return t.kind == Kind::Digit; });
  std::string text;
  // The date test comes first because a date format usually has no digit placeholders and would
  // otherwise be treated as literals only.
  if (p.date) {
    text = FormatDate(value, p, date1904);
  } else if (general || !digits) {
    // General, or a section of literals only ("0;-0;\"zero\"" for zero).
    text.clear();
    for (const Token& t : p.tokens)
      if (t.kind == Kind::Literal) text += t.text;
      else if (t.kind == Kind::General || t.kind == Kind::Fraction) text += GeneralNumberText(value);
    if (p.tokens.empty()) text = GeneralNumberText(value);
  } else {
    text = FormatDecimal(value, p);
  }
  // A minus sign only when something other than zero is shown.
  if (minus && text.find_first_of("123456789") != std::string::npos) text.insert(text.begin(), '-');
  return text;
}

// The views refer to string literals, so they stay valid for the life of the program. Ids without
// a case here are given as General.
std::string_view BuiltinFormatCode(unsigned id) {
  switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "\"$\"#,##0_);(\"$\"#,##0)";
    case 6: return "\"$\"#,##0_);[Red](\"$\"#,##0)";
    case 7: return "\"$\"#,##0.00_);(\"$\"#,##0.00)";
    case 8: return "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/??";
    case 14: return "m/d/yyyy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yyyy h:mm";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    // For a number, "_(" and "_)" become spaces and "* " adds nothing, so 1234 shows as 1,234 with
    // one space on either side.
    case 41: return "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)";
    case 42: return "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)";
    case 43: return "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)";
    case 44: return "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "General";
  }
}

}  // namespace qob::spreadsheet
