/*
 * Edits XML held in a string without parsing it into a tree, so untouched bytes stay as they were.
 * The finders hop from '<' to '<', let SkipNonTag pass over comments and the like, and have TagAt
 * measure each tag as a TagSpan. The editing functions then change the string at those offsets. A
 * TagSpan holds positions, not references, so after an edit the spans at or behind the changed
 * place must be found again or shifted.
 */
#include "platform/spreadsheet/XmlSplice.h"

#include "platform/spreadsheet/XmlText.h"

namespace qob::spreadsheet {
namespace {

bool IsNameChar(char c) {
  return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '/' && c != '>' && c != '=';
}

// Moves pos past a markup construct that is not an element tag; false when
// pos is on an element tag (start or end).
bool SkipNonTag(std::string_view xml, std::size_t& pos) {
  // A '<' inside a comment or CDATA section must not count as a tag, so the whole construct is
  // passed in one step. For "<!--<c/>-->" pos lands just behind "-->". An unterminated construct
  // moves pos to the end of the text, which ends the callers' loops.
  std::string_view rest = xml.substr(pos);
  std::string_view close;
  if (rest.starts_with("<!--")) close = "-->";
  else if (rest.starts_with("<![CDATA[")) close = "]]>";
  else if (rest.starts_with("<?")) close = "?>";
  else if (rest.starts_with("<!")) close = ">";
  else return false;
  std::size_t end = xml.find(close, pos + 2);
  pos = end == std::string_view::npos ? xml.size() : end + close.size();
  return true;
}

// The tag at pos (which is '<'); the end skips quoted attribute values.
std::optional<TagSpan> TagAt(std::string_view xml, std::size_t pos) {
  TagSpan tag;
  tag.begin = pos;
  std::size_t i = pos + 1;
  if (i < xml.size() && xml[i] == '/') ++i;
  std::size_t nameStart = i;
  while (i < xml.size() && IsNameChar(xml[i])) ++i;
  tag.qualifiedName = std::string(xml.substr(nameStart, i - nameStart));
  char quote = 0;
  for (; i < xml.size(); ++i) {
    char c = xml[i];
    // Inside quotes only the matching quote character counts, so the '>' in <f a="x>y"> does not
    // end the tag, nor does an apostrophe end a double-quoted value.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      tag.end = i + 1;
      tag.selfClosing = xml[i - 1] == '/';
      return tag;
    }
  }
  // The text ended before a closing '>'. The finders give up then, as there is no position to go
  // on from.
  return std::nullopt;
}

std::string_view LocalName(std::string_view qname) {
  auto colon = qname.find(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

}  // namespace

// The colon stays on, so prefix() + "row" gives "x:row" under a prefix and plain "row" without
// one.
std::string TagSpan::prefix() const {
  auto colon = qualifiedName.find(':');
  return colon == std::string::npos ? std::string() : qualifiedName.substr(0, colon + 1);
}

std::optional<TagSpan> FindStartTag(std::string_view xml, std::string_view localName,
                                    std::size_t from) {
  std::size_t pos = from;
  while ((pos = xml.find('<', pos)) != std::string_view::npos) {
    if (SkipNonTag(xml, pos)) continue;
    auto tag = TagAt(xml, pos);
    if (!tag) return std::nullopt;
    // xml[pos + 1] exists here, because TagAt succeeded and so found a '>' behind pos. The prefix
    // is ignored in the comparison: "c" matches both <c> and <x:c>.
    if (xml[pos + 1] != '/' && LocalName(tag->qualifiedName) == localName) return tag;
    pos = tag->end;
  }
  return std::nullopt;
}

std::optional<TagSpan> FindEndTag(std::string_view xml, std::string_view qualifiedName,
                                  std::size_t from) {
  std::size_t pos = from;
  while ((pos = xml.find('<', pos)) != std::string_view::npos) {
    if (SkipNonTag(xml, pos)) continue;
    auto tag = TagAt(xml, pos);
    if (!tag) return std::nullopt;
    // Unlike the start tag search, this compares the prefix too. Nesting is not counted: the first
    // such end tag after from is taken, even if it closes an inner element of the same name.
    if (xml[pos + 1] == '/' && tag->qualifiedName == qualifiedName) return tag;
    pos = tag->end;
  }
  return std::nullopt;
}

// The first construct that is a tag at all is the root, since only the declaration, comments and
// the like may come before it.
std::optional<TagSpan> FindRootTag(std::string_view xml) {
  std::size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string_view::npos) {
    if (SkipNonTag(xml, pos)) continue;
    return TagAt(xml, pos);
  }
  return std::nullopt;
}

// Replaces the value in place when the attribute exists and appends the attribute otherwise.
// Changing ref="A1" to "A1:C9" returns 3, which callers can add to offsets behind the tag. The
// span must come from the current state of xml.
std::ptrdiff_t SetAttribute(std::string& xml, const TagSpan& tag, std::string_view name,
                            std::string_view value) {
  std::string escaped;
  AppendXmlAttribute(escaped, value);
  std::string_view text(xml.data() + tag.begin, tag.end - tag.begin);
  // Look for ' name=' outside quoted values.
  char quote = 0;
  for (std::size_t i = 1 + tag.qualifiedName.size(); i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    bool spaceBefore = text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n' ||
                       text[i - 1] == '\r';
    // A name counts only after white space and, as checked below, when '=' follows. Looking for
    // "r" thus passes over "ref", whose next character is 'e'.
    if (!spaceBefore || text.compare(i, name.size(), name) != 0) continue;
    std::size_t j = i + name.size();
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
    if (j >= text.size() || text[j] != '=') continue;
    ++j;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
    // A name without a quoted value is malformed; the text is left alone and the length change is
    // 0.
    if (j >= text.size() || (text[j] != '"' && text[j] != '\'')) return 0;
    char q = text[j];
    std::size_t valueEnd = text.find(q, j + 1);
    if (valueEnd == std::string_view::npos) return 0;
    std::size_t start = tag.begin + j + 1;
    std::size_t length = valueEnd - j - 1;
    // AppendXmlAttribute escapes double quotes but not apostrophes, and a bare apostrophe would
    // end this value.
    if (q == '\'') {
      // Keep the single quotes; the value has no apostrophe to escape then.
      std::string single;
      for (char ch : escaped) single += ch == '\'' ? std::string("&apos;") : std::string(1, ch);
      escaped = single;
    }
    xml.replace(start, length, escaped);
    return static_cast<std::ptrdiff_t>(escaped.size()) - static_cast<std::ptrdiff_t>(length);
  }
  std::string added(" ");
  added.append(name).append("=\"").append(escaped).append("\"");
  // The place just before "/>" or ">". In <a b="1"/> the end is 10, so the new attribute goes in
  // at 8, in front of the slash.
  std::size_t at = tag.end - (tag.selfClosing ? 2 : 1);
  xml.insert(at, added);
  return static_cast<std::ptrdiff_t>(added.size());
}

std::optional<std::string> TagAttribute(std::string_view tagText, std::string_view name) {
  char quote = 0;
  for (std::size_t i = 1; i < tagText.size(); ++i) {
    char c = tagText[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    char before = tagText[i - 1];
    if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
    if (tagText.compare(i, name.size(), name) != 0) continue;
    std::size_t j = i + name.size();
    while (j < tagText.size() && (tagText[j] == ' ' || tagText[j] == '\t')) ++j;
    if (j >= tagText.size() || tagText[j] != '=') continue;
    ++j;
    while (j < tagText.size() && (tagText[j] == ' ' || tagText[j] == '\t')) ++j;
    if (j >= tagText.size() || (tagText[j] != '"' && tagText[j] != '\'')) return std::nullopt;
    std::size_t end = tagText.find(tagText[j], j + 1);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view raw = tagText.substr(j + 1, end - j - 1);
    std::string value;
    // One pass from left to right, so decoded output is never decoded again: "&amp;lt;" becomes
    // "&lt;", not "<". Other references, such as "&#10;", are copied as they stand.
    for (std::size_t k = 0; k < raw.size(); ++k) {
      static constexpr std::pair<std::string_view, char> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool replaced = false;
      for (const auto& [entity, ch] : kEntities)
        if (raw.compare(k, entity.size(), entity) == 0) {
          value += ch;
          // The loop's own ++k accounts for the last character of the entity.
          k += entity.size() - 1;
          replaced = true;
          break;
        }
      if (!replaced) value += raw[k];
    }
    return value;
  }
  return std::nullopt;
}

int RemoveEmptyElements(std::string& xml, std::string_view localName,
                        const std::function<bool(std::string_view)>& keep) {
  int removed = 0;
  std::size_t from = 0;
  while (auto tag = FindStartTag(xml, localName, from)) {
    std::string_view text(xml.data() + tag->begin, tag->end - tag->begin);
    // Only the <x/> form is a candidate; an element written as <x></x> stays without keep being
    // asked.
    if (tag->selfClosing && !keep(text)) {
      xml.erase(tag->begin, tag->end - tag->begin);
      // The text behind the erased tag has moved up to this position, so the search resumes here
      // and adjacent tags are not missed.
      from = tag->begin;
      ++removed;
    } else {
      from = tag->end;
    }
  }
  return removed;
}

bool InsertBeforeRootEnd(std::string& xml, std::string_view content) {
  auto root = FindRootTag(xml);
  if (!root) return false;
  if (root->selfClosing) {
    std::string opened(">");
    opened.append(content).append("</").append(root->qualifiedName).append(">");
    // Replaces the closing "/>": inserting <b/> into <a/> gives <a><b/></a>.
    xml.replace(root->end - 2, 2, opened);
    return true;
  }
  // Searched from the back, because nested elements may bear the root's name and the root closes
  // last. A hit in front of the root tag's end is refused.
  std::size_t pos = xml.rfind("</" + root->qualifiedName);
  if (pos == std::string::npos || pos < root->end) return false;
  xml.insert(pos, content);
  return true;
}

}  // namespace qob::spreadsheet
