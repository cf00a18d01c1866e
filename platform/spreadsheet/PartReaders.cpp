/*
 * Turns a workbook's relationship, workbook, style and shared-string XML into plain structures, in
 * one forward pass over an XmlReader for each part. Internal relationship targets are resolved to
 * package part names, while sheet entries carry the relationship id that leads to their part.
 * Order matters in the results: cell formats and shared strings are found by position, so entries
 * are kept in document order.
 */
#include "platform/spreadsheet/PartReaders.h"

#include <charconv>
#include <map>

#include "platform/spreadsheet/NumberText.h"
#include "platform/spreadsheet/XmlText.h"

namespace qob::spreadsheet {

// Puts "_rels/" before the last segment and ".rels" after it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and an empty name gives the package's own "_rels/.rels".
std::string RelationshipsPartOf(const std::string& partName) {
  auto slash = partName.rfind('/');
  if (slash == std::string::npos) return "_rels/" + partName + ".rels";
  return partName.substr(0, slash) + "/_rels/" + partName.substr(slash + 1) + ".rels";
}

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
std::string PercentDecoded(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A "%" without two hex digits after it is kept as it is. The output is not decoded again, so
    // "%2520" becomes "%20".
    if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}
}  // namespace

// A leading "/" starts at the package root; other targets start in the source part's folder. From
// "xl/worksheets/sheet1.xml", the target "../media/a.png" drops "worksheets" and gives
// "xl/media/a.png".
std::string ResolveTarget(const std::string& sourcePart, const std::string& target) {
  std::string path;
  if (!target.empty() && target[0] == '/') {
    path = target.substr(1);
  } else {
    auto slash = sourcePart.rfind('/');
    path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string joined;
  for (const auto& s : segments) joined += (joined.empty() ? "" : "/") + s;
  // Decoded last, so an encoded slash or dot does not act as a separator or a ".." step.
  return PercentDecoded(joined);
}

// The slash makes kind match a whole last segment: "sheet" does not match a type ending in
// "/worksheet". What precedes it is ignored, so transitional and strict type URIs both match.
bool IsRelationshipType(const std::string& type, const char* kind) {
  std::string suffix = std::string("/") + kind;
  return type.size() >= suffix.size() &&
         type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<Relationship> ReadRelationships(XmlReader& xml, const std::string& sourcePart) {
  std::vector<Relationship> result;
  while (xml.next()) {
    if (xml.type() != XmlReader::Element || xml.localName() != "Relationship") continue;
    Relationship r;
    std::string target;
    xml.forEachAttribute([&](std::string_view name, std::string_view, std::string_view value) {
      if (name == "Id") r.id = value;
      else if (name == "Type") r.type = value;
      else if (name == "Target") target = value;
      else if (name == "TargetMode") r.external = value == "External";
    });
    // Resolved after the attribute loop because TargetMode may follow Target. An external target
    // is no part name and stays as written.
    r.target = r.external ? target : ResolveTarget(sourcePart, target);
    result.push_back(std::move(r));
  }
  return result;
}

namespace {
// Reads the leading digits, so "12x" gives 12. Text that starts with no digit, or a number too
// large for 32 bits, gives 0.
std::uint32_t ToUnsigned(std::string_view v) {
  std::uint32_t n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n;
}
}  // namespace

WorkbookInfo ReadWorkbookPart(XmlReader& xml) {
  WorkbookInfo info;
  bool root = true;
  while (xml.next()) {
    if (xml.type() != XmlReader::Element) continue;
    std::string_view name = xml.localName();
    if (root) {
      if (name != "workbook") xml.fail("the workbook part has no workbook element");
      root = false;
    } else if (name == "workbookView") {
      xml.forEachAttribute([&](std::string_view n, std::string_view, std::string_view v) {
        if (n == "activeTab") info.activeTab = ToUnsigned(v);
      });
    } else if (name == "workbookPr") {
      xml.forEachAttribute([&](std::string_view n, std::string_view, std::string_view v) {
        if (n == "date1904") info.date1904 = v == "1" || v == "true";
      });
    } else if (name == "sheet") {
      SheetEntry entry;
      xml.forEachAttribute([&](std::string_view n, std::string_view, std::string_view v) {
        if (n == "name") entry.name = v;
        else if (n == "id") entry.relationshipId = v;
      });
      info.sheets.push_back(std::move(entry));
    }
  }
  if (root) xml.fail("the workbook part is empty");
  return info;
}


// The index into the result is the position of an xf in cellXfs, the number by which cells name
// their style. Custom numFmt elements must come before cellXfs, as each xf is resolved when it is
// met.
std::vector<CellFormat> ReadStyles(XmlReader& xml) {
  std::map<std::uint32_t, CellFormat> custom;
  std::vector<CellFormat> formats;
  // Depth of the open cellXfs element, or -1 outside it. It singles out the xf elements directly
  // inside; counting those under cellStyleXfs too would shift the positions.
  int cellXfsDepth = -1;
  while (xml.next()) {
    int type = xml.type();
    std::string_view name = xml.localName();
    if (type == XmlReader::EndElement && name == "cellXfs") cellXfsDepth = -1;
    if (type != XmlReader::Element) continue;
    if (name == "numFmt") {
      std::uint32_t id = 0;
      std::string code;
      xml.forEachAttribute([&](std::string_view n, std::string_view, std::string_view v) {
        if (n == "numFmtId") id = ToUnsigned(v);
        else if (n == "formatCode") code = v;
      });
      custom[id] = CellFormat{ClassifyFormatCode(code), code};
    } else if (name == "cellXfs" && !xml.isEmptyElement()) {
      cellXfsDepth = xml.depth();
    } else if (name == "xf" && cellXfsDepth >= 0 && xml.depth() == cellXfsDepth + 1) {
      std::uint32_t id = 0;
      xml.forEachAttribute([&](std::string_view n, std::string_view, std::string_view v) {
        if (n == "numFmtId") id = ToUnsigned(v);
      });
      auto found = custom.find(id);
      // A format defined in the file wins over a built-in one with the same id.
      formats.push_back(found != custom.end()
                            ? found->second
                            : CellFormat{ClassifyBuiltinFormat(id), std::string(BuiltinFormatCode(id))});
    }
  }
  return formats;
}

// Expects the reader on the item's start element and joins the text of its runs, leaving out
// phonetic text. rich may be null; it is only ever set to true, so the caller clears it first.
std::string ReadStringItem(XmlReader& xml, bool* rich) {
  std::string text;
  if (xml.isEmptyElement()) return text;
  int itemDepth = xml.depth();
  while (xml.next()) {
    int type = xml.type();
    if (type == XmlReader::EndElement && xml.depth() == itemDepth) break;
    if (type != XmlReader::Element) continue;
    std::string_view name = xml.localName();
    if (name == "rPh" || name == "phoneticPr") {
      xml.skipElement();
    } else if (name == "r") {
      if (rich) *rich = true;
    } else if (name == "t") {
      text += xml.readText();
    }
  }
  return DecodeCellText(text);
}

void ReadSharedStrings(XmlReader& xml, StringPool& pool, CellBudget& budget) {
  while (xml.next()) {
    if (xml.type() != XmlReader::Element || xml.localName() != "si") continue;
    budget.spend();
    bool rich = false;
    std::string text = ReadStringItem(xml, &rich);
    // Empty items are appended too, because cells refer to shared strings by position; leaving one
    // out would shift those after it.
    pool.append(text, !rich);
  }
}

}  // namespace qob::spreadsheet
