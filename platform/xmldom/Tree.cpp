/*
 * Searches and edits libxml2 trees for the node handles. Removed nodes are not freed at once:
 * Detach unlinks a node, repairs its namespaces and marks it floating, and only then lets
 * FreeIfUnused decide. Attribute writes look for an existing attribute first and replace its text,
 * so that a handle to it stays valid.
 */
#include "platform/xmldom/Tree.h"

#include <libxml/parserInternals.h>
#include <libxml/xmlmemory.h>

#include "interfaces/xmldom/XmlDom.h"
#include "platform/xmldom/DocState.h"
#include "platform/xmldom/WideText.h"

namespace qob::xmldom::detail {

bool IsDocument(xmlNodePtr node) {
  return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

bool HasChildList(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE: return true;
    // An entity reference's children field points to the entity's declaration, not to content of
    // its own, so such nodes belong here.
    default: return false;
  }
}

std::string QualifiedName(xmlNodePtr node) {
  std::string name;
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    name = reinterpret_cast<const char*>(node->ns->prefix);
    name.push_back(':');
  }
  if (node->name != nullptr) name += reinterpret_cast<const char*>(node->name);
  return name;
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& qualifiedName) {
  for (xmlAttrPtr attr = element->properties; attr != nullptr; attr = attr->next) {
    if (attr->ns == nullptr || attr->ns->prefix == nullptr) {
      if (qualifiedName == reinterpret_cast<const char*>(attr->name)) return attr;
    } else if (QualifiedName(reinterpret_cast<xmlNodePtr>(attr)) == qualifiedName) {
      return attr;
    }
  }
  return nullptr;
}

void SetAttributeText(xmlAttrPtr attr, const std::string& value) {
  if (attr->children != nullptr) xmlFreeNodeList(attr->children);
  // Both ends are cleared before the allocation, which may fail and must not leave freed pointers
  // behind.
  attr->children = nullptr;
  attr->last = nullptr;
  xmlNodePtr text = xmlNewDocTextLen(attr->doc, reinterpret_cast<const xmlChar*>(value.data()),
                                     static_cast<int>(value.size()));
  if (text == nullptr) return;
  text->parent = reinterpret_cast<xmlNodePtr>(attr);
  attr->children = text;
  attr->last = text;
}

bool SetAttributeOf(xmlNodePtr element, const std::string& qualifiedName, const std::string& value) {
  const auto* name = reinterpret_cast<const xmlChar*>(qualifiedName.c_str());
  // xmlValidateName returns 0 for a valid name.
  if (qualifiedName.empty() || xmlValidateName(name, 0) != 0) return false;
  if (xmlAttrPtr attr = FindAttribute(element, qualifiedName)) {
    SetAttributeText(attr, value);
    return true;
  }
  const auto* text = reinterpret_cast<const xmlChar*>(value.c_str());
  const std::size_t colon = qualifiedName.find(':');
  if (colon != std::string::npos) {
    const std::string prefix = qualifiedName.substr(0, colon);
    xmlNsPtr ns = xmlSearchNs(element->doc, element, reinterpret_cast<const xmlChar*>(prefix.c_str()));
    if (ns != nullptr) {
      const std::string local = qualifiedName.substr(colon + 1);
      return xmlNewNsProp(element, ns, reinterpret_cast<const xmlChar*>(local.c_str()), text) != nullptr;
    }
  }
  // Also reached when the prefix is not declared: the whole name, colon included, is stored
  // without a namespace, and FindAttribute still finds it by that name.
  return xmlNewProp(element, name, text) != nullptr;
}

void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference) {
  child->parent = parent;
  // The reference must be a child of this parent. parent->last needs no change in this branch,
  // since the reference still follows the child.
  if (reference != nullptr) {
    child->next = reference;
    child->prev = reference->prev;
    if (reference->prev != nullptr) {
      reference->prev->next = child;
    } else {
      parent->children = child;
    }
    reference->prev = child;
  } else {
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last != nullptr) {
      parent->last->next = child;
    } else {
      parent->children = child;
    }
    parent->last = child;
  }
  // Runs after linking, so that declarations on the new ancestors can be found and reused.
  if (child->type == XML_ELEMENT_NODE) xmlReconciliateNs(child->doc, child);
}

void Detach(xmlNodePtr node) {
  xmlUnlinkNode(node);
  // The node may use a namespace declared on a former ancestor; this gives it a declaration within
  // its own subtree. FreeIfUnused must stay last, as the node may be gone after it.
  if (node->type == XML_ELEMENT_NODE) xmlReconciliateNs(node->doc, node);
  MarkFloating(node);
  FreeIfUnused(node);
}

void RemoveAllChildren(xmlNodePtr node) {
  while (node->children != nullptr) Detach(node->children);
}

}  // namespace qob::xmldom::detail

namespace qob::xmldom {

bool IsValidName(std::wstring_view name) {
  // The check below stops at a NUL, so without this test the name a, NUL, b would be judged as a
  // alone.
  if (name.empty() || name.find(L'\0') != std::wstring_view::npos) return false;
  const std::string utf8 = detail::ToUtf8(name);
  return xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.c_str()), 0) == 0;
}

}  // namespace qob::xmldom
