#pragma once
// CXMLDOMNode: a node of the process-wide XML document (or of a tree taken
// from it). An object without a node is an empty node: every operation on
// it gives false, 0, a null text or a handle to an empty node or list.
//
// Texts returned as wchar_t* live in storage owned by the library, one area
// per operation: the next call of the same operation overwrites them. Copy
// a text before calling that operation again.

#include <cstddef>
#include <vector>

#include "interfaces/com/ComSupport.h"
#include "interfaces/mfc/CStringArray.h"
#include "interfaces/xmldom/XmlDom.h"
#include "xml/AutoPtr.h"

class CXMLDOMNodes;

class CXMLDOMNode {
 public:
  CXMLDOMNode();
  CXMLDOMNode(qob::xmldom::Node node);
  CXMLDOMNode(const CXMLDOMNode& other);
  ~CXMLDOMNode();
  CXMLDOMNode& operator=(const CXMLDOMNode& other);
  // Refers to the handle's node; the handle is given back as the result.
  _auto_ptr<CXMLDOMNode> operator=(_auto_ptr<CXMLDOMNode> other);
  bool operator==(const CXMLDOMNode& other) const;
  bool operator!=(const CXMLDOMNode& other) const;

  qob::xmldom::Node GetNodePtr() const;

  // Node objects are created and deleted at every step of a walk; their
  // storage is recycled per thread.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // Navigation. The walking members step over everything that is not an
  // element.
  bool HasChildNodes();
  _auto_ptr<CXMLDOMNodes> GetChildrenNodes(const wchar_t* name);  // all children; the name is not used
  _auto_ptr<CXMLDOMNode> GetParentNode();
  _auto_ptr<CXMLDOMNode> GetFirstChildNode();
  _auto_ptr<CXMLDOMNode> GetLastChildNode();
  _auto_ptr<CXMLDOMNode> GetNextSiblingNode();
  _auto_ptr<CXMLDOMNode> GetPrevSiblingNode();
  _auto_ptr<CXMLDOMNode> GetFirstSiblingNode();
  _auto_ptr<CXMLDOMNode> GetLastSiblingNode();
  _auto_ptr<CXMLDOMNode> GetRoot();
  bool IsRootNode(const _auto_ptr<CXMLDOMNode>& node);
  // 1 for the root element, 2 for its children, ...; for a node outside
  // the root's tree, its depth below the topmost node it hangs from.
  int GetCurNodeLevel();
  int GetSiblingCount();
  wchar_t* GetNodeName();
  bool GetNodeName(wchar_t* buffer);
  _auto_ptr<CXMLDOMNode> GetChildNode(const wchar_t* expression);
  _auto_ptr<CXMLDOMNode> GetChildNodeByPath(const wchar_t* path);
  // Splits a path at spaces and slashes. The pieces stay valid until the
  // next call of _ParseXPath.
  bool _ParseXPath(const wchar_t* path, std::vector<wchar_t*>& names);

  bool IsChildNodeExist(const wchar_t* name);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* text);
  bool IsChildNodeExist(const wchar_t* name, _auto_ptr<CXMLDOMNode>& child);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* text, _auto_ptr<CXMLDOMNode>& child);
  bool IsChildNodeExist(const wchar_t* name, const int& text, _auto_ptr<CXMLDOMNode>& child);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const wchar_t* value);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const wchar_t* value,
                        _auto_ptr<CXMLDOMNode>& child);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const double& value);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const double& value,
                        _auto_ptr<CXMLDOMNode>& child);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const int& value);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const int& value,
                        _auto_ptr<CXMLDOMNode>& child);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const bool& value);
  bool IsChildNodeExist(const wchar_t* name, const wchar_t* attribute, const bool& value,
                        _auto_ptr<CXMLDOMNode>& child);

  // Values: the text of a node without element children. Leading spaces of
  // a written value are stored as U+001F.
  wchar_t* GetNodeValue();
  double GetNodeValueToDouble();
  int GetNodeValueToInt();
  bool GetNodeValueToBool();
  bool SetNodeValue(const wchar_t* text);
  bool SetNodeValue(const double& value);
  bool SetNodeValue(const int& value);
  bool SetNodeValue(const bool& value);
  bool DeleteNodeValue();
  bool SetNodeTabValue(const wchar_t* text);

  // Attributes.
  long GetAttributeNum();
  wchar_t* GetAttributeName(int index);
  bool GetAttributeName(wchar_t* buffer, int index);
  wchar_t* GetAttributeValue(const wchar_t* name);
  bool GetAttributeValue(const wchar_t* name, wchar_t* buffer);
  double GetAttributeValueToDouble(const wchar_t* name);
  int GetAttributeValueToInt(const wchar_t* name);
  bool GetAttributeValueToBool(const wchar_t* name);
  bool SetAttributeValue(const wchar_t* name, const wchar_t* value);
  bool SetAttributeValue(const wchar_t* name, const double& value);
  bool SetAttributeValue(const wchar_t* name, const int& value);
  bool SetAttributeValue(const wchar_t* name, const long& value);
  bool SetAttributeValue(const wchar_t* name, const bool& value);
  bool DelAttributeNode(const wchar_t* name);
  bool IsAttributeExist(const wchar_t* name, const wchar_t* value);
  bool IsAttributeExist(const wchar_t* name, const double& value);
  bool IsAttributeExist(const wchar_t* name, const int& value);
  bool IsAttributeExist(const wchar_t* name, const bool& value);

  // Editing.
  bool AppendNode(const _auto_ptr<CXMLDOMNode>& node);
  bool AppendNode(const _auto_ptr<CXMLDOMNode>& node, _auto_ptr<CXMLDOMNode>& appended);
  bool InsertBefore(const _auto_ptr<CXMLDOMNode>& node);
  bool InsertBefore(const _auto_ptr<CXMLDOMNode>& node, _auto_ptr<CXMLDOMNode>& inserted);
  bool InsertAfter(const _auto_ptr<CXMLDOMNode>& node);
  bool InsertAfter(const _auto_ptr<CXMLDOMNode>& node, _auto_ptr<CXMLDOMNode>& inserted);
  bool DeleteNode();
  bool DeleteChildrenNodes();
  bool CloneNode(_auto_ptr<CXMLDOMNode>& copy, bool deep);

  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                    const wchar_t* value);
  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                    const double& value);
  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                    const int& value);
  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                    const bool& value);
  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const double& text, const wchar_t* attribute,
                                    const wchar_t* value);
  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const int& text, const wchar_t* attribute,
                                    const wchar_t* value);
  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const bool& text, const wchar_t* attribute,
                                    const wchar_t* value);
  _auto_ptr<CXMLDOMNode> AppendNode(const wchar_t* tag, const CStringArray& attributes, const CStringArray& values,
                                    const wchar_t* text);
  _auto_ptr<CXMLDOMNode> AppendNodeEx(const wchar_t* tag, const wchar_t* text, const wchar_t* attribute,
                                      const wchar_t* value);

 private:
  friend struct CXMLDOMNodeTestAccess;  // the tests' way to the text conversions below

  bool _GetValue(wchar_t* buffer);
  wchar_t* _GetValue();
  bool _SetValue(const wchar_t* text);
  static wchar_t* _DoubleToString(const double& value);
  static CString _VariantToString(const _variant_t& value);

  // Helpers of the members above.
  bool _ValueText(std::wstring& text);
  CString _AttributeText(const wchar_t* name);  // getAttribute through the variant conversion
  bool _FindChild(const wchar_t* name, const wchar_t* text, const wchar_t* attribute, const wchar_t* value,
                  _auto_ptr<CXMLDOMNode>* child);
  bool _Insert(const _auto_ptr<CXMLDOMNode>& node, bool after, _auto_ptr<CXMLDOMNode>* inserted);
  _auto_ptr<CXMLDOMNode> _AppendElement(const wchar_t* tag, const wchar_t* text);

  qob::xmldom::Node m_pNode;
};
