#pragma once
// The COM support classes: _com_error, _bstr_t, _variant_t, _com_ptr_t.

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "interfaces/com/ComTypes.h"
#include "interfaces/com/OleAuto.h"

// ------------------------------------------------------------ _com_error
// The COM error exception: an HRESULT and, when the thrower knew them, a
// description and a source.
class _com_error : public std::exception {
 public:
  explicit _com_error(HRESULT hr);
  _com_error(HRESULT hr, std::wstring description, std::wstring source = {});

  HRESULT Error() const noexcept { return m_hr; }
  WORD WCode() const noexcept;
  // A text for the code, e.g. "Type mismatch." or "Unknown error 0x80004005".
  const wchar_t* ErrorMessage() const;
  const wchar_t* Description() const noexcept { return m_description.c_str(); }
  const wchar_t* Source() const noexcept { return m_source.c_str(); }
  const char* what() const noexcept override { return m_what.c_str(); }

 private:
  HRESULT m_hr;
  std::wstring m_description;
  std::wstring m_source;
  mutable std::wstring m_message;
  std::string m_what;
};

// Throws _com_error(hr).
[[noreturn]] void _com_issue_error(HRESULT hr);

// ---------------------------------------------------------------- _bstr_t
// A shared, counted BSTR. Copies share the string; the last one frees it.
class _bstr_t {
 public:
  _bstr_t() noexcept = default;
  _bstr_t(const wchar_t* text);            // copies; throws _com_error(E_OUTOFMEMORY)
  _bstr_t(const char* text);               // from the ANSI code page
  _bstr_t(BSTR text, bool copy);           // copy == false takes ownership
  _bstr_t(const _bstr_t&) noexcept = default;
  _bstr_t(_bstr_t&&) noexcept = default;
  explicit _bstr_t(const VARIANT& value);  // VariantChangeType to VT_BSTR; throws _com_error
  _bstr_t& operator=(const _bstr_t&) noexcept = default;
  _bstr_t& operator=(_bstr_t&&) noexcept = default;
  _bstr_t& operator=(const wchar_t* text);

  operator const wchar_t*() const noexcept;  // null when empty, as the held BSTR
  const wchar_t* c_str() const noexcept;     // never null
  BSTR GetBSTR() const noexcept;             // the held BSTR (may be null)
  BSTR copy() const;                         // a new BSTR the caller frees
  UINT length() const noexcept;
  bool operator!() const noexcept { return length() == 0; }

  void Attach(BSTR text);   // takes ownership
  BSTR Detach();            // gives ownership away (copies if shared)

  _bstr_t& operator+=(const _bstr_t& other);
  friend _bstr_t operator+(const _bstr_t& a, const _bstr_t& b);
  friend bool operator==(const _bstr_t& a, const _bstr_t& b) noexcept;

 private:
  struct Holder;
  std::shared_ptr<Holder> m_data;
};

// -------------------------------------------------------------- _variant_t
// A VARIANT that clears itself. Failures throw _com_error.
class _variant_t : public tagVARIANT {
 public:
  _variant_t() noexcept;
  _variant_t(const VARIANT& value);              // VariantCopy
  _variant_t(const _variant_t& value);
  _variant_t(_variant_t&& value) noexcept;
  _variant_t(VARIANT& value, bool copy);         // copy == false takes the contents
  _variant_t(short value, VARTYPE vt = VT_I2);   // VT_I2 or VT_BOOL
  _variant_t(LONG value, VARTYPE vt = VT_I4);    // VT_I4 or VT_ERROR or VT_BOOL
  _variant_t(long value, VARTYPE vt = VT_I4);    // as LONG; DISP_E_OVERFLOW beyond 32 bits
  _variant_t(float value);
  _variant_t(double value, VARTYPE vt = VT_R8);  // VT_R8 or VT_DATE
  _variant_t(bool value);
  _variant_t(const wchar_t* text);               // VT_BSTR (null gives a null BSTR)
  _variant_t(const _bstr_t& text);
  _variant_t(IDispatch* object, bool addRef = true);
  _variant_t(IUnknown* object, bool addRef = true);
  _variant_t(CY value);
  ~_variant_t();

  _variant_t& operator=(const VARIANT& value);
  _variant_t& operator=(const _variant_t& value);
  _variant_t& operator=(_variant_t&& value) noexcept;

  void Clear();
  void ChangeType(VARTYPE vt, const _variant_t* src = nullptr);
  void Attach(VARIANT& value);   // takes the contents, value becomes VT_EMPTY
  VARIANT Detach();              // gives the contents away, this becomes VT_EMPTY
  VARIANT& GetVARIANT() noexcept { return *this; }
  VARIANT* GetAddress();         // clears, then gives the address for an out parameter

  // Extractors convert a copy (VariantChangeType); they throw on failure.
  operator short() const;
  operator LONG() const;
  operator double() const;
  operator bool() const;
  operator _bstr_t() const;
  operator IDispatch*() const;   // adds a reference for the caller
};

// -------------------------------------------------------------- _com_ptr_t
namespace qob::com {
template <class I>
struct InterfaceId;
template <>
struct InterfaceId<IUnknown> {
  static constexpr const IID& value = IID_IUnknown;
};
template <>
struct InterfaceId<IDispatch> {
  static constexpr const IID& value = IID_IDispatch;
};
}  // namespace qob::com

// A counted interface pointer. Constructing from a raw pointer adds a
// reference (the caller keeps its own); Attach takes one over.
template <class I>
class _com_ptr_t {
 public:
  _com_ptr_t() noexcept = default;
  _com_ptr_t(std::nullptr_t) noexcept {}
  _com_ptr_t(I* p, bool addRef = true) noexcept : m_p(p) {
    if (m_p && addRef) m_p->AddRef();
  }
  _com_ptr_t(const _com_ptr_t& other) noexcept : _com_ptr_t(other.m_p) {}
  _com_ptr_t(_com_ptr_t&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ~_com_ptr_t() { Release(); }

  _com_ptr_t& operator=(const _com_ptr_t& other) noexcept {
    _com_ptr_t copy(other);
    std::swap(m_p, copy.m_p);
    return *this;
  }
  _com_ptr_t& operator=(_com_ptr_t&& other) noexcept {
    _com_ptr_t moved(std::move(other));
    std::swap(m_p, moved.m_p);
    return *this;
  }
  _com_ptr_t& operator=(I* p) noexcept { return *this = _com_ptr_t(p); }

  // Creates an instance of a class by ProgID; returns the HRESULT.
  HRESULT CreateInstance(const wchar_t* progId, IUnknown* outer = nullptr, DWORD ctx = 0x17);

  void Attach(I* p) noexcept {
    Release();
    m_p = p;
  }
  I* Detach() noexcept { return std::exchange(m_p, nullptr); }
  void Release() noexcept {
    if (I* p = std::exchange(m_p, nullptr)) p->Release();
  }
  I* GetInterfacePtr() const noexcept { return m_p; }
  I** operator&() noexcept {
    Release();
    return &m_p;
  }
  I* operator->() const {
    if (!m_p) _com_issue_error(E_POINTER);
    return m_p;
  }
  I& operator*() const { return *operator->(); }
  operator I*() const noexcept { return m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }

 private:
  I* m_p = nullptr;
};

namespace qob::com {
HRESULT CreateInstanceByProgId(const wchar_t* progId, IUnknown* outer, DWORD ctx, REFIID riid,
                               void** ppv);
}

template <class I>
HRESULT _com_ptr_t<I>::CreateInstance(const wchar_t* progId, IUnknown* outer, DWORD ctx) {
  Release();
  return qob::com::CreateInstanceByProgId(progId, outer, ctx, qob::com::InterfaceId<I>::value,
                                          reinterpret_cast<void**>(&m_p));
}

using IUnknownPtr = _com_ptr_t<IUnknown>;
using IDispatchPtr = _com_ptr_t<IDispatch>;
