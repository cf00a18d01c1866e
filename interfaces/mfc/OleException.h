#pragma once
// The class library's exceptions of OLE automation.
//
// They are thrown by value and caught by reference:
//   try { ... } catch (COleDispatchException& e) { ... e.m_strDescription ... }
// CException is the common base (itself a std::exception), so a caller can
// catch every class-library exception at once.

#include <exception>
#include <string>

#include "interfaces/com/ComTypes.h"
#include "interfaces/mfc/CString.h"

class CException : public std::exception {
 public:
  CException() = default;
  CException(const CException&) = default;
  CException& operator=(const CException&) = default;
  ~CException() override = default;

  // Copies the message (at most maxChars - 1 characters and a terminator)
  // and returns TRUE, or FALSE when there is no buffer.
  virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
  // The message text.
  virtual CString GetMessageText() const = 0;
  const char* what() const noexcept override;

 private:
  mutable std::string m_what;
};

// Memory could not be obtained (e.g. for a temporary string of a call).
class CMemoryException : public CException {
 public:
  CString GetMessageText() const override;
};

// An OLE operation failed with an error code.
class COleException : public CException {
 public:
  explicit COleException(SCODE sc = S_OK) : m_sc(sc) {}
  CString GetMessageText() const override;
  // The error code of an exception: m_sc of a COleException, m_scError of a
  // COleDispatchException, E_OUTOFMEMORY for a memory exception, else E_UNEXPECTED.
  static SCODE Process(const CException* exception);

  SCODE m_sc;
};

// The automation server raised an error (Invoke returned DISP_E_EXCEPTION).
class COleDispatchException : public CException {
 public:
  COleDispatchException(LPCTSTR description, UINT helpId, WORD wCode);
  CString GetMessageText() const override;

  WORD m_wCode;            // the server's error code (0 when m_scError is given)
  SCODE m_scError;         // the error code of the exception information
  CString m_strSource;     // the server's error source text
  CString m_strDescription;
  CString m_strHelpFile;
  DWORD m_dwHelpContext;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCTSTR description, UINT helpId = 0);
