#pragma once
// CParaseCfgFile: reads an INI-style configuration file with the profile
// calls, and classifies texts by the keyword lists of a section.
//
// A keyword section lists type names as keys, each with keywords separated
// by '|':
//   [RoomType]
//   Bedroom=bedroom|master bedroom
// The file is read anew by every call; nothing is cached. A missing file,
// section or key gives an empty result.

#include <map>
#include <vector>

#include "interfaces/mfc/CString.h"

class CParaseCfgFile {
 public:
  CParaseCfgFile(CString strCfgPath);
  CParaseCfgFile(const CParaseCfgFile& other);
  CParaseCfgFile& operator=(const CParaseCfgFile& other);
  ~CParaseCfgFile();

  // The value of the key in the section: at most 259 characters, one pair of
  // quotes around it removed; empty when missing.
  CString GetTypeValue(CString strSection, CString strKey);

  // Every entry of the section as key -> value, keys ordered by UTF-16 code
  // units. An entry is split at '=': with several, the key is the text
  // between the last two and the value the text after the last; without
  // one, the key is empty. Neither is trimmed. The first entry of a key
  // wins. Only the section's first 2048 characters are read.
  std::map<CString, CString> GetKeysValues(const wchar_t* szSection);

  // The pieces of the text between separators. The text is trimmed; each
  // piece keeps the blanks that stood before its separator, while the text
  // after a separator is trimmed at its start. Empty pieces stay; a text of
  // blanks gives no pieces. An empty separator gives the trimmed text as
  // the only piece.
  std::vector<CString> SplitString(const CString& strText, const CString& strSeparator);

  // The first type, in key order, with a keyword that equals the text
  // (bExact) or occurs in it (case-sensitive; an empty keyword occurs in
  // every text). Sets strType and gives true when one is found; otherwise
  // gives false and leaves strType unchanged.
  bool GetMainType(CString strSection, CString strText, CString& strType, bool bExact);

 private:
  CString m_strCfgPath;
};
