#pragma once
// CStdioFile: the class library's buffered text file. In text mode a line
// ends at "\n" (a "\r" before it is dropped) and its bytes are read and
// written in the ANSI code page, as the C runtime's text streams do.

#include <cstdio>
#include <memory>

#include "interfaces/mfc/CString.h"

class CStdioFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };

  CStdioFile() = default;
  // Opens the file; check with m_pStream (null when it could not be opened).
  CStdioFile(const wchar_t* fileName, unsigned openFlags);
  CStdioFile(const CStdioFile&) = delete;
  CStdioFile& operator=(const CStdioFile&) = delete;
  virtual ~CStdioFile();

  BOOL Open(const wchar_t* fileName, unsigned openFlags);
  void Close();

  // The next line without its end; FALSE at the end of the file when
  // nothing was left to read.
  BOOL ReadString(CString& line);
  // At most maxChars - 1 characters of the next line, its "\n" kept as in
  // fgetws; nullptr at the end of the file.
  wchar_t* ReadString(wchar_t* buffer, UINT maxChars);
  // Writes the text; in text mode each "\n" becomes "\r\n".
  void WriteString(const wchar_t* text);

  CString GetFilePath() const { return m_strFileName; }

  std::FILE* m_pStream = nullptr;

 private:
  CString m_strFileName;
  bool m_text = true;
};
