// CXMLDOMNode editing, CXMLDOMNodes, the node records and _auto_ptr.

#include "tests/xml/XmlTestSupport.h"

namespace xmltest {
namespace {

// Edits a small parsed tree through CXMLDOMNode handles and checks the result by reading the raw
// child lists back. SetUp parses the same markup before each EditingTest body, so edits do not
// carry over between tests. At looks up a node by path, and a handle keeps following its node
// after a move or removal, which is why paths are resolved before the edits that change them. The
// plain TEST cases need no document and check ownership in _auto_ptr and copying of the node
// records.
class EditingTest : public XmlTest {
 protected:
  void SetUp() override { Load("<r><p k='1'><a/>text<b/>tail</p><q/></r>"); }
  _auto_ptr<CXMLDOMNode> At(const wchar_t* path) { return file.SelectSingleNode(path); }
  // Child names of the node, all kinds, joined by commas.
  static std::wstring Children(const _auto_ptr<CXMLDOMNode>& node) {
    std::wstring names;
    // Goes to the underlying list because CXMLDOMNodes counts and indexes elements, which would
    // hide the text nodes. For the loaded p the result is "a,#text,b,#text"; a node without
    // children gives an empty string.
    const auto list = node->GetNodePtr().ChildNodes();
    for (int i = 0; i < list.Length(); ++i) names += (i ? L"," : L"") + list.Item(i).Name();
    return names;
  }
};

TEST_F(EditingTest, BuildingElements) {
  _auto_ptr<CXMLDOMNode> q = At(L"/r/q");
  // An empty text adds no text node and an empty attribute name adds no attribute, so the element
  // is bare.
  _auto_ptr<CXMLDOMNode> plain = q->AppendNode(L"item", L"", L"", L"");
  EXPECT_STREQ(plain->GetNodeName(), L"item");
  EXPECT_EQ(plain->GetAttributeNum(), 0);
  EXPECT_EQ(plain->GetNodePtr().ChildNodes().Length(), 0);
  _auto_ptr<CXMLDOMNode> full = q->AppendNode(L"item", L"  x", L"id", L"7");
  // Two leading spaces in the text are stored as two U+001F characters.
  EXPECT_STREQ(full->GetNodeValue(), L"\x1F\x1Fx");
  EXPECT_STREQ(full->GetAttributeValue(L"id"), L"7");
  const double twoAndHalf = 2.5;
  const bool yes = true;
  const int seven = 7;
  // The argument's type picks the overload and with it the text form: 2.5 gives "2.5", true gives
  // "1" and 7 gives "7".
  EXPECT_STREQ(q->AppendNode(L"n", twoAndHalf, L"a", L"v")->GetNodeValue(), L"2.5");
  EXPECT_STREQ(q->AppendNode(L"n", L"t", L"a", yes)->GetAttributeValue(L"a"), L"1");
  EXPECT_STREQ(q->AppendNode(L"n", L"t", L"a", twoAndHalf)->GetAttributeValue(L"a"), L"2.5");
  EXPECT_STREQ(q->AppendNode(L"n", seven, L"a", L"v")->GetNodeValue(), L"7");
  // A null value still creates the attribute, with empty text.
  EXPECT_STREQ(q->AppendNodeEx(L"ex", L"v", L"a", nullptr)->GetAttributeValue(L"a"), L"");
  EXPECT_EQ(Children(q), L"item,item,n,n,n,n,ex");
  // Failure comes back as a handle that owns an empty node, so the result can be dereferenced
  // without a null check.
  EXPECT_TRUE(q->AppendNode(L"bad name", L"", L"", L"")->GetNodePtr().IsNull());
  EXPECT_TRUE(q->AppendNode(nullptr, L"", L"", L"")->GetNodePtr().IsNull());
  CXMLDOMNode empty;
  EXPECT_TRUE(empty.AppendNode(L"x", L"", L"", L"")->GetNodePtr().IsNull());
}

TEST_F(EditingTest, BuildingWithAttributeArrays) {
  _auto_ptr<CXMLDOMNode> q = At(L"/r/q");
  CStringArray names, values;
  names.Add(L"a");
  names.Add(L"b");
  names.Add(L"c");
  values.Add(L"1");
  values.Add(L"2");
  // Three names meet two values: the call fails at c, after the element was already put into the
  // tree, and does not take it out again.
  EXPECT_TRUE(q->AppendNode(L"e", names, values, L"text")->GetNodePtr().IsNull());
  _auto_ptr<CXMLDOMNode> kept = q->GetLastChildNode();  // stays with the text and the first two attributes
  EXPECT_STREQ(kept->GetNodeValue(), L"text");
  EXPECT_EQ(kept->GetAttributeNum(), 2);
  values.Add(L"3");
  EXPECT_EQ(q->AppendNode(L"e", names, values, L"")->GetAttributeNum(), 3);
  EXPECT_EQ(q->AppendNode(L"e", CStringArray(), CStringArray(), L"")->GetAttributeNum(), 0);
}

TEST_F(EditingTest, MovingNodes) {
  _auto_ptr<CXMLDOMNode> p = At(L"/r/p");
  _auto_ptr<CXMLDOMNode> q = At(L"/r/q");
  _auto_ptr<CXMLDOMNode> a = At(L"/r/p/a");
  _auto_ptr<CXMLDOMNode> out;
  ASSERT_TRUE(q->AppendNode(a, out));  // moves a from p to q
  // The call leaves a in possession of its object; out owns a second object for the same node, and
  // == compares the nodes.
  EXPECT_TRUE(*out == *a);
  EXPECT_EQ(Children(p), L"#text,b,#text");
  EXPECT_EQ(Children(q), L"a");
  // InsertAfter on the last element puts the node between it and the text.
  _auto_ptr<CXMLDOMNode> b = At(L"/r/p/b");
  // The receiver is the reference point and the argument is the node that moves.
  ASSERT_TRUE(b->InsertAfter(a));
  EXPECT_EQ(Children(p), L"#text,b,a,#text");
  ASSERT_TRUE(b->InsertBefore(a));
  EXPECT_EQ(Children(p), L"#text,a,b,#text");
  // Beside the root, at document level.
  _auto_ptr<CXMLDOMNode> root = file.GetRoot();
  EXPECT_FALSE(root->InsertBefore(a));  // a second element at document level
  // A refused insertion must leave a where it was, so both the root and p are checked.
  EXPECT_STREQ(file.GetRoot()->GetNodeName(), L"r");
  EXPECT_EQ(Children(p), L"#text,a,b,#text");
  // Refused moves.
  EXPECT_FALSE(a->AppendNode(root));  // below itself
  // Two kinds of nothing are refused: a handle without an object, and one whose object holds no
  // node.
  EXPECT_FALSE(p->AppendNode(_auto_ptr<CXMLDOMNode>()));
  EXPECT_FALSE(p->AppendNode(_auto_ptr<CXMLDOMNode>(new CXMLDOMNode())));
  EXPECT_FALSE(root->GetParentNode()->InsertBefore(a));  // the document node has no parent
}

TEST_F(EditingTest, DocumentLevelInsertion) {
  Load("<r/>");
  _auto_ptr<CXMLDOMNode> root = file.GetRoot();
  // Taken before the insertions; the list is live, so it later shows the two new nodes as well.
  _auto_ptr<CXMLDOMNodes> children = root->GetParentNode()->GetChildrenNodes(nullptr);
  // Processing instructions go beside the root element.
  const auto doc = file.GetPtr();
  // The node must be created by the same document it is inserted into, and it stays outside the
  // tree until then.
  _auto_ptr<CXMLDOMNode> before(new CXMLDOMNode(doc.CreateProcessingInstruction(L"pi", L"x")));
  _auto_ptr<CXMLDOMNode> after(new CXMLDOMNode(doc.CreateProcessingInstruction(L"pj", L"y")));
  ASSERT_TRUE(root->InsertBefore(before));
  ASSERT_TRUE(root->InsertAfter(after));
  EXPECT_STREQ(children->GetItem(L"pi")->GetNodeName(), L"pi");
  EXPECT_EQ(children->GetNodeListPtr().Length(), 3);
  EXPECT_EQ(children->GetNodeListPtr().Item(2).Name(), L"pj");
}

TEST_F(EditingTest, DeletingAndCloning) {
  _auto_ptr<CXMLDOMNode> p = At(L"/r/p");
  _auto_ptr<CXMLDOMNode> q = At(L"/r/q");
  _auto_ptr<CXMLDOMNode> copy;
  ASSERT_TRUE(p->CloneNode(copy, false));
  EXPECT_STREQ(copy->GetNodeName(), L"p");
  EXPECT_STREQ(copy->GetAttributeValue(L"k"), L"1");
  EXPECT_EQ(copy->GetNodePtr().ChildNodes().Length(), 0);
  // A clone belongs to no parent until it is inserted.
  EXPECT_TRUE(copy->GetParentNode()->GetNodePtr().IsNull());
  _auto_ptr<CXMLDOMNode> deep;
  // Copied before b is deleted, so deep keeps four children whatever happens to p afterwards.
  ASSERT_TRUE(p->CloneNode(deep, true));
  EXPECT_EQ(Children(deep), L"a,#text,b,#text");

  _auto_ptr<CXMLDOMNode> b = At(L"/r/p/b");
  ASSERT_TRUE(b->DeleteNode());
  // The texts on both sides of b become neighbours and are not merged.
  EXPECT_EQ(Children(p), L"a,#text,#text");
  ASSERT_TRUE(q->AppendNode(b));  // the removed node goes elsewhere
  EXPECT_EQ(Children(q), L"b");
  EXPECT_FALSE(file.GetRoot()->GetParentNode()->DeleteNode());

  // With an element child present, the texts are removed along with it.
  ASSERT_TRUE(p->DeleteChildrenNodes());
  EXPECT_EQ(Children(p), L"");
  ASSERT_TRUE(p->SetNodeValue(L"only text"));
  EXPECT_FALSE(p->DeleteChildrenNodes());  // no element child: nothing removed
  EXPECT_STREQ(p->GetNodeValue(), L"only text");
  ASSERT_TRUE(q->AppendNode(deep));
  EXPECT_STREQ(At(L"/r/q/p/a")->GetNodeName(), L"a");
}

TEST_F(EditingTest, NodesFromAnotherDocumentAreRefused) {
  _auto_ptr<CXMLDOMNode> old = At(L"/r/p");
  // After Save the file works on another document, while old still refers to a node of the earlier
  // one.
  ASSERT_TRUE(CXMLDOMFile::Save());
  EXPECT_FALSE(file.GetRoot()->AppendNode(old));
  EXPECT_FALSE(At(L"/r/q")->InsertBefore(old));
}

TEST_F(EditingTest, NodeLists) {
  Load("<r>text<a/><!--c--><b/></r>");
  _auto_ptr<CXMLDOMNodes> list = file.GetRoot()->GetChildrenNodes(nullptr);
  // Four children, but the count and the index skip the text and the comment.
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_STREQ(list->GetItem(0)->GetNodeName(), L"a");
  EXPECT_STREQ(list->GetItem(1)->GetNodeName(), L"b");
  EXPECT_TRUE(list->GetItem(2)->GetNodePtr().IsNull());
  EXPECT_TRUE(list->GetItem(-1)->GetNodePtr().IsNull());
  EXPECT_STREQ(list->GetItem(L"b")->GetNodeName(), L"b");
  // Lookup by name considers other node kinds too, so it reaches the comment that no index
  // returns.
  EXPECT_STREQ((*list)[L"#comment"]->GetNodeName(), L"#comment");
  EXPECT_TRUE(list->GetItem(static_cast<const wchar_t*>(nullptr))->GetNodePtr().IsNull());
  EXPECT_TRUE(*(*list)[1] == *list->GetItem(1));
  // The list shows the tree as it is when read.
  file.GetRoot()->AppendNode(L"c", L"", L"", L"");
  EXPECT_EQ(list->GetCount(), 3);

  _auto_ptr<CXMLDOMNodes> none = file.GetNodesByTagName(L"zz");
  EXPECT_EQ(none->GetCount(), 0);
  EXPECT_TRUE(none->GetItem(0)->GetNodePtr().IsNull());
  CXMLDOMNodes empty;
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_TRUE(empty.GetItem(L"a")->GetNodePtr().IsNull());

  CXMLDOMNodes copy(*list);
  // Equality means the same underlying list, which a copy shares.
  EXPECT_TRUE(copy == *list);
  EXPECT_FALSE(copy == *file.GetRoot()->GetChildrenNodes(nullptr));  // another list of the same children
  CXMLDOMNodes assigned;
  _auto_ptr<CXMLDOMNodes> back = (assigned = file.SelectNodes(L"//a"));
  EXPECT_EQ(assigned.GetCount(), 1);
  EXPECT_TRUE(*back == assigned);
}

TEST(AutoPtr, OwnershipMovesAndTheObjectIsDeletedOnce) {
  // Counts destructor calls outside the object, so a leak shows as too low a number and a double
  // delete as too high.
  struct Counted {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() { ++*deaths; }
    int* deaths;
  };
  int deaths = 0;
  {
    auto make = [&] { return _auto_ptr<Counted>(new Counted(&deaths)); };
    _auto_ptr<Counted> a = make();
    _auto_ptr<Counted> b(a);  // copying moves
    EXPECT_EQ(a.get(), nullptr);
    ASSERT_NE(b.get(), nullptr);
    _auto_ptr<Counted> c(new Counted(&deaths));
    c = b;  // c's old object is deleted
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b.get(), nullptr);
    // Deleting the old object before taking the new one would destroy the very object being kept.
    c = c;  // the very object: kept
    EXPECT_EQ(deaths, 1);
    ASSERT_NE(c.get(), nullptr);
    c = make();
    EXPECT_EQ(deaths, 2);
  }
  // Three objects were created; c deletes the last one at the end of the block, while a and b own
  // nothing.
  EXPECT_EQ(deaths, 3);
}

TEST_F(EditingTest, NodeAssignmentFromAHandle) {
  CXMLDOMNode node;
  _auto_ptr<CXMLDOMNode> result = (node = file.GetRoot());
  EXPECT_STREQ(node.GetNodeName(), L"r");
  ASSERT_NE(result.get(), nullptr);
  EXPECT_TRUE(*result == node);
  CXMLDOMNode copy(node);
  EXPECT_TRUE(copy == node);
  copy = *At(L"/r/q");
  EXPECT_TRUE(copy != node);
  EXPECT_TRUE(CXMLDOMNode() == CXMLDOMNode());
  EXPECT_FALSE(CXMLDOMNode() == node);
}

TEST(NodeRecords, CopiesShareNothing) {
  const CXMLNodeInfo info;
  EXPECT_TRUE(info.m_strNodeName.IsEmpty() && info.m_strNodeValue.IsEmpty() && info.m_strAttriName.IsEmpty() &&
              info.m_strAttriValue.IsEmpty() && info.m_strXPath.IsEmpty());
  EXPECT_EQ(info.m_nLevel, 0);
  CXMLNodeInfoEx source;
  for (const wchar_t* name : {L"a", L"b", L"c"}) source.m_arrAttributes.Add({CString(name), CString(L"v")});
  source.m_nLevel = 2;
  CXMLNodeInfoEx copy(source);
  ASSERT_EQ(copy.m_arrAttributes.GetSize(), 3);
  EXPECT_TRUE(copy.m_arrAttributes == source.m_arrAttributes);
  copy.m_arrAttributes[0].second = L"changed";
  EXPECT_EQ(source.m_arrAttributes[0].second, CString(L"v"));
  CXMLNodeInfoEx assigned;
  // Gives the target an entry of its own, so that assignment has to replace the array: 3 entries
  // afterwards, not 4.
  assigned.m_arrAttributes.Add({CString(L"x"), CString(L"y")});
  assigned = source;
  EXPECT_TRUE(assigned.m_arrAttributes == source.m_arrAttributes);
  EXPECT_EQ(assigned.m_nLevel, 2);
  // Self-assignment must not clear the array before reading from it.
  assigned = assigned;
  EXPECT_EQ(assigned.m_arrAttributes.GetSize(), 3);
}

}  // namespace
}  // namespace xmltest
