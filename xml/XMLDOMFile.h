#pragma once
// The XML document library: one XML document per process, held by
// CXMLDOMFile, with its nodes and node lists handed out as CXMLDOMNode and
// CXMLDOMNodes objects in single-owner _auto_ptr handles.
//
// All CXMLDOMFile objects share the same document and file name. Opening,
// creating and saving replace the document; node objects taken before still
// reach the tree they came from, but no longer the process-wide document.

#include <utility>

#include "interfaces/kernel/TArray.h"
#include "interfaces/mfc/CString.h"
#include "interfaces/xmldom/XmlDom.h"
#include "xml/AutoPtr.h"
#include "xml/XMLDOMNode.h"
#include "xml/XMLDOMNodes.h"
#include "xml/XMLNodeInfo.h"

class CXMLDOMFile {
 public:
  // Initialises COM for the thread (throws its error code as a long when
  // that fails), then releases the process-wide document.
  CXMLDOMFile();
  CXMLDOMFile(const CXMLDOMFile& other);
  CXMLDOMFile& operator=(const CXMLDOMFile& other);
  // Frees the file name, releases the document and ends COM for the thread.
  virtual ~CXMLDOMFile();

  static bool Open(const wchar_t* path);
  static bool CreateNewXMLDoc(const wchar_t* path, const wchar_t* declaration, const wchar_t* rootTag,
                              const TArray<std::pair<CString, CString>>& attributes);
  // Saves with indentation behind a UTF-8 declaration, to the path or (when
  // it is null) to the file that was opened or created.
  static bool Save(const wchar_t* path = nullptr);
  static bool IsFileExist(const wchar_t* path);
  static wchar_t* GetXMLFileName();

  CString GetVersion();
  CString GetCodeVersion();
  qob::xmldom::Document GetPtr();
  _auto_ptr<CXMLDOMNode> GetRoot();
  _auto_ptr<CXMLDOMNode> SelectSingleNode(const wchar_t* expression);
  _auto_ptr<CXMLDOMNodes> SelectNodes(const wchar_t* expression);
  _auto_ptr<CXMLDOMNodes> GetNodesByTagName(const wchar_t* tag);

  // Paths and lookups.
  _auto_ptr<CXMLDOMNode> SelectNodeByAttribute(const wchar_t* path, const wchar_t* attribute, const wchar_t* value);
  bool IsRootNode(const _auto_ptr<CXMLDOMNode>& node);
  void GetCurNodeXPath(const _auto_ptr<CXMLDOMNode>& node, CString& path);
  void GetNoteAttriPath(const _auto_ptr<CXMLDOMNode>& node, const CString& attribute, CString& path);
  _auto_ptr<CXMLDOMNode> GetAssignNode(const wchar_t* tag, const wchar_t* value);

  static qob::xmldom::Document m_pXMLDOMDocument;  // null when no document is open
  static wchar_t* m_strFileName;                   // null when there is none
};
