// Result-buffer builders.

#include "interfaces/kernel/ResultBuffer.h"

#include <limits>

namespace {

// Each builder sets the value only when the code holds a value of that kind.
resbuf* IntegerBuffer(int code, int value) {
  // Builds result buffers, the typed linked nodes that host calls exchange. The builders allocate
  // a node for a code and fill the value field that fits the kind ValueKindOf reports. TGroups
  // wraps a node from a builder, while TRBList joins nodes into a chain through Link. Copying
  // either class goes through CopyChain, since each object owns its nodes alone.
  resbuf* rb = acutNewRb(code);
  if (rb == nullptr) return nullptr;
  switch (qob::host::ValueKindOf(code)) {
    // Only the low 16 bits are kept: 70000 would become 4464, so the caller must choose a code
    // wide enough for the value.
    case qob::host::ValueKind::Short: rb->resval.rint = static_cast<short>(value); break;
    case qob::host::ValueKind::Long: rb->resval.rlong = value; break;
    case qob::host::ValueKind::Int64: rb->resval.mnInt64 = value; break;
    // An integer given for a real code is converted, so callers may pass 5 for 5.0.
    case qob::host::ValueKind::Real: rb->resval.rreal = value; break;
    default: break;
  }
  return rb;
}

resbuf* RealBuffer(int code, double value) {
  resbuf* rb = acutNewRb(code);
  // There is no conversion in this direction: a real value given with an integer code is not
  // stored, though the node is still returned.
  if (rb != nullptr && qob::host::ValueKindOf(code) == qob::host::ValueKind::Real) rb->resval.rreal = value;
  return rb;
}

resbuf* TextBuffer(int code, const wchar_t* text) {
  resbuf* rb = acutNewRb(code);
  // Null text is stored as an empty string, so it needs no check by the caller.
  if (rb != nullptr && qob::host::ValueKindOf(code) == qob::host::ValueKind::String)
    qob::host::SetString(rb, text ? text : L"");
  return rb;
}

resbuf* PointBuffer(int code, const TADSGePoint3d& pt) {
  resbuf* rb = acutNewRb(code);
  if (rb != nullptr && qob::host::ValueKindOf(code) == qob::host::ValueKind::Point) {
    rb->resval.rpoint[0] = pt.x;
    rb->resval.rpoint[1] = pt.y;
    rb->resval.rpoint[2] = pt.z;
  }
  return rb;
}

}  // namespace

TGroups::TGroups() : m_rb(acutNewRb(RTNONE)) {}

// The value picks the type: 32767 becomes an RTSHORT, 32768 an RTLONG. Code that reads the buffer
// back must expect both.
TGroups::TGroups(int value)
    : m_rb(value >= std::numeric_limits<short>::min() && value <= std::numeric_limits<short>::max()
               ? IntegerBuffer(RTSHORT, value)
               : IntegerBuffer(RTLONG, value)) {}

TGroups::TGroups(double value) : m_rb(RealBuffer(RTREAL, value)) {}
TGroups::TGroups(const wchar_t* text) : m_rb(TextBuffer(RTSTR, text)) {}
TGroups::TGroups(const TADSGePoint3d& pt) : m_rb(PointBuffer(RT3DPOINT, pt)) {}
TGroups::TGroups(int code, int value) : m_rb(IntegerBuffer(code, value)) {}
TGroups::TGroups(int code, double value) : m_rb(RealBuffer(code, value)) {}
TGroups::TGroups(int code, const wchar_t* text) : m_rb(TextBuffer(code, text)) {}
TGroups::TGroups(int code, const TADSGePoint3d& pt) : m_rb(PointBuffer(code, pt)) {}

TGroups::TGroups(const TGroups& other) : m_rb(qob::host::CopyChain(other.m_rb.get())) {}

TGroups& TGroups::operator=(const TGroups& other) {
  // The copy is made before reset lets go of the old node.
  if (this != &other) m_rb.reset(qob::host::CopyChain(other.m_rb.get()));
  return *this;
}

TRBList::TRBList(const TRBList& other) : m_chain(qob::host::CopyChain(other.m_chain.get())) {}

TRBList& TRBList::operator=(const TRBList& other) {
  if (this != &other) m_chain.reset(qob::host::CopyChain(other.m_chain.get()));
  return *this;
}

// Takes ownership of rb and the nodes behind it. A null, as from a failed allocation, leaves the
// list unchanged. The end is found by walking the chain, so the cost of an append grows with the
// list.
void TRBList::Link(resbuf* rb) {
  if (rb == nullptr) return;
  if (!m_chain) {
    m_chain.reset(rb);
    return;
  }
  resbuf* last = m_chain.get();
  while (last->rbnext != nullptr) last = last->rbnext;
  last->rbnext = rb;
}

TRBList& TRBList::Append(int code, const wchar_t* text) {
  Link(TextBuffer(code, text));
  return *this;
}

TRBList& TRBList::Append(int code, int value) {
  Link(IntegerBuffer(code, value));
  return *this;
}

TRBList& TRBList::Append(int code, double value) {
  Link(RealBuffer(code, value));
  return *this;
}

TRBList& TRBList::Append(int code, const TADSGePoint3d& pt) {
  Link(PointBuffer(code, pt));
  return *this;
}

TRBList& TRBList::Append(const resbuf* chain) {
  // Linking a copy leaves the caller's chain with its owner, and lets a list append its own chain
  // without forming a loop.
  Link(qob::host::CopyChain(chain));
  return *this;
}

int TRBList::Length() const {
  int n = 0;
  for (const resbuf* rb = m_chain.get(); rb != nullptr; rb = rb->rbnext) ++n;
  return n;
}

// The list keeps its own chain and the caller gets a copy, so each call hands out another chain
// for the caller to free.
resbuf* TRBList::Detach() const { return qob::host::CopyChain(m_chain.get()); }
