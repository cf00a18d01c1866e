#pragma once
// Small edits of a part's XML text that keep every other byte of it: find
// an element's tags, set an attribute in a start tag, insert before the
// root's end tag. Comments, processing instructions and CDATA are skipped
// when looking for tags.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qob::spreadsheet {

struct TagSpan {
  std::size_t begin = 0;  // position of '<'
  std::size_t end = 0;    // one past '>'
  std::string qualifiedName;  // "sheetData" or "x:sheetData"
  bool selfClosing = false;
  std::string prefix() const;  // "x:" or ""
};

// The first start tag (or empty-element tag) at or after from whose local name is localName.
std::optional<TagSpan> FindStartTag(std::string_view xml, std::string_view localName,
                                    std::size_t from = 0);
// The end tag </qualifiedName> at or after from.
std::optional<TagSpan> FindEndTag(std::string_view xml, std::string_view qualifiedName,
                                  std::size_t from = 0);
// The root element's start tag.
std::optional<TagSpan> FindRootTag(std::string_view xml);

// Sets (or adds) name="value" in the start tag at span; the value is escaped.
// Returns the change in length.
std::ptrdiff_t SetAttribute(std::string& xml, const TagSpan& tag, std::string_view name,
                            std::string_view value);

// The value of an attribute in a tag's text ('<x a="1"/>'), unescaped for
// the five predefined entities; nullopt when the tag has none.
std::optional<std::string> TagAttribute(std::string_view tagText, std::string_view name);

// Removes every empty-element tag of that local name for which keep(tagText)
// is false. Returns how many went.
int RemoveEmptyElements(std::string& xml, std::string_view localName,
                        const std::function<bool(std::string_view)>& keep);

// Inserts content before the root's end tag; a root written as an empty-element
// tag is opened and closed. False when the text has no root element.
bool InsertBeforeRootEnd(std::string& xml, std::string_view content);

}  // namespace qob::spreadsheet
