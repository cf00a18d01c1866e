// _com_error: the COM error exception.

#include <cstdio>

#include "interfaces/com/ComSupport.h"
#include "interfaces/win32/CodePage.h"

namespace {

// Turns an HRESULT into an exception that carries a readable text. The constructor builds the
// narrow text at once from the message for the code and the optional description, while the wide
// message is made by ErrorMessage and cached in the object. Codes without an entry in the table
// get a text with their hexadecimal value.
const wchar_t* KnownMessage(HRESULT hr) {
  switch (hr) {
    case S_OK: return L"No error.";
    case E_NOTIMPL: return L"Not implemented.";
    case E_NOINTERFACE: return L"No such interface supported.";
    case E_POINTER: return L"Invalid pointer.";
    case E_ABORT: return L"Operation aborted.";
    case E_FAIL: return L"Unspecified error.";
    case E_UNEXPECTED: return L"Catastrophic failure.";
    case E_ACCESSDENIED: return L"Access is denied.";
    case E_OUTOFMEMORY: return L"Not enough memory resources are available.";
    case E_INVALIDARG: return L"The parameter is incorrect.";
    case DISP_E_UNKNOWNINTERFACE: return L"Unknown interface.";
    case DISP_E_MEMBERNOTFOUND: return L"Member not found.";
    case DISP_E_PARAMNOTFOUND: return L"Parameter not found.";
    case DISP_E_TYPEMISMATCH: return L"Type mismatch.";
    case DISP_E_UNKNOWNNAME: return L"Unknown name.";
    case DISP_E_NONAMEDARGS: return L"No named arguments.";
    case DISP_E_BADVARTYPE: return L"Bad variable type.";
    case DISP_E_EXCEPTION: return L"Exception occurred.";
    case DISP_E_OVERFLOW: return L"Out of present range.";
    case DISP_E_BADINDEX: return L"Invalid index.";
    case DISP_E_ARRAYISLOCKED: return L"Memory is locked.";
    case DISP_E_BADPARAMCOUNT: return L"Invalid number of parameters.";
    case DISP_E_PARAMNOTOPTIONAL: return L"Parameter not optional.";
    case DISP_E_DIVBYZERO: return L"Division by zero.";
    case REGDB_E_CLASSNOTREG: return L"Class not registered.";
    case CO_E_NOTINITIALIZED: return L"CoInitialize has not been called.";
    case CO_E_CLASSSTRING: return L"Invalid class string.";
    case CO_E_DLLNOTFOUND: return L"DLL for class not found.";
    case CO_E_ERRORINDLL: return L"Error in the DLL.";
    case CLASS_E_NOAGGREGATION: return L"Class does not support aggregation.";
    case CLASS_E_CLASSNOTAVAILABLE: return L"ClassFactory cannot supply requested class.";
    case RPC_E_CHANGED_MODE: return L"Cannot change thread mode after it is set.";
    default: return nullptr;
  }
}

}  // namespace

_com_error::_com_error(HRESULT hr) : _com_error(hr, {}, {}) {}

_com_error::_com_error(HRESULT hr, std::wstring description, std::wstring source)
    : m_hr(hr), m_description(std::move(description)), m_source(std::move(source)) {
  // This runs in the body, not in the initialiser list, because ErrorMessage reads m_hr and fills
  // m_message, which must both exist by then. It also means the cache is already filled when
  // construction ends.
  m_what = qob::win32::WideToUtf8(ErrorMessage());
  // E_FAIL with the description "No sheet" gives "Unspecified error.: No sheet"; without a
  // description only the message remains.
  if (!m_description.empty()) m_what += ": " + qob::win32::WideToUtf8(m_description);
}

WORD _com_error::WCode() const noexcept {
  // Codes made from dispatch exception codes (0x80040200 + wCode).
  const auto code = static_cast<std::uint32_t>(m_hr);
  // 0x80040205 gives 5. A result of 0 means that the code lies outside the range or is exactly
  // 0x80040200. The comparison needs the unsigned copy, since a failing HRESULT is negative.
  if (code >= 0x80040200u && code <= 0x8004FFFFu) return static_cast<WORD>(code - 0x80040200u);
  return 0;
}

const wchar_t* _com_error::ErrorMessage() const {
  // The text is made once and kept, so the returned pointer refers to storage owned by this object
  // and must not be used after it is gone.
  if (m_message.empty()) {
    if (const wchar_t* known = KnownMessage(m_hr)) {
      m_message = known;
    } else {
      wchar_t buffer[40];
      // The text takes 24 characters plus the terminator, which fits the 40 of the buffer.
      std::swprintf(buffer, 40, L"Unknown error 0x%08X", static_cast<unsigned>(m_hr));
      m_message = buffer;
    }
  }
  return m_message.c_str();
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }
