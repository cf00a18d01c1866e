// CParaseCfgFile: profile reading, entry splitting and keyword matching.

#include "config/ParaseCfgFile.h"

#include <string_view>
#include <utility>

#include "interfaces/win32/Profile.h"

namespace {

constexpr DWORD kValueBufferSize = 260;
constexpr DWORD kSectionBufferSize = 2048;

// Splits one "key=value" entry: each '=' ends a key piece, so the key is
// the text between the last two '=' and the value the text after the last.
std::pair<CString, CString> SplitEntry(std::wstring_view entry) {
  std::size_t pieceStart = 0;
  std::wstring_view key;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (entry[i] == L'=') {
      key = entry.substr(pieceStart, i - pieceStart);
      pieceStart = i + 1;
    }
  }
  return {CString(key), CString(entry.substr(pieceStart))};
}

}  // namespace

CParaseCfgFile::CParaseCfgFile(CString strCfgPath) : m_strCfgPath(std::move(strCfgPath)) {}

CParaseCfgFile::CParaseCfgFile(const CParaseCfgFile& other) = default;

CParaseCfgFile& CParaseCfgFile::operator=(const CParaseCfgFile& other) = default;

CParaseCfgFile::~CParaseCfgFile() = default;

CString CParaseCfgFile::GetTypeValue(CString strSection, CString strKey) {
  CString value;
  GetPrivateProfileStringW(strSection, strKey, L"", value.GetBuffer(kValueBufferSize),
                           kValueBufferSize, m_strCfgPath);
  value.ReleaseBuffer();
  return value;
}

std::map<CString, CString> CParaseCfgFile::GetKeysValues(const wchar_t* szSection) {
  std::map<CString, CString> entries;
  std::wstring buffer(kSectionBufferSize, L'\0');
  GetPrivateProfileSectionW(szSection, buffer.data(), kSectionBufferSize, m_strCfgPath);
  if (buffer[0] == L'\0') return entries;

  // The block holds zero-terminated entries and ends with an empty one; the
  // profile call always leaves that ending zero inside the buffer.
  std::size_t start = 0;
  while (start < buffer.size() && buffer[start] != L'\0') {
    const std::size_t end = buffer.find(L'\0', start);
    entries.insert(SplitEntry(std::wstring_view(buffer).substr(start, end - start)));
    start = end + 1;
  }
  return entries;
}

std::vector<CString> CParaseCfgFile::SplitString(const CString& strText,
                                                 const CString& strSeparator) {
  std::vector<CString> pieces;
  CString rest = strText;
  rest.Trim();
  if (rest.IsEmpty()) return pieces;
  if (strSeparator.IsEmpty()) {
    pieces.push_back(rest);
    return pieces;
  }
  const int separatorLength = strSeparator.GetLength();
  for (int p = rest.Find(strSeparator); p >= 0; p = rest.Find(strSeparator)) {
    pieces.push_back(rest.Left(p));
    rest = rest.Mid(p + separatorLength);
    rest.Trim();
  }
  pieces.push_back(rest);
  return pieces;
}

bool CParaseCfgFile::GetMainType(CString strSection, CString strText, CString& strType,
                                 bool bExact) {
  const std::wstring& text = strText.str();
  for (const auto& [type, keywords] : GetKeysValues(strSection)) {
    for (const CString& keyword : SplitString(keywords, L"|")) {
      const bool matches =
          bExact ? keyword.str() == text : text.find(keyword.str()) != std::wstring::npos;
      if (matches) {
        strType = type;
        return true;
      }
    }
  }
  return false;
}
