#pragma once
// CXMLDOMNodes: a node list of the process-wide XML document.

#include "interfaces/xmldom/XmlDom.h"
#include "xml/AutoPtr.h"

class CXMLDOMNode;

class CXMLDOMNodes {
 public:
  CXMLDOMNodes();
  CXMLDOMNodes(qob::xmldom::NodeList list);
  CXMLDOMNodes(const CXMLDOMNodes& other);
  ~CXMLDOMNodes();
  CXMLDOMNodes& operator=(const CXMLDOMNodes& other);
  // Refers to the handle's list; the handle is given back as the result.
  _auto_ptr<CXMLDOMNodes> operator=(_auto_ptr<CXMLDOMNodes> other);
  bool operator==(const CXMLDOMNodes& other) const;
  bool operator!=(const CXMLDOMNodes& other) const;

  qob::xmldom::NodeList GetNodeListPtr() const;

  // Counting and indexing by position see only the elements of the list;
  // looking up by name sees every node.
  int GetCount();
  _auto_ptr<CXMLDOMNode> GetItem(int index);
  _auto_ptr<CXMLDOMNode> operator[](int index);
  _auto_ptr<CXMLDOMNode> GetItem(const wchar_t* name);
  _auto_ptr<CXMLDOMNode> operator[](const wchar_t* name);

 private:
  qob::xmldom::NodeList m_pNodeList;
};
