// The process-wide document: opening, creating, saving, file name and the
// first line of the file.

#include <chrono>
#include <thread>

#include "interfaces/com/ComApi.h"

#include "tests/xml/XmlTestSupport.h"

namespace xmltest {
namespace {

using FileTest = XmlTest;

// Tests CXMLDOMFile, whose static open, create and save calls work on one document and one file
// name shared by its objects. The fixture's Load makes the given bytes the current document, and
// the tests see the effect of static calls through the fixture's object, file. They then change
// nodes, save, and check either the written bytes or the reopened tree. Creating another object
// drops the document but keeps the name, and destroying one drops both, so the order of these
// steps matters. A node taken earlier keeps reaching its old tree.
TEST_F(FileTest, FailedOpenLeavesNoDocumentAndNoFileName) {
  Load("<r/>");
  for (const std::string& bytes : {std::string("<r><a></r>"), std::string(""), std::string("plain text"),
                                  std::string("<!DOCTYPE r><r/>")}) {
    EXPECT_FALSE(CXMLDOMFile::Open(dir.Write("bad.xml", bytes).c_str())) << bytes;
    EXPECT_EQ(CXMLDOMFile::GetXMLFileName(), nullptr);
    EXPECT_TRUE(file.GetRoot()->GetNodePtr().IsNull());
    EXPECT_FALSE(CXMLDOMFile::Save(dir.Path("out.xml").c_str()));
    // The failed open has cleared everything, so the next round needs a new document to lose.
    Load("<r/>");
  }
  EXPECT_FALSE(CXMLDOMFile::Open(dir.Path("missing.xml").c_str()));
  EXPECT_FALSE(CXMLDOMFile::Open(nullptr));
}

TEST_F(FileTest, OpenReplacesDocumentAndFileName) {
  Load("<first/>");
  const std::wstring second = dir.Write("second.xml", "<second/>");
  ASSERT_TRUE(CXMLDOMFile::Open(second.c_str()));
  EXPECT_EQ(std::wstring(CXMLDOMFile::GetXMLFileName()), second);
  EXPECT_STREQ(file.GetRoot()->GetNodeName(), L"second");
}

TEST_F(FileTest, ObjectsShareOneDocumentAndANewOneDropsIt) {
  Load("<r/>");
  CXMLDOMFile copy(file);  // a copy changes nothing
  EXPECT_STREQ(copy.GetRoot()->GetNodeName(), L"r");
  _auto_ptr<CXMLDOMNode> kept = file.GetRoot();
  // Constructing a second object empties the shared document, which file then sees as a null root.
  CXMLDOMFile second;
  EXPECT_TRUE(file.GetRoot()->GetNodePtr().IsNull());
  ASSERT_NE(CXMLDOMFile::GetXMLFileName(), nullptr);  // the file name stays
  EXPECT_EQ(std::wstring(CXMLDOMFile::GetXMLFileName()), dir.Path("doc.xml"));
  // The wrapper holds the old tree by itself, though no object offers that document any more.
  EXPECT_STREQ(kept->GetNodeName(), L"r");  // a node taken before still reaches its tree
}

TEST_F(FileTest, DestroyingAnObjectFreesDocumentAndName) {
  Load("<r/>");
  { CXMLDOMFile other; }
  // The object in the braces above has been destroyed by now. Its destructor clears the shared
  // state even though file is still alive.
  EXPECT_EQ(CXMLDOMFile::GetXMLFileName(), nullptr);
  EXPECT_TRUE(file.GetPtr().IsNull());
}

TEST_F(FileTest, SaveWritesIndentedUtf8AndReopensToTheSameTree) {
  // GB2312 in, UTF-8 out; a value with leading spaces survives the round trip.
  Load("<?xml version=\"1.0\" encoding=\"GB2312\"?>"
       "<lib name=\"\xB4\xCA\xBF\xE2\"><item id=\"1\"><w>\xB4\xCA</w></item><item id=\"2\"/></lib>");
  _auto_ptr<CXMLDOMNode> w = file.SelectSingleNode(L"/lib/item/w");
  // The two leading blanks matter here; the end of the test checks what they turn into.
  ASSERT_TRUE(w->SetNodeValue(L"  x"));
  const std::wstring path = dir.Path("saved.xml");
  ASSERT_TRUE(CXMLDOMFile::Save(path.c_str()));
  const std::string bytes = ReadFile(path);
  // The source declared GB2312, but Save writes its own utf-8 declaration and puts the root on the
  // next line.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<lib", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\n  <item id=\"1\">\n    <w>"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\xE8\xAF\x8D\xE5\xBA\x93"), std::string::npos);  // the Chinese name in UTF-8
  // Saving to another path does not make that path the current file name.
  EXPECT_NE(CXMLDOMFile::GetXMLFileName(), path);

  ASSERT_TRUE(CXMLDOMFile::Open(path.c_str()));
  EXPECT_EQ(file.GetVersion(), CString(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
  EXPECT_EQ(file.GetCodeVersion(), CString(L"utf-8"));
  _auto_ptr<CXMLDOMNode> root = file.GetRoot();
  EXPECT_STREQ(root->GetAttributeValue(L"name"), L"\x8BCD\x5E93");
  // The line breaks and indentation added by Save must not come back as children, so the two items
  // are all there is.
  EXPECT_EQ(root->GetChildrenNodes(nullptr)->GetNodeListPtr().Length(), 2);  // no whitespace nodes
  // Each leading blank set above comes back as the character 0x1F, so the value keeps its length
  // of three.
  EXPECT_STREQ(file.SelectSingleNode(L"/lib/item/w")->GetNodeValue(), L"\x1F\x1Fx");
  EXPECT_TRUE(file.SelectSingleNode(L"/lib/item[2]")->GetChildrenNodes(nullptr)->GetNodeListPtr().Length() == 0);
}

TEST_F(FileTest, SaveLeavesPreservedWhitespaceAlone) {
  Load("<r><s xml:space=\"preserve\"><a/><b> x </b></s><t><c/></t></r>");
  // A second round shows whether saving adds whitespace to the preserved part each time.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(CXMLDOMFile::Save());
    // The argument points at the stored name that this call replaces, so Open must be done with it
    // before letting the old name go.
    ASSERT_TRUE(CXMLDOMFile::Open(CXMLDOMFile::GetXMLFileName()));  // reopening by the name itself
    // The children are a and b. Any added indentation would raise the count.
    EXPECT_EQ(file.SelectSingleNode(L"/r/s")->GetChildrenNodes(nullptr)->GetNodeListPtr().Length(), 2) << round;
    EXPECT_STREQ(file.SelectSingleNode(L"/r/s/b")->GetNodeValue(), L" x ");
  }
  // The preserved element stays on one line while its neighbour t is indented as usual.
  EXPECT_NE(ReadFile(CXMLDOMFile::GetXMLFileName()).find("<s xml:space=\"preserve\"><a/><b> x </b></s>\n  <t>\n"),
            std::string::npos)
      << ReadFile(CXMLDOMFile::GetXMLFileName());
}

TEST_F(FileTest, SaveWithoutPathWritesTheOpenedFile) {
  Load("<r><a/></r>");
  file.GetRoot()->SetAttributeValue(L"k", L"v");
  ASSERT_TRUE(CXMLDOMFile::Save());
  EXPECT_NE(ReadFile(CXMLDOMFile::GetXMLFileName()).find("<r k=\"v\">"), std::string::npos);
}

TEST_F(FileTest, SaveReplacesTheDocument) {
  Load("<r><a/></r>");
  // Kept across the save to show that Save swaps in a new document: this node and the new root are
  // no longer equal.
  _auto_ptr<CXMLDOMNode> before = file.GetRoot();
  ASSERT_TRUE(CXMLDOMFile::Save());
  // The node taken before still works, but on the old tree.
  EXPECT_FALSE(*before == *file.GetRoot());
  // A change made through the old node is lost for the file. Nodes must be fetched again after a
  // successful Save if later changes are to be written.
  before->SetAttributeValue(L"late", L"1");
  const std::wstring path = dir.Path("again.xml");
  ASSERT_TRUE(CXMLDOMFile::Save(path.c_str()));
  EXPECT_EQ(ReadFile(path).find("late"), std::string::npos);
  // The current document's nodes do reach the file.
  file.GetRoot()->SetAttributeValue(L"now", L"1");
  ASSERT_TRUE(CXMLDOMFile::Save(path.c_str()));
  EXPECT_NE(ReadFile(path).find("now=\"1\""), std::string::npos);
}

TEST_F(FileTest, FailedSaveKeepsDocumentAndOldFile) {
  Load("<r/>");
  EXPECT_FALSE(CXMLDOMFile::Save(dir.Path("no/such/folder.xml").c_str()));
  EXPECT_STREQ(file.GetRoot()->GetNodeName(), L"r");
  // The bytes are exactly those loaded. A save that had gone through would have added a
  // declaration.
  EXPECT_EQ(ReadFile(CXMLDOMFile::GetXMLFileName()), "<r/>");
}

TEST_F(FileTest, CreateNewXMLDocWritesDeclarationRootAndAttributes) {
  TArray<std::pair<CString, CString>> attributes;
  attributes.Add({CString(L"a"), CString(L"1")});
  attributes.Add({CString(L"b"), CString(L"2")});
  attributes.Add({CString(L"a"), CString(L"3")});  // a later pair replaces the value
  const std::wstring path = dir.Path("new.xml");
  // The second argument is the inside of the XML declaration, without the "<?xml" and "?>" around
  // it.
  ASSERT_TRUE(CXMLDOMFile::CreateNewXMLDoc(path.c_str(), L"version=\"1.0\" encoding=\"GB2312\"",
                                           L"\x8BCD\x5E93", attributes));
  EXPECT_EQ(std::wstring(CXMLDOMFile::GetXMLFileName()), path);
  // Written in the encoding the declaration names.
  EXPECT_EQ(ReadFile(path),
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
            "<\xB4\xCA\xBF\xE2 a=\"3\" b=\"2\">\n</\xB4\xCA\xBF\xE2>\n");
  _auto_ptr<CXMLDOMNode> root = file.GetRoot();
  // Index 1 is b because the second pair for a changed the value and kept its place.
  EXPECT_STREQ(root->GetAttributeName(1), L"b");
  // The new root holds one line break as text, which puts the closing tag on its own line in the
  // file.
  EXPECT_EQ(root->GetChildrenNodes(nullptr)->GetNodeListPtr().Item(0).Text(), L"\n");
  EXPECT_EQ(file.GetCodeVersion(), CString(L"GB2312"));
  ASSERT_TRUE(CXMLDOMFile::Open(path.c_str()));
  EXPECT_STREQ(file.GetRoot()->GetNodeName(), L"\x8BCD\x5E93");
}

TEST_F(FileTest, CreatedDocumentSavesAndReopens) {
  TArray<std::pair<CString, CString>> attributes;
  attributes.Add({CString(L"k"), CString(L"v")});
  const std::wstring path = dir.Path("created.xml");
  ASSERT_TRUE(CXMLDOMFile::CreateNewXMLDoc(path.c_str(), L"version=\"1.0\" encoding=\"GB2312\"", L"r", attributes));
  // Arguments are the element name, its text, and one attribute's name and value, as the path used
  // after reopening shows.
  file.GetRoot()->AppendNode(L"item", L"\x8BCD", L"id", L"1");
  ASSERT_TRUE(CXMLDOMFile::Save());
  const std::string bytes = ReadFile(path);
  // Creating the file used GB2312; the later Save changes it to utf-8 and must replace the old
  // declaration, not add a second.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r k=\"v\">", 0), 0u) << bytes;
  EXPECT_EQ(bytes.find("GB2312"), std::string::npos) << bytes;  // one declaration only
  ASSERT_TRUE(CXMLDOMFile::Open(path.c_str()));
  EXPECT_STREQ(file.SelectSingleNode(L"/r/item[@id='1']")->GetNodeValue(), L"\x8BCD");

  // No declaration text: a valid file all the same.
  ASSERT_TRUE(CXMLDOMFile::CreateNewXMLDoc(path.c_str(), nullptr, L"r", TArray<std::pair<CString, CString>>()));
  // Without declaration text the file still gets a plain version declaration.
  EXPECT_EQ(ReadFile(path), "<?xml version=\"1.0\"?>\n<r>\n</r>\n");
  EXPECT_TRUE(CXMLDOMFile::Open(path.c_str()));
}

TEST(FileConstruction, ThrowsWhenComCannotBeInitialised) {
  // COM is initialised per thread, so a thread of its own leaves the test's thread as it was.
  std::thread worker([] {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    // The thread is already in multithreaded mode, and under that condition the constructor is
    // expected to throw a long.
    EXPECT_THROW(CXMLDOMFile(), long);
    CoUninitialize();
  });
  // Needed before the test returns: destroying a thread that is still joinable ends the program.
  worker.join();
}

TEST_F(FileTest, CreateNewXMLDocFailures) {
  Load("<r/>");
  const TArray<std::pair<CString, CString>> none;
  // The root name starts with a digit, which XML forbids. The failure also drops the document
  // loaded before.
  EXPECT_FALSE(CXMLDOMFile::CreateNewXMLDoc(dir.Path("x.xml").c_str(), L"version=\"1.0\"", L"1bad", none));
  EXPECT_EQ(CXMLDOMFile::GetXMLFileName(), nullptr);
  EXPECT_TRUE(file.GetPtr().IsNull());
  TArray<std::pair<CString, CString>> badAttribute;
  badAttribute.Add({CString(L"bad name"), CString(L"v")});
  // One attribute name that is no valid XML name makes the whole call fail.
  EXPECT_FALSE(CXMLDOMFile::CreateNewXMLDoc(dir.Path("y.xml").c_str(), L"version=\"1.0\"", L"r", badAttribute));
  EXPECT_FALSE(CXMLDOMFile::CreateNewXMLDoc(dir.Path("missing/z.xml").c_str(), L"version=\"1.0\"", L"r", none));
  EXPECT_EQ(CXMLDOMFile::GetXMLFileName(), nullptr);
  EXPECT_FALSE(CXMLDOMFile::CreateNewXMLDoc(nullptr, L"version=\"1.0\"", L"r", none));
  // A declaration that no parser reads back: no file that cannot be opened.
  for (const wchar_t* declaration : {L"foo", L"encoding=\"utf-8\"", L"version=\"2.0\"", L"version=\"1.0\" x=\"1\"",
                                     L"standalone=\"yes\" version=\"1.0\""}) {
    // Loaded anew each round, so the checks below show that the refused call itself dropped the
    // document and the name.
    Load("<r/>");
    const std::wstring path = dir.Path("declared.xml");
    EXPECT_FALSE(CXMLDOMFile::CreateNewXMLDoc(path.c_str(), declaration, L"r", none)) << declaration;
    // The declaration must be rejected before anything is written, since no file may remain.
    EXPECT_FALSE(CXMLDOMFile::IsFileExist(path.c_str()));
    EXPECT_EQ(CXMLDOMFile::GetXMLFileName(), nullptr);
    EXPECT_TRUE(file.GetPtr().IsNull());
  }
  // Accepted forms: single quotes, standalone without an encoding, and extra blanks around the
  // parts.
  for (const wchar_t* declaration : {L"version='1.0' encoding='GBK'", L"version=\"1.0\" standalone=\"yes\"",
                                     L" version = \"1.0\" "}) {
    const std::wstring path = dir.Path("declared.xml");
    ASSERT_TRUE(CXMLDOMFile::CreateNewXMLDoc(path.c_str(), declaration, L"r", none)) << declaration;
    EXPECT_TRUE(CXMLDOMFile::Open(path.c_str())) << declaration;
  }
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  std::wstring text;
};

// Takes the parameter through WithParamInterface because XmlTest is already a test fixture;
// TestWithParam would bring in a second Test base class.
class FileEncodings : public XmlTest, public ::testing::WithParamInterface<EncodingCase> {};

// Puts the byte order mark first, then each unit with its low byte first.
std::string Utf16Le(const std::u16string& text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TEST_P(FileEncodings, LoadAsWideText) {
  Load(GetParam().bytes);
  EXPECT_STREQ(file.GetRoot()->GetNodeValue(), GetParam().text.c_str());
}

// The bytes 8A 45 lie outside GB2312 proper, yet a file labelled GB2312 must read them as GBK
// does, as U+5945.
INSTANTIATE_TEST_SUITE_P(
    Files, FileEncodings,
    ::testing::Values(EncodingCase{"utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE8\xAF\x8D</r>", L"\x8BCD"},
                      EncodingCase{"gb2312", "<?xml version=\"1.0\" encoding=\"gb2312\"?><r>\xB4\xCA</r>", L"\x8BCD"},
                      EncodingCase{"gb2312_with_gbk", "<?xml version=\"1.0\" encoding=\"GB2312\"?><r>\x8A\x45</r>",
                                   L"\x5945"},
                      EncodingCase{"gbk", "<?xml version=\"1.0\" encoding=\"GBK\"?><r>\x8A\x45</r>", L"\x5945"},
                      EncodingCase{"utf16", Utf16Le(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\x8BCD</r>"),
                                   L"\x8BCD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileTest, ExternalEntityContentNeverAppears) {
  const std::wstring secret = dir.Write("secret.txt", "TOPSECRET");
  // Copies the path character by character, which is correct as long as it is plain ASCII.
  std::string utf8Path(secret.begin(), secret.end());
  const std::string text = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + utf8Path +
                           "\">]><r>&e;</r>";
  // The whole file is refused, not just the reference to the entity.
  EXPECT_FALSE(CXMLDOMFile::Open(dir.Write("ext.xml", text).c_str()));
  EXPECT_TRUE(file.GetPtr().IsNull());
  // A parameter entity is used inside the DOCTYPE itself, so it would be fetched even though the
  // content never refers to it.
  const std::string parameter = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY % p SYSTEM \"" + utf8Path +
                                "\"> %p;]><r/>";
  EXPECT_FALSE(CXMLDOMFile::Open(dir.Write("param.xml", parameter).c_str()));
}

TEST_F(FileTest, BillionLaughsIsRefusedQuickly) {
  std::string text = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    text += "<!ENTITY lol" + std::to_string(i) + " \"";
    // The first level refers to plain "lol" and each later one to the level below. Nine levels of
    // ten make 10^9 copies, so Open must refuse the file before expanding it.
    for (int k = 0; k < 10; ++k) text += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    text += "\">";
  }
  text += "]><lolz>&lol9;</lolz>";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(CXMLDOMFile::Open(dir.Write("lol.xml", text).c_str()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(FileTest, FirstLineAndEncodingName) {
  struct Case {
    // The UTF-16 case passes explicit lengths, 14 and 6, because its literals contain zero bytes
    // that would otherwise end them early.
    std::string bytes;
    // The first line, without its line end and without a byte order mark.
    std::wstring version;
    // Taken by position: the second quoted value on the first line, whatever its name. Thus a="1"
    // b="2" gives "2", and a line with one quoted value gives an empty text.
    std::wstring code;
  };
  // In the UTF-16 case 5000 bytes of 'x' make 2500 units of 0x7878, a long line that must also
  // come back whole.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<r/>", L"<?xml version=\"1.0\" encoding=\"GBK\"?>", L"GBK"},
      {"<?xml version=\"1.0\"?>\n<r/>", L"<?xml version=\"1.0\"?>", L""},
      {"<r a=\"1\"/>", L"<r a=\"1\"/>", L""},
      {"\xEF\xBB\xBF<r a=\"1\" b=\"2\"/>", L"<r a=\"1\" b=\"2\"/>", L"2"},
      // A whole document on one line longer than any read-ahead: the line is whole.
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"" + std::string(10000, 'x') + "\"/>",
       L"<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"" + std::wstring(10000, L'x') + L"\"/>", L"utf-8"},
      {std::string("\xFF\xFE<\0r\0 \0a\0=\0\"\0", 14) + std::string(5000, 'x') + std::string("\"\0/\0>\0", 6),
       L"<r a=\"" + std::wstring(2500, L'\x7878') + L"\"/>", L""},
  };
  for (const Case& c : cases) {
    Load(c.bytes);
    EXPECT_EQ(file.GetVersion(), CString(c.version));
    EXPECT_EQ(file.GetCodeVersion(), CString(c.code));
  }
  // Both calls fail, so the version and encoding of the last case must be gone afterwards.
  CXMLDOMFile::Open(nullptr);
  CXMLDOMFile::Open(dir.Path("missing.xml").c_str());
  EXPECT_TRUE(file.GetVersion().IsEmpty());
  EXPECT_TRUE(file.GetCodeVersion().IsEmpty());
}

TEST_F(FileTest, IsFileExist) {
  EXPECT_TRUE(CXMLDOMFile::IsFileExist(dir.Write("here.xml", "x").c_str()));
  EXPECT_FALSE(CXMLDOMFile::IsFileExist(dir.Path("gone.xml").c_str()));
  EXPECT_FALSE(CXMLDOMFile::IsFileExist(nullptr));
}

TEST_F(FileTest, DocumentQueriesWithoutDocument) {
  // Without a document the queries still return usable wrapper objects, with a null node or an
  // empty list inside, so calls can be chained without checking each pointer.
  EXPECT_TRUE(file.GetRoot()->GetNodePtr().IsNull());
  EXPECT_TRUE(file.SelectSingleNode(L"/r")->GetNodePtr().IsNull());
  EXPECT_EQ(file.SelectNodes(L"//r")->GetCount(), 0);
  EXPECT_EQ(file.GetNodesByTagName(L"r")->GetCount(), 0);
  Load("<r><a/><b><a/></b></r>");
  EXPECT_TRUE(file.SelectSingleNode(nullptr)->GetNodePtr().IsNull());
  EXPECT_TRUE(file.SelectSingleNode(L"/r/[")->GetNodePtr().IsNull());
  EXPECT_EQ(file.GetNodesByTagName(L"a")->GetCount(), 2);
  EXPECT_EQ(file.SelectNodes(L"b/a | a")->GetCount(), 0);  // relative paths start at the document
  // Finds the a under b and the a under r, now that both paths start with the root's name.
  EXPECT_EQ(file.SelectNodes(L"r/b/a | r/a")->GetCount(), 2);
  // Each GetRoot call returns its own wrapper, so this compares the nodes inside them.
  EXPECT_TRUE(*file.GetRoot() == *file.GetRoot());
}

}  // namespace
}  // namespace xmltest
