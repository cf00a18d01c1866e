// The rooms written into an XML document, saved, opened again and looked up.
#include <ostream>

#include "tools/qob_report/Report.h"
#include "xml/XMLDOMFile.h"

namespace qob::report {

void XmlSection(Context& context) {
  std::ostream& out = context.out;
  Heading(out, "XML");
  const std::wstring path = (context.outputDir / "rooms.xml").wstring();
  // The constructor starts COM and clears the shared document; the destructor clears it again.
  // Declared first, this object outlives the node handles below.
  CXMLDOMFile file;
  TArray<std::pair<CString, CString>> rootAttributes;
  if (!CXMLDOMFile::CreateNewXMLDoc(path.c_str(), L"version=\"1.0\" encoding=\"UTF-8\"", L"Floor",
                                    rootAttributes)) {
    out << "could not create " << Utf8(path) << "\n";
    return;
  }
  _auto_ptr<CXMLDOMNode> root = file.GetRoot();
  for (const SampleRoom& room : context.plan.rooms) {
    _auto_ptr<CXMLDOMNode> node = root->AppendNode(L"Room", L"", L"name", room.name.c_str());
    // Square millimetres become square metres: an inner room of 5800 by 5000 gives 29.
    node->SetAttributeValue(L"area", room.outline.PathArea() / 1e6);
  }
  // Save puts a new document in place of the shared one, so root still refers to the old tree; the
  // lookups below go through file instead.
  if (!CXMLDOMFile::Save(path.c_str()) || !CXMLDOMFile::Open(path.c_str())) {
    out << "could not save and reopen " << Utf8(path) << "\n";
    return;
  }
  out << "saved " << context.plan.rooms.size() << " rooms to " << Utf8(path) << " (encoding "
      << Utf8(file.GetCodeVersion().str()) << ")\n";
  _auto_ptr<CXMLDOMNodes> rooms = file.GetNodesByTagName(L"Room");
  out << "reopened: " << rooms->GetCount() << " Room elements\n";
  _auto_ptr<CXMLDOMNode> meeting = file.SelectNodeByAttribute(L"/Floor/Room", L"name", L"会议室");
  // A failed lookup gives a handle to an object with a null node, not a null handle, so the node
  // is what must be tested.
  if (meeting->GetNodePtr()) {
    CString xpath;
    // The path is appended to xpath, which therefore has to start empty.
    file.GetCurNodeXPath(meeting, xpath);
    out << "lookup name='会议室': area " << meeting->GetAttributeValueToDouble(L"area") << " m2, path "
        << Utf8(xpath.str()) << "\n";
  }
}

}  // namespace qob::report
