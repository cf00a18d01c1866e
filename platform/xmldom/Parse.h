#pragma once
// Secure parsing into libxml2 documents.

#include <libxml/tree.h>

#include <string>

namespace qob::xmldom::detail {

// Prepares libxml2 once per process: GB2312 read as GBK, and an external
// entity loader that refuses everything while our parser runs.
void InitLibrary();

// Parses UTF-8 text (the encoding declaration is not looked at). Null when
// the text is not well-formed or has a document type declaration.
xmlDocPtr ParseUtf8(std::string text, bool preserveWhiteSpace);

// Whether the text is the data of a well-formed XML declaration (what
// stands between "<?xml" and "?>": a version, then optionally an encoding
// and standalone). The encoding's name is not looked up.
bool IsDeclarationData(const std::string& data);

// xml:space of the element: 1 preserve, 0 default, -1 not given.
int SpaceOf(xmlNodePtr element);

// Drops whitespace-only text nodes below the node, except where
// xml:space="preserve" is in effect.
void DropWhitespace(xmlNodePtr node, bool preserve);

}  // namespace qob::xmldom::detail
