// Handle counting and the lifetime of detached nodes.

#include "platform/xmldom/DocState.h"

#include <cstdint>

namespace qob::xmldom::detail {
namespace {

xmlNodePtr TopOf(xmlNodePtr node) {
  while (node->parent != nullptr) node = node->parent;
  return node;
}

// Whether any handle refers to the node, its attributes or its descendants.
bool InUse(xmlNodePtr node) {
  if (CountOf(node) != 0) return true;  // never called on the document node
  if (node->type == XML_ELEMENT_NODE) {
    for (xmlAttrPtr attr = node->properties; attr != nullptr; attr = attr->next) {
      if (InUse(reinterpret_cast<xmlNodePtr>(attr))) return true;
    }
  }
  if (node->type == XML_ENTITY_REF_NODE) return false;  // children belong to the entity
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (InUse(child)) return true;
  }
  return false;
}

void FreeTree(xmlNodePtr node) {
  if (node->type == XML_ATTRIBUTE_NODE) {
    xmlFreeProp(reinterpret_cast<xmlAttrPtr>(node));
  } else {
    xmlFreeNode(node);
  }
}

}  // namespace

DocState* StateOf(xmlDocPtr doc) { return static_cast<DocState*>(doc->_private); }

void Adopt(xmlDocPtr doc) {
  if (doc->_private == nullptr) doc->_private = new DocState();
}

void RetainDoc(xmlDocPtr doc) { ++StateOf(doc)->handles; }

void ReleaseDoc(xmlDocPtr doc) {
  DocState* state = StateOf(doc);
  if (--state->handles > 0) return;
  for (xmlNodePtr node : state->floating) {
    if (node->parent == nullptr) FreeTree(node);
  }
  delete state;
  doc->_private = nullptr;
  xmlFreeDoc(doc);
}

void MarkFloating(xmlNodePtr node) {
  StateOf(node->doc)->floating.insert(node);
}

void MarkAttached(xmlNodePtr node) {
  StateOf(node->doc)->floating.erase(node);
}

void FreeIfUnused(xmlNodePtr node) { FreeIfUnused(node, StateOf(node->doc)); }

void FreeIfUnused(xmlNodePtr node, DocState* state) {
  if (state->floating.empty() || IsDocumentNode(node)) return;  // nothing hangs outside the tree
  xmlNodePtr top = TopOf(node);
  if (IsDocumentNode(top) || InUse(top)) return;
  if (state->floating.erase(top) == 0) return;  // not ours to free
  FreeTree(top);
}

void Touch(xmlDocPtr doc) { ++StateOf(doc)->generation; }

}  // namespace qob::xmldom::detail
