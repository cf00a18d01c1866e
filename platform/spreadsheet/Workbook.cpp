/*
 * Loads a workbook from its package into sheets, styles and shared strings, and reads and changes
 * cells in that model. Open fills the object through load, CreateNew from the parts
 * NewWorkbookParts returns; after that value turns a stored cell into a CellValue and setValue
 * does the reverse over a rectangle. Cells hold indexes into the string pool, the format list and
 * the sheet's extras, so those lists grow but do not drop entries. Removing a formula goes through
 * dropExtras, and setValue must then call orphanSharedFormulas to repair groups that lost their
 * first cell.
 */
#include "platform/spreadsheet/Workbook.h"

#include <cmath>
#include <filesystem>

#include "platform/spreadsheet/FormulaShift.h"
#include "platform/spreadsheet/NameCompare.h"
#include "platform/spreadsheet/NewWorkbook.h"
#include "platform/spreadsheet/NumberText.h"
#include "platform/spreadsheet/PartReaders.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/SheetReader.h"

namespace qob::spreadsheet {
namespace {

// Excel's limit on the text of one cell, in UTF-16 code units.
constexpr std::size_t kMaxCellText = 32767;
// The most cells one write fills (whole columns are 1048576 cells).
constexpr std::uint64_t kMaxCellsPerWrite = std::uint64_t{1} << 24;

// Whether text is well-formed UTF-8 (no surrogates, nothing beyond U+10FFFF).
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
    // Keeps the payload bits of the lead byte: for the bytes E2 82 AC the mask is 0F and the bits
    // are 2, and the loop builds 82 and then 20AC, the euro sign.
    std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs each length; the bytes C0 80 would decode to 0, below 0x80, and
    // are refused as overlong.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// Expects valid UTF-8, which setValue checks first. Continuation bytes count nothing and a
// four-byte lead counts twice, so a letter, a euro sign and a four-byte emoji make 1 + 1 + 2 = 4.
std::size_t Utf16Length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
    if (c >= 0xF0) ++n;  // a surrogate pair
  }
  return n;
}



}  // namespace

Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::Open(const std::string& path, const OpenOptions& options) {
  std::unique_ptr<Workbook> book(new Workbook());
  book->package_ = Package::Open(path);
  // Set before load, whose error messages name the path.
  book->path_ = AbsolutePath(path);
  book->readOnly_ = options.readOnly;
  book->maxInflatedBytes_ = options.maxInflatedBytes;
  book->load(options);
  return book;
}

std::unique_ptr<Workbook> Workbook::CreateNew(const std::string& name) {
  std::unique_ptr<Workbook> book(new Workbook());
  book->newName_ = name;
  // changed() takes any memoryParts_ as unsaved content, and path_ stays empty, so name() answers
  // with newName_.
  book->memoryParts_ = NewWorkbookParts();
  book->workbookPart_ = "xl/workbook.xml";
  book->styleFormats_ = {CellFormat{}};
  book->stylesPart_ = "xl/styles.xml";
  book->sheets_.push_back(
      std::make_unique<Worksheet>("Sheet1", "xl/worksheets/sheet1.xml", SheetType::Worksheet));
  return book;
}

void Workbook::load(const OpenOptions& options) {
  // One budget serves all parts read here, so the limit holds for them together and not for each
  // part.
  ReadBudget budget(options.maxInflatedBytes);
  CellBudget cells(options.maxCells);
  auto reader = [&](const std::string& part) {
    return std::make_unique<XmlReader>(package_.stream(part, budget), part);
  };
  auto notAWorkbook = [&](const std::string& why) {
    throw SheetError(SheetErrorKind::NotAWorkbook,
                     "'" + path_ + "' is not a workbook: " + why + ".");
  };

  std::string workbookPart = "xl/workbook.xml";
  if (auto rels = package_.find("_rels/.rels")) {
    for (const Relationship& r : ReadRelationships(*reader(*rels), ""))
      if (!r.external && IsRelationshipType(r.type, "officeDocument")) workbookPart = r.target;
  }
  auto storedWorkbook = package_.find(workbookPart);
  if (!storedWorkbook) notAWorkbook("it has no workbook part");
  workbookPart_ = *storedWorkbook;
  WorkbookInfo info = ReadWorkbookPart(*reader(workbookPart_));
  date1904_ = info.date1904;
  activeTab_ = info.activeTab;

  std::vector<Relationship> rels;
  if (auto relsPart = package_.find(RelationshipsPartOf(workbookPart_)))
    rels = ReadRelationships(*reader(*relsPart), workbookPart_);

  // Must finish before the sheets are read, because ReadSheet checks cell indexes against the
  // number of shared strings.
  for (const Relationship& r : rels) {
    if (r.external) continue;
    if (IsRelationshipType(r.type, "styles")) {
      if (auto part = package_.find(r.target)) {
        stylesPart_ = *part;
        styleFormats_ = ReadStyles(*reader(*part));
      }
    } else if (IsRelationshipType(r.type, "calcChain")) {
      if (auto part = package_.find(r.target)) calcChainPart_ = *part;
    } else if (IsRelationshipType(r.type, "sharedStrings")) {
      if (auto part = package_.find(r.target)) {
        sharedStringsPart_ = *part;
        ReadSharedStrings(*reader(*part), shared_, cells);
      }
    }
  }
  // Texts from this index on are new since loading; changed() compares against it.
  sharedStored_ = shared_.size();

  for (const SheetEntry& entry : info.sheets) {
    const Relationship* rel = nullptr;
    for (const Relationship& r : rels)
      if (r.id == entry.relationshipId) rel = &r;
    if (!rel || rel->external) notAWorkbook("the sheet '" + entry.name + "' has no part");
    auto part = package_.find(rel->target);
    if (!part) notAWorkbook("the part of the sheet '" + entry.name + "' is missing");
    SheetType type = IsRelationshipType(rel->type, "worksheet") ? SheetType::Worksheet
                     : IsRelationshipType(rel->type, "chartsheet") ? SheetType::Chart
                                                                    : SheetType::Other;
    auto sheet = std::make_unique<Worksheet>(entry.name, *part, type);
    // Other sheet types stay in sheets_ without cells, so that positions and the active tab still
    // count them.
    if (type == SheetType::Worksheet) {
      ReadSheet(*reader(*part), *sheet, shared_.size(), cells);
      sheet->cells().shrinkToFit();
      for (const CellExtras& extras : sheet->extras()) hasFormulas_ = hasFormulas_ || extras.hasFormula;
    }
    sheets_.push_back(std::move(sheet));
  }
  shared_.shrinkToFit();
}

std::string Workbook::name() const {
  if (path_.empty()) return newName_;
  return std::filesystem::path(path_).filename().string();
}

bool Workbook::changed() const {
  if (!memoryParts_.empty() || shared_.size() > sharedStored_) return true;
  for (const auto& s : sheets_)
    if (s->changed()) return true;
  return false;
}

Worksheet* Workbook::findSheet(std::string_view name) {
  for (const auto& s : sheets_)
    if (EqualNoCase(s->name(), name)) return s.get();
  return nullptr;
}

Worksheet* Workbook::activeSheet() {
  if (sheets_.empty()) return nullptr;
  return sheets_[activeTab_ < sheets_.size() ? activeTab_ : 0].get();
}

// Compares addresses, not names, and returns the sheet count when the sheet is not one of this
// workbook's.
std::size_t Workbook::indexOf(const Worksheet& sheet) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return i;
  return sheets_.size();
}

FormatKind Workbook::formatOf(std::uint32_t style) const {
  return style < styleFormats_.size() ? styleFormats_[style].kind : FormatKind::General;
}

// The reference may point into styleFormats_, which styleFor can grow, so use it before the next
// setValue.
const std::string& Workbook::formatCode(std::uint32_t style) const {
  static const std::string general = "General";
  return style < styleFormats_.size() ? styleFormats_[style].code : general;
}

CellValue Workbook::value(const Worksheet& sheet, CellAddress address) const {
  const Cell* cell = sheet.cells().find(address.row, address.column);
  CellValue v;
  if (!cell) return v;
  v.hasFormula = sheet.hasFormula(*cell);
  v.style = cell->style;
  switch (cell->kind) {
    case CellKind::Blank: break;
    case CellKind::Number:
      v.type = CellValue::Type::Number;
      v.number = cell->number;
      v.format = formatOf(cell->style);
      break;
    case CellKind::SharedString:
      v.type = CellValue::Type::Text;
      v.text = shared_.at(cell->index);
      break;
    case CellKind::LocalString:
      v.type = CellValue::Type::Text;
      v.text = sheet.localStrings().at(cell->index);
      break;
    case CellKind::Boolean:
      v.type = CellValue::Type::Boolean;
      v.number = cell->number;
      break;
    case CellKind::Error:
      v.type = CellValue::Type::Error;
      v.error = static_cast<CellError>(cell->index);
      break;
  }
  return v;
}

// An empty value clears cells, and any other value fills the rectangle. The checks that throw here
// come before the first cell changes, so a refused value leaves the cells as they were.
void Workbook::setValue(Worksheet& sheet, const CellRect& rect, const CellValue& value) {
  if (sheet.type() != SheetType::Worksheet)
    throw SheetError(SheetErrorKind::BadValue,
                     "The sheet '" + sheet.name() + "' holds no cells that can be changed.");
  CellStore& cells = sheet.cells();
  if (value.type == CellValue::Type::Empty) {
    // Addresses are gathered first because erasing cells during the walk would change what it runs
    // over. Only stored cells are visited, so clearing whole columns is not held to
    // kMaxCellsPerWrite.
    std::vector<CellAddress> stored;
    cells.forEachIn(rect, [&](std::uint32_t row, const Cell& c) { stored.push_back({row, c.column}); });
    for (CellAddress a : stored) {
      Cell& c = cells.at(a.row, a.column);
      dropExtras(sheet, c, a.row);
      // A cell with a style of its own stays as a blank so that its formatting survives.
      if (c.style == 0) {
        cells.erase(a.row, a.column);
      } else {
        c.kind = CellKind::Blank;
      }
    }
    if (!stored.empty()) sheet.markChanged();
    orphanSharedFormulas(sheet);
    return;
  }
  // Filling touches every address, stored or not, hence the cap: 16 whole columns are 16777216
  // cells and just fit.
  if (rect.count() > kMaxCellsPerWrite)
    throw SheetError(SheetErrorKind::BadValue,
                     "Cannot fill " + std::to_string(rect.count()) + " cells at once.");

  Cell model;
  switch (value.type) {
    case CellValue::Type::Number:
      if (std::isfinite(value.number)) {
        model.kind = CellKind::Number;
        model.number = value.number;
      } else {
        model.kind = CellKind::Error;
        model.index = static_cast<std::uint32_t>(CellError::Num);
      }
      break;
    case CellValue::Type::Text:
      if (!IsUtf8(value.text))
        throw SheetError(SheetErrorKind::BadValue, "The text is not valid UTF-8.");
      if (Utf16Length(value.text) > kMaxCellText)
        throw SheetError(SheetErrorKind::BadValue,
                         "A cell holds at most 32767 characters.");
      model.kind = CellKind::SharedString;
      // Interned once, so the whole range shares one text.
      model.index = shared_.intern(value.text);
      break;
    case CellValue::Type::Boolean:
      model.kind = CellKind::Boolean;
      model.number = value.number != 0 ? 1 : 0;
      break;
    case CellValue::Type::Error:
      model.kind = CellKind::Error;
      model.index = static_cast<std::uint32_t>(value.error);
      break;
    case CellValue::Type::Empty: break;
  }
  const bool restyle = model.kind == CellKind::Number && value.format != FormatKind::General;
  for (std::uint32_t row = rect.first.row; row <= rect.last.row; ++row) {
    for (std::uint32_t column = rect.first.column; column <= rect.last.column; ++column) {
      Cell& c = cells.at(row, column);
      // A cell whose format is already of the right kind keeps its own, such as a custom date
      // format.
      if (restyle && formatOf(c.style) != value.format)
        c.style = styleFor(c.style, value.format, value.number);
      c.kind = model.kind;
      c.number = model.number;
      c.index = model.index;
      dropExtras(sheet, c, row);  // the style stays, as it does when a value is typed
    }
  }
  sheet.markChanged();
  // Runs after the whole rectangle is written, so that cells overwritten in the same call have no
  // extras left and get no formula back.
  orphanSharedFormulas(sheet);
}

std::uint32_t Workbook::styleFor(std::uint32_t base, FormatKind kind, double number) {
  if (stylesPart_.empty() || styleFormats_.empty()) return base;  // no formats to derive from
  // Built-in number formats: 14 a date, 22 a date with time, 7 currency.
  std::uint32_t format = kind == FormatKind::Currency ? 7 : number == std::floor(number) ? 14 : 22;
  // Repeated writes reuse the derived style: the date 45352 on style 3 gives the key (3, 14), and
  // 45352.5 gives (3, 22).
  auto key = std::make_pair(base, format);
  auto found = derivedStyles_.find(key);
  if (found != derivedStyles_.end()) return found->second;
  // The new index is the end of styleFormats_, and newStyles_ grows in step: with 10 formats the
  // first derived style is 10.
  auto index = static_cast<std::uint32_t>(styleFormats_.size());
  styleFormats_.push_back(CellFormat{kind, std::string(BuiltinFormatCode(format))});
  newStyles_.push_back({base, format});
  derivedStyles_.emplace(key, index);
  return index;
}

// Cuts the cell's link to its extras; the entry stays in the list, because removing it would shift
// the indexes that other cells hold.
void Workbook::dropExtras(Worksheet& sheet, Cell& cell, std::uint32_t row) {
  if (!cell.extras) return;
  const CellExtras& extras = sheet.extras()[cell.extras - 1];
  if (extras.hasFormula) {
    formulasRemoved_ = true;
    // The first cell of a shared formula holds its text for the others.
    if (AttributeIn(extras.formulaAttributes, "t") == "shared" &&
        AttributeIn(extras.formulaAttributes, "ref")) {
      if (auto group = AttributeIn(extras.formulaAttributes, "si"))
        orphanedGroups_[*group] = SharedFormula{extras.formulaText, row, cell.column};
    }
  }
  cell.extras = 0;
}

void Workbook::orphanSharedFormulas(Worksheet& sheet) {
  if (orphanedGroups_.empty()) return;
  // The other cells of such a group get the formula of their own, moved
  // from the first cell to theirs, as the group meant it.
  for (const Row& row : sheet.cells().rows()) {
    for (const Cell& cell : row.cells) {
      if (!cell.extras) continue;
      CellExtras& extras = sheet.extras()[cell.extras - 1];
      // An empty text marks a cell that relies on the group's first cell; one with its own text
      // needs no repair.
      if (!extras.hasFormula || !extras.formulaText.empty()) continue;
      if (AttributeIn(extras.formulaAttributes, "t") != "shared") continue;
      auto group = AttributeIn(extras.formulaAttributes, "si");
      auto found = group ? orphanedGroups_.find(*group) : orphanedGroups_.end();
      if (found == orphanedGroups_.end()) continue;
      const SharedFormula& first = found->second;
      // With the first cell at B2 and this one at B5 the shift is 3 rows and 0 columns, which
      // turns A2*2 into A5*2.
      extras.formulaText = ShiftFormula(first.text, static_cast<long>(row.number) - first.row,
                                        static_cast<long>(cell.column) - first.column);
      // Without t and si the cell no longer belongs to a group and is saved as an ordinary
      // formula.
      extras.formulaAttributes.clear();
    }
  }
  // Group numbers can repeat between sheets, so leftovers could match formulas of another sheet on
  // the next write.
  orphanedGroups_.clear();
}

}  // namespace qob::spreadsheet
