/*
 * Array of CString over a vector with int indexes. Setting or inserting past the end first fills
 * the gap with empty strings, while negative positions are ignored. Add returns the new item's
 * index, Append that of the first item added.
 */
#include "interfaces/mfc/CStringArray.h"

#include <algorithm>

void CStringArray::SetSize(int newSize, int /*growBy*/) {
  m_items.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0);
}

void CStringArray::SetAtGrow(int index, const wchar_t* text) {
  if (index < 0) return;
  // On two items, index 5 makes the size 6.
  if (index >= GetSize()) SetSize(index + 1);
  m_items[static_cast<std::size_t>(index)] = text;
}

int CStringArray::Add(const wchar_t* text) {
  m_items.emplace_back(text);
  return GetSize() - 1;
}

int CStringArray::Add(const CString& text) {
  m_items.push_back(text);
  return GetSize() - 1;
}

int CStringArray::Append(const CStringArray& other) {
  const int first = GetSize();
  if (&other == this) {
    // A vector must not insert a range of its own elements, so appending to itself needs a copy.
    const std::vector<CString> copy = other.m_items;
    m_items.insert(m_items.end(), copy.begin(), copy.end());
  } else {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
  }
  return first;
}

void CStringArray::InsertAt(int index, const wchar_t* text, int count) {
  if (index < 0 || count <= 0) return;
  if (index > GetSize()) SetSize(index);
  m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), CString(text));
}

void CStringArray::InsertAt(int startIndex, const CStringArray& other) {
  if (startIndex < 0) return;
  // Copied before any resizing, so inserting an array into itself uses its original items.
  const std::vector<CString> copy = other.m_items;
  if (startIndex > GetSize()) SetSize(startIndex);
  m_items.insert(m_items.begin() + startIndex, copy.begin(), copy.end());
}

void CStringArray::RemoveAt(int index, int count) {
  if (index < 0 || count <= 0 || index >= GetSize()) return;
  // last is exclusive: RemoveAt(3, 10) on five items removes 3 and 4.
  const int last = std::min(GetSize(), index + count);
  m_items.erase(m_items.begin() + index, m_items.begin() + last);
}
