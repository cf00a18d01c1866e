// Saving a workbook: the parts that changed, written into a new package
// that replaces the file only when it is complete.

#include <map>
#include <set>

#include "platform/spreadsheet/NameCompare.h"
#include "platform/spreadsheet/NewWorkbook.h"
#include "platform/spreadsheet/PartReaders.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/SheetWriter.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XmlSplice.h"

namespace qob::spreadsheet {
namespace {


// Appends to the cell formats (cellXfs) one copy of each base format with
// the new number format.
template <class NewStyles>
void AddCellFormats(std::string& styles, const NewStyles& added) {
  // An absent or self-closing list has no end tag to insert before, so the save stops here, before
  // any file is written.
  auto list = FindStartTag(styles, "cellXfs");
  if (!list || list->selfClosing)
    throw SheetError(SheetErrorKind::NotAWorkbook, "The cell formats cannot be saved.");
  auto listEnd = FindEndTag(styles, list->qualifiedName, list->end);
  if (!listEnd) throw SheetError(SheetErrorKind::NotAWorkbook, "The cell formats cannot be saved.");
  std::vector<std::string> existing;
  std::size_t from = list->end;
  // The styles part also has xf elements outside this list, such as those in cellStyleXfs. The
  // search therefore starts after the cellXfs start tag and stops at its end tag.
  while (auto xf = FindStartTag(styles, "xf", from)) {
    if (xf->begin >= listEnd->begin) break;
    std::size_t end = xf->end;
    if (!xf->selfClosing) {
      auto close = FindEndTag(styles, xf->qualifiedName, xf->end);
      if (!close) break;
      end = close->end;
    }
    // The whole element is copied, with children such as alignment, so a derived format keeps the
    // rest of the look of its base.
    existing.push_back(styles.substr(xf->begin, end - xf->begin));
    from = end;
  }
  std::string items;
  for (const auto& style : added) {
    std::string xf;
    // The base is an index into the stored formats, counted from 0. One past their end gets a
    // plain format built with the list's own namespace prefix.
    if (style.base < existing.size()) {
      xf = existing[style.base];
    } else {
      xf.append("<").append(list->prefix()).append(
          "xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
    }
    auto tag = FindRootTag(xf);
    SetAttribute(xf, *tag, "numFmtId", std::to_string(style.numberFormat));
    // Setting an attribute can change the length of the text, so the tag is located again before
    // the second edit.
    tag = FindRootTag(xf);
    SetAttribute(xf, *tag, "applyNumberFormat", "1");
    items += xf;
  }
  styles.insert(listEnd->begin, items);
  list = FindStartTag(styles, "cellXfs");
  // New formats go after the stored ones in the order given: with 5 stored and 2 added, the new
  // ones get indexes 5 and 6 and count becomes 7.
  SetAttribute(styles, *list, "count", std::to_string(existing.size() + added.size()));
}

// Asks the next program that opens the workbook to calculate every formula
// (calcPr fullCalcOnLoad), placing calcPr where the workbook part's order wants it.
void RequestFullCalculation(std::string& workbook) {
  if (auto calc = FindStartTag(workbook, "calcPr")) {
    SetAttribute(workbook, *calc, "fullCalcOnLoad", "1");
    return;
  }
  auto root = FindRootTag(workbook);
  if (!root) return;
  // The names run backwards from the element nearest before calcPr, and the first one present
  // decides the place. With both sheets and definedNames there, calcPr goes after definedNames;
  // putting it after sheets would break the order.
  for (const char* before : {"definedNames", "externalReferences", "functionGroups", "sheets"}) {
    auto tag = FindStartTag(workbook, before);
    if (!tag) continue;
    std::size_t at = tag->end;
    if (!tag->selfClosing) {
      auto end = FindEndTag(workbook, tag->qualifiedName, tag->end);
      if (!end) return;
      at = end->end;
    }
    std::string element("<");
    element.append(root->prefix()).append("calcPr fullCalcOnLoad=\"1\"/>");
    workbook.insert(at, element);
    return;
  }
}

// Keeps the trailing slash so that a file name can be appended directly: "xl/workbook.xml" gives
// "xl/", and a part at the top level gives "".
std::string FolderOfPart(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

}  // namespace

// Parts held in memory win over the package, since a new workbook has no package to read from
// until its first save.
std::string Workbook::readPart(const std::string& name, ReadBudget& budget) const {
  auto memory = memoryParts_.find(name);
  if (memory != memoryParts_.end()) return memory->second;
  return package_.read(name, budget);
}

void Workbook::save() {
  if (readOnly_)
    throw SheetError(SheetErrorKind::ReadOnly,
                     "'" + name() + "' is read-only. To save a copy, use SaveAs with a new name.");
  if (path_.empty())
    throw SheetError(SheetErrorKind::WriteFailed,
                     "'" + name() + "' has no file yet. Use SaveAs to give it a name.");
  writeTo(path_);
}

void Workbook::saveAs(const std::string& path) {
  if (path.empty())
    throw SheetError(SheetErrorKind::WriteFailed, "SaveAs needs a file name.");
  writeTo(AbsolutePath(path));
  // Cleared only once the write has succeeded; a failed saveAs leaves a read-only workbook
  // read-only.
  readOnly_ = false;
}

void Workbook::saveCopyAs(const std::string& path) {
  if (path.empty()) throw SheetError(SheetErrorKind::WriteFailed, "SaveCopyAs needs a file name.");
  std::string target = AbsolutePath(path);
  // Writing over the own file without adopting it would leave package_ and the saved-state members
  // describing a file that is no longer there.
  if (target == path_)
    throw SheetError(SheetErrorKind::WriteFailed,
                     "A copy cannot replace the workbook itself; use Save.");
  writeTo(target, false);
}

// Builds the changed parts in local maps, writes the package, and only then updates the members,
// so an exception up to that point leaves the workbook as it was and a later save can try again.
// One budget covers all the parts read on the way. Sheets and shared strings come first because
// the later edits work on what is already in parts.
void Workbook::writeTo(const std::string& path, bool adopt) {
  ReadBudget budget(maxInflatedBytes_);
  std::map<std::string, std::string> parts = memoryParts_;
  for (const auto& sheet : sheets_)
    if (sheet->changed() || memoryParts_.count(sheet->partName()))
      parts[sheet->partName()] = SpliceSheet(readPart(sheet->partName(), budget), *sheet);

  std::string sharedPart = sharedStringsPart_;
  // The stored strings are a prefix of the pool, so only the tail is appended: with 10 stored and
  // 12 in the pool, entries 10 and 11 are new. If the pool has not grown, the part is left alone.
  if (shared_.size() > sharedStored_) {
    // Counts the cells that use a shared string, repeats included, so it can exceed the number of
    // strings.
    std::uint64_t references = 0;
    for (const auto& sheet : sheets_)
      for (const Row& row : sheet->cells().rows())
        for (const Cell& c : row.cells) references += c.kind == CellKind::SharedString;
    if (sharedPart.empty()) {
      sharedPart = FolderOfPart(workbookPart_) + "sharedStrings.xml";
      std::string empty =
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
      parts[sharedPart] = AppendSharedStrings(empty, shared_, 0, references);

      std::string relsPart = RelationshipsPartOf(workbookPart_);
      // The package may store the name in another spelling; using the stored one edits that part
      // instead of adding a second.
      if (auto stored = package_.find(relsPart)) relsPart = *stored;
      std::string rels = parts.count(relsPart) ? parts[relsPart] : readPart(relsPart, budget);
      // Takes the first free id: with rId1 and rId2 in use the new one is rId3. The closing quote
      // in the search text keeps rId1 from matching rId10.
      int n = 1;
      while (rels.find("Id=\"rId" + std::to_string(n) + "\"") != std::string::npos) ++n;
      // The target is relative to the folder of the workbook part, which is why the new part was
      // placed there. The content type entry below needs the full name with a leading slash.
      InsertBeforeRootEnd(rels, "<Relationship Id=\"rId" + std::to_string(n) + "\" Type=\"" +
                                    kSharedStringsRelationshipType +
                                    "\" Target=\"sharedStrings.xml\"/>");
      parts[relsPart] = rels;

      std::string typesPart = "[Content_Types].xml";
      if (auto stored = package_.find(typesPart)) typesPart = *stored;
      std::string types = parts.count(typesPart) ? parts[typesPart] : readPart(typesPart, budget);
      InsertBeforeRootEnd(types, "<Override PartName=\"/" + sharedPart + "\" ContentType=\"" +
                                     kSharedStringsContentType + "\"/>");
      parts[typesPart] = types;
    } else {
      parts[sharedPart] =
          AppendSharedStrings(readPart(sharedPart, budget), shared_, sharedStored_, references);
    }
  }

  // Parts that the changes make stale: the calculation chain lists the
  // formula cells, and cached formula results may no longer hold.
  std::set<std::string> removed;
  std::map<std::string, std::string> originals;  // of the parts edited below
  // Gives an editable part, loading it on first use. The reference stays valid while other parts
  // are added, because a std::map doesn't move its elements. An original is kept only for a part
  // first loaded here from the package; parts already changed above must be written in any case.
  auto text = [&](const std::string& name) -> std::string& {
    std::string stored = package_.find(name).value_or(name);
    if (!parts.count(stored)) {
      parts[stored] = readPart(stored, budget);
      if (!memoryParts_.count(stored)) originals[stored] = parts[stored];
    }
    return parts[stored];
  };
  // The chain still lists a cell whose formula is gone, so it is dropped as a whole. Its
  // relationship and content type entry go with it, or they would point to a part that doesn't
  // exist.
  if (formulasRemoved_ && !calcChainPart_.empty()) {
    removed.insert(calcChainPart_);
    // The function returns true for an element to keep, so entries without a Type stay.
    RemoveEmptyElements(text(RelationshipsPartOf(workbookPart_)), "Relationship", [](std::string_view tag) {
      auto type = TagAttribute(tag, "Type");
      return !type || !IsRelationshipType(*type, "calcChain");
    });
    std::string partName = "/" + calcChainPart_;
    RemoveEmptyElements(text("[Content_Types].xml"), "Override", [&](std::string_view tag) {
      auto name = TagAttribute(tag, "PartName");
      return !name || !EqualNoCase(*name, partName);
    });
  }
  if (!newStyles_.empty()) AddCellFormats(text(stylesPart_), newStyles_);
  bool cellsChanged = false;
  for (const auto& sheet : sheets_) cellsChanged = cellsChanged || sheet->changed();
  // Stored results can go stale only if there are formulas and some cell changed; otherwise the
  // workbook part isn't touched.
  if (hasFormulas_ && cellsChanged) RequestFullCalculation(text(workbookPart_));

  // A part that came out as it was stays as it is stored.
  for (const auto& [name, original] : originals)
    if (parts[name] == original) parts.erase(name);

  package_.writeTo(path, parts, removed);
  if (!adopt) return;  // a copy: this workbook goes on as it was
  // From here on the members are brought in line with the new file. Pending formats must be
  // cleared, or the next save would append them a second time.
  if (!removed.empty()) calcChainPart_.clear();
  newStyles_.clear();
  formulasRemoved_ = false;

  // Later reads must come from the file just written, as the old package lacks the new parts and
  // strings.
  package_ = Package::Open(path);
  path_ = path;
  sharedStringsPart_ = sharedPart;
  sharedStored_ = shared_.size();
  // The file now holds these parts; if they stayed, readPart would keep returning the old text
  // instead of the stored one.
  memoryParts_.clear();
  for (const auto& sheet : sheets_) sheet->markSaved();
}

}  // namespace qob::spreadsheet
