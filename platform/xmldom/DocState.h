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
inline void RetainNode(xmlNodePtr node, DocState* state);
inline void ReleaseNode(xmlNodePtr node, DocState* state);

// A node that now hangs in no tree: it is kept while a handle refers to it
// or to one of its descendants, and freed when the last such handle goes.
void MarkFloating(xmlNodePtr node);
// A floating node that was put into a tree again.
void MarkAttached(xmlNodePtr node);
// Frees the floating subtree that holds the node when no handle refers
// into it any more.
void FreeIfUnused(xmlNodePtr node);
void FreeIfUnused(xmlNodePtr node, DocState* state);
void Touch(xmlDocPtr doc);  // a tree edit happened

// The count of node handles lives in the node's _private pointer field
// (the document node's holds the state, so handles to it count on the
// document only). The state is passed in so that a step of a walk touches
// no more of the node than its first cache line.
inline bool IsDocumentNode(xmlNodePtr node) {
  return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}
inline std::intptr_t CountOf(xmlNodePtr node) { return reinterpret_cast<std::intptr_t>(node->_private); }
inline void AddCount(xmlNodePtr node, std::intptr_t delta) {
  node->_private = reinterpret_cast<void*>(CountOf(node) + delta);
}

inline void RetainNode(xmlNodePtr node, DocState* state) {
  if (!IsDocumentNode(node)) AddCount(node, 1);
  ++state->handles;
}

inline void ReleaseNode(xmlNodePtr node, DocState* state) {
  if (!IsDocumentNode(node)) {
    AddCount(node, -1);
    if (CountOf(node) == 0 && !state->floating.empty()) FreeIfUnused(node, state);
  }
  if (state->handles == 1) {
    ReleaseDoc(node->doc);
  } else {
    --state->handles;
  }
}

}  // namespace qob::xmldom::detail
