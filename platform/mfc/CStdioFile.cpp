/*
 * Reads and writes multibyte text through a C stream, with wide strings on the caller's side. The
 * stream is opened in binary mode, so the CR LF translation is done here unless typeBinary is
 * given. Open closes an earlier stream first, and reading or writing without a stream does
 * nothing.
 */
#include "interfaces/mfc/CStdioFile.h"

#include <cwchar>
#include <string>

#include "interfaces/win32/CodePage.h"

CStdioFile::CStdioFile(const wchar_t* fileName, unsigned openFlags) { Open(fileName, openFlags); }

CStdioFile::~CStdioFile() { Close(); }

BOOL CStdioFile::Open(const wchar_t* fileName, unsigned openFlags) {
  Close();
  if (!fileName) return FALSE;
  // An existing file kept by modeNoTruncate is written from its start, as
  // the class library leaves the position there (callers seek to the end).
  const char* mode = "rb";
  if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate)) {
    mode = (openFlags & modeReadWrite) ? "w+b" : "wb";
  } else if (openFlags & (modeReadWrite | modeWrite)) {
    mode = "r+b";
  }
  std::string path = qob::win32::WideToUtf8(fileName);
  m_pStream = std::fopen(path.c_str(), mode);
  // Neither "rb" nor "r+b" creates a file, so a missing one is made here.
  if (!m_pStream && (openFlags & modeCreate) && (openFlags & modeNoTruncate))
    m_pStream = std::fopen(path.c_str(), "w+b");
  if (!m_pStream) return FALSE;
  m_strFileName = fileName;
  m_text = (openFlags & typeBinary) == 0;
  return TRUE;
}

// The null pointer lets Close run again, as the destructor does, without closing the stream twice.
void CStdioFile::Close() {
  if (m_pStream) std::fclose(m_pStream);
  m_pStream = nullptr;
}

namespace {

// Reads bytes up to and including "\n" (or the end of the file).
bool ReadLineBytes(std::FILE* stream, std::string& bytes) {
  bytes.clear();
  int c;
  while ((c = std::fgetc(stream)) != EOF) {
    bytes.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // False only when no byte was left, so a last line without "\n" still counts.
  return !bytes.empty();
}

}  // namespace

// Drops the line end. An empty line gives TRUE with empty text; FALSE means no stream or nothing
// left to read.
BOOL CStdioFile::ReadString(CString& line) {
  line.Empty();
  if (!m_pStream) return FALSE;
  std::string bytes;
  if (!ReadLineBytes(m_pStream, bytes)) return FALSE;
  if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
  if (m_text && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  line = CString(qob::win32::MultiByteToWide(bytes));
  return TRUE;
}

// Unlike the CString overload this keeps the "\n", and maxChars includes the terminator.
wchar_t* CStdioFile::ReadString(wchar_t* buffer, UINT maxChars) {
  if (!m_pStream || !buffer || maxChars == 0) return nullptr;
  std::string bytes;
  if (!ReadLineBytes(m_pStream, bytes)) return nullptr;
  const bool crlf = m_text && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
  if (crlf) bytes.erase(bytes.size() - 2, 1);
  std::wstring text = qob::win32::MultiByteToWide(bytes);
  if (text.size() > maxChars - 1) {
    // What does not fit stays in the file for the next call, as with fgetws.
    std::wstring rest = text.substr(maxChars - 1);
    // The seek is in bytes, so the rest is encoded again to measure it, plus the CR erased above.
    // With maxChars 4, "abcdef\r\n" returns "abc" and steps back 5 bytes, to the "d".
    const size_t restBytes = qob::win32::WideToMultiByte(rest).size() + (crlf ? 1 : 0);
    std::fseek(m_pStream, -static_cast<long>(restBytes), SEEK_CUR);
    text.resize(maxChars - 1);
  }
  std::wmemcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  return buffer;
}

void CStdioFile::WriteString(const wchar_t* text) {
  if (!m_pStream || !text) return;
  std::wstring wide(text);
  if (m_text) {
    std::wstring converted;
    for (wchar_t c : wide) {
      // Every "\n" gets a CR, even one that already follows a CR.
      if (c == L'\n') converted.push_back(L'\r');
      converted.push_back(c);
    }
    wide.swap(converted);
  }
  std::string bytes = qob::win32::WideToMultiByte(wide);
  std::fwrite(bytes.data(), 1, bytes.size(), m_pStream);
}
