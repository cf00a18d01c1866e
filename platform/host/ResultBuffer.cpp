// Result buffers: building, copying and releasing chains.

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "interfaces/host/ResultBuffer.h"

namespace qob::host {

// Maps a result-buffer code to the kind of value it carries, and that kind decides which union
// member the rest of the code reads, writes, compares or frees. Chains are linked lists of heap
// nodes: acutBuildList and ToChain create them through acutNewRb, ToValues turns them into plain
// values, and acutRelRb releases them. Copying and comparing go by way of those values, so they
// share no memory with the source chain. A node's restype must therefore keep matching its
// contents for as long as the node lives.
ValueKind ValueKindOf(int code) {
  switch (code) {
    case RTREAL:
    case RTANG:
    case RTORINT:
      return ValueKind::Real;
    case RTPOINT:
    case RT3DPOINT:
      return ValueKind::Point;
    case RTSHORT:
      return ValueKind::Short;
    case RTLONG:
      return ValueKind::Long;
    case RTINT64:
      return ValueKind::Int64;
    case RTSTR:
    case RTDXF0:
      return ValueKind::String;
    case RTENAME:
    case RTPICKS:
      return ValueKind::Name;
    case RTNONE:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTVOID:
      return ValueKind::None;
    default:
      break;
  }
  auto in = [code](int a, int b) { return code >= a && code <= b; };
  if (code == -1 || code == -2 || in(330, 369)) return ValueKind::Name;
  if (code == -4 || code == -3) return ValueKind::String;
  // 1004 lies between the two string ranges 999-1003 and 1005-1009, which leave it out so that it
  // stays binary.
  if (in(310, 319) || code == 1004) return ValueKind::Binary;
  if (in(0, 9) || in(100, 109) || in(300, 309) || in(390, 399) || in(410, 419) || in(430, 439) || in(470, 479) || in(999, 1003) ||
      in(1005, 1009))
    return ValueKind::String;
  if (in(10, 39) || in(210, 239) || in(1010, 1039)) return ValueKind::Point;
  if (in(40, 59) || in(110, 149) || in(460, 469) || in(1040, 1042)) return ValueKind::Real;
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070)) return ValueKind::Short;
  if (in(90, 99) || in(420, 429) || in(440, 449) || in(450, 459) || code == 1071) return ValueKind::Long;
  if (in(160, 169)) return ValueKind::Int64;
  return ValueKind::None;
}

// ValueKindOf answers None both for markers that carry no value and for codes it doesn't
// recognise. The second switch tells them apart, so RTLB is known while an unlisted code is not.
bool IsKnownCode(int code) {
  if (ValueKindOf(code) != ValueKind::None) return true;
  switch (code) {
    case RTNONE:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTVOID:
      return true;
    default:
      return false;
  }
}

// The code is not checked against the value. ToChain and operator== read the member that
// ValueKindOf(code) selects, so a code of another kind makes them ignore v. The same holds for the
// other factories.
ResultValue ResultValue::Real(int code, double v) {
  ResultValue r;
  r.code = code;
  r.real = v;
  return r;
}
ResultValue ResultValue::Point(int code, double x, double y, double z) {
  ResultValue r;
  r.code = code;
  r.point[0] = x;
  r.point[1] = y;
  r.point[2] = z;
  return r;
}
ResultValue ResultValue::Integer(int code, std::int64_t v) {
  ResultValue r;
  r.code = code;
  r.integer = v;
  return r;
}
ResultValue ResultValue::Text(int code, std::wstring v) {
  ResultValue r;
  r.code = code;
  r.text = std::move(v);
  return r;
}

// Compares only the member the code selects; leftovers in the other members don't matter. Reals
// and points must match exactly, with no tolerance, and markers without a value are equal as soon
// as their codes are.
bool ResultValue::operator==(const ResultValue& o) const {
  if (code != o.code) return false;
  switch (ValueKindOf(code)) {
    case ValueKind::Real:
      return real == o.real;
    case ValueKind::Point:
      return point[0] == o.point[0] && point[1] == o.point[1] && point[2] == o.point[2];
    case ValueKind::Short:
    case ValueKind::Long:
    case ValueKind::Int64:
      return integer == o.integer;
    case ValueKind::String:
      return text == o.text;
    case ValueKind::Name:
      return name[0] == o.name[0] && name[1] == o.name[1];
    case ValueKind::Binary:
      return binary == o.binary;
    case ValueKind::None:
      return true;
  }
  return true;
}

// Makes a deep copy, so the result stays usable after the chain is released. A null chain gives an
// empty vector.
std::vector<ResultValue> ToValues(const resbuf* chain) {
  std::vector<ResultValue> out;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    ResultValue v;
    v.code = rb->restype;
    switch (ValueKindOf(rb->restype)) {
      case ValueKind::Real:
        v.real = rb->resval.rreal;
        break;
      case ValueKind::Point:
        for (int i = 0; i < 3; ++i) v.point[i] = rb->resval.rpoint[i];
        break;
      case ValueKind::Short:
        v.integer = rb->resval.rint;
        break;
      case ValueKind::Long:
        v.integer = rb->resval.rlong;
        break;
      case ValueKind::Int64:
        v.integer = rb->resval.mnInt64;
        break;
      case ValueKind::String:
        // A null string and an empty one both become empty text, so the difference is lost in
        // CopyChain and ignored by ChainsEqual.
        v.text = rb->resval.rstring ? rb->resval.rstring : L"";
        break;
      case ValueKind::Name:
        v.name[0] = rb->resval.rlname[0];
        v.name[1] = rb->resval.rlname[1];
        break;
      case ValueKind::Binary:
        if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0)
          v.binary.assign(rb->resval.rbinary.buf, rb->resval.rbinary.buf + rb->resval.rbinary.clen);
        break;
      case ValueKind::None:
        break;
    }
    out.push_back(std::move(v));
  }
  return out;
}

// Use this only on a node of a string kind, since the union member is freed as a string first.
// That works on a new node because acutNewRb has zeroed the pointer. The text must not point into
// the node's current string, which is gone before the copy is made.
void SetString(resbuf* rb, const wchar_t* text) {
  if (!rb) return;
  delete[] rb->resval.rstring;
  rb->resval.rstring = nullptr;
  acutNewString(text ? text : L"", rb->resval.rstring);
}

resbuf* ToChain(const std::vector<ResultValue>& values) {
  resbuf* head = nullptr;
  // tail points at the link to fill next, first head and then each node's rbnext, so order is kept
  // and the first node needs no special case.
  resbuf** tail = &head;
  for (const ResultValue& v : values) {
    resbuf* rb = acutNewRb(v.code);
    switch (ValueKindOf(v.code)) {
      case ValueKind::Real:
        rb->resval.rreal = v.real;
        break;
      case ValueKind::Point:
        for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = v.point[i];
        break;
      case ValueKind::Short:
        // The value is narrowed to 16 bits: 70000 would come back as 4464 (70000 - 65536).
        rb->resval.rint = static_cast<short>(v.integer);
        break;
      case ValueKind::Long:
        rb->resval.rlong = static_cast<std::int32_t>(v.integer);
        break;
      case ValueKind::Int64:
        rb->resval.mnInt64 = v.integer;
        break;
      case ValueKind::String:
        SetString(rb, v.text.c_str());
        break;
      case ValueKind::Name:
        rb->resval.rlname[0] = v.name[0];
        rb->resval.rlname[1] = v.name[1];
        break;
      case ValueKind::Binary:
        rb->resval.rbinary.clen = static_cast<short>(v.binary.size());
        rb->resval.rbinary.buf = new char[v.binary.size() + 1];
        if (!v.binary.empty()) std::memcpy(rb->resval.rbinary.buf, v.binary.data(), v.binary.size());
        break;
      case ValueKind::None:
        break;
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

// The caller owns the copy and releases it with acutRelRb.
resbuf* CopyChain(const resbuf* chain) { return ToChain(ToValues(chain)); }

// Order and length count as well as values. Two null chains are equal.
bool ChainsEqual(const resbuf* a, const resbuf* b) { return ToValues(a) == ToValues(b); }

}  // namespace qob::host

using qob::host::ValueKind;
using qob::host::ValueKindOf;

resbuf* acutNewRb(int type) {
  resbuf* rb = new resbuf;
  // Zeroing ends the chain at this node and makes its pointers null, which SetString and acutRelRb
  // rely on when they call delete[] on a node that was never filled.
  std::memset(rb, 0, sizeof(resbuf));
  rb->restype = static_cast<short>(type);
  return rb;
}

// Frees the whole chain from rb onwards, not just one node. Each node must come from new and its
// string or binary buffer from new[]. A null chain is accepted and also returns RTNORM.
int acutRelRb(resbuf* rb) {
  while (rb) {
    // The link has to be read before the node is deleted.
    resbuf* next = rb->rbnext;
    ValueKind kind = ValueKindOf(rb->restype);
    if (kind == ValueKind::String) delete[] rb->resval.rstring;
    if (kind == ValueKind::Binary) delete[] rb->resval.rbinary.buf;
    delete rb;
    rb = next;
  }
  return RTNORM;
}

// The caller owns the new string and frees it with acutDelString. Whatever destination pointed to
// before is overwritten, not freed.
int acutNewString(const wchar_t* source, wchar_t*& destination) {
  if (!source) {
    destination = nullptr;
    return RTERROR;
  }
  std::size_t n = std::wcslen(source);
  destination = new wchar_t[n + 1];
  // n + 1 characters include the terminating zero.
  std::wmemcpy(destination, source, n + 1);
  return RTNORM;
}

void acutDelString(wchar_t*& string) {
  delete[] string;
  // The pointer is taken by reference and cleared, so a second call does nothing.
  string = nullptr;
}

// Reads pairs of code and value until 0 or RTNONE: RTSHORT, 5, RTSTR, L"a", RTNONE gives two
// nodes. As 0 ends the list, a string of group 0 has to be passed as RTDXF0. Null is returned for
// an empty list as well as for a rejected code.
resbuf* acutBuildList(int code, ...) {
  std::va_list args;
  va_start(args, code);
  resbuf* head = nullptr;
  resbuf** tail = &head;
  bool failed = false;
  while (code != 0 && code != RTNONE) {
    // The type of the next argument follows from the code, so after an unknown code the remaining
    // arguments can't be read and the whole list is given up.
    if (!qob::host::IsKnownCode(code) || ValueKindOf(code) == ValueKind::Binary) {
      failed = true;
      break;
    }
    resbuf* rb = acutNewRb(code);
    switch (ValueKindOf(code)) {
      case ValueKind::Real:
        rb->resval.rreal = va_arg(args, double);
        break;
      case ValueKind::Point: {
        const double* p = va_arg(args, const double*);
        if (p)
          for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p[i];
        // A 2D point has no height: (1, 2, 7) is stored as (1, 2, 0).
        if (code == RTPOINT) rb->resval.rpoint[2] = 0.0;
        break;
      }
      case ValueKind::Short:
        // A short passed through an ellipsis arrives as an int, so it must be read as one.
        rb->resval.rint = static_cast<short>(va_arg(args, int));
        break;
      case ValueKind::Long:
        rb->resval.rlong = va_arg(args, int);
        break;
      case ValueKind::Int64:
        rb->resval.mnInt64 = va_arg(args, std::int64_t);
        break;
      case ValueKind::String:
        qob::host::SetString(rb, va_arg(args, const wchar_t*));
        break;
      case ValueKind::Name: {
        const std::int64_t* n = va_arg(args, const std::int64_t*);
        if (n) {
          rb->resval.rlname[0] = n[0];
          rb->resval.rlname[1] = n[1];
        }
        break;
      }
      case ValueKind::Binary:
      // A marker takes no argument; the next one read is already the following code.
      case ValueKind::None:
        break;
    }
    *tail = rb;
    tail = &rb->rbnext;
    code = va_arg(args, int);
  }
  va_end(args);
  if (failed) {
    // The nodes linked so far form a properly ended chain, so they can be released in the usual
    // way.
    acutRelRb(head);
    return nullptr;
  }
  return head;
}
