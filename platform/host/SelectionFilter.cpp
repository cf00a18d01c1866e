// Selection filters: DXF name, layer, block, linetype, color, visibility
// and space, grouped with -4 operators.

#include "platform/host/SelectionFilter.h"
#include "platform/host/Internal.h"

using namespace qob::host;

namespace qob::host::detail {

namespace {
// Tests entities against a result-buffer filter list. The constructor copies the list and checks
// once that its -4 groups nest properly; matches() then walks the items with one shared index.
// evalUntil() combines the results of one group and evalTerm() reads one term, calling evalUntil()
// again for a nested group, so the recursion follows the nesting. test() compares a single item
// with the entity. A list that failed the check matches nothing.
enum Mode { kAnd, kOr, kXor, kNot };

bool Pattern(const std::wstring& value, const std::wstring& pattern) {
  return acutWcMatchEx(value.c_str(), pattern.c_str(), true) == RTNORM;
}

// Numeric comparison for group codes 62, 60 and 67. "*" accepts any value, and a plain item
// arrives with "=" and is tested for equality.
bool Compare(double a, double b, const std::wstring& op) {
  if (op == L"*") return true;
  if (op == L"!=" || op == L"/=" || op == L"<>") return a != b;
  if (op == L"<") return a < b;
  if (op == L"<=") return a <= b;
  if (op == L">") return a > b;
  if (op == L">=") return a >= b;
  return a == b;
}

bool IsRelational(const std::wstring& op) {
  return op == L"=" || op == L"!=" || op == L"/=" || op == L"<>" || op == L"<" || op == L"<=" || op == L">" || op == L">=" ||
         op == L"*" || op == L"&" || op == L"&=";
}

std::wstring RecordName(AcDbObjectId id) {
  auto* rec = LookupAs<AcDbSymbolTableRecord>(id);
  return rec ? std::wstring(rec->name()) : std::wstring();
}
}  // namespace

SelectionFilter::SelectionFilter(const resbuf* filter) : m_items(ToValues(filter)) {
  // Check the grouping once.
  std::vector<std::wstring> stack;
  for (const auto& item : m_items) {
    if (item.code != -4) continue;
    std::wstring op = Upper(item.text);
    if (op == L"<AND" || op == L"<OR" || op == L"<XOR" || op == L"<NOT") {
      // Stores the bare name, so "<AND" becomes "AND" and can be compared with "AND>" cut to
      // "AND". The innermost open group is on top, which makes "<AND <OR AND> OR>" invalid.
      stack.push_back(op.substr(1));
    } else if (op == L"AND>" || op == L"OR>" || op == L"XOR>" || op == L"NOT>") {
      if (stack.empty() || stack.back() != op.substr(0, op.size() - 1)) {
        m_valid = false;
        return;
      }
      stack.pop_back();
    } else if (!IsRelational(op)) {
      m_valid = false;
      return;
    }
  }
  if (!stack.empty()) m_valid = false;
}

bool SelectionFilter::matches(const AcDbEntity* entity) const {
  if (!m_valid) return false;
  std::size_t i = 0;
  // The outermost list is an implicit AND without a closer. An empty list gives 0 == 0 and so
  // accepts the entity.
  return evalUntil(entity, i, nullptr, kAnd);
}

bool SelectionFilter::evalUntil(const AcDbEntity* e, std::size_t& i, const wchar_t* closer, int mode) const {
  int trues = 0, count = 0;
  while (i < m_items.size()) {
    const ResultValue& item = m_items[i];
    if (closer && item.code == -4 && Upper(item.text) == closer) {
      ++i;
      break;
    }
    // No early exit once the result is known: each term has to be read so that i ends up behind
    // this group's closer, where the enclosing group goes on.
    bool r = evalTerm(e, i);
    ++count;
    if (r) ++trues;
  }
  switch (mode) {
    case kOr: return trues > 0;
    // XOR wants exactly one true term, also with three or more. NOT wants at least one term and
    // none of them true, so an empty NOT group is false.
    case kXor: return trues == 1;
    case kNot: return count > 0 && trues == 0;
    default: return trues == count;
  }
}

bool SelectionFilter::evalTerm(const AcDbEntity* e, std::size_t& i) const {
  const ResultValue& item = m_items[i];
  if (item.code == -4) {
    std::wstring op = Upper(item.text);
    // Steps past the operator first, so the recursive call starts at the first item inside the
    // group.
    ++i;
    if (op == L"<AND") return evalUntil(e, i, L"AND>", kAnd);
    if (op == L"<OR") return evalUntil(e, i, L"OR>", kOr);
    if (op == L"<XOR") return evalUntil(e, i, L"XOR>", kXor);
    if (op == L"<NOT") return evalUntil(e, i, L"NOT>", kNot);
    // A relational operator applies to the next item.
    if (i >= m_items.size()) return false;
    // Consumes two items in total: -4 ">" followed by 62 with 3 tests whether the color index is
    // greater than 3.
    return test(e, m_items[i++], op);
  }
  ++i;
  return test(e, item, L"=");
}

bool SelectionFilter::test(const AcDbEntity* e, const ResultValue& item, const std::wstring& op) const {
  switch (item.code) {
    case 0:
    case RTDXF0:
      return Pattern(e->isA()->dxfName(), item.text);
    case 8:
      return Pattern(RecordName(e->layerId()), item.text);
    case 6:
      return Pattern(RecordName(e->linetypeId()), item.text);
    case 2: {
      auto* ref = AcDbBlockReference::cast(e);
      // Entities other than block references fail here, whatever the pattern.
      return ref && Pattern(RecordName(ref->blockTableRecord()), item.text);
    }
    case 62:
      return Compare(e->colorIndex(), static_cast<double>(item.integer), op);
    case 60:
      return Compare(e->visibility() == AcDb::kInvisible ? 1 : 0, static_cast<double>(item.integer), op);
    case 67: {
      AcDbDatabase* db = e->database();
      int space = db && e->ownerId() == db->paperSpaceId() ? 1 : 0;
      return Compare(space, static_cast<double>(item.integer), op);
    }
    case 410: {
      AcDbDatabase* db = e->database();
      std::wstring layout = db && e->ownerId() == db->paperSpaceId() ? L"Layout1" : L"Model";
      return Pattern(layout, item.text);
    }
    default:
      // A group code that is not handled makes its term false, which rejects the entity in an AND
      // list.
      return false;
  }
}

}  // namespace qob::host::detail
