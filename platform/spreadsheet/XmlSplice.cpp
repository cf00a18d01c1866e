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
  return std::nullopt;
}

std::string_view LocalName(std::string_view qname) {
  auto colon = qname.find(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

}  // namespace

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
    if (xml[pos + 1] == '/' && tag->qualifiedName == qualifiedName) return tag;
    pos = tag->end;
  }
  return std::nullopt;
}

std::optional<TagSpan> FindRootTag(std::string_view xml) {
  std::size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string_view::npos) {
    if (SkipNonTag(xml, pos)) continue;
    return TagAt(xml, pos);
  }
  return std::nullopt;
}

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
    if (!spaceBefore || text.compare(i, name.size(), name) != 0) continue;
    std::size_t j = i + name.size();
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
    if (j >= text.size() || text[j] != '=') continue;
    ++j;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
    if (j >= text.size() || (text[j] != '"' && text[j] != '\'')) return 0;
    char q = text[j];
    std::size_t valueEnd = text.find(q, j + 1);
    if (valueEnd == std::string_view::npos) return 0;
    std::size_t start = tag.begin + j + 1;
    std::size_t length = valueEnd - j - 1;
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
  std::size_t at = tag.end - (tag.selfClosing ? 2 : 1);
  xml.insert(at, added);
  return static_cast<std::ptrdiff_t>(added.size());
}

bool InsertBeforeRootEnd(std::string& xml, std::string_view content) {
  auto root = FindRootTag(xml);
  if (!root) return false;
  if (root->selfClosing) {
    std::string opened(">");
    opened.append(content).append("</").append(root->qualifiedName).append(">");
    xml.replace(root->end - 2, 2, opened);
    return true;
  }
  std::size_t pos = xml.rfind("</" + root->qualifiedName);
  if (pos == std::string::npos || pos < root->end) return false;
  xml.insert(pos, content);
  return true;
}

}  // namespace qob::spreadsheet
