// CXMLDOMFile: the process-wide document, its file and the document-wide
// queries.

#include "xml/XMLDOMFile.h"

#include <cstring>
#include <cwchar>
#include <fstream>
#include <new>
#include <optional>
#include <string>

#include "interfaces/com/ComApi.h"
#include "interfaces/win32/CodePage.h"
#include "interfaces/win32/FileSystem.h"
#include "xml/XMLInternal.h"

using qob::xml::Catching;
using qob::xmldom::Document;
using qob::xmldom::Node;

Document CXMLDOMFile::m_pXMLDOMDocument;
wchar_t* CXMLDOMFile::m_strFileName = nullptr;

namespace {

// The XSLT identity transform that writes every element on its own line.
constexpr const wchar_t* kIndentStylesheet =
    L"<?xml version=\"1.0\"?>\n"
    L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    L"<xsl:output method=\"xml\" omit-xml-declaration=\"yes\" indent=\"yes\"/>\n"
    L"<xsl:template match=\"/ | @* | node()\">\n"
    L"<xsl:copy><xsl:apply-templates select=\"@* | node()\"/></xsl:copy>\n"
    L"</xsl:template>\n"
    L"</xsl:stylesheet>\n";

constexpr const char* kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

void FreeFileName() {
  delete[] CXMLDOMFile::m_strFileName;
  CXMLDOMFile::m_strFileName = nullptr;
}

// Copies the path into a new array that becomes the file name; false when
// it cannot be allocated.
bool KeepFileName(const wchar_t* path) {
  const std::size_t length = std::wcslen(path);
  wchar_t* copy = new (std::nothrow) wchar_t[length + 1];
  if (copy == nullptr) return false;
  std::wmemcpy(copy, path, length + 1);
  FreeFileName();
  CXMLDOMFile::m_strFileName = copy;
  return true;
}

_auto_ptr<CXMLDOMNode> NodeHandle(Node node) { return _auto_ptr<CXMLDOMNode>(new CXMLDOMNode(std::move(node))); }

_auto_ptr<CXMLDOMNodes> ListHandle(qob::xmldom::NodeList list) {
  return _auto_ptr<CXMLDOMNodes>(new CXMLDOMNodes(std::move(list)));
}

// The first line of the file, without its line end; empty when the file
// cannot be read. UTF-16 (with its byte-order mark) and UTF-8 are decoded as
// such, other bytes in the ANSI code page.
CString FirstLine(const wchar_t* path) {
  if (path == nullptr) return CString();
  std::ifstream in(qob::win32::WideToUtf8(path), std::ios::binary);
  if (!in) return CString();
  char mark[2] = {};
  in.read(mark, 2);
  const bool little = in.gcount() == 2 && mark[0] == '\xFF' && mark[1] == '\xFE';
  const bool big = in.gcount() == 2 && mark[0] == '\xFE' && mark[1] == '\xFF';
  if (little || big) {
    std::wstring line;
    char unit[2];
    while (in.read(unit, 2)) {
      const auto lo = static_cast<unsigned char>(unit[little ? 0 : 1]);
      const auto hi = static_cast<unsigned char>(unit[little ? 1 : 0]);
      const auto c = static_cast<wchar_t>(lo | (hi << 8));
      if (c == L'\n') break;
      line.push_back(c);
    }
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    return CString(line);
  }
  // The whole first line, however long.
  in.clear();
  in.seekg(0);
  std::string line;
  std::getline(in, line);
  if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::wstring utf8 = qob::win32::MultiByteToWide(line, CP_UTF8);
  if (!line.empty() && (utf8.empty() || utf8.find(L'\xFFFD') != std::wstring::npos)) {
    return CString(qob::win32::MultiByteToWide(line, CP_ACP));
  }
  return CString(utf8);
}

}  // namespace

CXMLDOMFile::CXMLDOMFile() {
  const HRESULT hr = CoInitialize(nullptr);
  if (FAILED(hr)) throw static_cast<long>(hr);
  m_pXMLDOMDocument = Document();
}

// A copy initialises COM for the thread as well, so that its destructor
// ends only its own use.
CXMLDOMFile::CXMLDOMFile(const CXMLDOMFile&) {
  const HRESULT hr = CoInitialize(nullptr);
  if (FAILED(hr)) throw static_cast<long>(hr);
}

CXMLDOMFile& CXMLDOMFile::operator=(const CXMLDOMFile&) { return *this; }

CXMLDOMFile::~CXMLDOMFile() {
  FreeFileName();
  m_pXMLDOMDocument = Document();
  CoUninitialize();
}

bool CXMLDOMFile::Open(const wchar_t* path) {
  if (path == nullptr) return false;
  // The path may be the file name itself (reopening the current file).
  const std::wstring target = Catching(std::wstring(), [&] { return std::wstring(path); });
  FreeFileName();
  m_pXMLDOMDocument = Document();
  if (target.empty()) return false;
  return Catching(false, [&] {
    Document doc = Document::LoadFile(target);
    if (doc.IsNull() || !KeepFileName(target.c_str())) return false;
    m_pXMLDOMDocument = std::move(doc);
    return true;
  });
}

bool CXMLDOMFile::CreateNewXMLDoc(const wchar_t* path, const wchar_t* declaration, const wchar_t* rootTag,
                                  const TArray<std::pair<CString, CString>>& attributes) {
  if (path == nullptr) return false;
  const std::wstring target = Catching(std::wstring(), [&] { return std::wstring(path); });
  FreeFileName();
  m_pXMLDOMDocument = Document();
  if (rootTag == nullptr || target.empty()) return false;
  return Catching(false, [&] {
    Document doc = Document::Create();
    if (doc.IsNull()) return false;
    // Without a declaration text the file still gets a valid one.
    const std::wstring_view data =
        declaration != nullptr && declaration[0] != L'\0' ? std::wstring_view(declaration) : L"version=\"1.0\"";
    Node pi = doc.CreateProcessingInstruction(L"xml", data);
    if (pi.IsNull() || doc.AsNode().AppendChild(pi).IsNull()) return false;
    Node root = doc.CreateElement(rootTag);
    if (root.IsNull()) return false;
    for (int i = 0; i < attributes.GetSize(); ++i) {
      if (!root.SetAttribute(attributes[i].first.str(), attributes[i].second.str())) return false;
    }
    if (doc.AsNode().AppendChild(root).IsNull()) return false;
    if (root.AppendChild(doc.CreateTextNode(L"\n")).IsNull()) return false;
    if (!doc.Save(target) || !KeepFileName(target.c_str())) return false;
    m_pXMLDOMDocument = std::move(doc);
    return true;
  });
}

// The document goes through the indenting transform and is parsed again
// from the result behind a UTF-8 declaration; that new document is written
// and becomes the process-wide document. When a step before the write
// fails, the document and the file stay as they were.
bool CXMLDOMFile::Save(const wchar_t* path) {
  if (m_pXMLDOMDocument.IsNull()) return false;
  if (path == nullptr) path = m_strFileName;
  if (path == nullptr) return false;
  return Catching(false, [&] {
    // Each intermediate goes as soon as the next step has what it needs.
    std::wstring text;
    for (const char* p = kUtf8Declaration; *p != '\0'; ++p) text.push_back(static_cast<wchar_t>(*p));
    {
      std::optional<std::wstring> indented = m_pXMLDOMDocument.TransformNode(Document::LoadXml(kIndentStylesheet));
      if (!indented) return false;
      const Document output = Document::LoadXml(*indented, true);
      indented.reset();
      if (output.IsNull()) return false;
      text += output.Xml();
    }
    Document replacement = Document::LoadXml(text, true);
    std::wstring().swap(text);
    if (replacement.IsNull()) return false;
    m_pXMLDOMDocument = replacement;
    const bool saved = replacement.Save(path);
    // In memory the document is what opening the file gives.
    replacement.DropWhitespaceText();
    return saved;
  });
}

bool CXMLDOMFile::IsFileExist(const wchar_t* path) {
  if (path == nullptr) return false;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

wchar_t* CXMLDOMFile::GetXMLFileName() { return m_strFileName; }

CString CXMLDOMFile::GetVersion() {
  return Catching(CString(), [&] { return FirstLine(m_strFileName); });
}

CString CXMLDOMFile::GetCodeVersion() {
  return Catching(CString(), [&] {
    const CString line = FirstLine(m_strFileName);
    int quote = -1;
    for (int i = 0; i < 3; ++i) {
      quote = line.Find(L'"', quote + 1);
      if (quote < 0) return CString();
    }
    const int end = line.Find(L'"', quote + 1);
    if (end < 0) return CString();
    return line.Mid(quote + 1, end - quote - 1);
  });
}

Document CXMLDOMFile::GetPtr() { return m_pXMLDOMDocument; }

_auto_ptr<CXMLDOMNode> CXMLDOMFile::GetRoot() { return NodeHandle(m_pXMLDOMDocument.DocumentElement()); }

_auto_ptr<CXMLDOMNode> CXMLDOMFile::SelectSingleNode(const wchar_t* expression) {
  if (expression == nullptr) return NodeHandle(Node());
  return NodeHandle(Catching(Node(), [&] { return m_pXMLDOMDocument.SelectSingleNode(expression); }));
}

_auto_ptr<CXMLDOMNodes> CXMLDOMFile::SelectNodes(const wchar_t* expression) {
  if (expression == nullptr) return ListHandle({});
  return ListHandle(Catching(qob::xmldom::NodeList(), [&] { return m_pXMLDOMDocument.SelectNodes(expression); }));
}

_auto_ptr<CXMLDOMNodes> CXMLDOMFile::GetNodesByTagName(const wchar_t* tag) {
  if (tag == nullptr) return ListHandle({});
  return ListHandle(Catching(qob::xmldom::NodeList(), [&] { return m_pXMLDOMDocument.GetElementsByTagName(tag); }));
}
