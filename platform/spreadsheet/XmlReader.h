#pragma once
// A pull reader over libxml2's xmlTextReader for the package's parts:
// no network, no DTD (a part that declares one is refused), errors thrown
// as SheetError(NotAWorkbook) naming the part.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/spreadsheet/Package.h"

namespace qob::spreadsheet {

class XmlReader {
 public:
  enum NodeType { Element = 1, Text = 3, CData = 4, Whitespace = 13, SignificantWhitespace = 14,
                  EndElement = 15 };

  XmlReader(std::unique_ptr<ByteSource> source, std::string partName);
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Moves to the next node; false at the end of the document.
  bool next();
  int type() const;
  int depth() const;
  bool isEmptyElement() const;
  std::string_view localName() const;
  std::string_view prefix() const;  // "" without one
  std::string_view value() const;   // of a text node

  // Visits the attributes of the current element: f(localName, qualifiedName, value).
  // Namespace declarations are skipped.
  void forEachAttribute(const std::function<void(std::string_view, std::string_view,
                                                 std::string_view)>& f);
  // The text of the current element (all text below it), leaving the reader
  // on its end (or on the element itself when it is empty).
  std::string readText();
  // Leaves the reader on the end of the current element.
  void skipElement();

  [[noreturn]] void fail(const std::string& what) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qob::spreadsheet
