// _bstr_t: a shared, counted BSTR.

#include <cwchar>

#include "interfaces/com/ComSupport.h"
#include "interfaces/win32/CodePage.h"

// Owns one BSTR and frees it when the last _bstr_t sharing it lets go. It cannot be copied, as two
// holders would free the same string twice.
struct _bstr_t::Holder {
  BSTR text = nullptr;
  explicit Holder(BSTR owned) : text(owned) {}
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  ~Holder() { SysFreeString(text); }
};

namespace {

// Takes an explicit length, so zeros inside the text are kept.
BSTR CopyOrThrow(const wchar_t* text, UINT length) {
  BSTR copy = SysAllocStringLen(text, length);
  if (!copy) _com_issue_error(E_OUTOFMEMORY);
  return copy;
}

}  // namespace

// A null pointer leaves m_data empty, while an empty text still gets a holder with a string of
// length 0.
_bstr_t::_bstr_t(const wchar_t* text) {
  if (text) m_data = std::make_shared<Holder>(CopyOrThrow(text, static_cast<UINT>(std::wcslen(text))));
}

_bstr_t::_bstr_t(const char* text) {
  if (!text) return;
  const std::wstring wide = qob::win32::MultiByteToWide(text);
  m_data = std::make_shared<Holder>(CopyOrThrow(wide.data(), static_cast<UINT>(wide.size())));
}

_bstr_t::_bstr_t(BSTR text, bool copy) {
  if (copy) {
    if (text) m_data = std::make_shared<Holder>(CopyOrThrow(text, SysStringLen(text)));
  } else {
    // Without a copy the holder takes over the caller's string, which the caller must no longer
    // free.
    m_data = std::make_shared<Holder>(text);
  }
}

_bstr_t::_bstr_t(const VARIANT& value) {
  VARIANT text;
  VariantInit(&text);
  const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
  if (FAILED(hr)) _com_issue_error(hr);
  // The converted string passes to the holder, so the local VARIANT must not be cleared.
  m_data = std::make_shared<Holder>(text.bstrVal);
}

_bstr_t& _bstr_t::operator=(const wchar_t* text) {
  *this = _bstr_t(text);
  return *this;
}

_bstr_t::operator const wchar_t*() const noexcept { return GetBSTR(); }

const wchar_t* _bstr_t::c_str() const noexcept {
  BSTR text = GetBSTR();
  return text ? text : L"";
}

BSTR _bstr_t::GetBSTR() const noexcept { return m_data ? m_data->text : nullptr; }

BSTR _bstr_t::copy() const {
  BSTR text = GetBSTR();
  return text ? CopyOrThrow(text, SysStringLen(text)) : nullptr;
}

UINT _bstr_t::length() const noexcept { return SysStringLen(GetBSTR()); }

// Takes ownership of text. Other objects sharing the previous holder keep their string.
void _bstr_t::Attach(BSTR text) { m_data = std::make_shared<Holder>(text); }

BSTR _bstr_t::Detach() {
  if (!m_data) return nullptr;
  BSTR result;
  if (m_data.use_count() == 1) {
    result = m_data->text;
    // As sole owner the string can be given away; nulling the field stops the holder's destructor
    // from freeing it.
    m_data->text = nullptr;
  } else {
    // Others still use the shared string, so the caller receives its own copy to free.
    result = copy();
  }
  m_data.reset();
  return result;
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& other) {
  *this = *this + other;
  return *this;
}

_bstr_t operator+(const _bstr_t& a, const _bstr_t& b) {
  const UINT la = a.length(), lb = b.length();
  if (la + lb == 0) return _bstr_t();
  BSTR joined = SysAllocStringLen(nullptr, la + lb);
  if (!joined) _com_issue_error(E_OUTOFMEMORY);
  // c_str() turns a null string into an empty one, so both copies get a valid source.
  std::wmemcpy(joined, a.c_str(), la);
  std::wmemcpy(joined + la, b.c_str(), lb);
  return _bstr_t(joined, false);
}

// Null and empty strings compare equal. The length test comes first, so the comparison stays
// inside both texts.
bool operator==(const _bstr_t& a, const _bstr_t& b) noexcept {
  const UINT la = a.length();
  return la == b.length() && std::wmemcmp(a.c_str(), b.c_str(), la) == 0;
}
