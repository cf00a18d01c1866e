#pragma once
// The XML DOM: documents, nodes and node lists with counted handles.
//
// A handle keeps what it refers to alive: a node handle keeps its document,
// and a node that was removed from its tree, created and not yet inserted,
// or cloned stays usable (and can be inserted elsewhere in its document)
// until its last handle lets go. A null handle refers to nothing; every
// operation on it gives an empty result (a null handle, false, 0, "").
//
// Behaviour the callers rely on:
// - Text() is the concatenated character data of a node and its
//   descendants; SetText() replaces all children by one text.
// - Attributes are listed in document order, new ones at the end;
//   GetAttribute() gives no value for a missing attribute.
// - Child lists are live: they show the tree as it is when they are read.
// - XPath 1.0 selection from the document or a context node; results and
//   GetElementsByTagName() in document order.
// - Parsing refuses documents with a document type declaration, never
//   substitutes entities, never reaches the network or other files, and
//   drops whitespace-only text unless xml:space="preserve" is in effect.
//   Declared encodings are honoured (GB2312 files may hold GBK characters);
//   UTF-16 with a byte-order mark is detected. Text is wide (wchar_t).
//
// Everything runs on one thread; handles are not shared between threads.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace qob::xmldom {

// Node kinds with the DOM's numbers.
enum class NodeType : int {
  Invalid = 0,
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  EntityReference = 5,
  Entity = 6,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
  DocumentFragment = 11,
  Notation = 12,
};

class Document;
class NodeList;

// Whether the text is an XML name (element and attribute names).
bool IsValidName(std::wstring_view name);

class Node {
 public:
  Node() = default;
  Node(const Node& other) noexcept;
  Node(Node&& other) noexcept : m_node(other.m_node), m_state(other.m_state) {
    other.m_node = nullptr;
    other.m_state = nullptr;
  }
  Node& operator=(const Node& other) noexcept;
  Node& operator=(Node&& other) noexcept {
    if (this != &other) {
      Node old(static_cast<Node&&>(*this));
      m_node = other.m_node;
      m_state = other.m_state;
      other.m_node = nullptr;
      other.m_state = nullptr;
    }
    return *this;
  }
  ~Node() {
    if (m_node != nullptr) Release();
  }

  bool IsNull() const { return m_node == nullptr; }
  explicit operator bool() const { return m_node != nullptr; }
  // The same node (identity), or both null.
  friend bool operator==(const Node& a, const Node& b) { return a.m_node == b.m_node; }

  NodeType Type() const;
  bool IsElement() const { return Type() == NodeType::Element; }
  // The DOM's node name: the tag name of an element, the name of an
  // attribute, the target of a processing instruction, "#text",
  // "#cdata-section", "#comment", "#document".
  std::wstring Name() const;
  // Character data of the node and all its descendants.
  std::wstring Text() const;
  // Replaces the content by the text (no child for an empty text).
  bool SetText(std::wstring_view text);

  // Navigation over all kinds of nodes.
  Node Parent() const;
  Node FirstChild() const;
  Node LastChild() const;
  Node NextSibling() const;
  Node PreviousSibling() const;
  NodeList ChildNodes() const;
  Document OwnerDocument() const;
  // The same stepping over everything that is not an element.
  Node FirstElementChild() const;
  Node LastElementChild() const;
  Node NextElementSibling() const;
  Node PreviousElementSibling() const;
  bool HasElementChild() const;

  // Attributes (only elements have them).
  int AttributeCount() const;
  Node AttributeAt(int index) const;
  std::optional<std::wstring> GetAttribute(std::wstring_view name) const;
  Node GetAttributeNode(std::wstring_view name) const;
  // Sets or replaces the attribute; false for an invalid name or a node
  // that is not an element.
  bool SetAttribute(std::wstring_view name, std::wstring_view value);
  // Removes the attribute and gives it back, or a null handle when there
  // was none.
  Node RemoveAttribute(std::wstring_view name);

  // Editing. Each gives back the node added or removed, or a null handle
  // when nothing was done: a node of another document, a node put below
  // itself, an attribute or document as a child, a second root element,
  // or a reference node that is not a child of this node.
  Node AppendChild(const Node& child);
  Node InsertBefore(const Node& child, const Node& reference);  // null reference: append
  Node RemoveChild(const Node& child);
  Node Clone(bool deep) const;

  // XPath 1.0 with this node as context. A rejected expression gives a
  // null handle or an empty list.
  Node SelectSingleNode(std::wstring_view expression) const;
  NodeList SelectNodes(std::wstring_view expression) const;
  // Descendant elements with the tag name ("*" for all), in document order.
  NodeList GetElementsByTagName(std::wstring_view name) const;

  // The node's serialized text.
  std::wstring Xml() const;

  // The libxml2 node, for code that works on libxml2 directly.
  _xmlNode* Raw() const { return m_node; }

 private:
  friend class Document;
  friend class NodeList;
  friend struct Access;
  void Release() noexcept;
  explicit Node(_xmlNode* node) noexcept;               // takes a new handle
  Node(_xmlNode* node, void* documentState) noexcept;   // the same, state known
  _xmlNode* m_node = nullptr;
  void* m_state = nullptr;  // the book-keeping of the node's document
};

class NodeList {
 public:
  NodeList() = default;
  NodeList(const NodeList&) = default;
  NodeList(NodeList&&) noexcept = default;
  NodeList& operator=(const NodeList&) = default;
  NodeList& operator=(NodeList&&) noexcept = default;
  ~NodeList() = default;

  bool IsNull() const { return m_kind == Kind::None; }
  explicit operator bool() const { return !IsNull(); }
  // The same list object (copies of one list compare equal).
  friend bool operator==(const NodeList& a, const NodeList& b);

  int Length() const;
  Node Item(int index) const;  // null outside 0 .. Length() - 1
  // The same counting only the elements of the list.
  int ElementCount() const;
  Node ElementAt(int index) const;

 private:
  friend class Node;
  friend class Document;
  enum class Kind { None, Children, Fixed };
  struct Cursor;
  struct Fixed {
    std::vector<Node> nodes;
    std::vector<int> elements;  // positions of the elements, filled on first use
    bool indexed = false;
  };
  Kind m_kind = Kind::None;
  Node m_parent;                                  // Children: the live list's parent
  std::shared_ptr<Fixed> m_fixed;                 // Fixed: a selection
  std::shared_ptr<Cursor> m_cursor;               // Children: last position read
};

class Document {
 public:
  Document() = default;
  Document(const Document& other) noexcept;
  Document(Document&& other) noexcept;
  Document& operator=(const Document& other) noexcept;
  Document& operator=(Document&& other) noexcept;
  ~Document();

  bool IsNull() const { return m_doc == nullptr; }
  explicit operator bool() const { return m_doc != nullptr; }
  friend bool operator==(const Document& a, const Document& b) { return a.m_doc == b.m_doc; }

  // A new empty document.
  static Document Create();
  // Parses a file or a text; a null handle when it cannot be read, is not
  // well-formed, or has a document type declaration. With preserveWhiteSpace
  // all whitespace-only text is kept.
  static Document LoadFile(const std::wstring& path, bool preserveWhiteSpace = false);
  static Document LoadXml(std::wstring_view text, bool preserveWhiteSpace = false);
  // Drops whitespace-only text as loading does.
  void DropWhitespaceText();

  // The document node and the root element.
  Node AsNode() const;
  Node DocumentElement() const;

  Node CreateElement(std::wstring_view name) const;  // null for an invalid name
  Node CreateTextNode(std::wstring_view text) const;
  // Null for an invalid target, data holding "?>", or an "xml" declaration
  // that is not well-formed (a version first, then encoding and standalone).
  Node CreateProcessingInstruction(std::wstring_view target, std::wstring_view data) const;

  Node SelectSingleNode(std::wstring_view expression) const { return AsNode().SelectSingleNode(expression); }
  NodeList SelectNodes(std::wstring_view expression) const { return AsNode().SelectNodes(expression); }
  NodeList GetElementsByTagName(std::wstring_view name) const { return AsNode().GetElementsByTagName(name); }

  // The serialized document without a declaration of its own (an "xml"
  // processing instruction that the document holds is written).
  std::wstring Xml() const;
  // The output of an XSLT 1.0 stylesheet applied to this document, as text.
  // The transformation may not read or write files or reach the network.
  // Gives no value when the stylesheet cannot be compiled or fails.
  std::optional<std::wstring> TransformNode(const Document& stylesheet) const;
  // Writes the document in the encoding its declaration names (UTF-8
  // without one). The file is written under a temporary name and renamed
  // over the target only when complete.
  bool Save(const std::wstring& path) const;

  _xmlDoc* Raw() const { return m_doc; }

 private:
  friend class Node;
  friend struct Access;
  explicit Document(_xmlDoc* doc) noexcept;  // takes a new handle
  _xmlDoc* m_doc = nullptr;
};

}  // namespace qob::xmldom
