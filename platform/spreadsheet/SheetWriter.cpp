/*
 * Writes the cells of a sheet back as sheetData and puts that element into the stored part,
 * leaving the text around it as it was apart from the dimension. SheetDataWriter builds the
 * element row by row in one string, and SpliceSheet finds where it goes. AppendSharedStrings does
 * the matching work for new texts in the shared strings part. Indexes written for shared cells
 * stay right because the pool adds texts at its end and does not reorder them.
 */
#include "platform/spreadsheet/SheetWriter.h"

#include "platform/spreadsheet/CellValue.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/XmlSplice.h"
#include "platform/spreadsheet/XmlText.h"

namespace qob::spreadsheet {
namespace {

// The loop runs at least once, so 0 gives "0"; the longest value has 10 digits and fits the
// buffer.
void AppendUnsigned(std::string& out, std::uint32_t n) {
  char buffer[12];
  char* end = buffer + sizeof buffer;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  out.append(p, end);
}

// Letters have no zero, hence the decrement before each digit: 28 becomes 27, giving B and leaving
// 1; that becomes 0, giving A, so the text is AB.
void AppendColumn(std::string& out, std::uint32_t column) {
  char letters[4];
  int n = 0;
  while (column > 0) {
    --column;
    letters[n++] = static_cast<char>('A' + column % 26);
    column /= 26;
  }
  while (n > 0) out += letters[--n];
}

// XML readers may trim blanks at the ends of a text unless it is marked with xml:space.
bool NeedsPreserve(std::string_view text) {
  if (text.empty()) return false;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return space(text.front()) || space(text.back());
}

class SheetDataWriter {
 public:
  // Both references are kept, so the sheet and the prefix must outlive the writer.
  SheetDataWriter(const Worksheet& sheet, const std::string& prefix) : sheet_(sheet), p_(prefix) {}

  std::string run() {
    out_.reserve(static_cast<std::size_t>(sheet_.cells().cellCount()) * 40 + 64);
    open("sheetData");
    out_ += '>';
    for (const Row& row : sheet_.cells().rows()) writeRow(row);
    close("sheetData");
    return std::move(out_);
  }

 private:
  void open(std::string_view name) {
    out_ += '<';
    out_ += p_;
    out_ += name;
  }
  void close(std::string_view name) {
    out_ += "</";
    out_ += p_;
    out_ += name;
    out_ += '>';
  }

  void writeRow(const Row& row) {
    open("row");
    out_ += " r=\"";
    AppendUnsigned(out_, row.number);
    out_ += '"';
    // The stored text begins with a blank and is already escaped; 0 means no attributes, hence the
    // - 1.
    if (row.attributes) out_ += sheet_.rowAttributes()[row.attributes - 1];
    if (row.cells.empty()) {
      out_ += "/>";
      return;
    }
    out_ += '>';
    for (const Cell& cell : row.cells) writeCell(row.number, cell);
    close("row");
  }

  void writeCell(std::uint32_t row, const Cell& cell) {
    open("c");
    out_ += " r=\"";
    AppendColumn(out_, cell.column);
    AppendUnsigned(out_, row);
    out_ += '"';
    const CellExtras* extras = sheet_.extrasOf(cell);
    const bool formula = extras && extras->hasFormula;
    if (cell.style) {
      out_ += " s=\"";
      AppendUnsigned(out_, cell.style);
      out_ += '"';
    }
    const char* type = nullptr;
    switch (cell.kind) {
      case CellKind::SharedString: type = "s"; break;
      // A formula's text result goes in v as str; without a formula the text is written in place
      // in an is element and needs no shared string.
      case CellKind::LocalString: type = formula ? "str" : "inlineStr"; break;
      case CellKind::Boolean: type = "b"; break;
      case CellKind::Error: type = "e"; break;
      // Numbers and blanks carry no type, and the reader takes a missing t as n.
      default: break;
    }
    if (type) {
      out_ += " t=\"";
      out_ += type;
      out_ += '"';
    }
    // readCell keeps r, s and t out of this text, so none of them is written twice.
    if (extras) out_ += extras->cellAttributes;
    // A formula with no result still needs its f element, so it goes on.
    if (cell.kind == CellKind::Blank && !formula) {
      out_ += "/>";
      return;
    }
    out_ += '>';
    if (formula) {
      open("f");
      out_ += extras->formulaAttributes;
      if (extras->formulaText.empty()) {
        out_ += "/>";
      } else {
        out_ += '>';
        AppendXmlText(out_, extras->formulaText);
        close("f");
      }
    }
    switch (cell.kind) {
      case CellKind::Blank: break;
      case CellKind::Number: value([&] { AppendNumber(out_, cell.number); }); break;
      case CellKind::SharedString: value([&] { AppendUnsigned(out_, cell.index); }); break;
      case CellKind::Boolean: value([&] { out_ += cell.number != 0 ? '1' : '0'; }); break;
      case CellKind::Error: {
        const char* text = ErrorText(static_cast<CellError>(cell.index));
        value([&] { out_ += text ? text : "#VALUE!"; });
        break;
      }
      case CellKind::LocalString: {
        std::string text = EncodeCellText(sheet_.localStrings().at(cell.index));
        if (formula) {
          value([&] { AppendXmlText(out_, text); });
        } else {
          open("is");
          out_ += '>';
          open("t");
          if (NeedsPreserve(text)) out_ += " xml:space=\"preserve\"";
          out_ += '>';
          AppendXmlText(out_, text);
          close("t");
          close("is");
        }
        break;
      }
    }
    close("c");
  }

  template <class F>
  void value(F&& body) {
    open("v");
    out_ += '>';
    body();
    close("v");
  }

  const Worksheet& sheet_;
  const std::string& p_;
  std::string out_;
};

}  // namespace

std::string WriteSheetData(const Worksheet& sheet, const std::string& prefix) {
  return SheetDataWriter(sheet, prefix).run();
}

std::string SpliceSheet(std::string_view storedPart, const Worksheet& sheet) {
  auto start = FindStartTag(storedPart, "sheetData");
  if (!start)
    throw SheetError(SheetErrorKind::NotAWorkbook,
                     "The sheet '" + sheet.name() + "' cannot be saved: its part has no cell data.");
  // A self-closing sheetData has no end tag, so the replaced text ends with the start tag itself.
  std::size_t end = start->end;
  if (!start->selfClosing) {
    auto close = FindEndTag(storedPart, start->qualifiedName, start->end);
    if (!close)
      throw SheetError(SheetErrorKind::NotAWorkbook,
                       "The sheet '" + sheet.name() + "' cannot be saved: its cell data is not closed.");
    end = close->end;
  }
  std::string part;
  part.reserve(storedPart.size());
  part.append(storedPart.substr(0, start->begin));
  std::string data = WriteSheetData(sheet, start->prefix());
  part += data;
  part.append(storedPart.substr(end));

  auto dimension = FindStartTag(part, "dimension");
  // The text before sheetData was copied unchanged, so start->begin is still valid in part; a
  // dimension tag found after that point is left alone.
  if (dimension && dimension->begin < start->begin) {
    auto bounds = sheet.cells().bounds();
    std::string ref = bounds ? FormatAddress(*bounds, false, false) : std::string("A1");
    SetAttribute(part, *dimension, "ref", ref);
  }
  return part;
}

std::string AppendSharedStrings(std::string_view storedPart, const StringPool& pool,
                                std::uint32_t stored, std::uint64_t referenceCount) {
  std::string part(storedPart);
  auto root = FindRootTag(part);
  if (!root || !root->qualifiedName.ends_with("sst"))
    throw SheetError(SheetErrorKind::NotAWorkbook,
                     "The shared strings cannot be saved: their part has no sst element.");
  std::string prefix = root->prefix();
  std::string items;
  // stored is the number of texts already in the part: with 10 stored and 12 in the pool, items 10
  // and 11 are added.
  for (std::uint32_t i = stored; i < pool.size(); ++i) {
    std::string text = EncodeCellText(pool.at(i));
    items += "<" + prefix + "si><" + prefix + "t";
    if (NeedsPreserve(text)) items += " xml:space=\"preserve\"";
    items += '>';
    AppendXmlText(items, text);
    items += "</" + prefix + "t></" + prefix + "si>";
  }
  SetAttribute(part, *root, "count", std::to_string(referenceCount));
  // Setting count may change the length of the tag, so its position is looked up again.
  root = FindRootTag(part);
  SetAttribute(part, *root, "uniqueCount", std::to_string(pool.size()));
  InsertBeforeRootEnd(part, items);
  return part;
}

}  // namespace qob::spreadsheet
