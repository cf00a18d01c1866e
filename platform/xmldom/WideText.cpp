#include "platform/xmldom/WideText.h"

#include <libxml/xmlmemory.h>

#include <cstring>

#include "interfaces/win32/CodePage.h"

namespace qob::xmldom::detail {

// The DOM's texts are UTF-8; the conversions are the Win32 layer's.
std::string ToUtf8(std::wstring_view text) { return qob::win32::WideToUtf8(text); }

std::wstring FromUtf8(std::string_view text) { return qob::win32::Utf8ToWide(text); }

std::wstring FromXmlChar(const xmlChar* text) {
  if (text == nullptr) return {};
  return FromUtf8(reinterpret_cast<const char*>(text));
}

std::wstring TakeXmlChar(xmlChar* text) {
  std::wstring out = FromXmlChar(text);
  if (text != nullptr) xmlFree(text);
  return out;
}

}  // namespace qob::xmldom::detail
