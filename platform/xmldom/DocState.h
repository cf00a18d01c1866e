#pragma once
// Book-keeping of one libxml2 document behind the handles: the number of
// handles that keep it, the nodes that hang in no tree (created, removed or
// cloned), and a change counter for the live child lists.
//
// Each xmlNode's _private field counts the node handles that refer to it;
// the xmlDoc's _private field points to the DocState.

#include <libxml/tree.h>

#include <cstdint>
#include <unordered_set>

namespace qob::xmldom::detail {

struct DocState {
  long handles = 0;                         // document and node handles
  std::uint64_t generation = 0;             // changed by every tree edit
  std::unordered_set<xmlNodePtr> floating;  // roots of detached subtrees
};

DocState* StateOf(xmlDocPtr doc);
// Gives a parsed or created document its state (handles 0).
void Adopt(xmlDocPtr doc);

// Handle counting.
void RetainDoc(xmlDocPtr doc);
void ReleaseDoc(xmlDocPtr doc);
void RetainNode(xmlNodePtr node);
void ReleaseNode(xmlNodePtr node);

// A node that now hangs in no tree: it is kept while a handle refers to it
// or to one of its descendants, and freed when the last such handle goes.
void MarkFloating(xmlNodePtr node);
// A floating node that was put into a tree again.
void MarkAttached(xmlNodePtr node);
// Frees the floating subtree that holds the node when no handle refers
// into it any more.
void FreeIfUnused(xmlNodePtr node);
void Touch(xmlDocPtr doc);  // a tree edit happened

}  // namespace qob::xmldom::detail
