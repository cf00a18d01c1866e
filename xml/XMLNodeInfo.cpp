// Node records: plain values, copied field by field.

#include "xml/XMLNodeInfo.h"

// Gives both node records their construction, copying and destruction. The level is the one member
// without a constructor of its own, so it is zeroed here.
CXMLNodeInfo::CXMLNodeInfo() : m_nLevel(0) {}
CXMLNodeInfo::CXMLNodeInfo(const CXMLNodeInfo& other) = default;
CXMLNodeInfo& CXMLNodeInfo::operator=(const CXMLNodeInfo& other) = default;
CXMLNodeInfo::~CXMLNodeInfo() = default;

CXMLNodeInfoEx::CXMLNodeInfoEx() : m_nLevel(0) {}

// Members are listed by hand, so a new field must be added both here and in operator=.
CXMLNodeInfoEx::CXMLNodeInfoEx(const CXMLNodeInfoEx& other)
    : m_strNodeName(other.m_strNodeName),
      m_arrAttributes(other.m_arrAttributes),
      m_strNodeValue(other.m_strNodeValue),
      m_strXPath(other.m_strXPath),
      m_nLevel(other.m_nLevel) {}

CXMLNodeInfoEx& CXMLNodeInfoEx::operator=(const CXMLNodeInfoEx& other) {
  if (this == &other) return *this;
  m_strNodeName = other.m_strNodeName;
  // Sized first so that each index written by the loop exists: with 3 attributes in other, i runs
  // from 0 to 2.
  m_arrAttributes.SetSize(other.m_arrAttributes.GetSize());
  for (int i = 0; i < other.m_arrAttributes.GetSize(); ++i) m_arrAttributes[i] = other.m_arrAttributes[i];
  m_strNodeValue = other.m_strNodeValue;
  m_strXPath = other.m_strXPath;
  m_nLevel = other.m_nLevel;
  return *this;
}

CXMLNodeInfoEx::~CXMLNodeInfoEx() = default;
