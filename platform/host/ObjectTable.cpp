// The object table, identifiers and handles.

#include <cwctype>
#include <sstream>

#include "platform/host/Internal.h"

namespace qob::host::detail {

// Turns integer ids into live object pointers and converts ids and handles to and from their
// outside forms. The id queries go through Lookup into one process-wide map, so a null or
// unregistered id gets a neutral answer instead of a dereference. Handles are read and printed as
// hexadecimal text, while an ads_name carries the id's integer in its first slot. Text comparison
// folds only a to z, so the result does not depend on the locale.
std::wstring Upper(std::wstring_view text) {
  std::wstring out(text);
  for (wchar_t& c : out)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return out;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b) { return Upper(a) == Upper(b); }

// Built on the first call, so other static initialisers may use it, and never destroyed, so it can
// still be read while the process shuts down.
std::unordered_map<std::int64_t, AcDbObject*>& ObjectTable() {
  static auto* table = new std::unordered_map<std::int64_t, AcDbObject*>;  // lives for the process
  return *table;
}

// Increments before returning, so the first serial is 1 and 0 is never handed out.
std::int64_t NextObjectSerial() {
  static std::int64_t serial = 0;
  return ++serial;
}

AcDbObject* Lookup(AcDbObjectId id) {
  if (id.isNull()) return nullptr;
  auto& table = ObjectTable();
  auto it = table.find(id.asOldId());
  return it == table.end() ? nullptr : it->second;
}

}  // namespace qob::host::detail

using qob::host::detail::Lookup;

const AcDbObjectId AcDbObjectId::kNull;

bool AcDbObjectId::isValid() const { return Lookup(*this) != nullptr; }

// False also covers an id with no table entry. Ask isValid() first when the difference matters; an
// erased object that still has its entry counts as valid.
bool AcDbObjectId::isErased() const {
  AcDbObject* obj = Lookup(*this);
  return obj && obj->isErased();
}

AcDbDatabase* AcDbObjectId::database() const {
  AcDbObject* obj = Lookup(*this);
  return obj ? obj->database() : nullptr;
}

AcRxClass* AcDbObjectId::objectClass() const {
  AcDbObject* obj = Lookup(*this);
  return obj ? obj->isA() : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
  AcDbObject* obj = Lookup(*this);
  return obj ? obj->handle() : AcDbHandle();
}

AcDbHandle::AcDbHandle(const wchar_t* hex) {
  m_value = 0;
  if (!hex) return;
  for (const wchar_t* p = hex; *p; ++p) {
    wchar_t c = static_cast<wchar_t>(std::towupper(*p));
    int digit = (c >= L'0' && c <= L'9') ? c - L'0' : ((c >= L'A' && c <= L'F') ? c - L'A' + 10 : -1);
    // One bad character voids the whole text, so "1G" gives 0, the same as null or empty input.
    if (digit < 0) {
      m_value = 0;
      return;
    }
    // The most significant digit comes first: "1F" gives 1, then 1 * 16 + 15 = 31.
    m_value = m_value * 16 + static_cast<std::uint64_t>(digit);
  }
}

std::wstring AcDbHandle::asString() const {
  std::wostringstream out;
  out << std::hex << std::uppercase << m_value;
  return out.str();
}

void AcDbHandle::getIntoAsciiBuffer(wchar_t* buffer, std::size_t size) const {
  if (!buffer || size == 0) return;
  std::wstring s = asString();
  // size counts the terminator, so "1F3" in a buffer of 3 is cut to "1F".
  std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
  s.copy(buffer, n);
  buffer[n] = 0;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id.setNull();
  if (!name) return Acad::eInvalidAdsName;
  id.setFromOldId(name[0]);
  // The integer comes from the caller, so it counts only if the table knows it. Otherwise id goes
  // back to null before the error is returned.
  if (!id.isValid()) {
    id.setNull();
    return Acad::eInvalidAdsName;
  }
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id) {
  // Both slots are written even for a null id; only the status reports it.
  name[0] = id.asOldId();
  name[1] = 0;
  return id.isNull() ? Acad::eNullObjectId : Acad::eOk;
}
