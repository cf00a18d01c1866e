// CXMLDOMNode: navigation, the IsChildNodeExist family, values and
// attributes.

#include <cwchar>
#include <functional>

#include "tests/xml/XmlTestSupport.h"

namespace xmltest {
namespace {

// Reads and writes one parsed document through CXMLDOMNode and pins down what callers get back, on
// success and on failure. SetUp loads a tree that mixes elements, text and a comment, because
// navigation works on elements while the raw node lists show all kinds; some tests load their own
// markup instead. Failures are told by return values: false, zero, a null string or a handle to an
// empty node. Names and attribute values returned as pointers live in shared storage, so a result
// has to be used before the next such call.
class NodeTest : public XmlTest {
 protected:
  void SetUp() override {
    // e holds five child nodes, of which a and b are elements; v holds only blanks and t only
    // text.
    Load("<r><e>text<!--c--><a id='1'><g/><g/></a><b/>tail</e><v>  </v><t>x</t></r>");
  }
  _auto_ptr<CXMLDOMNode> At(const wchar_t* path) { return file.SelectSingleNode(path); }
  // Tests the node inside the object, so the handle itself must own an object.
  static bool IsEmpty(const _auto_ptr<CXMLDOMNode>& node) { return node->GetNodePtr().IsNull(); }
};

TEST_F(NodeTest, WalkingStepsOverNonElements) {
  _auto_ptr<CXMLDOMNode> e = At(L"/r/e");
  // Asks for element children: t, which has only text, answers false below.
  EXPECT_TRUE(e->HasChildNodes());
  // The text and the comment in front of a are passed over.
  EXPECT_STREQ(e->GetFirstChildNode()->GetNodeName(), L"a");
  EXPECT_STREQ(e->GetLastChildNode()->GetNodeName(), L"b");
  // The name argument has no effect, and the raw list counts text, comment, a, b and the tail
  // text.
  EXPECT_EQ(e->GetChildrenNodes(L"ignored")->GetNodeListPtr().Length(), 5);
  // Counts the elements under the same parent, the node itself included: a and b.
  EXPECT_EQ(e->GetFirstChildNode()->GetSiblingCount(), 2);
  EXPECT_TRUE(IsEmpty(At(L"/r/e/b")->GetNextSiblingNode()));  // text follows b
  EXPECT_STREQ(At(L"/r/e/b")->GetPrevSiblingNode()->GetNodeName(), L"a");
  EXPECT_TRUE(IsEmpty(At(L"/r/e/a")->GetPrevSiblingNode()));
  // A first or last sibling is an element as well, so the texts at both ends of e are not
  // returned.
  EXPECT_STREQ(At(L"/r/e/b")->GetFirstSiblingNode()->GetNodeName(), L"a");
  EXPECT_STREQ(At(L"/r/e/a")->GetLastSiblingNode()->GetNodeName(), L"b");
  EXPECT_FALSE(At(L"/r/t")->HasChildNodes());
  EXPECT_TRUE(IsEmpty(At(L"/r/t")->GetFirstChildNode()));
}

TEST_F(NodeTest, RootParentLevelsAndSiblingCounts) {
  _auto_ptr<CXMLDOMNode> root = file.GetRoot();
  _auto_ptr<CXMLDOMNode> documentNode = root->GetParentNode();
  EXPECT_STREQ(documentNode->GetNodeName(), L"#document");
  // Root means the document element r, not the document node above it.
  EXPECT_FALSE(file.IsRootNode(documentNode));
  EXPECT_TRUE(IsEmpty(documentNode->GetParentNode()));
  // As the sole element at its level, the root is its own first and last sibling.
  EXPECT_TRUE(*root->GetFirstSiblingNode() == *root);
  EXPECT_TRUE(*root->GetLastSiblingNode() == *root);
  EXPECT_EQ(root->GetSiblingCount(), 1);
  // The level is the number of nodes from this one up to the top, without the document node: r 1,
  // e 2, a 3, g 4.
  EXPECT_EQ(root->GetCurNodeLevel(), 1);
  EXPECT_EQ(At(L"/r/e/a")->GetCurNodeLevel(), 3);
  EXPECT_EQ(At(L"/r/e/a/g")->GetCurNodeLevel(), 4);
  // The question is about the argument; the receiver merely supplies the document.
  EXPECT_TRUE(At(L"/r/e/a")->IsRootNode(root));
  EXPECT_TRUE(file.IsRootNode(At(L"/r/e")->GetParentNode()));
  EXPECT_FALSE(file.IsRootNode(At(L"/r/e")));
  // A removed node: the level walk ends at the top of its own tree.
  _auto_ptr<CXMLDOMNode> g = At(L"/r/e/a/g");
  _auto_ptr<CXMLDOMNode> a = At(L"/r/e/a");
  ASSERT_TRUE(a->DeleteNode());
  EXPECT_EQ(g->GetCurNodeLevel(), 2);
  EXPECT_EQ(a->GetCurNodeLevel(), 1);
  // Without a parent there is nothing to count, so the node does not even count itself; the root,
  // which has the document as parent, gives 1.
  EXPECT_EQ(a->GetSiblingCount(), 0);
}

TEST_F(NodeTest, EmptyNodeGivesFailureResults) {
  CXMLDOMNode empty;
  EXPECT_FALSE(empty.HasChildNodes());
  EXPECT_TRUE(empty.GetFirstChildNode()->GetNodePtr().IsNull());
  EXPECT_TRUE(empty.GetParentNode()->GetNodePtr().IsNull());
  EXPECT_EQ(empty.GetNodeName(), nullptr);
  // The level starts at 1 and there is no parent to climb to, so an empty node reports the same
  // level as a root.
  EXPECT_EQ(empty.GetCurNodeLevel(), 1);
  EXPECT_EQ(empty.GetSiblingCount(), 0);
  EXPECT_EQ(empty.GetNodeValue(), nullptr);
  EXPECT_EQ(empty.GetAttributeNum(), 0);
  EXPECT_FALSE(empty.SetNodeValue(L"x"));
  EXPECT_FALSE(empty.SetAttributeValue(L"a", L"b"));
  EXPECT_FALSE(empty.IsChildNodeExist(L"a"));
  // An empty node has an empty root, and two empty nodes compare equal, hence true here and false
  // for a real root.
  EXPECT_TRUE(empty.IsRootNode(_auto_ptr<CXMLDOMNode>(new CXMLDOMNode())));
  EXPECT_FALSE(empty.IsRootNode(file.GetRoot()));
  wchar_t buffer[8] = L"keep";
  EXPECT_FALSE(empty.GetNodeName(buffer));
  // On failure this form leaves the caller's buffer as it was, unlike GetAttributeName with a
  // buffer, which empties it.
  EXPECT_STREQ(buffer, L"keep");
  // Typed reads, editing and selection give their failure results too.
  EXPECT_EQ(empty.GetNodeValueToDouble(), 0.0);
  EXPECT_FALSE(empty.GetNodeValueToBool());
  EXPECT_EQ(empty.GetAttributeValueToInt(L"a"), 0);
  EXPECT_EQ(empty.GetAttributeValueToDouble(L"a"), 0.0);
  EXPECT_FALSE(empty.GetAttributeValueToBool(L"a"));
  EXPECT_EQ(empty.GetAttributeName(0), nullptr);
  EXPECT_FALSE(empty.IsAttributeExist(L"a", static_cast<const wchar_t*>(nullptr)));
  EXPECT_FALSE(empty.DelAttributeNode(L"a"));
  EXPECT_FALSE(empty.DeleteNode());
  EXPECT_FALSE(empty.DeleteChildrenNodes());
  EXPECT_FALSE(empty.DeleteNodeValue());
  EXPECT_FALSE(empty.SetNodeTabValue(L"x"));
  EXPECT_TRUE(empty.AppendNode(L"a", L"", L"", L"")->GetNodePtr().IsNull());
  EXPECT_TRUE(empty.GetChildNodeByPath(L"/a")->GetNodePtr().IsNull());
  EXPECT_EQ(empty.GetChildrenNodes(nullptr)->GetCount(), 0);
  EXPECT_TRUE(empty.GetRoot()->GetNodePtr().IsNull());
  EXPECT_TRUE(empty.GetLastSiblingNode()->GetNodePtr().IsNull());
  _auto_ptr<CXMLDOMNode> kept(new CXMLDOMNode());
  const CXMLDOMNode* before = kept.get();
  EXPECT_FALSE(empty.CloneNode(kept, true));
  // Comparing the pointers shows that a failed clone does not replace the caller's object.
  EXPECT_EQ(kept.get(), before);
  EXPECT_FALSE(empty.AppendNode(file.GetRoot()));
  _auto_ptr<CXMLDOMNode> none;  // a handle that owns no object
  EXPECT_FALSE(file.GetRoot()->AppendNode(none));
  EXPECT_FALSE(At(L"/r/t")->InsertBefore(none));
  EXPECT_FALSE(At(L"/r/t")->InsertAfter(kept));  // owns an empty node
}

TEST_F(NodeTest, NamesAndChildSelection) {
  _auto_ptr<CXMLDOMNode> root = file.GetRoot();
  wchar_t buffer[16];
  ASSERT_TRUE(root->GetNodeName(buffer));
  EXPECT_STREQ(buffer, L"r");
  // GetChildNodeByPath acts as if one leading slash were dropped: "/e/a" is looked up below this
  // node, and "//r/t" behaves like "/r/t" from the document. GetChildNode takes the path as
  // written.
  EXPECT_STREQ(root->GetChildNodeByPath(L"/e/a")->GetAttributeValue(L"id"), L"1");
  EXPECT_STREQ(root->GetChildNode(L"e/b")->GetNodeName(), L"b");
  EXPECT_STREQ(At(L"/r/e/a")->GetChildNode(L"/r/t")->GetNodeName(), L"t");  // "/" starts at the document
  EXPECT_STREQ(At(L"/r/e/a")->GetChildNodeByPath(L"//r/t")->GetNodeName(), L"t");
  EXPECT_TRUE(IsEmpty(root->GetChildNode(L"nothing")));
  // A malformed expression gives an empty node, the same result as a path without a match, and no
  // exception reaches the caller.
  EXPECT_TRUE(IsEmpty(root->GetChildNode(L"e[")));
  EXPECT_TRUE(IsEmpty(root->GetChildNode(nullptr)));
  // The name storage is the library's: a second call overwrites it.
  wchar_t* first = root->GetNodeName();
  At(L"/r/t")->GetNodeName();
  EXPECT_STREQ(first, L"t");
}

TEST_F(NodeTest, ParseXPath) {
  CXMLDOMNode node;
  std::vector<wchar_t*> names;
  // Blanks separate names just as slashes do, so "b c" counts as two.
  ASSERT_TRUE(node._ParseXPath(L"/a/b c", names));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_STREQ(names[0], L"a");
  EXPECT_STREQ(names[1], L"b");
  EXPECT_STREQ(names[2], L"c");
  // Empty and null paths fail before the vector is touched, so it still holds the three earlier
  // names.
  EXPECT_FALSE(node._ParseXPath(L"", names));
  EXPECT_EQ(names.size(), 3u);  // untouched
  EXPECT_FALSE(node._ParseXPath(nullptr, names));
  // A path of nothing but separators succeeds with zero names and does clear the earlier ones.
  EXPECT_TRUE(node._ParseXPath(L"//  /", names));
  EXPECT_TRUE(names.empty());
}

TEST_F(NodeTest, ChildExistFamily) {
  // The two items differ so that a match can depend on going past the first: n='3' and the text
  // "-3" are on the second.
  Load("<r><item id='7' n='2.5' f='1'>seven</item><item id='' n='3'>-3</item><x/>loose</r>");
  _auto_ptr<CXMLDOMNode> r = file.GetRoot();
  const int seven = 7, minusThree = -3, three = 3;
  const double twoAndHalf = 2.5;
  const bool yes = true, no = false;
  struct Case {
    const char* what;
    bool result;
    bool expected;
  };
  // The calls run while the array is built; the loop afterwards only reports. Text is compared
  // whole, so "seve" does not match "seven". An empty value is refused even though the second item
  // has id=''. The integer 3 is found on the second item, after n='2.5' on the first fails.
  const Case cases[] = {
      {"name", r->IsChildNodeExist(L"item"), true},
      {"case-sensitive", r->IsChildNodeExist(L"Item"), false},
      {"text child by name", r->IsChildNodeExist(L"#text"), true},
      {"text", r->IsChildNodeExist(L"item", L"seven"), true},
      {"text whole", r->IsChildNodeExist(L"item", L"seve"), false},
      {"attribute", r->IsChildNodeExist(L"item", L"id", L"7"), true},
      {"attribute other", r->IsChildNodeExist(L"item", L"id", L"8"), false},
      {"empty value never", r->IsChildNodeExist(L"item", L"id", L""), false},
      {"missing attribute", r->IsChildNodeExist(L"x", L"id", L""), false},
      {"double", r->IsChildNodeExist(L"item", L"n", twoAndHalf), true},
      {"int attribute", r->IsChildNodeExist(L"item", L"n", three), true},
      {"bool true", r->IsChildNodeExist(L"item", L"f", yes), true},
      {"bool false", r->IsChildNodeExist(L"item", L"f", no), false},
      {"null name", r->IsChildNodeExist(nullptr), false},
      {"null text", r->IsChildNodeExist(L"item", static_cast<const wchar_t*>(nullptr)), false},
      {"null value", r->IsChildNodeExist(L"item", L"id", static_cast<const wchar_t*>(nullptr)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;

  _auto_ptr<CXMLDOMNode> found(new CXMLDOMNode());
  // Without an attribute name the integer is compared with the text, so -3 finds the second item.
  ASSERT_TRUE(r->IsChildNodeExist(L"item", minusThree, found));  // the integer compares the text
  EXPECT_STREQ(found->GetAttributeValue(L"n"), L"3");
  CXMLDOMNode* before = found.get();
  // 7 is an id here, not a text, so the form without an attribute name finds nothing.
  EXPECT_FALSE(r->IsChildNodeExist(L"item", seven, found));
  EXPECT_EQ(found.get(), before);  // left as it was
  // Naming the attribute makes the same 7 match the first item.
  ASSERT_TRUE(r->IsChildNodeExist(L"item", L"id", seven, found));
  EXPECT_STREQ(found->GetNodeValue(), L"seven");
  EXPECT_TRUE(r->IsChildNodeExist(L"x", found));
  EXPECT_STREQ(found->GetNodeName(), L"x");

  // Only text below: every member is false.
  _auto_ptr<CXMLDOMNode> leaf = r->GetFirstChildNode();
  // The leaf does have a text child, but without an element child the search answers false; under
  // r the same name was found.
  EXPECT_FALSE(leaf->IsChildNodeExist(L"#text"));
  EXPECT_FALSE(leaf->IsChildNodeExist(L"#text", L"seven"));
}

// Every member with an output handle: on false the handle keeps its node
// object, on true it owns a new one for the matching child.
TEST_F(NodeTest, ChildExistOutputHandles) {
  // The second i spreads its text over a nested element, giving "xy", and writes d as "100.", the
  // text form of the double 100. The third has neither attributes nor text.
  Load("<r><i id='7' d='2.5' b='1'>7</i><i id='-2' d='100.' b='0'>x<s>y</s></i><i/></r>");
  _auto_ptr<CXMLDOMNode> r = file.GetRoot();
  const int seven = 7, minusTwo = -2, nine = 9;
  const double twoAndHalf = 2.5, hundred = 100.0, other = 3.5;
  const bool yes = true, no = false;
  using Member = std::function<bool(_auto_ptr<CXMLDOMNode>&)>;
  struct Case {
    const char* what;
    Member member;
    const wchar_t* id;  // the id of the child found, null when none is
  };
  // Where several i elements exist, the id tells which one was picked: 7 for the first, -2 for the
  // second. Null names and null attribute names count as no match.
  const Case cases[] = {
      {"name", [&](auto& h) { return r->IsChildNodeExist(L"i", h); }, L"7"},
      {"name missing", [&](auto& h) { return r->IsChildNodeExist(L"j", h); }, nullptr},
      {"text", [&](auto& h) { return r->IsChildNodeExist(L"i", L"xy", h); }, L"-2"},
      {"text missing", [&](auto& h) { return r->IsChildNodeExist(L"i", L"x", h); }, nullptr},
      {"int text", [&](auto& h) { return r->IsChildNodeExist(L"i", seven, h); }, L"7"},
      {"int text missing", [&](auto& h) { return r->IsChildNodeExist(L"i", nine, h); }, nullptr},
      {"attribute", [&](auto& h) { return r->IsChildNodeExist(L"i", L"id", L"-2", h); }, L"-2"},
      {"attribute missing", [&](auto& h) { return r->IsChildNodeExist(L"i", L"id", L"9", h); }, nullptr},
      {"double", [&](auto& h) { return r->IsChildNodeExist(L"i", L"d", hundred, h); }, L"-2"},
      {"double first", [&](auto& h) { return r->IsChildNodeExist(L"i", L"d", twoAndHalf, h); }, L"7"},
      {"double missing", [&](auto& h) { return r->IsChildNodeExist(L"i", L"d", other, h); }, nullptr},
      {"int", [&](auto& h) { return r->IsChildNodeExist(L"i", L"id", minusTwo, h); }, L"-2"},
      {"int missing", [&](auto& h) { return r->IsChildNodeExist(L"i", L"id", nine, h); }, nullptr},
      {"bool true", [&](auto& h) { return r->IsChildNodeExist(L"i", L"b", yes, h); }, L"7"},
      {"bool false", [&](auto& h) { return r->IsChildNodeExist(L"i", L"b", no, h); }, L"-2"},
      {"null attribute", [&](auto& h) { return r->IsChildNodeExist(L"i", nullptr, seven, h); }, nullptr},
      {"null name", [&](auto& h) { return r->IsChildNodeExist(nullptr, L"b", yes, h); }, nullptr},
  };
  for (const Case& c : cases) {
    // Starts out on r, which has no id, so a handle that was wrongly left alone or wrongly
    // replaced is noticed.
    _auto_ptr<CXMLDOMNode> handle(new CXMLDOMNode(*r));
    const CXMLDOMNode* before = handle.get();
    // Stops here on a mismatch, because the checks below read the handle according to the expected
    // outcome.
    ASSERT_EQ(c.member(handle), c.id != nullptr) << c.what;
    if (c.id == nullptr) {
      EXPECT_EQ(handle.get(), before) << c.what;
      EXPECT_TRUE(*handle == *r) << c.what;
    } else {
      EXPECT_STREQ(handle->GetAttributeValue(L"id"), c.id) << c.what;
    }
  }
  // The members without a handle answer the same questions.
  EXPECT_TRUE(r->IsChildNodeExist(L"i", L"d", hundred));
  EXPECT_FALSE(r->IsChildNodeExist(L"i", L"d", other));
  EXPECT_TRUE(r->IsChildNodeExist(L"i", L"id", minusTwo));
  EXPECT_FALSE(r->IsChildNodeExist(L"i", L"id", nine));
  EXPECT_TRUE(r->IsChildNodeExist(L"i", L"b", no));
  EXPECT_TRUE(r->IsChildNodeExist(L"i", L"xy"));
  // "y" is the text of the nested s alone; the comparison uses the whole "xy" of i.
  EXPECT_FALSE(r->IsChildNodeExist(L"i", L"y"));
}

TEST_F(NodeTest, ValuesWithTheirTextForms) {
  _auto_ptr<CXMLDOMNode> t = At(L"/r/t");
  struct Case {
    double value;
    const wchar_t* text;
  };
  // The decimal point stays even with no digits after it, so 100 becomes "100.". Exponents have a
  // sign and three digits. Small values switch to that form early: 0.5 stays "0.5" but 0.05
  // becomes "5.e-002".
  const Case doubles[] = {{2.5, L"2.5"},       {100.0, L"100."},    {1e20, L"1.e+020"},     {0.05, L"5.e-002"},
                          {0.0, L"0."},        {0.5, L"0.5"},       {1.25e-5, L"1.25e-005"}, {-2.5, L"-2.5"},
                          {1.0 / 3, L"0.3333333333333333"}};
  for (const Case& c : doubles) {
    ASSERT_TRUE(t->SetNodeValue(c.value));
    EXPECT_STREQ(t->GetNodeValue(), c.text);
    // The written form has to read back as the same number; the comparison allows a difference of
    // a few units in the last place.
    EXPECT_DOUBLE_EQ(t->GetNodeValueToDouble(), c.value);
  }
  const int minusThree = -3;
  ASSERT_TRUE(t->SetNodeValue(minusThree));
  EXPECT_STREQ(t->GetNodeValue(), L"-3");
  EXPECT_EQ(t->GetNodeValueToInt(), -3);
  const bool yes = true;
  ASSERT_TRUE(t->SetNodeValue(yes));
  EXPECT_STREQ(t->GetNodeValue(), L"1");

  // The text is true when it reads as the number 1: "01" qualifies, while "2" and the word "true"
  // do not.
  const std::pair<const wchar_t*, bool> truths[] = {{L"1", true}, {L"01", true}, {L"true", false}, {L"2", false},
                                                    {L"", false}};
  for (const auto& [text, truth] : truths) {
    t->SetNodeValue(text);
    EXPECT_EQ(t->GetNodeValueToBool(), truth) << std::wstring(text).size();
  }
}

TEST_F(NodeTest, LeadingSpacesBecomeUnitSeparators) {
  _auto_ptr<CXMLDOMNode> t = At(L"/r/t");
  ASSERT_TRUE(t->SetNodeValue(L"  ab "));
  // The literal is split because a hex escape takes in as many hex digits as follow, and a and b
  // are hex digits.
  EXPECT_STREQ(t->GetNodeValue(), L"\x1F\x1F" L"ab ");
  ASSERT_TRUE(t->SetNodeValue(L"   "));
  // A text of blanks alone is replaced throughout, one separator for each space.
  EXPECT_STREQ(t->GetNodeValue(), L"\x1F\x1F\x1F");
  ASSERT_TRUE(t->SetNodeValue(L"\t a"));
  // The tab ends the leading run, so the space behind it stays a space.
  EXPECT_STREQ(t->GetNodeValue(), L"\t a");
  // Written through SetNodeTabValue the text stays unchanged.
  ASSERT_TRUE(t->DeleteNodeValue());
  EXPECT_STREQ(t->GetNodeValue(), L"");
  // Deleting the value removes the text node itself instead of leaving an empty one.
  EXPECT_EQ(t->GetChildrenNodes(nullptr)->GetNodeListPtr().Length(), 0);
  ASSERT_TRUE(t->SetNodeTabValue(L" x"));
  EXPECT_STREQ(t->GetNodeValue(), L" x");
}

TEST_F(NodeTest, ValuesOfNodesWithElementChildren) {
  _auto_ptr<CXMLDOMNode> e = At(L"/r/e");
  // Null says that the node has element children and therefore no value of its own; an element
  // with no content gives an empty string instead.
  EXPECT_EQ(e->GetNodeValue(), nullptr);
  EXPECT_EQ(e->GetNodeValueToInt(), 0);
  EXPECT_EQ(e->GetNodeValueToDouble(), 0.0);
  // Refused, since writing a value here would be at the expense of the child elements.
  EXPECT_FALSE(e->SetNodeValue(L"x"));
  EXPECT_TRUE(e->HasChildNodes());  // the children are still there
  // Adds a text node at the end instead of replacing anything: the five children keep indexes 0 to
  // 4 and the new text is at 5.
  EXPECT_TRUE(e->SetNodeTabValue(L"\n\t"));
  EXPECT_EQ(e->GetChildrenNodes(nullptr)->GetNodeListPtr().Item(5).Text(), L"\n\t");
  EXPECT_FALSE(e->SetNodeValue(L"y"));
  // The whitespace-only element lost its blank text on load.
  EXPECT_STREQ(At(L"/r/v")->GetNodeValue(), L"");
}

TEST_F(NodeTest, Attributes) {
  // b comes before a in the markup, so the index checks show document order and not alphabetical
  // order.
  Load("<r b='2' a='x'><c/>text</r>");
  _auto_ptr<CXMLDOMNode> r = file.GetRoot();
  EXPECT_EQ(r->GetAttributeNum(), 2);
  EXPECT_STREQ(r->GetAttributeName(0), L"b");
  EXPECT_EQ(r->GetAttributeName(2), nullptr);
  EXPECT_EQ(r->GetAttributeName(-1), nullptr);
  wchar_t buffer[16] = L"old";
  EXPECT_FALSE(r->GetAttributeName(buffer, 5));
  // A failed lookup by index still writes to the buffer, replacing the old content with an empty
  // string.
  EXPECT_STREQ(buffer, L"");
  ASSERT_TRUE(r->GetAttributeName(buffer, 1));
  EXPECT_STREQ(buffer, L"a");
  ASSERT_TRUE(r->GetAttributeValue(L"a", buffer));
  EXPECT_STREQ(buffer, L"x");
  EXPECT_FALSE(r->GetAttributeValue(L"zz", buffer));
  // A missing attribute gives null, which sets it apart from one that is present with empty text.
  EXPECT_EQ(r->GetAttributeValue(L"zz"), nullptr);
  EXPECT_EQ(r->GetAttributeValue(nullptr), nullptr);
  EXPECT_EQ(r->GetAttributeValueToInt(L"zz"), 0);
  EXPECT_EQ(r->GetAttributeValueToInt(L"b"), 2);

  // Points into the shared area, not to a copy of its own.
  wchar_t* first = r->GetAttributeValue(L"a");
  r->GetAttributeValue(L"b");
  EXPECT_STREQ(first, L"2");  // the second call overwrote the first's text
  // A text too long for the area moves to a larger one; the earlier pointer
  // stays readable (with the text it last held) instead of dangling.
  ASSERT_TRUE(r->SetAttributeValue(L"long", std::wstring(5000, L'z').c_str()));
  wchar_t* longer = r->GetAttributeValue(L"long");
  EXPECT_EQ(std::wcslen(longer), 5000u);
  // The long text went to a new area, so the old one still holds "2", the last text written there.
  EXPECT_STREQ(first, L"2");
  EXPECT_STREQ(r->GetAttributeValue(L"a"), L"x");
  EXPECT_STREQ(longer, L"x");  // the larger area is the one overwritten from now on
  ASSERT_TRUE(r->DelAttributeNode(L"long"));

  const double twoAndHalf = 2.5;
  const long big = 2147483647L;
  ASSERT_TRUE(r->SetAttributeValue(L"d", twoAndHalf));
  EXPECT_STREQ(r->GetAttributeValue(L"d"), L"2.5");
  EXPECT_STREQ(r->GetAttributeName(2), L"d");  // new ones at the end
  EXPECT_TRUE(r->IsAttributeExist(L"d", twoAndHalf));
  ASSERT_TRUE(r->SetAttributeValue(L"d", L"2.50"));
  // The comparison is between texts: 2.5 is written as "2.5", which differs from "2.50" although
  // the numbers are equal.
  EXPECT_FALSE(r->IsAttributeExist(L"d", twoAndHalf));
  ASSERT_TRUE(r->SetAttributeValue(L"l", big));
  EXPECT_STREQ(r->GetAttributeValue(L"l"), L"2147483647");
  // Built by subtraction because 2147483648 does not fit a 32-bit long before the sign is applied.
  const long negative = -2147483647L - 1;
  ASSERT_TRUE(r->SetAttributeValue(L"l", negative));
  EXPECT_STREQ(r->GetAttributeValue(L"l"), L"-2147483648");
  if constexpr (sizeof(long) > 4) {  // a wider long is written whole, not cut to 32 bits
    const long wide = 1L << 40;
    ASSERT_TRUE(r->SetAttributeValue(L"l", wide));
    EXPECT_STREQ(r->GetAttributeValue(L"l"), L"1099511627776");
  }
  ASSERT_TRUE(r->SetAttributeValue(L"e", static_cast<const wchar_t*>(nullptr)));
  EXPECT_STREQ(r->GetAttributeValue(L"e"), L"");
  // A null value asks whether the attribute has a non-empty text: false for e, which exists but is
  // empty, and true for a.
  EXPECT_FALSE(r->IsAttributeExist(L"e", static_cast<const wchar_t*>(nullptr)));
  EXPECT_TRUE(r->IsAttributeExist(L"a", static_cast<const wchar_t*>(nullptr)));
  ASSERT_TRUE(r->SetAttributeValue(L"s", L"  lead"));
  EXPECT_STREQ(r->GetAttributeValue(L"s"), L"  lead");  // no U+001F rule for attributes
  EXPECT_FALSE(r->SetAttributeValue(nullptr, L"v"));
  EXPECT_FALSE(r->SetAttributeValue(L"bad name", L"v"));

  // Six attributes are left at this point: b, a, d, l, e and s.
  const long before = r->GetAttributeNum();
  EXPECT_TRUE(r->DelAttributeNode(L"a"));
  EXPECT_EQ(r->GetAttributeNum(), before - 1);
  EXPECT_FALSE(r->DelAttributeNode(L"a"));

  // A text node has no attributes.
  _auto_ptr<CXMLDOMNodes> children = r->GetChildrenNodes(nullptr);
  // Index 0 in the raw list is the element c, so index 1 is the text.
  CXMLDOMNode text(children->GetNodeListPtr().Item(1));
  EXPECT_EQ(text.GetAttributeNum(), 0);
  EXPECT_EQ(text.GetAttributeName(0), nullptr);
  EXPECT_EQ(text.GetAttributeValue(L"a"), nullptr);
  EXPECT_FALSE(text.SetAttributeValue(L"a", L"b"));
  EXPECT_FALSE(text.DelAttributeNode(L"a"));
  EXPECT_FALSE(text.IsAttributeExist(L"a", static_cast<const wchar_t*>(nullptr)));
}

TEST_F(NodeTest, TruthValuesOfAttributes) {
  Load("<r one='1' zero='01' word='true' two='2' empty=''/>");
  _auto_ptr<CXMLDOMNode> r = file.GetRoot();
  // Attributes follow the same rule as node texts: a value is true when it reads as the number 1.
  EXPECT_TRUE(r->GetAttributeValueToBool(L"one"));
  EXPECT_TRUE(r->GetAttributeValueToBool(L"zero"));
  EXPECT_FALSE(r->GetAttributeValueToBool(L"word"));
  EXPECT_FALSE(r->GetAttributeValueToBool(L"two"));
  EXPECT_FALSE(r->GetAttributeValueToBool(L"empty"));
  // A missing attribute cannot be told apart from a false one through this call.
  EXPECT_FALSE(r->GetAttributeValueToBool(L"missing"));
  // The value 2 is a valid number and still not true, because the test is for 1 and not for
  // non-zero.
  EXPECT_DOUBLE_EQ(r->GetAttributeValueToDouble(L"two"), 2.0);
}

}  // namespace
}  // namespace xmltest
