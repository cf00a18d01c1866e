#pragma once
// TGroups and TRBList: the kernel's builders of host result buffers.
//
// TGroups holds one value (a 16-bit integer, a real, a string or a point,
// or any (code, value) pair) as a one-buffer chain; TRBList a chain of
// (code, value) pairs, as selection filters and extension records take
// them. Both own their chain, release it when they go, copy it when they
// are copied, and hand it to host calls as a const resbuf*.

#include <memory>

#include "interfaces/host/ResultBuffer.h"
#include "interfaces/kernel/TADSGePoint3d.h"

namespace qob::kernel {
struct ChainRelease {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using ChainPtr = std::unique_ptr<resbuf, ChainRelease>;
}  // namespace qob::kernel

class TGroups {
 public:
  TGroups();                                  // no value (type RTNONE)
  TGroups(int value);                         // RTSHORT (RTLONG when it does not fit 16 bits)
  TGroups(double value);                      // RTREAL
  TGroups(const wchar_t* text);               // RTSTR
  TGroups(const TADSGePoint3d& pt);           // RT3DPOINT
  TGroups(int code, int value);               // any integer code
  TGroups(int code, double value);            // any real code
  TGroups(int code, const wchar_t* text);     // any string code
  TGroups(int code, const TADSGePoint3d& pt); // any point code
  TGroups(const TGroups& other);
  TGroups& operator=(const TGroups& other);
  TGroups(TGroups&&) noexcept = default;
  TGroups& operator=(TGroups&&) noexcept = default;
  ~TGroups() = default;

  int GetType() const { return m_rb->restype; }
  resbuf* Get() const { return m_rb.get(); }
  operator resbuf*() const { return m_rb.get(); }

 private:
  qob::kernel::ChainPtr m_rb;
};

class TRBList {
 public:
  TRBList() = default;
  // A list of one pair.
  TRBList(int code, const wchar_t* text) { Append(code, text); }
  TRBList(int code, int value) { Append(code, value); }
  TRBList(const TRBList& other);
  TRBList& operator=(const TRBList& other);
  TRBList(TRBList&&) noexcept = default;
  TRBList& operator=(TRBList&&) noexcept = default;
  ~TRBList() = default;

  // Appends one pair; the value type follows the code (see ResultBuffer.h
  // of the host). Returns *this.
  TRBList& Append(int code, const wchar_t* text);
  TRBList& Append(int code, int value);
  TRBList& Append(int code, double value);
  TRBList& Append(int code, const TADSGePoint3d& pt);
  // Appends a copy of a chain.
  TRBList& Append(const resbuf* chain);
  void Free() { m_chain.reset(); }

  int Length() const;
  bool IsEmpty() const { return m_chain == nullptr; }
  // The chain (nullptr when empty); it stays the list's.
  const resbuf* Get() const { return m_chain.get(); }
  operator const resbuf*() const { return m_chain.get(); }
  // A copy the caller releases with acutRelRb.
  resbuf* Detach() const;

 private:
  void Link(resbuf* rb);
  qob::kernel::ChainPtr m_chain;
};
