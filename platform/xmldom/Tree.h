#pragma once
// Tree helpers shared by the node operations. Nodes are linked and unlinked
// by hand so that libxml2 never merges or frees a node a handle may hold.

#include <libxml/tree.h>

#include <string>

namespace qob::xmldom::detail {

bool IsDocument(xmlNodePtr node);
// Whether the node's children field holds child nodes we show.
bool HasChildList(xmlNodePtr node);
// prefix:name of an element or attribute.
std::string QualifiedName(xmlNodePtr node);
xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& qualifiedName);
bool SetAttributeOf(xmlNodePtr element, const std::string& qualifiedName, const std::string& value);
// The attribute's value becomes the text (no entity parsing).
void SetAttributeText(xmlAttrPtr attr, const std::string& value);

// Puts the detached child before the reference (null: at the end).
void LinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr reference);
// Takes the node out of its tree; it floats until its handles are gone.
void Detach(xmlNodePtr node);
// Detaches every child of the node.
void RemoveAllChildren(xmlNodePtr node);

}  // namespace qob::xmldom::detail
