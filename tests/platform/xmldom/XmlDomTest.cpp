// The DOM adapter: handle lifetime, parsing rules, encodings, saving.

#include "interfaces/xmldom/XmlDom.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using qob::xmldom::Document;
using qob::xmldom::Node;
using qob::xmldom::NodeType;

namespace fs = std::filesystem;

// Drives the XML Document and Node handles through parsing, editing, querying, transforming and
// saving. Many tests build a document from wide text with LoadXml, take node handles from it and
// check the tree through them. A refused step is expected to give a null handle or false, so the
// checks test for that. Tests that need files keep them in a TempDir folder, which is removed when
// the object goes, and the save tests compare raw bytes through ReadAll. Keep one TempDir alive at
// a time, because its name depends on the process id alone and two would share a folder.
class TempDir {
 public:
  TempDir() : m_path(fs::temp_directory_path() / ("xmldom_test_" + std::to_string(::getpid()))) {
    fs::create_directories(m_path);
  }
  ~TempDir() { fs::remove_all(m_path); }
  fs::path File(const std::string& name, const std::string& bytes) const {
    const fs::path path = m_path / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path Path(const std::string& name) const { return m_path / name; }

 private:
  fs::path m_path;
};

// Gives the raw bytes, so encodings can be checked. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(XmlDomHandles, NodesKeepTheirDocumentAlive) {
  Node child;
  {
    Document doc = Document::LoadXml(L"<r><a>x</a></r>");
    ASSERT_FALSE(doc.IsNull());
    // After this block child is the only handle left, and it must hold the whole tree, parent
    // included.
    child = doc.DocumentElement().FirstChild();
  }
  EXPECT_EQ(child.Name(), L"a");
  EXPECT_EQ(child.Text(), L"x");
  EXPECT_EQ(child.Parent().Name(), L"r");
}

TEST(XmlDomHandles, RemovedCreatedAndClonedNodesStayUsable) {
  Document doc = Document::LoadXml(L"<r><a k='1'><b/></a><c/></r>");
  Node root = doc.DocumentElement();
  Node a = root.FirstChild();
  // The returned handle equals a because handles compare by the node they refer to.
  Node removed = root.RemoveChild(a);
  ASSERT_EQ(removed, a);
  EXPECT_TRUE(a.Parent().IsNull());
  EXPECT_EQ(root.FirstChild().Name(), L"c");
  Node b = a.FirstChild();  // a handle into the detached subtree
  // With a and removed both cleared, b is the one handle into the detached subtree. Its parent
  // must still be reachable from there.
  a = Node();
  removed = Node();
  EXPECT_EQ(b.Parent().Name(), L"a");  // the subtree lives while b does
  Node parentOfB = b.Parent();
  // The detached node goes back in behind c with its attribute intact, so it is now the last
  // child.
  EXPECT_EQ(root.AppendChild(parentOfB), parentOfB);
  EXPECT_EQ(root.LastChild().GetAttribute(L"k"), L"1");

  Node created = doc.CreateElement(L"n");
  Node clone = root.Clone(true);
  EXPECT_TRUE(clone.Parent().IsNull());
  // The deep copy has both children, c and a.
  EXPECT_EQ(clone.ChildNodes().Length(), 2);
  EXPECT_FALSE(created.AppendChild(clone).IsNull());
  EXPECT_FALSE(root.AppendChild(created).IsNull());
  // The copy of r went under n and n went under r, so the last child of the root is n and its
  // first child is the copy.
  EXPECT_EQ(root.LastChild().FirstChild().Name(), L"r");
}

// Repeats creating, removing, replacing and cloning nodes, and compares heap use before and after
// to see that nodes without handles are released.
TEST(XmlDomHandles, DetachedNodesAreFreedWithTheirLastHandle) {
  Document doc = Document::LoadXml(L"<r><a/></r>");
  Node root = doc.DocumentElement();
  // In glibc's mallinfo2, uordblks is the number of bytes currently handed out by the allocator.
  const auto heapInUse = [] { return mallinfo2().uordblks; };
  const auto churn = [&] {
    for (int i = 0; i < 2000; ++i) {
      Node created = doc.CreateElement(L"n");
      created.SetAttribute(L"k", std::wstring(200, L'x'));
      Node appended = root.AppendChild(created);
      root.RemoveChild(appended);
      // From the second round on, this replaces the text node set in the round before, which has
      // no handle and must be released.
      root.SetText(L"text");                        // replaced children
      root.RemoveAttribute(L"none");
      Node clone = root.Clone(true);
    }
  };
  churn();  // warm up the allocator
  // Taken after one full pass, so root already holds its text. An equal second pass should then
  // add next to nothing.
  const std::size_t before = heapInUse();
  churn();
  EXPECT_LT(heapInUse(), before + 64 * 1024);  // 2000 nodes with 800-byte attributes would be 1.6 MB
}

// Refused insertions give a null node.
TEST(XmlDomHandles, InvalidInsertionsAreRefused) {
  Document doc = Document::LoadXml(L"<r><a><b/></a></r>");
  Document other = Document::LoadXml(L"<o/>");
  Node root = doc.DocumentElement();
  Node a = root.FirstChild();
  Node b = a.FirstChild();
  EXPECT_TRUE(b.AppendChild(a).IsNull());                      // below itself
  EXPECT_TRUE(a.AppendChild(other.DocumentElement()).IsNull());  // another document
  // A document holds one top element, and r is there already.
  EXPECT_TRUE(doc.AsNode().AppendChild(doc.CreateElement(L"second")).IsNull());
  EXPECT_TRUE(root.InsertBefore(doc.CreateElement(L"x"), b).IsNull());  // b is no child of root
  // A missing attribute gives a null node, and appending a null node is refused as well.
  EXPECT_TRUE(a.AppendChild(a.GetAttributeNode(L"none")).IsNull());
  // An XML name cannot start with a digit.
  EXPECT_TRUE(doc.CreateElement(L"1bad").IsNull());
  EXPECT_FALSE(root.SetAttribute(L"bad name", L"v"));
}

TEST(XmlDomHandles, TextNodesAreNeverMerged) {
  Document doc = Document::LoadXml(L"<r>a</r>");
  Node root = doc.DocumentElement();
  Node first = root.FirstChild();
  Node second = doc.CreateTextNode(L"b");
  ASSERT_FALSE(root.AppendChild(second).IsNull());
  // The two neighbouring texts must stay two nodes, so that the handle first still means just "a"
  // while the root's text joins them to "ab".
  EXPECT_EQ(root.ChildNodes().Length(), 2);
  EXPECT_EQ(first.Text(), L"a");
  EXPECT_EQ(root.Text(), L"ab");
  ASSERT_TRUE(root.SetText(L"new"));  // the old children give way, their handles still work
  EXPECT_EQ(first.Text(), L"a");
  EXPECT_TRUE(first.Parent().IsNull());
  EXPECT_EQ(root.Text(), L"new");
  EXPECT_EQ(root.ChildNodes().Length(), 1);
}

TEST(XmlDomTree, AttributesInDocumentOrderWithNewOnesLast) {
  Document doc = Document::LoadXml(L"<r b='2' a='1'/>");
  Node root = doc.DocumentElement();
  ASSERT_TRUE(root.SetAttribute(L"c", L"3"));
  ASSERT_TRUE(root.SetAttribute(L"b", L"two"));
  ASSERT_EQ(root.AttributeCount(), 3);
  // Giving b a new value leaves it in its first place; only the new name c goes to the end.
  EXPECT_EQ(root.AttributeAt(0).Name(), L"b");
  EXPECT_EQ(root.AttributeAt(0).Text(), L"two");
  EXPECT_EQ(root.AttributeAt(2).Name(), L"c");
  // A missing attribute gives no value at all, which differs from an empty one.
  EXPECT_FALSE(root.GetAttribute(L"missing").has_value());
  EXPECT_EQ(root.GetAttribute(L"a"), L"1");
  // The removed attribute can still be read through its handle, and a second removal finds
  // nothing.
  Node removed = root.RemoveAttribute(L"a");
  EXPECT_EQ(removed.Text(), L"1");
  EXPECT_TRUE(root.RemoveAttribute(L"a").IsNull());
  EXPECT_EQ(root.AttributeCount(), 2);
}

TEST(XmlDomTree, ChildListsAreLive) {
  Document doc = Document::LoadXml(L"<r><a/><b/></r>");
  Node root = doc.DocumentElement();
  // Taken before the insertion on purpose: the same list must then show x, a, b. An index outside
  // the list gives a null node.
  auto list = root.ChildNodes();
  EXPECT_EQ(list.Item(1).Name(), L"b");
  root.InsertBefore(doc.CreateElement(L"x"), root.FirstChild());
  EXPECT_EQ(list.Length(), 3);
  EXPECT_EQ(list.Item(1).Name(), L"a");
  EXPECT_EQ(list.Item(2).Name(), L"b");
  EXPECT_TRUE(list.Item(3).IsNull());
  EXPECT_TRUE(list.Item(-1).IsNull());
}

TEST(XmlDomTree, XPathAndTagNamesInDocumentOrder) {
  Document doc = Document::LoadXml(L"<r><i id='1'><i id='2'/></i><j/><i id='3'/></r>");
  // Nested elements count in document order, so id 2, inside id 1, comes before id 3.
  auto all = doc.GetElementsByTagName(L"i");
  ASSERT_EQ(all.Length(), 3);
  EXPECT_EQ(all.Item(1).GetAttribute(L"id"), L"2");
  // The first part matches ids 2 and 3 and the second matches j. The union is sorted by place in
  // the document: 2, j, 3.
  auto selected = doc.SelectNodes(L"//i[@id!='1'] | /r/j");
  ASSERT_EQ(selected.Length(), 3);
  EXPECT_EQ(selected.Item(0).GetAttribute(L"id"), L"2");
  EXPECT_EQ(selected.Item(1).Name(), L"j");
  Node j = doc.SelectSingleNode(L"/r/j");
  EXPECT_EQ(j.SelectSingleNode(L"../i").GetAttribute(L"id"), L"1");
  // i[2] counts the children of r alone. The nested id 2 is skipped and the second i is id 3.
  EXPECT_EQ(j.SelectSingleNode(L"/r/i[2]").GetAttribute(L"id"), L"3");
  // A malformed expression gives a null result, and so does one that yields a number instead of
  // nodes.
  EXPECT_TRUE(doc.SelectSingleNode(L"/r/[").IsNull());
  EXPECT_TRUE(doc.SelectNodes(L"count(//i)").IsNull());
}

TEST(XmlDomTree, XPathWithChineseNames) {
  Document doc = Document::LoadXml(L"<\x8BCD\x5E93><\x8BCD id='1'><\x4E49>a</\x4E49></\x8BCD><\x8BCD id='2'/>"
                                   L"</\x8BCD\x5E93>");
  // Each pair is an expression and the number of nodes it must find. The union finds the one entry
  // whose child text is "a" plus the root, hence 2. The expression without a leading slash starts
  // at the document. In the last one the quoted text looks like a path step but must be compared
  // as it stands, so nothing matches.
  const std::pair<std::wstring, int> cases[] = {
      {L"/\x8BCD\x5E93/\x8BCD[@id='2']", 1},
      {L"/\x8BCD\x5E93[1]/\x8BCD", 2},
      {L"//\x8BCD[@id='1']", 1},
      {L"(/\x8BCD\x5E93/\x8BCD)[2]", 1},
      {L"/\x8BCD\x5E93/\x8BCD[\x4E49='a'] | /\x8BCD\x5E93", 2},
      {L"\x8BCD\x5E93/\x8BCD[@id='1']/\x4E49", 1},
      {L"/\x8BCD\x5E93/\x8BCD[@id='/\x8BCD']", 0},  // a literal stays as it is
  };
  for (const auto& [expression, count] : cases) {
    // The message prints whether the list was null, which tells a refused expression from one that
    // found nothing.
    EXPECT_EQ(doc.SelectNodes(expression).Length(), count) << doc.SelectNodes(expression).IsNull();
  }
}

struct ParseCase {
  const char* name;
  std::string bytes;
  bool loads;
  // Text of the root and everything below it, compared when loads is true.
  std::wstring rootText;
};

class XmlDomParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(XmlDomParse, LoadsOrRefuses) {
  TempDir dir;
  const ParseCase& c = GetParam();
  Document doc = Document::LoadFile(dir.File("in.xml", c.bytes).wstring());
  // An assertion that stops the test, so the text is not read from a document that failed to load.
  ASSERT_EQ(!doc.IsNull(), c.loads);
  if (c.loads) {
    EXPECT_EQ(doc.DocumentElement().Text(), c.rootText);
  }
}

// Writes the low byte of each unit first: U+8BCD becomes CD 8B.
std::string Utf16Le(const std::u16string& text, bool bom) {
  std::string out = bom ? "\xFF\xFE" : "";
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// Character 31 is accepted as a reference, though a raw control character is refused.
// Whitespace-only text is dropped unless xml:space keeps it; then the line break, two blanks and
// the one inside a add up to "\n   ". A DOCTYPE is refused even when it declares nothing. The wide
// literal for the control characters is split in two because "\x1Fa" would read the letter as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Files, XmlDomParse,
    ::testing::Values(
        ParseCase{"utf8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xE8\xAF\x8D</r>", true, L"\x8BCD"},
        ParseCase{"utf8_bom", "\xEF\xBB\xBF<r>a</r>", true, L"a"},
        // "词" (GB2312 B4CA) and U+5945 (GBK only, 8A45).
        ParseCase{"gb2312_holding_gbk", "<?xml version=\"1.0\" encoding=\"GB2312\"?><r>\xB4\xCA\x8A\x45</r>", true,
                  L"\x8BCD\x5945"},
        ParseCase{"gbk", "<?xml version=\"1.0\" encoding=\"GBK\"?><r>\xB4\xCA</r>", true, L"\x8BCD"},
        ParseCase{"utf16_bom", Utf16Le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\x8BCD</r>", true), true,
                  L"\x8BCD"},
        ParseCase{"control_references", "<r>&#x1F;&#31;a&amp;&#65;</r>", true, L"\x1F\x1F" L"a&A"},
        ParseCase{"whitespace_dropped", "<r>\n  <a> </a>\n</r>", true, L""},
        ParseCase{"xml_space_preserve", "<r xml:space='preserve'>\n  <a> </a></r>", true, L"\n   "},
        ParseCase{"doctype", "<!DOCTYPE r><r/>", false, L""},
        ParseCase{"external_entity",
                  "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/hostname\">]><r>&e;</r>", false, L""},
        ParseCase{"undeclared_entity", "<r>&e;</r>", false, L""},
        ParseCase{"malformed", "<r><a></r>", false, L""},
        ParseCase{"raw_control", "<r>\x01</r>", false, L""},
        ParseCase{"not_gb2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?><r>\xFF\xFF</r>", false, L""},
        ParseCase{"unknown_encoding", "<?xml version=\"1.0\" encoding=\"no-such\"?><r/>", false, L""},
        ParseCase{"empty", "", false, L""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDomParse, BillionLaughsIsRefusedQuickly) {
  std::string text = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  text += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
  // Each level repeats the one below ten times, so lol9 stands for 10^9 copies of "lol", three
  // billion characters. The document must be refused without expanding them, which the time limit
  // checks.
  for (int i = 2; i <= 9; ++i) {
    text += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&lol" + std::to_string(i - 1) + ";";
    text += "\">";
  }
  text += "]><lolz>&lol9;</lolz>";
  const auto start = std::chrono::steady_clock::now();
  // Widening character by character is enough because the text is pure ASCII.
  EXPECT_TRUE(Document::LoadXml(std::wstring(text.begin(), text.end())).IsNull());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(XmlDomSave, WritesDeclaredEncodingAndKeepsControlCharacters) {
  TempDir dir;
  Document doc = Document::Create();
  ASSERT_FALSE(doc.AsNode().AppendChild(doc.CreateProcessingInstruction(L"xml", L"version=\"1.0\" encoding=\"GB2312\""))
                   .IsNull());
  Node root = doc.CreateElement(L"r");
  ASSERT_FALSE(doc.AsNode().AppendChild(root).IsNull());
  // XML 1.0 does not allow the character 0x1F. The save is expected to write it as a reference, in
  // text and attribute alike, and LoadFile to turn it back.
  root.SetText(L"\x1F\x8BCD\x1F");
  root.SetAttribute(L"a", L"\x1Fq");
  const fs::path path = dir.Path("out.xml");
  ASSERT_TRUE(doc.Save(path.wstring()));
  const std::string bytes = ReadAll(path);
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u) << bytes;
  // The middle two bytes are U+8BCD in GB2312, so the text really is in the encoding the
  // declaration names.
  EXPECT_NE(bytes.find("&#x1F;\xB4\xCA&#x1F;"), std::string::npos) << bytes;
  Document again = Document::LoadFile(path.wstring());
  ASSERT_FALSE(again.IsNull());
  EXPECT_EQ(again.DocumentElement().Text(), L"\x1F\x8BCD\x1F");
  EXPECT_EQ(again.DocumentElement().GetAttribute(L"a"), L"\x1Fq");
}

TEST(XmlDomTree, DeclarationsMustBeWellFormed) {
  Document doc = Document::Create();
  for (const wchar_t* data : {L"version=\"1.0\"", L"version='1.0' encoding='GB2312' standalone='no'"}) {
    EXPECT_FALSE(doc.CreateProcessingInstruction(L"xml", data).IsNull()) << data;
  }
  // Refused are empty data, a missing version, loose words, and data holding "?>", which would end
  // the instruction early and let markup follow.
  for (const wchar_t* data : {L"", L"foo", L"encoding=\"utf-8\"", L"version=\"1.0\" bad", L"version=\"1.0\"?><x"}) {
    EXPECT_TRUE(doc.CreateProcessingInstruction(L"xml", data).IsNull()) << data;
  }
  EXPECT_FALSE(doc.CreateProcessingInstruction(L"other", L"foo").IsNull());  // only the declaration is checked
}

TEST(XmlDomSave, FailedSaveLeavesTheOldFile) {
  TempDir dir;
  const fs::path path = dir.File("keep.xml", "<old/>");
  Document doc = Document::LoadXml(L"<new/>");
  fs::create_directory(dir.Path("sub"));
  // Two targets that cannot be written: a path in a folder that does not exist, and an existing
  // folder.
  EXPECT_FALSE(doc.Save(dir.Path("missing/x.xml").wstring()));
  EXPECT_FALSE(doc.Save(dir.Path("sub").wstring()));  // a folder cannot be replaced by a file
  EXPECT_EQ(ReadAll(path), "<old/>");
  ASSERT_TRUE(doc.Save(path.wstring()));
  EXPECT_NE(ReadAll(path).find("<new/>"), std::string::npos);
  // Neither the failed saves nor the good one may leave a name containing ".~" in the folder.
  for (const auto& entry : fs::directory_iterator(dir.Path(""))) {
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos);  // no temporary left
  }
}

TEST(XmlDomSave, KeepsPermissionsAndWritesThroughLinks) {
  TempDir dir;
  const fs::path target = dir.File("target.xml", "<old/>");
  // Sets the mode explicitly, so that the check at the end does not depend on the defaults of the
  // machine.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path link = dir.Path("link.xml");
  fs::create_symlink(target, link);
  ASSERT_TRUE(Document::LoadXml(L"<new/>").Save(link.wstring()));
  // The link must still be a link, with the new content in the file it points to. Replacing the
  // path itself would have left a plain file here and the old text in the target.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(ReadAll(target).find("<new/>"), std::string::npos);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(XmlDomSave, IdentityTransformIndents) {
  Document doc = Document::LoadXml(L"<r><a><b>t</b></a></r>");
  Document sheet = Document::LoadXml(
      L"<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      L"<xsl:output method=\"xml\" omit-xml-declaration=\"yes\" indent=\"yes\"/>"
      L"<xsl:template match=\"/ | @* | node()\"><xsl:copy><xsl:apply-templates select=\"@* | node()\"/></xsl:copy>"
      L"</xsl:template></xsl:stylesheet>");
  // The sheet copies each node and attribute unchanged, so any difference from the source is the
  // indentation that the output settings ask for.
  const auto out = doc.TransformNode(sheet);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, L"<r>\n  <a>\n    <b>t</b>\n  </a>\n</r>\n");
  EXPECT_EQ(doc.DocumentElement().FirstChild().Name(), L"a");  // the source is untouched
}

TEST(XmlDomSave, TransformCannotReadFiles) {
  TempDir dir;
  const fs::path secret = dir.File("secret.xml", "<s>hidden</s>");
  Document doc = Document::LoadXml(L"<r/>");
  // The sheet tries to pull another file into its output through document().
  const std::wstring sheet =
      L"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      L"<xsl:template match=\"/\"><o><xsl:value-of select=\"document('" +
      secret.wstring() + L"')\"/></o></xsl:template></xsl:stylesheet>";
  const auto out = doc.TransformNode(Document::LoadXml(sheet));
  // Either outcome will do, a failed transform or a result without the file's text.
  EXPECT_TRUE(!out.has_value() || out->find(L"hidden") == std::wstring::npos);
}

}  // namespace
