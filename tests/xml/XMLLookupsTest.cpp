// CXMLDOMFile lookups: by attribute value, node paths, word-library search.

#include "tests/xml/XmlTestSupport.h"

namespace xmltest {
namespace {

class LookupTest : public XmlTest {
 protected:
  // A lookup that finds nothing still returns a wrapper object, only with a null DOM pointer
  // inside, so tests ask this instead of checking the _auto_ptr. The _auto_ptr itself must hold an
  // object, because it is dereferenced unchecked.
  static bool IsEmpty(const _auto_ptr<CXMLDOMNode>& node) { return node->GetNodePtr().IsNull(); }
};

// Runs a table of lookups over one document. Each id in it is unique, so reading id back from the
// result proves which element was selected.
TEST_F(LookupTest, SelectNodeByAttribute) {
  // The ids cover each quoting problem: an apostrophe, double quotes, both at once, and text that
  // reads like part of an XPath condition. XPath 1.0 string literals have no escape character, so
  // a value holding both kinds of quote cannot be written as a single literal.
  Load("<lib><item id='3'/><item id='7'/><other id='9'/>"
       "<item id=\"it's\"/><item id='say \"hi\"'/><item id=\"both ' and &quot;\"/><item id=\"x' or '1'='1\"/>"
       "</lib>");
  struct Case {
    const wchar_t* path;
    const wchar_t* attribute;
    const wchar_t* value;
    const wchar_t* found;  // the id of the element found, null for none
  };
  // The value 9 sits on the "other" element: "/lib/" finds it, while "/lib/item" must not. Null or
  // empty arguments have to give an empty node rather than fail.
  const Case cases[] = {
      {L"/lib/item", L"id", L"7", L"7"},
      {L"/lib/", L"id", L"9", L"9"},  // any tag name
      {L"/lib/item", L"id", L"9", nullptr},
      {L"/lib/item", L"id", L"it's", L"it's"},
      {L"/lib/item", L"id", L"say \"hi\"", L"say \"hi\""},
      {L"/lib/item", L"id", L"both ' and \"", L"both ' and \""},
      {L"/lib/item", L"id", L"x' or '1'='1", L"x' or '1'='1"},
      {L"/lib/item", L"id", L"' or '1'='1", nullptr},  // the value cannot change the expression
      {L"/lib/item", L"id", L"", nullptr},
      {L"", L"id", L"7", nullptr},
      {nullptr, L"id", L"7", nullptr},
      {L"/lib/item", nullptr, L"7", nullptr},
      {L"/lib/item", L"id", nullptr, nullptr},
      {L"/lib/item", L"id or 1", L"7", nullptr},  // not an attribute name
  };
  for (const Case& c : cases) {
    _auto_ptr<CXMLDOMNode> node = file.SelectNodeByAttribute(c.path, c.attribute, c.value);
    if (c.found == nullptr) {
      EXPECT_TRUE(IsEmpty(node)) << (c.value ? c.value : L"(null)");
    } else {
      // ASSERT leaves the test here, since the next line would otherwise read an attribute through
      // an empty node.
      ASSERT_FALSE(IsEmpty(node)) << c.value;
      EXPECT_STREQ(node->GetAttributeValue(L"id"), c.found);
    }
  }
}

// GetCurNodeXPath builds one step per element from the root down, adding the first attribute as a
// condition when there is one. The test checks the text and then that selecting by it leads back
// to the same node.
TEST_F(LookupTest, CurNodeXPathFindsTheNodeAgain) {
  Load("<r id='1' b='2'><c><g k='x' m='y'/><g k=\"it's &quot;q&quot;\"/><g k=''/></c></r>");
  CString path;
  file.GetCurNodeXPath(file.GetRoot(), path);
  EXPECT_EQ(path, CString(L"/r[@id='1']"));  // only the first attribute counts

  // The second value, it's "q", holds both quote kinds, so it is split at the apostrophe and
  // joined by concat from 'it', "'" and 's "q"'. An empty value still gets its condition. The
  // element c has no attributes and adds a bare step.
  const wchar_t* expected[] = {L"/r[@id='1']/c/g[@k='x']", L"/r[@id='1']/c/g[@k=concat('it', \"'\", 's \"q\"')]",
                               L"/r[@id='1']/c/g[@k='']"};
  _auto_ptr<CXMLDOMNodes> gs = file.GetNodesByTagName(L"g");
  for (int i = 0; i < 3; ++i) {
    _auto_ptr<CXMLDOMNode> g = gs->GetItem(i);
    // The leading x shows that the path is appended to the caller's string, which is why path is
    // emptied before each further call.
    CString gPath(L"x");
    file.GetCurNodeXPath(g, gPath);
    EXPECT_EQ(gPath, CString(L"x") + expected[i]);
    path = L"";
    file.GetCurNodeXPath(g, path);
    EXPECT_TRUE(*file.SelectSingleNode(path) == *g) << i;
  }

  Load("<r><c/></r>");
  path = L"";
  file.GetCurNodeXPath(file.GetRoot()->GetFirstChildNode(), path);
  EXPECT_EQ(path, CString(L"/r/c"));
  // A removed node: the walk ends at the top of its own tree.
  _auto_ptr<CXMLDOMNode> c = file.GetRoot()->GetFirstChildNode();
  // The wrapper c still refers to its node after the removal, but the node has no parent any more,
  // so the path is /c instead of /r/c.
  ASSERT_TRUE(c->DeleteNode());
  path = L"";
  file.GetCurNodeXPath(c, path);
  EXPECT_EQ(path, CString(L"/c"));
}

// The path has one slash per element from the root down, followed by that element's attribute
// value. An element without the attribute still adds its slash: c has no name, giving /A/B/, and
// with "none" neither r nor d has a value, giving //.
TEST_F(LookupTest, NoteAttriPath) {
  Load("<r name='A'><b name='B'><c/></b><d/></r>");
  CString path;
  file.GetNoteAttriPath(file.SelectSingleNode(L"/r/b"), CString(L"name"), path);
  EXPECT_EQ(path, CString(L"/A/B"));
  path = L"";
  file.GetNoteAttriPath(file.SelectSingleNode(L"/r/b/c"), CString(L"name"), path);
  EXPECT_EQ(path, CString(L"/A/B/"));
  path = L"";
  file.GetNoteAttriPath(file.SelectSingleNode(L"/r/d"), CString(L"none"), path);
  EXPECT_EQ(path, CString(L"//"));
}

TEST_F(LookupTest, IsRootNode) {
  Load("<r><c/></r>");
  // The root is reached here as the parent of its child, through another wrapper, so the
  // comparison has to be about the DOM node. The parent of the root element, tested next, is not
  // the root.
  EXPECT_TRUE(file.IsRootNode(file.GetRoot()->GetFirstChildNode()->GetParentNode()));
  EXPECT_FALSE(file.IsRootNode(file.GetRoot()->GetParentNode()));
  EXPECT_FALSE(file.IsRootNode(_auto_ptr<CXMLDOMNode>(new CXMLDOMNode())));
  // Open is static and works on the process-wide document, so these calls also affect what file
  // sees. Afterwards no document is loaded, and the empty node that was refused above now counts
  // as the root.
  CXMLDOMFile::Open(nullptr);
  CXMLDOMFile::Open(dir.Path("missing.xml").c_str());
  EXPECT_TRUE(file.IsRootNode(_auto_ptr<CXMLDOMNode>(new CXMLDOMNode())));  // no document: the empty root
}

TEST_F(LookupTest, GetAssignNode) {
  // The w elements are told apart by their first attribute name, and the last one by having no
  // attributes. The value 2 occurs in two of them, and the earlier one, with b, is expected.
  Load("<lib><one v='x'/><w a='1'/><w b='2'/><w c='3' a='2'/><w/></lib>");
  EXPECT_EQ(file.GetAssignNode(L"one", L"nomatch")->GetAttributeNum(), 1);  // the only one, whatever it holds
  EXPECT_STREQ(file.GetAssignNode(L"w", L"2")->GetAttributeName(0), L"b");
  EXPECT_STREQ(file.GetAssignNode(L"w", L"3")->GetAttributeName(0), L"c");
  EXPECT_EQ(file.GetAssignNode(L"w", L"9")->GetAttributeNum(), 0);  // none matches: the last one
  EXPECT_EQ(file.GetAssignNode(L"w", nullptr)->GetAttributeNum(), 0);  // "" matches the element without attributes
  EXPECT_TRUE(IsEmpty(file.GetAssignNode(L"none", L"1")));
  EXPECT_TRUE(IsEmpty(file.GetAssignNode(nullptr, L"1")));
  // Element names outside ASCII, given as UTF-8 bytes here and as wide characters in the lookup
  // below. There are two inner elements, so the rule for a single element does not apply.
  Load("<\xE9\x9D\x92\xE7\xA6\xBE\xE8\xAF\x8D\xE5\xBA\x93><\xE6\x89\x80\xE6\x9C\x89\xE8\xAF\x8D\xE6\x9D\xA1 n='1'/>"
       "<\xE6\x89\x80\xE6\x9C\x89\xE8\xAF\x8D\xE6\x9D\xA1 n='2'/></\xE9\x9D\x92\xE7\xA6\xBE\xE8\xAF\x8D\xE5\xBA\x93>");
  EXPECT_STREQ(file.GetAssignNode(L"\x6240\x6709\x8BCD\x6761", L"2")->GetAttributeValue(L"n"), L"2");
}

}  // namespace
}  // namespace xmltest
