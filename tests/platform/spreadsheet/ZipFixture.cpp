/*
 * Builds and inspects the zip packages that the spreadsheet tests work on. SampleWorkbook produces
 * a small two-sheet package as a map from part name to bytes; tests may alter that map before
 * WriteZip turns it into a file. ReadZip goes the other way and unpacks a file into such a map,
 * while StoredEntries describes its entries without unpacking them. Failures to open or write an
 * archive are thrown as runtime_error, which ends the test using them.
 */
#include "tests/platform/spreadsheet/ZipFixture.h"

#include <zip.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace qob::spreadsheet::test {

// Any archive already at the path is replaced as a whole, so parts of an earlier one do not
// survive.
void WriteZip(const std::string& path, const Parts& parts) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : parts) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only when the archive
    // is closed, so it must stay alive until then; the bytes are a reference into parts, which
    // outlives the call.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
      throw std::runtime_error("cannot add " + name);
  }
  // The file is written here and not while adding, so errors such as a missing folder or a full
  // disk show up at this point.
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
}

Parts ReadZip(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) throw std::runtime_error("cannot open " + path);
  Parts parts;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    std::string bytes;
    char buffer[8192];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    zip_fclose(file);
    parts[zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)] = bytes;
  }
  // Closes the archive without writing anything back, which is all that a reader needs.
  zip_discard(archive);
  return parts;
}

// Tells whether an entry was carried over or written again. Equal contents are not enough for
// that, since compressing the same bytes anew can give the same size and checksum; the
// modification time in the text gives it away.
std::map<std::string, std::string> StoredEntries(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) throw std::runtime_error("cannot open " + path);
  std::map<std::string, std::string> entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
    entries[st.name] = std::to_string(st.comp_size) + ":" + std::to_string(st.crc) + ":" +
                       std::to_string(st.comp_method) + ":" + std::to_string(st.mtime);
  }
  zip_discard(archive);
  return entries;
}

// Gives an empty string both for an empty file and for one that cannot be opened, so a caller who
// must tell them apart has to check for the file first.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The rows are inserted between the sheetData tags as they are, without escaping or checks, so a
// test can pass broken XML on purpose. An empty string gives a first sheet without cells.
Parts SampleWorkbook(const std::string& sheet1Data) {
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\n";
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  Parts parts;
  parts["[Content_Types].xml"] = head +
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
      R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
      R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
      R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
      R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
      R"(<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)"
      R"(</Types>)";
  parts["_rels/.rels"] = head +
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type=")" + rel + R"(/officeDocument" Target="xl/workbook.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
      R"(</Relationships>)";
  parts["docProps/core.xml"] = head + R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:creator>tests</dc:creator></cp:coreProperties>)";
  parts["xl/workbook.xml"] = head + R"(<workbook xmlns=")" + main + R"(" xmlns:r=")" + rel +
      R"("><sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Other" sheetId="2" r:id="rId2"/></sheets></workbook>)";
  // The first sheet's target is relative to the folder of the workbook part and the second's
  // starts at the package root, so a reader has to resolve both forms.
  parts["xl/_rels/workbook.xml.rels"] = head +
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type=")" + rel + R"(/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type=")" + rel + R"(/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
      R"(<Relationship Id="rId3" Type=")" + rel + R"(/sharedStrings" Target="sharedStrings.xml"/>)"
      R"(<Relationship Id="rId4" Type=")" + rel + R"(/styles" Target="styles.xml"/>)"
      R"(</Relationships>)";
  // Index 0 is plain text, 1 is split into two runs that join to "beta", and 2 has a leading
  // blank, an escaped carriage return and a phonetic run that is not part of the text.
  parts["xl/sharedStrings.xml"] = head + R"(<sst xmlns=")" + main +
      R"(" count="3" uniqueCount="3"><si><t>alpha</t></si><si><r><rPr><b/></rPr><t>be</t></r><r><t>ta</t></r></si><si><t xml:space="preserve"> gamma_x000D_</t><rPh sb="0" eb="1"><t>G</t></rPh></si></sst>)";
  // Cells refer to the entries of cellXfs by position, 0 to 4, so a new one belongs at the end.
  // The cellStyleXfs list has a date format at position 0; a reader that mixed up the two lists
  // would take unstyled cells for dates.
  parts["xl/styles.xml"] = head + R"(<styleSheet xmlns=")" + main +
      R"("><numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/><numFmt numFmtId="165" formatCode="&quot;$&quot;#,##0.00"/></numFmts>)"
      R"(<fonts count="1"><font><sz val="11"/></font></fonts><fills count="1"><fill/></fills><borders count="1"><border/></borders>)"
      R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
      R"(<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="14"/><xf numFmtId="10"/></cellXfs></styleSheet>)";
  // The declared dimension is wider than the cells the tests put in. The merged range and the
  // drawing after the cell data are there to be found again after a save.
  parts["xl/worksheets/sheet1.xml"] = head + R"(<worksheet xmlns=")" + main + R"(" xmlns:r=")" + rel +
      R"("><dimension ref="A1:Z99"/><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetData>)" +
      sheet1Data + R"(</sheetData><mergeCells count="1"><mergeCell ref="D1:E1"/></mergeCells><drawing r:id="rId1"/></worksheet>)";
  parts["xl/worksheets/_rels/sheet1.xml.rels"] = head +
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
      rel + R"(/drawing" Target="../drawings/drawing1.xml"/></Relationships>)";
  parts["xl/drawings/drawing1.xml"] = head + R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"/>)";
  parts["xl/worksheets/sheet2.xml"] = head + R"(<x:worksheet xmlns:x=")" + main +
      R"("><x:sheetData><x:row r="2"><x:c r="B2"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>)";
  return parts;
}

// The process id keeps parallel test runs apart and the counter keeps the folders within one run
// apart. A folder left by an earlier process with the same id is emptied first. Removing the
// folder afterwards is up to the caller.
std::string TempFolder() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("qob-sheet-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  return base.string();
}

}  // namespace qob::spreadsheet::test
