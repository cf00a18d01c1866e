#pragma once
// Plain records that callers fill with what they know of an XML node.

#include <utility>

#include "interfaces/kernel/TArray.h"
#include "interfaces/mfc/CString.h"

class CXMLNodeInfo {
 public:
  CXMLNodeInfo();
  CXMLNodeInfo(const CXMLNodeInfo& other);
  CXMLNodeInfo& operator=(const CXMLNodeInfo& other);
  ~CXMLNodeInfo();

  CString m_strNodeName;
  CString m_strNodeValue;
  CString m_strAttriName;
  CString m_strAttriValue;
  CString m_strXPath;
  int m_nLevel;
};

class CXMLNodeInfoEx {
 public:
  CXMLNodeInfoEx();
  CXMLNodeInfoEx(const CXMLNodeInfoEx& other);
  CXMLNodeInfoEx& operator=(const CXMLNodeInfoEx& other);
  ~CXMLNodeInfoEx();

  CString m_strNodeName;
  TArray<std::pair<CString, CString>> m_arrAttributes;  // name, value
  CString m_strNodeValue;
  CString m_strXPath;
  int m_nLevel;
};
