#pragma once
// Readers of the small parts of a workbook package: relationships, the
// workbook part, styles and shared strings; and part-name arithmetic.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/spreadsheet/CellBudget.h"
#include "platform/spreadsheet/NumberFormat.h"
#include "platform/spreadsheet/StringPool.h"
#include "platform/spreadsheet/XmlReader.h"

namespace qob::spreadsheet {

struct Relationship {
  std::string id;
  std::string type;    // the full type URI
  std::string target;  // resolved part name, without a leading slash
  bool external = false;
};

struct SheetEntry {
  std::string name;
  std::string relationshipId;
};

struct WorkbookInfo {
  std::vector<SheetEntry> sheets;
  bool date1904 = false;
  std::size_t activeTab = 0;  // the sheet shown first, from 0
};

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml", "_rels/.rels" for "".
std::string RelationshipsPartOf(const std::string& partName);
// A relationship target relative to the part that holds the relationship.
std::string ResolveTarget(const std::string& sourcePart, const std::string& target);
// Whether a relationship type ends in "/<kind>" (transitional and strict namespaces alike).
bool IsRelationshipType(const std::string& type, const char* kind);

std::vector<Relationship> ReadRelationships(XmlReader& xml, const std::string& sourcePart);
WorkbookInfo ReadWorkbookPart(XmlReader& xml);
// The number format of each cell format (cellXfs entry).
std::vector<CellFormat> ReadStyles(XmlReader& xml);
// Appends every si of the part to pool: plain text, rich runs joined,
// phonetic runs left out. Rich entries are not reused for new texts.
// Each text spends one item of budget.
void ReadSharedStrings(XmlReader& xml, StringPool& pool, CellBudget& budget);
// The text of an si or is element the reader is on (same rules).
std::string ReadStringItem(XmlReader& xml, bool* rich = nullptr);

}  // namespace qob::spreadsheet
