#pragma once
// Makes handles from libxml2 pointers inside the adapter.

#include "interfaces/xmldom/XmlDom.h"

#include <libxml/tree.h>

namespace qob::xmldom {

struct Access {
  static Node Wrap(xmlNodePtr node) { return Node(node); }
  static Document Wrap(xmlDocPtr doc) { return Document(doc); }
};

}  // namespace qob::xmldom
