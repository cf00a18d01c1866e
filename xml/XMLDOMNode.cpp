// CXMLDOMNode: construction, comparison and navigation.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <memory>

#include "xml/XMLDOMFile.h"
#include "xml/XMLInternal.h"

using qob::xml::Catching;
using qob::xmldom::Node;
using qob::xmldom::NodeType;

namespace {

_auto_ptr<CXMLDOMNode> Handle(Node node) { return _auto_ptr<CXMLDOMNode>(new CXMLDOMNode(std::move(node))); }

// Goes through the node's own document, not the process-wide one, so it also works for nodes of a
// document that has since been replaced.
Node RootOf(const Node& node) {
  if (node.IsNull()) return {};
  return node.OwnerDocument().DocumentElement();
}

// Blocks of deleted node objects, reused by the next ones. The cache
// serves one thread, the first that deletes a node object (the host's main
// thread, where callers work); other threads allocate as usual. It is
// trivially destructible, so that node objects deleted late in the
// process's end still find it; a companion object frees the cached blocks
// at the end and closes the cache.
struct NodeBlocks {
  static constexpr int kKept = 1024;
  // A stack: the entries below count are free blocks, and the last one stored is reused first.
  void* free[kKept];
  int count;
  bool closed;
};
NodeBlocks g_blocks{};
// Zero means that no thread has claimed the cache yet; once set, the owner is not changed.
std::atomic<std::uintptr_t> g_cacheThread{0};

// An identity of the calling thread: its thread-control block.
std::uintptr_t ThisThread() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__))
  return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer());
#else
  return static_cast<std::uintptr_t>(pthread_self());
#endif
}

// The first caller claims the cache, whether it is allocating or deleting. If two threads race,
// the exchange succeeds for one and the other gets false. A relaxed load is enough because a
// thread only looks for its own identity.
bool OnCacheThread() {
  const std::uintptr_t self = ThisThread();
  std::uintptr_t owner = g_cacheThread.load(std::memory_order_relaxed);
  if (owner == self) return true;
  return owner == 0 && g_cacheThread.compare_exchange_strong(owner, self);
}

struct NodeBlocksCleaner {
  NodeBlocksCleaner() = default;
  NodeBlocksCleaner(const NodeBlocksCleaner&) = delete;
  NodeBlocksCleaner& operator=(const NodeBlocksCleaner&) = delete;
  // Closing sends later deletions straight to the heap, and the zero count keeps later allocations
  // from receiving a block freed here.
  ~NodeBlocksCleaner() {
    g_blocks.closed = true;
    for (int i = 0; i < g_blocks.count; ++i) ::operator delete(g_blocks.free[i]);
    g_blocks.count = 0;
  }
};
NodeBlocksCleaner g_cleaner;

}  // namespace

void* CXMLDOMNode::operator new(std::size_t size) {
  // The size test keeps larger derived objects out of blocks made for this class. The thread is
  // checked before count, which has no lock.
  if (size == sizeof(CXMLDOMNode) && OnCacheThread() && g_blocks.count > 0) return g_blocks.free[--g_blocks.count];
  return ::operator new(size);
}

void CXMLDOMNode::operator delete(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size != sizeof(CXMLDOMNode) || g_blocks.closed || g_blocks.count == NodeBlocks::kKept || !OnCacheThread()) {
    ::operator delete(block);
    return;
  }
  // Each block came from the global operator new at this same size, so one allocated on another
  // thread can be kept here too.
  g_blocks.free[g_blocks.count++] = block;
}

CXMLDOMNode::CXMLDOMNode() = default;
CXMLDOMNode::CXMLDOMNode(Node node) : m_pNode(std::move(node)) {}
CXMLDOMNode::CXMLDOMNode(const CXMLDOMNode& other) = default;
CXMLDOMNode::~CXMLDOMNode() = default;

CXMLDOMNode& CXMLDOMNode::operator=(const CXMLDOMNode& other) {
  m_pNode = other.m_pNode;
  return *this;
}

// The parameter takes over the caller's handle, which becomes null; the returned handle owns the
// object next, and discarding it deletes the object. A null handle clears this node.
_auto_ptr<CXMLDOMNode> CXMLDOMNode::operator=(_auto_ptr<CXMLDOMNode> other) {
  m_pNode = other.get() != nullptr ? other->m_pNode : Node();
  return other;
}

// Compares the wrapped nodes, not the objects: each navigation call creates a new object, even for
// the same element.
bool CXMLDOMNode::operator==(const CXMLDOMNode& other) const { return m_pNode == other.m_pNode; }
bool CXMLDOMNode::operator!=(const CXMLDOMNode& other) const { return !(*this == other); }

Node CXMLDOMNode::GetNodePtr() const { return m_pNode; }

bool CXMLDOMNode::HasChildNodes() {
  return m_pNode.HasElementChild();
}

// The name does not filter the list.
_auto_ptr<CXMLDOMNodes> CXMLDOMNode::GetChildrenNodes(const wchar_t* /*name*/) {
  return _auto_ptr<CXMLDOMNodes>(new CXMLDOMNodes(m_pNode.ChildNodes()));
}

// In the DOM the parent of the root element is the document node, so code that climbs must test
// for the root before taking the parent.
_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetParentNode() { return Handle(m_pNode.Parent()); }

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetFirstChildNode() { return Handle(m_pNode.FirstElementChild()); }

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetLastChildNode() { return Handle(m_pNode.LastElementChild()); }

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetNextSiblingNode() {
  return Handle(m_pNode.NextElementSibling());
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetPrevSiblingNode() {
  return Handle(m_pNode.PreviousElementSibling());
}

// Goes through the parent, so a first child gets itself back.
_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetFirstSiblingNode() {
  return Handle(m_pNode.Parent().FirstElementChild());
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetLastSiblingNode() {
  return Handle(m_pNode.Parent().LastElementChild());
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetRoot() { return Handle(RootOf(m_pNode)); }

// This object only supplies the document; the node tested is the argument.
bool CXMLDOMNode::IsRootNode(const _auto_ptr<CXMLDOMNode>& node) {
  const Node other = node.get() != nullptr ? node->m_pNode : Node();
  return other == RootOf(m_pNode);
}

int CXMLDOMNode::GetCurNodeLevel() {
  const Node root = RootOf(m_pNode);
  Node current = m_pNode;
  int level = 0;
  // The root has level 1 and its children level 2. A detached element without a parent stops at
  // once and also gives 1.
  while (!(current == root)) {
    Node parent = current.Parent();
    if (parent.IsNull()) break;  // not below the root: stop at the top of its tree
    current = std::move(parent);
    ++level;
  }
  return level + 1;
}

// The node itself is counted: among three element children the walk starts at 1 and takes two
// steps. A node without a parent gives 0.
int CXMLDOMNode::GetSiblingCount() {
  const Node parent = m_pNode.Parent();
  if (parent.IsNull()) return 0;
  const Node first = parent.FirstElementChild();
  const Node last = parent.LastElementChild();
  if (first.IsNull() || last.IsNull()) return 0;
  int count = 1;
  for (Node node = first; !(node == last);) {
    node = node.NextElementSibling();
    // Ends the walk if the siblings run out before the last one is met.
    if (node.IsNull()) return 0;
    ++count;
  }
  return count;
}

wchar_t* CXMLDOMNode::GetNodeName() {
  // One buffer serves all node objects, so callers must copy the name before the next call on any
  // of them.
  static qob::xml::TextBuffer buffer;
  if (m_pNode.IsNull()) return nullptr;
  return Catching<wchar_t*>(nullptr, [&] { return buffer.Store(m_pNode.Name()); });
}

bool CXMLDOMNode::GetNodeName(wchar_t* buffer) {
  if (m_pNode.IsNull() || buffer == nullptr) return false;
  return Catching(false, [&] {
    const std::wstring name = m_pNode.Name();
    // The caller's array must hold the name and its terminating zero: "Room" takes five wide
    // characters.
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    return true;
  });
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetChildNode(const wchar_t* expression) {
  if (expression == nullptr) return Handle(Node());
  // An exception during the query gives a handle to a null node, the same as a null expression.
  return Handle(Catching(Node(), [&] { return m_pNode.SelectSingleNode(expression); }));
}

_auto_ptr<CXMLDOMNode> CXMLDOMNode::GetChildNodeByPath(const wchar_t* path) {
  // Without its leading slash "/a/b" is searched from this node instead of the document. Only one
  // slash is dropped, so "//b" becomes "/b".
  if (path != nullptr && path[0] == L'/') ++path;
  return GetChildNode(path);
}

bool CXMLDOMNode::_ParseXPath(const wchar_t* path, std::vector<wchar_t*>& names) {
  // The returned names point into this storage, so they are valid only until the next call with a
  // non-empty path.
  static std::unique_ptr<wchar_t[]> storage;
  if (path == nullptr || path[0] == L'\0') return false;
  return Catching(false, [&] {
    names.clear();
    const std::size_t length = std::wcslen(path);
    // wcstok writes zeros into the text it splits, so it works on a copy.
    storage = std::make_unique<wchar_t[]>(length + 1);
    std::wmemcpy(storage.get(), path, length + 1);
    wchar_t* state = nullptr;
    // Spaces separate as well as slashes, and runs of them count as one: "/Floor/Room" gives Floor
    // and Room. A path of separators alone gives an empty list and still returns true.
    for (wchar_t* piece = std::wcstok(storage.get(), L" /", &state); piece != nullptr;
         piece = std::wcstok(nullptr, L" /", &state)) {
      names.push_back(piece);
    }
    return true;
  });
}
