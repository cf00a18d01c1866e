// The XML library against libxml2 used directly, side by side in one run,
// on a generated word library of about 20 MB: nested elements with
// attributes and Chinese text.
//
//   xml_bench [megabytes]

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "interfaces/win32/CodePage.h"
#include "xml/XMLDOMFile.h"

namespace {

namespace fs = std::filesystem;

// Words of the generated library (UTF-8).
const char* const kWords[] = {"\xE5\xBB\xBA\xE7\xAD\x91", "\xE6\x88\xBF\xE9\x97\xB4", "\xE9\x97\xA8\xE7\xAA\x97",
                              "\xE5\xA2\x99\xE4\xBD\x93", "\xE6\xA5\xBC\xE6\xA2\xAF", "\xE8\xB5\xB0\xE5\xBB\x8A",
                              "\xE5\x8D\xA7\xE5\xAE\xA4", "\xE5\x8E\xA8\xE6\x88\xBF", "\xE9\x98\xB3\xE5\x8F\xB0",
                              "\xE5\x8D\xAB\xE7\x94\x9F\xE9\x97\xB4"};

// Entry ids run on across categories, so category c holds the ids from c * perCategory up to the
// next category's first; with 100 per category, category 3 holds w300 to w399. main picks its
// lookup targets by this rule.
struct Library {
  int categories = 0;
  int perCategory = 0;
};

// The fixed seed makes repeated runs with the same size build the same text, so their timings can
// be compared.
Library Generate(const fs::path& path, double megabytes) {
  std::mt19937 random(42);
  const auto word = [&] { return std::string(kWords[random() % 10]); };
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<\xE9\x9D\x92\xE7\xA6\xBE\xE8\xAF\x8D\xE5\xBA\x93 "
                     "version=\"1\">\n";
  Library lib;
  lib.perCategory = 100;
  const auto target = static_cast<std::size_t>(megabytes * 1024 * 1024);
  int entry = 0;
  // The size is tested only between categories, so every category is complete and the file ends up
  // to one category larger than the target.
  while (text.size() < target) {
    text += "  <category id=\"c" + std::to_string(lib.categories) + "\" name=\"" + word() + "\">\n";
    for (int i = 0; i < lib.perCategory; ++i, ++entry) {
      text += "    <\xE6\x89\x80\xE6\x9C\x89\xE8\xAF\x8D\xE6\x9D\xA1 id=\"w" + std::to_string(entry) +
              "\" level=\"" + std::to_string(random() % 5) + "\">\n";
      text += "      <word>" + word() + word() + "</word>\n";
      text += "      <note>";
      for (int k = 0; k < 12; ++k) text += word();
      text += "</note>\n";
      text += "      <use kind=\"" + word() + "\" weight=\"" + std::to_string(random() % 1000) + "\">" + word() +
              word() + word() + "</use>\n";
      text += "    </\xE6\x89\x80\xE6\x9C\x89\xE8\xAF\x8D\xE6\x9D\xA1>\n";
    }
    text += "  </category>\n";
    ++lib.categories;
  }
  text += "</\xE9\x9D\x92\xE7\xA6\xBE\xE8\xAF\x8D\xE5\xBA\x93>\n";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before main asks for its size and parses it.
  std::ofstream(path, std::ios::binary) << text;
  return lib;
}

// Returns the fastest of repeat runs, in seconds, which filters out runs disturbed by other load.
// Since work runs several times, it has to reset its own counters and release what the previous
// run left.
double Seconds(const std::function<void()>& work, int repeat = 3) {
  double best = 1e300;
  for (int i = 0; i < repeat; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Heap bytes in use (libxml2 and the library allocate with malloc).
double HeapMB() {
  // Large blocks are mapped outside the malloc arena and appear only in hblkhd, so both fields are
  // needed to see a whole document.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

long PeakKiB() {
  // Linux reports ru_maxrss in KiB, and as a high-water mark: it never falls, so a later reading
  // includes the peaks of all earlier phases.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Row(const char* what, double ours, double raw) {
  // Takes seconds and prints milliseconds; a ratio above 1 means the library is slower. For 0.030
  // and 0.020 the row shows 30.000, 20.000 and 1.50.
  std::printf("| %-36s | %10.3f | %10.3f | %6.2f |\n", what, ours * 1000, raw * 1000, ours / raw);
}

// ---------------------------------------------------------------- raw side

int RawWalk(xmlNodePtr node) {
  int count = 1;
  for (xmlNodePtr child = xmlFirstElementChild(node); child != nullptr; child = xmlNextElementSibling(child)) {
    count += RawWalk(child);
  }
  return count;
}

// Appends matches in document order, parents before their descendants, and does not test node
// itself. RawAssign relies on this order when it falls back to the last match.
void RawCollect(xmlNodePtr node, const xmlChar* name, std::vector<xmlNodePtr>& out) {
  for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (xmlStrEqual(c->name, name)) out.push_back(c);
    RawCollect(c, name, out);
  }
}

xmlNodePtr RawAssign(xmlDocPtr doc, const xmlChar* tag, const xmlChar* value) {
  std::vector<xmlNodePtr> all;
  // The cast works because xmlDoc and xmlNode begin with the same fields, children among them.
  RawCollect(reinterpret_cast<xmlNodePtr>(doc), tag, all);
  if (all.empty()) return nullptr;
  for (xmlNodePtr node : all) {
    if (node->properties == nullptr) continue;
    // Only the first attribute is compared, whatever its name; in the generated entries that is
    // id. The content comes back as an allocated copy, hence the xmlFree before the result is
    // used.
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(node->properties));
    const bool match = xmlStrEqual(v, value);
    xmlFree(v);
    if (match) return node;
  }
  // Without a match the last element of that tag is returned, so null means only that the tag does
  // not occur.
  return all.back();
}

// ---------------------------------------------------------------- our side

int Walk(CXMLDOMNode& node) {
  int count = 1;
  // The end of the siblings is marked by a wrapper holding a null node pointer, not by a null
  // wrapper, so the test has to look inside child.
  for (_auto_ptr<CXMLDOMNode> child = node.GetFirstChildNode(); !child->GetNodePtr().IsNull();
       child = child->GetNextSiblingNode()) {
    count += Walk(*child);
  }
  return count;
}

}  // namespace

// Returns 0 only when both sides found the same number of lookups and walked the same number of
// elements, the reopened saved file included. The GetAssignNode checks are printed but do not
// affect the exit code.
int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
  // The process id keeps runs that overlap in time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("qob_xml_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path input = dir / "words.xml";
  const Library lib = Generate(input, megabytes);
  const std::wstring inputW = input.wstring();
  const std::string tagUtf8 = "\xE6\x89\x80\xE6\x9C\x89\xE8\xAF\x8D\xE6\x9D\xA1";
  const std::wstring tag = qob::win32::Utf8ToWide(tagUtf8);
  const std::wstring rootTag = qob::win32::Utf8ToWide("\xE9\x9D\x92\xE7\xA6\xBE\xE8\xAF\x8D\xE5\xBA\x93");
  const int entries = lib.categories * lib.perCategory;
  std::printf("word library: %.1f MB, %d categories, %d entries\n\n", fs::file_size(input) / 1048576.0,
              lib.categories, entries);

  // Open and Save are called on the class and the queries on this object, so the open document is
  // state that belongs to the class, not to file.
  CXMLDOMFile file;
  xmlDocPtr raw = nullptr;
  std::printf("| %-36s | %10s | %10s | %6s |\n", "operation", "ours ms", "libxml2 ms", "ratio");
  std::printf("|%s|%s|%s|%s|\n", std::string(38, '-').c_str(), std::string(12, '-').c_str(),
              std::string(12, '-').c_str(), std::string(8, '-').c_str());

  // Open.
  const double heapStart = HeapMB();
  const double rawOpen = Seconds([&] {
    // Freeing the previous parse leaves one raw document after the repeats, so rawDocMB does not
    // count three.
    if (raw != nullptr) xmlFreeDoc(raw);
    // XML_PARSE_NOBLANKS drops the indentation between elements, which also lets the formatted
    // save below indent afresh.
    raw = xmlReadFile(input.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  });
  const double rawDocMB = HeapMB() - heapStart;
  const double ourOpen = Seconds([&] {
    if (!CXMLDOMFile::Open(inputW.c_str())) std::abort();
  });
  const double ourDocMB = HeapMB() - heapStart - rawDocMB;
  const long peakAfterOpen = PeakKiB();
  Row("Open", ourOpen, rawOpen);

  // Lookups by attribute, each in a random category.
  std::mt19937 random(7);
  std::vector<std::pair<int, int>> targets;
  for (int i = 0; i < 10000; ++i) {
    const int category = static_cast<int>(random() % static_cast<unsigned>(lib.categories));
    // The 100 has to equal perCategory, or the entry could lie outside its category and not be
    // found. Category 3 with remainder 42 gives 342, that is w342.
    targets.emplace_back(category, category * lib.perCategory + static_cast<int>(random() % 100));
  }
  int foundOurs = 0, foundRaw = 0;
  const double ourLookup = Seconds(
      [&] {
        foundOurs = 0;
        for (const auto& [category, entry] : targets) {
          const std::wstring path = L"/" + rootTag + L"/category[@id='c" + std::to_wstring(category) + L"']/" + tag;
          const std::wstring value = L"w" + std::to_wstring(entry);
          foundOurs += !file.SelectNodeByAttribute(path.c_str(), L"id", value.c_str())->GetNodePtr().IsNull();
        }
      });
  const double rawLookup = Seconds(
      [&] {
        foundRaw = 0;
        // One context serves all 10000 expressions of a run, so its setup hardly weighs on the
        // time per lookup.
        xmlXPathContextPtr ctx = xmlXPathNewContext(raw);
        for (const auto& [category, entry] : targets) {
          // libxml2 2.9 needs the explicit axis before a non-ASCII name after "/".
          const std::string expr = "/child::\xE9\x9D\x92\xE7\xA6\xBE\xE8\xAF\x8D\xE5\xBA\x93/category[@id='c" +
                                   std::to_string(category) + "']/child::" + tagUtf8 + "[@id='w" +
                                   std::to_string(entry) + "']";
          xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expr.c_str()), ctx);
          // A failed evaluation gives a null result and an empty one may have a null node set;
          // both count as not found.
          foundRaw += result != nullptr && result->nodesetval != nullptr && result->nodesetval->nodeNr > 0;
          xmlXPathFreeObject(result);
        }
        xmlXPathFreeContext(ctx);
      });
  Row("10000 SelectNodeByAttribute", ourLookup, rawLookup);

  // GetAssignNode over every entry.
  const std::wstring lastValue = L"w" + std::to_wstring(entries - 1);
  const std::string lastValueUtf8 = "w" + std::to_string(entries - 1);
  std::wstring assignedOurs;
  const double ourAssign = Seconds([&] {
    assignedOurs = file.GetAssignNode(tag.c_str(), lastValue.c_str())->GetAttributeValue(L"id");
  });
  xmlNodePtr assignedRaw = nullptr;
  const double rawAssign = Seconds([&] {
    assignedRaw = RawAssign(raw, reinterpret_cast<const xmlChar*>(tagUtf8.c_str()),
                            reinterpret_cast<const xmlChar*>(lastValueUtf8.c_str()));
  });
  Row("GetAssignNode (last of all entries)", ourAssign, rawAssign);

  // A walk of every element.
  int walkedOurs = 0, walkedRaw = 0;
  const double ourWalk = Seconds([&] { walkedOurs = Walk(*file.GetRoot()); }, 7);
  const double rawWalk = Seconds([&] { walkedRaw = RawWalk(xmlDocGetRootElement(raw)); }, 7);
  Row("walk of every element", ourWalk, rawWalk);

  // Save.
  const fs::path ourOut = dir / "ours.xml";
  const fs::path rawOut = dir / "raw.xml";
  const double ourSave = Seconds([&] {
    if (!CXMLDOMFile::Save(ourOut.wstring().c_str())) std::abort();
  });
  const double rawSave = Seconds([&] {
    if (xmlSaveFormatFileEnc(rawOut.c_str(), raw, "UTF-8", 1) < 0) std::abort();
  });
  Row("Save", ourSave, rawSave);
  // From here on the queries through file see the saved document, so this has to follow all
  // timings. A failed reopening leaves walkedSaved at 0, which fails the final comparison.
  const bool reopened = CXMLDOMFile::Open(ourOut.wstring().c_str());
  const int walkedSaved = reopened ? Walk(*file.GetRoot()) : 0;

  std::printf("\nchecks: lookups found %d / %d, GetAssignNode %s / %s, elements walked %d / %d, "
              "in the saved file %d\n",
              foundOurs, foundRaw, assignedOurs == lastValue ? "ok" : "WRONG", assignedRaw != nullptr ? "ok" : "WRONG",
              walkedOurs, walkedRaw, walkedSaved);
  std::printf("memory: document in the heap %.1f MB (libxml2 alone %.1f MB, ratio %.2f)\n", ourDocMB, rawDocMB,
              ourDocMB / rawDocMB);
  std::printf("        peak resident %.1f MB after both Opens, %.1f MB at the end (after both Saves)\n",
              peakAfterOpen / 1024.0, PeakKiB() / 1024.0);
  xmlFreeDoc(raw);
  fs::remove_all(dir);
  return foundOurs == foundRaw && walkedOurs == walkedRaw && walkedSaved == walkedRaw ? 0 : 1;
}
