// The class library's OLE exceptions.

#include "interfaces/mfc/OleException.h"

#include <algorithm>
#include <cwchar>

#include "interfaces/com/ComSupport.h"
#include "interfaces/win32/CodePage.h"

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  const CString text = GetMessageText();
  // One place is kept for the terminator: with maxChars 10, a text of 25 characters gives 9 and a
  // null at index 9, and the result is still TRUE.
  const UINT length = std::min<UINT>(static_cast<UINT>(text.GetLength()), maxChars - 1);
  std::wmemcpy(buffer, text.GetString(), length);
  buffer[length] = L'\0';
  return TRUE;
}

const char* CException::what() const noexcept {
  try {
    // The text is kept in a member so that the returned pointer outlives this call; the next call
    // to what() replaces it.
    m_what = qob::win32::WideToUtf8(GetMessageText().str());
  } catch (...) {
    return "class library exception";
  }
  return m_what.c_str();
}

CString CMemoryException::GetMessageText() const { return CString(L"Out of memory."); }

CString COleException::GetMessageText() const {
  return CString(_com_error(m_sc).ErrorMessage());
}

SCODE COleException::Process(const CException* exception) {
  if (auto* ole = dynamic_cast<const COleException*>(exception)) return ole->m_sc;
  // A zero m_scError would read as success, so DISP_E_EXCEPTION stands in for it. A null exception
  // fails each cast here and ends as E_UNEXPECTED.
  if (auto* dispatch = dynamic_cast<const COleDispatchException*>(exception))
    return dispatch->m_scError ? dispatch->m_scError : DISP_E_EXCEPTION;
  if (dynamic_cast<const CMemoryException*>(exception)) return E_OUTOFMEMORY;
  return E_UNEXPECTED;
}

COleDispatchException::COleDispatchException(LPCTSTR description, UINT helpId, WORD wCode)
    : m_wCode(wCode),
      m_scError(0),
      m_strDescription(description),
      m_dwHelpContext(helpId) {}

CString COleDispatchException::GetMessageText() const {
  // The stored description wins; the system's text for the code is used only when it is empty.
  if (!m_strDescription.IsEmpty()) return m_strDescription;
  return CString(_com_error(m_scError ? m_scError : DISP_E_EXCEPTION).ErrorMessage());
}

void AfxThrowMemoryException() { throw CMemoryException(); }

void AfxThrowOleException(SCODE sc) {
  // Running out of memory is reported by its own exception type here, and Process maps that type
  // back to E_OUTOFMEMORY.
  if (sc == E_OUTOFMEMORY) throw CMemoryException();
  throw COleException(sc);
}

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR description, UINT helpId) {
  throw COleDispatchException(description, helpId, wCode);
}
