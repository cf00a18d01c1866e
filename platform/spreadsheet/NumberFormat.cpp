/*
 * Decides whether a number format presents its number as a date, as currency or as a plain number.
 * Built-in ids are settled by range, and custom codes by a single scan that collects signs of a
 * date or a currency and weighs them at the end.
 */
#include "platform/spreadsheet/NumberFormat.h"

#include <string>

namespace qob::spreadsheet {

FormatKind ClassifyBuiltinFormat(std::uint32_t id) {
  if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
      (id >= 50 && id <= 58))
    return FormatKind::Date;
  // These formats carry a dollar sign. Their neighbours 41 and 43 have the same layout without
  // one, so they stay General.
  if ((id >= 5 && id <= 8) || id == 42 || id == 44) return FormatKind::Currency;
  return FormatKind::General;
}

FormatKind ClassifyFormatCode(std::string_view code) {
  bool date = false;
  bool currency = false;
  bool quoted = false;
  // Only the first section decides, as it does for positive numbers.
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    // Quoted letters are plain text and must not suggest a date, but a quoted dollar sign still
    // means currency, as in "$"#,##0.
    if (quoted) {
      if (c == '"') quoted = false;
      else if (c == '$') currency = true;
      continue;
    }
    if (c == ';') break;
    // Skipped as a word, since its letter e would otherwise count as a year.
    if ((c == 'G' || c == 'g') && code.size() - i >= 7) {
      std::string word(code.substr(i, 7));
      for (char& w : word) w = static_cast<char>(w | 0x20);
      if (word == "general") {
        i += 6;
        continue;
      }
    }
    switch (c) {
      case '"': quoted = true; break;
      case '\\':
      case '_':
      case '*': ++i; break;  // the next character is literal or padding
      case '[': {
        std::size_t end = code.find(']', i);
        if (end == std::string_view::npos) return FormatKind::General;
        std::string_view inside = code.substr(i + 1, end - i - 1);
        // [$EUR] names a symbol, while [$-409] gives a locale alone and decides nothing.
        if (!inside.empty() && inside[0] == '$') {
          // [$<symbol>-<locale>]: a currency symbol unless only the locale is given.
          if (inside.size() > 1 && inside[1] != '-') currency = true;
        } else if (!inside.empty() &&
                   (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' ||
                    inside[0] == 'M' || inside[0] == 's' || inside[0] == 'S')) {
          date = true;  // elapsed time
        }
        // Jumping over the contents keeps the d of [Red] from being read as a day.
        i = end;
        break;
      }
      case '$': currency = true; break;
      case 'y': case 'Y': case 'd': case 'D': case 'm': case 'M': case 'h': case 'H':
      case 's': case 'S': case 'e': case 'E':
        // The e of 0.00E+00 is an exponent; without a sign after it, e is a year.
        if ((c == 'e' || c == 'E') && i + 1 < code.size() &&
            (code[i + 1] == '+' || code[i + 1] == '-'))
          break;  // scientific notation
        date = true;
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x80) {
          // Currency signs written literally: euro, pound, yen.
          std::string_view rest = code.substr(i);
          if (rest.starts_with("\xE2\x82\xAC") || rest.starts_with("\xC2\xA3") ||
              rest.starts_with("\xC2\xA5") || rest.starts_with("\xEF\xBF\xA5"))
            currency = true;
        }
    }
  }
  // A date wins when both signs are found.
  if (date) return FormatKind::Date;
  if (currency) return FormatKind::Currency;
  return FormatKind::General;
}

}  // namespace qob::spreadsheet
