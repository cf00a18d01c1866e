#pragma once
// Test workbooks built part by part, and a look inside saved packages.

#include <map>
#include <string>

namespace qob::spreadsheet::test {

using Parts = std::map<std::string, std::string>;

// Writes a zip with the parts (deflated).
void WriteZip(const std::string& path, const Parts& parts);
// Every part of a zip, inflated.
Parts ReadZip(const std::string& path);
// How each part is stored: its compressed size, checksum, method and time.
std::map<std::string, std::string> StoredEntries(const std::string& path);
// The bytes of a file.
std::string FileBytes(const std::string& path);

// A small workbook: two sheets ("Data" and "Other"), shared strings, styles
// with a date and a currency format, a drawing part and docProps; sheet1
// holds the cells given (the inner XML of sheetData).
Parts SampleWorkbook(const std::string& sheet1Data);

// A fresh folder for one test's files.
std::string TempFolder();

}  // namespace qob::spreadsheet::test
