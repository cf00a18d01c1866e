/*
 * Builds the text of each XML part of a blank workbook and returns them keyed by part name. A
 * reader gets from one part to the next by relationships: the package points to the workbook, and
 * the workbook points to its sheet and its styles. Names, ids and content types are therefore
 * repeated between parts and have to be changed together.
 */
#include "platform/spreadsheet/NewWorkbook.h"

namespace qob::spreadsheet {

std::map<std::string, std::string> NewWorkbookParts() {
  std::map<std::string, std::string> parts;
  // Override names start with a slash, while the map keys do not. Without its override a part
  // would count as plain application/xml. There is no shared strings part; adding one takes an
  // override here and a relationship in the workbook's list, for which the header has the two
  // constants.
  parts["[Content_Types].xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
      R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
      R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
      R"(</Types>)";
  // The entry point of the package: a reader finds the workbook through this relationship and not
  // by its path.
  parts["_rels/.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
      R"(</Relationships>)";
  // The r:id of the sheet must match an Id in the workbook's relationships part, here rId1. A
  // workbook needs at least one sheet.
  parts["xl/workbook.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<bookViews><workbookView/></bookViews>)"
      R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>)"
      R"(</workbook>)";
  // Targets are relative to the xl folder, so worksheets/sheet1.xml means the key
  // xl/worksheets/sheet1.xml.
  parts["xl/_rels/workbook.xml.rels"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(</Relationships>)";
  // The sheetData element is required even with no rows in it. The workbookViewId of 0 refers to
  // the single workbookView in the workbook part.
  parts["xl/worksheets/sheet1.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<dimension ref="A1"/>)"
      R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews>)"
      R"(<sheetFormatPr defaultRowHeight="15"/>)"
      R"(<sheetData/>)"
      R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
      R"(</worksheet>)";
  // Formats refer to fonts, fills and borders by zero-based position, so entries may be appended
  // but not reordered. The first two fills are reserved for none and gray125. Cells without a
  // style use entry 0 of cellXfs.
  parts["xl/styles.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
      R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
      R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
      R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
      R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
      R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
      R"(</styleSheet>)";
  return parts;
}

}  // namespace qob::spreadsheet
