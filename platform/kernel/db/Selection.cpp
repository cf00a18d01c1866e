// Selection sets over the host's selection.

#include "interfaces/kernel/Selection.h"

#include <algorithm>

#include "interfaces/host/Editor.h"
#include "interfaces/host/Selection.h"

// Turns a host selection into an ordered set of object ids, and redraws, merges, searches and
// compares such sets. Get copies the ids out and frees the host's selection set, so the object
// keeps no hold on it. Both Get and merging add ids through +=, which checks Has first and so
// keeps duplicates out. Lookups are linear scans.
int TEntitySet::Get(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter) {
  m_ids.clear();
  ads_name ss = {0, 0};
  int status = acedSSGet(mode, pt1, pt2, filter, ss);
  if (status != RTNORM) return status;
  Adesk::Int32 length = 0;
  acedSSLength(ss, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name ename = {0, 0};
    AcDbObjectId id;
    // Entries whose name or id cannot be obtained are left out, so the set may be smaller than the
    // selection.
    if (acedSSName(ss, i, ename) == RTNORM && acdbGetObjectId(id, ename) == Acad::eOk) *this += id;
  }
  // The host allows only a limited number of open selection sets, so this one must be freed.
  acedSSFree(ss);
  return m_ids.empty() ? RTERROR : RTNORM;
}

int TEntitySet::Redraw(int mode) const {
  int result = RTNORM;
  for (const AcDbObjectId& id : m_ids) {
    ads_name ename = {0, 0};
    int status = acdbGetAdsName(ename, id) == Acad::eOk ? acedRedraw(ename, mode) : RTERROR;
    // The first failure is remembered for the result, but the remaining entities are still
    // redrawn.
    if (status != RTNORM && result == RTNORM) result = status;
  }
  return result;
}

TEntitySet& TEntitySet::operator+=(const TEntitySet& other) {
  if (&other == this) return *this;
  for (const AcDbObjectId& id : other.m_ids) *this += id;
  return *this;
}

TEntitySet& TEntitySet::operator+=(const AcDbObjectId& id) {
  if (!Has(id)) m_ids.push_back(id);
  return *this;
}

bool TEntitySet::Remove(const AcDbObjectId& id) {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return false;
  // Later ids move down one index, which matters to a loop that removes while counting up.
  m_ids.erase(it);
  return true;
}

AcDbObjectId TEntitySet::GetAt(int index) const {
  if (index < 0 || index >= Length()) return AcDbObjectId::kNull;
  return m_ids[static_cast<std::size_t>(index)];
}

bool TEntitySet::Has(const AcDbObjectId& id) const { return Find(id) >= 0; }

int TEntitySet::Find(const AcDbObjectId& id) const {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
}

bool operator==(const TEntitySet& a, const TEntitySet& b) {
  if (a.Length() != b.Length()) return false;
  // With equal lengths and no duplicates, checking one direction is enough. Order does not count:
  // {A, B} equals {B, A}.
  return std::all_of(a.begin(), a.end(), [&b](const AcDbObjectId& id) { return b.Has(id); });
}
