// A program of a library user: reads an INI keyword list, writes and reads
// an XML document and a workbook, with nothing but the installed library.
#include <cstdio>
#include <fstream>
#include <string>

#include "config/ParaseCfgFile.h"
#include "excel/ExcelDispatch.h"
#include "excel/ExcelOperatorMuster.h"
#include "interfaces/com/Com.h"
#include "interfaces/mfc/OleVariant.h"
#include "xml/XMLDOMFile.h"

namespace {

// The result 1 lets main end with "return Fail(...)", so the process exits nonzero at the first
// step that goes wrong.
int Fail(const char* what) {
  std::printf("consumer: %s failed\n", what);
  return 1;
}

// Turns each byte into one wide character without decoding, so the directory argument has to be
// plain ASCII.
std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("arguments");
  const std::string dir = argv[1];

  // INI
  {
    // The inner block closes the stream, so the text is on disk before config reads the same path.
    std::ofstream ini(dir + "/types.ini");
    ini << "[RoomType]\nOffice=office|meeting\nToilet=wc|toilet\n";
  }
  CParaseCfgFile config(CString(Widen(dir + "/types.ini").c_str()));
  CString type;
  // "small meeting room" contains "meeting", one of the words listed for Office, so the key of
  // that line is the expected type.
  if (!config.GetMainType(L"RoomType", L"small meeting room", type, false) || type != L"Office")
    return Fail("INI classification");

  // XML
  {
    CXMLDOMFile file;
    const std::wstring xml = Widen(dir + "/doc.xml");
    TArray<std::pair<CString, CString>> attributes;
    if (!CXMLDOMFile::CreateNewXMLDoc(xml.c_str(), L"version=\"1.0\"", L"Rules", attributes))
      return Fail("XML create");
    file.GetRoot()->AppendNode(L"Rule", L"door width", L"min", 900);
    // Save and Open are called on the class, not on file, yet file searches the reopened document
    // afterwards: the document is shared state.
    if (!CXMLDOMFile::Save(nullptr) || !CXMLDOMFile::Open(xml.c_str())) return Fail("XML save");
    // The width was appended as the number 900 but is looked up as attribute text.
    _auto_ptr<CXMLDOMNode> rule = file.SelectNodeByAttribute(L"/Rules/Rule", L"min", L"900");
    if (!rule->GetNodePtr()) return Fail("XML lookup");
  }

  // Excel
  const std::wstring xlsx = Widen(dir + "/table.xlsx");
  CoInitialize(nullptr);
  {
    // The block destroys the wrappers, and so releases their objects, before CoUninitialize runs.
    Ex_Application excel;
    if (!excel.CreateDispatch(L"excel.application")) return Fail("starting the spreadsheet application");
    // An error value with this code is the Automation mark for an optional argument left out.
    const COleVariant missing(static_cast<long>(DISP_E_PARAMNOTFOUND), VT_ERROR);
    Ex_Workbooks books(excel.GetWorkbooks());
    Ex_Workbook book(books.Add(missing));
    book.SaveAs(COleVariant(xlsx.c_str()), missing, missing, missing, missing, missing, 1, missing,
                missing, missing, missing);
    book.Close(COleVariant(static_cast<short>(0), VT_BOOL), missing, missing);
  }
  CoUninitialize();
  TExcelOperatorMuster table;
  table.SetExcelFilePath(xlsx.c_str());
  if (!table.OpenExcelSheet(1, 0)) return Fail("workbook open");
  table.WriteDataToXls(L"width", L"A", 1);
  table.WriteDataToXls(900, L"B", 1);
  table.CloseExcelSheet();
  // A second object reads the file, so the value must have reached the disk and cannot come from
  // the writer's memory.
  TExcelOperatorMuster reader;
  reader.SetExcelFilePath(xlsx.c_str());
  CString value;
  if (!reader.OpenExcelSheet(1, 1) || !reader.ReadDataFromXls(value, L"B", 1) || value != L"900")
    return Fail("workbook read");
  reader.CloseExcelSheet();

  std::printf("consumer: ok\n");
  return 0;
}
