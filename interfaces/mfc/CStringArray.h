#pragma once
// CStringArray: the class library's growable array of CString.
// Indexes count from 0. GetAt, SetAt, ElementAt and operator[] expect an
// index within 0 .. GetSize() - 1 (as the class library asserts); SetAtGrow
// and InsertAt grow the array as needed.

#include <vector>

#include "interfaces/mfc/CString.h"

class CStringArray {
 public:
  CStringArray() = default;
  CStringArray(const CStringArray&) = default;
  CStringArray(CStringArray&&) noexcept = default;
  CStringArray& operator=(const CStringArray&) = default;
  CStringArray& operator=(CStringArray&&) noexcept = default;
  ~CStringArray() = default;

  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_items.empty(); }
  int GetUpperBound() const { return GetSize() - 1; }
  // New elements are empty; a negative size empties the array.
  void SetSize(int newSize, int growBy = -1);
  void FreeExtra() { m_items.shrink_to_fit(); }

  const CString& GetAt(int index) const { return m_items[static_cast<std::size_t>(index)]; }
  void SetAt(int index, const wchar_t* text) { m_items[static_cast<std::size_t>(index)] = text; }
  CString& ElementAt(int index) { return m_items[static_cast<std::size_t>(index)]; }
  const CString& operator[](int index) const { return GetAt(index); }
  CString& operator[](int index) { return ElementAt(index); }
  const CString* GetData() const { return m_items.data(); }
  CString* GetData() { return m_items.data(); }

  void SetAtGrow(int index, const wchar_t* text);
  // Add returns the index of the new element; Append the index of the first
  // one added.
  int Add(const wchar_t* text);
  int Add(const CString& text);
  int Append(const CStringArray& other);
  void Copy(const CStringArray& other) { m_items = other.m_items; }
  // Inserts count copies before index (appending past the end).
  void InsertAt(int index, const wchar_t* text, int count = 1);
  void InsertAt(int startIndex, const CStringArray& other);
  void RemoveAt(int index, int count = 1);
  void RemoveAll() { m_items.clear(); }

 private:
  std::vector<CString> m_items;
};
