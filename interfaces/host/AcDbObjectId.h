#pragma once
// Object identifiers and handles of the drawing database.
//
// An AcDbObjectId is a value: 0 is the null identifier; every object that
// enters a database gets a new number, unique in the process and never
// reused, so identifiers order by the time their objects entered a
// database. asOldId()/setFromOldId() give and take that number (what group
// code 160 of an extension record holds), and an ads_name holds it in [0].

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

#include "interfaces/host/AdeskTypes.h"
#include "interfaces/host/AcadStatus.h"

class AcDbDatabase;
class AcRxClass;

// A database handle: a 64-bit number, written in hexadecimal in files.
class AcDbHandle {
 public:
  constexpr AcDbHandle() = default;
  constexpr explicit AcDbHandle(std::uint64_t value) : m_value(value) {}
  explicit AcDbHandle(const wchar_t* hex);
  bool isNull() const { return m_value == 0; }
  std::uint64_t value() const { return m_value; }
  AcDbHandle& operator++() { ++m_value; return *this; }
  // Hexadecimal, upper case, no leading zeros ("0" for the null handle).
  std::wstring asString() const;
  void getIntoAsciiBuffer(wchar_t* buffer, std::size_t size) const;
  auto operator<=>(const AcDbHandle&) const = default;

 private:
  std::uint64_t m_value = 0;
};

class AcDbObjectId {
 public:
  constexpr AcDbObjectId() = default;
  static const AcDbObjectId kNull;

  bool isNull() const { return m_id == 0; }
  void setNull() { m_id = 0; }
  // Non-null and naming an object that still lives in a database
  // (erased objects included).
  bool isValid() const;
  bool isErased() const;
  bool isEffectivelyErased() const { return isErased(); }
  AcDbDatabase* database() const;
  AcRxClass* objectClass() const;
  AcDbHandle handle() const;
  Adesk::IntDbId asOldId() const { return m_id; }
  AcDbObjectId& setFromOldId(Adesk::IntDbId id) { m_id = id; return *this; }

  friend bool operator==(const AcDbObjectId& a, const AcDbObjectId& b) { return a.m_id == b.m_id; }
  friend auto operator<=>(const AcDbObjectId& a, const AcDbObjectId& b) { return a.m_id <=> b.m_id; }

 private:
  Adesk::IntDbId m_id = 0;
};

inline bool c5ObjIdIsLessThan(const AcDbObjectId& a, const AcDbObjectId& b) { return a < b; }
inline bool c5ObjIdIsEqualTo(const AcDbObjectId& a, const AcDbObjectId& b) { return a == b; }

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(const AcDbObjectId& id) const noexcept { return std::hash<std::int64_t>()(id.asOldId()); }
};

// Entity names (ads_name) and identifiers.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);
