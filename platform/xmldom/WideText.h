#pragma once
// Conversions between libxml2's UTF-8 and wide text.

#include <libxml/xmlstring.h>

#include <string>
#include <string_view>

namespace qob::xmldom::detail {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
std::wstring FromXmlChar(const xmlChar* text);  // null gives ""

// Takes a libxml2 string and frees it.
std::wstring TakeXmlChar(xmlChar* text);

inline const xmlChar* Bad(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

}  // namespace qob::xmldom::detail
