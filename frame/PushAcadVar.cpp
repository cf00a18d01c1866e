// The system-variable guard of the module's LISP functions.

#include "interfaces/host/Editor.h"
#include "interfaces/kernel/Commands.h"
#include "interfaces/kernel/ResultBuffer.h"

namespace {
// The saved value of a variable that cannot be read as a 16-bit integer.
constexpr int kUnreadValue = 80;
}  // namespace

template <>
TPushAcadVar<int, 0>::TPushAcadVar(const wchar_t* name) : m_strName(name), m_value(kUnreadValue) {
  resbuf value{};
  value.restype = RTNONE;
  if (acedGetVar(name, &value) == RTNORM && value.restype == RTSHORT) m_value = value.resval.rint;
  if (value.restype == RTSTR) acutDelString(value.resval.rstring);
  acedSetVar(name, TGroups(0));
}

template <>
TPushAcadVar<int, 0>::~TPushAcadVar() {
  acedSetVar(m_strName, TGroups(m_value));
}
