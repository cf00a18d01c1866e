/*
 * Turns the XML of a worksheet part into rows and cells in one forward pass. ReadSheet runs a
 * SheetParser, whose run method recognises elements and hands rows and cells to readRow and
 * readCell; these share the current row and the next free position, so elements must be handled in
 * document order. Attributes the parser has no field for are mostly kept as ready-made text for
 * the writer. The shared strings must be counted beforehand, and damaged input ends in xml_.fail.
 */
#include "platform/spreadsheet/SheetReader.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/spreadsheet/CellValue.h"
#include "platform/spreadsheet/PartReaders.h"
#include "platform/spreadsheet/XmlText.h"

namespace qob::spreadsheet {
namespace {

// The whole text must be digits that fit 32 bits: "", "12a", "-1" and "4294967296" all fail.
bool ParseUnsigned(std::string_view v, std::uint32_t& out) {
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

bool ParseDouble(std::string_view v, double& out) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n')) v.remove_suffix(1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  return r.ec == std::errc() && r.ptr == v.data() + v.size() && !v.empty();
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendXmlAttribute(out, value);
  out += '"';
}

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end, so January and February
  // belong to the year before. For 2024-03-01 era is 5, yoe 24, doy 0 and doe 8766, and the result
  // is 730485 + 8766 - 719468 = 19783.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Holds the position between elements: row_ is the row last read, 0 before the first, and nextRow_
// and nextColumn_ are where an element without a reference goes.
class SheetParser {
 public:
  SheetParser(XmlReader& xml, Worksheet& sheet, std::uint32_t sharedCount, CellBudget& budget)
      : xml_(xml), sheet_(sheet), sharedCount_(sharedCount), budget_(budget) {}

  void run() {
    bool root = true;
    while (xml_.next()) {
      if (xml_.type() == XmlReader::EndElement && xml_.localName() == "sheetData") {
        inSheetData_ = false;
        continue;
      }
      if (xml_.type() != XmlReader::Element) continue;
      std::string_view name = xml_.localName();
      if (root) {
        if (name != "worksheet" && name != "chartsheet" && name != "dialogsheet")
          xml_.fail("the sheet part has no worksheet element");
        root = false;
        continue;
      }
      if (name == "sheetData") {
        inSheetData_ = !xml_.isEmptyElement();
      } else if (inSheetData_ && name == "row") {
        readRow();
      } else if (inSheetData_ && name == "c") {
        readCell();
      }
    }
    if (root) xml_.fail("the sheet part is empty");
  }

 private:
  // Reads the row's own attributes; its cells arrive through run as later elements. Without r the
  // row follows the last one, so after row 5 comes 6.
  void readRow() {
    budget_.spend();
    std::uint32_t number = nextRow_;
    // Attributes other than r and spans are kept as text; without spans a saved row makes no claim
    // about columns that may since have changed.
    std::string attributes;
    bool bad = false;
    xml_.forEachAttribute([&](std::string_view local, std::string_view qname, std::string_view v) {
      if (local == "r") bad = !ParseUnsigned(v, number);
      else if (local != "spans") AppendAttribute(attributes, qname, v);
    });
    if (bad || number == 0 || number > kMaxRows) xml_.fail("a row number is out of range");
    Row& row = sheet_.cells().row(number);
    if (!attributes.empty()) row.attributes = internRowAttributes(attributes);
    row_ = number;
    nextRow_ = number + 1;
    nextColumn_ = 1;
  }

  // Stores equal attribute texts once. Indexes start at 1, because 0 in Row::attributes means
  // none: the first text gets 1 and the writer reads it back at position 0.
  std::uint32_t internRowAttributes(const std::string& text) {
    auto found = rowAttributeIndex_.find(text);
    if (found != rowAttributeIndex_.end()) return found->second;
    sheet_.rowAttributes().push_back(text);
    auto index = static_cast<std::uint32_t>(sheet_.rowAttributes().size());
    rowAttributeIndex_.emplace(text, index);
    return index;
  }

  void readCell() {
    budget_.spend();
    std::string refText, typeText = "n";
    std::uint32_t style = 0;
    bool badStyle = false;
    CellExtras extras;
    xml_.forEachAttribute([&](std::string_view local, std::string_view qname, std::string_view v) {
      if (local == "r") refText = v;
      else if (local == "s") badStyle = !ParseUnsigned(v, style);
      else if (local == "t") typeText = v;
      else AppendAttribute(extras.cellAttributes, qname, v);
    });
    if (badStyle) xml_.fail("a cell format index is not a number");
    // A cell without r goes to the column after the previous one; row_ is still 0 when a c comes
    // before any row.
    CellAddress address{row_ == 0 ? nextRow_ : row_, nextColumn_};
    if (!refText.empty()) {
      auto parsed = ParseCellAddress(refText);
      if (!parsed) xml_.fail("the cell reference '" + refText + "' is not valid");
      address = *parsed;
    } else if (address.column > kMaxColumns || address.row > kMaxRows) {
      xml_.fail("a cell lies outside the sheet");
    }
    nextColumn_ = address.column + 1;

    std::string valueText;
    bool hasValue = false;
    std::string inlineText;
    bool hasInline = false;
    if (!xml_.isEmptyElement()) {
      int cellDepth = xml_.depth();
      while (xml_.next()) {
        int type = xml_.type();
        if (type == XmlReader::EndElement && xml_.depth() == cellDepth) break;
        if (type != XmlReader::Element) continue;
        std::string_view name = xml_.localName();
        if (name == "v") {
          valueText = xml_.readText();
          hasValue = true;
        } else if (name == "f") {
          xml_.forEachAttribute([&](std::string_view, std::string_view qname, std::string_view v) {
            AppendAttribute(extras.formulaAttributes, qname, v);
          });
          extras.formulaText = xml_.readText();
          extras.hasFormula = true;
        } else if (name == "is") {
          inlineText = ReadStringItem(xml_);
          hasInline = true;
        } else {
          // Skipping the whole subtree keeps a v nested in an unknown element from being taken for
          // the cell's value.
          xml_.skipElement();
        }
      }
    }

    Cell& cell = sheet_.cells().at(address.row, address.column);
    cell.style = style;
    // The same address may have been read before, so earlier style, extras and kind are
    // overwritten and the last cell wins.
    cell.extras = 0;
    cell.kind = CellKind::Blank;
    if (extras.hasFormula || !extras.cellAttributes.empty()) {
      sheet_.extras().push_back(std::move(extras));
      // Taken after the push, so it is the position plus 1, and 0 stays free to mean no extras.
      cell.extras = static_cast<std::uint32_t>(sheet_.extras().size());
    }
    if (typeText == "inlineStr") {
      if (hasInline || hasValue) {
        cell.kind = CellKind::LocalString;
        cell.index = sheet_.localStrings().append(hasInline ? inlineText : DecodeCellText(valueText));
      }
      return;
    }
    // A formula without a stored result ends here as a blank cell that keeps its extras.
    if (!hasValue) return;
    if (typeText == "n") {
      if (valueText.empty()) return;
      if (!ParseDouble(valueText, cell.number)) xml_.fail("the cell " + refText + " holds no number");
      // Texts such as "inf" and "nan" parse as doubles but are no cell numbers, so they become a
      // number error.
      if (std::isfinite(cell.number)) {
        cell.kind = CellKind::Number;
      } else {
        cell.kind = CellKind::Error;
        cell.index = static_cast<std::uint32_t>(CellError::Num);
      }
    } else if (typeText == "s") {
      std::uint32_t index = 0;
      if (!ParseUnsigned(valueText, index) || index >= sharedCount_)
        xml_.fail("the cell " + refText + " names a shared string that does not exist");
      cell.kind = CellKind::SharedString;
      cell.index = index;
    } else if (typeText == "str") {
      cell.kind = CellKind::LocalString;
      cell.index = sheet_.localStrings().append(DecodeCellText(valueText));
    } else if (typeText == "b") {
      cell.kind = CellKind::Boolean;
      cell.number = (valueText == "1" || valueText == "true") ? 1 : 0;
    } else if (typeText == "e") {
      CellError error = CellError::NA;
      if (!ParseErrorText(valueText, error)) error = CellError::Value;
      cell.kind = CellKind::Error;
      cell.index = static_cast<std::uint32_t>(error);
    } else if (typeText == "d") {
      // The date becomes a plain serial number, so saving writes it without type d.
      if (!ParseIsoDate(valueText, cell.number)) xml_.fail("the cell " + refText + " holds no date");
      cell.kind = CellKind::Number;
    } else {
      xml_.fail("the cell " + refText + " has an unknown type '" + typeText + "'");
    }
  }

  XmlReader& xml_;
  Worksheet& sheet_;
  std::uint32_t sharedCount_;
  CellBudget& budget_;
  bool inSheetData_ = false;
  std::uint32_t row_ = 0;
  std::uint32_t nextRow_ = 1;
  std::uint32_t nextColumn_ = 1;
  std::unordered_map<std::string, std::uint32_t> rowAttributeIndex_;
};

}  // namespace

void ReadSheet(XmlReader& xml, Worksheet& sheet, std::uint32_t sharedCount, CellBudget& budget) {
  SheetParser(xml, sheet, sharedCount, budget).run();
}

// Reads fixed positions, the date first and then an optional time with optional seconds, so month,
// day and hour need both digits. serial is set only on success.
bool ParseIsoDate(std::string_view text, double& serial) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double s = 0;
  auto number = [&](std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) return false;
    auto r = std::from_chars(text.data() + pos, text.data() + pos + len, out);
    return r.ec == std::errc() && r.ptr == text.data() + pos + len;
  };
  if (!number(0, 4, y) || text.size() < 10 || text[4] != '-' || !number(5, 2, mo) ||
      text[7] != '-' || !number(8, 2, d) || mo < 1 || mo > 12 || d < 1 || d > 31)
    return false;
  if (text.size() > 10) {
    if (text[10] != 'T' || !number(11, 2, h) || text.size() < 16 || text[13] != ':' ||
        !number(14, 2, mi))
      return false;
    std::string_view rest = text.substr(16);
    if (!rest.empty() && rest.back() == 'Z') rest.remove_suffix(1);
    if (!rest.empty()) {
      if (rest[0] != ':' || !ParseDouble(rest.substr(1), s)) return false;
    }
  }
  // Serial 25569 is 1970-01-01 in the 1900 date system.
  serial = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + 25569) +
           (h * 3600 + mi * 60 + s) / 86400.0;
  // 2024-03-01T12:00:00 gives 19783 + 25569 = 45352 days plus 43200 / 86400 = 0.5, so the serial
  // is 45352.5.
  return true;
}

}  // namespace qob::spreadsheet
