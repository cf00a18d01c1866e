#pragma once
// Selection filters: result-buffer lists tested against entities.

#include <vector>

#include "interfaces/host/Host.h"

namespace qob::host::detail {

class SelectionFilter {
 public:
  explicit SelectionFilter(const resbuf* filter);
  // False for a list whose -4 groups do not balance.
  bool valid() const { return m_valid; }
  bool matches(const AcDbEntity* entity) const;

 private:
  bool evalUntil(const AcDbEntity* e, std::size_t& i, const wchar_t* closer, int mode) const;
  bool evalTerm(const AcDbEntity* e, std::size_t& i) const;
  bool test(const AcDbEntity* e, const ResultValue& item, const std::wstring& op) const;
  std::vector<ResultValue> m_items;
  bool m_valid = true;
};

}  // namespace qob::host::detail
