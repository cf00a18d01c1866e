#pragma once
// TEntitySet and TPickEntSet: the kernel's selection sets, an ordered list
// of entity identifiers without duplicates, filled from the host's
// selection.

#include <vector>

#include "interfaces/host/AcDbObjectId.h"
#include "interfaces/host/ResultBuffer.h"

class TEntitySet {
 public:
  TEntitySet() = default;
  TEntitySet(const TEntitySet&) = default;
  TEntitySet& operator=(const TEntitySet&) = default;
  virtual ~TEntitySet() = default;

  // Selects with the host (acedSSGet with the same arguments) and replaces
  // what the set held with the selection, in the host's order. A failed or
  // empty selection leaves the set empty. Returns the host's status: 5100
  // when something was selected, -5001 when nothing was (or the mode or
  // filter was bad), -5002 when the user cancelled.
  int Get(const wchar_t* mode, const void* pt1 = nullptr, const void* pt2 = nullptr, const resbuf* filter = nullptr);

  // Highlights (3) or unhighlights (4) every entity through the host; 1
  // redraws, 2 undraws. Returns 5100, or the first failure's status.
  int Redraw(int mode) const;

  // Adds without duplicates, keeping the order.
  TEntitySet& operator+=(const TEntitySet& other);
  TEntitySet& operator+=(const AcDbObjectId& id);
  // Removes one entity; false when it was not in the set.
  bool Remove(const AcDbObjectId& id);
  void Free() { m_ids.clear(); }

  int Length() const { return static_cast<int>(m_ids.size()); }
  bool IsEmpty() const { return m_ids.empty(); }
  // Identifier at index (from 0); the null identifier outside the set.
  AcDbObjectId GetAt(int index) const;
  AcDbObjectId operator[](int index) const { return GetAt(index); }
  bool Has(const AcDbObjectId& id) const;
  // Position of the entity, or -1.
  int Find(const AcDbObjectId& id) const;
  const std::vector<AcDbObjectId>& Ids() const { return m_ids; }
  std::vector<AcDbObjectId>::const_iterator begin() const { return m_ids.begin(); }
  std::vector<AcDbObjectId>::const_iterator end() const { return m_ids.end(); }

  // Equal when both hold the same entities, in any order.
  friend bool operator==(const TEntitySet& a, const TEntitySet& b);

 private:
  std::vector<AcDbObjectId> m_ids;
};

class TPickEntSet : public TEntitySet {
 public:
  // nKind is kept for callers that pass it (2 for sets of drawing
  // entities); every set behaves the same.
  explicit TPickEntSet(int nKind = 2) : m_nKind(nKind) {}
  int GetKind() const { return m_nKind; }

 private:
  int m_nKind;
};
