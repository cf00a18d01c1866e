/*
 * Keeps its elements in one private std::vector and gives access to them by int index. Calls that
 * change the contents mostly return the array, so they can be chained, while appending a single
 * value returns its index instead. Pointers, references and iterators handed out point into the
 * vector's storage, so an insertion, removal or growth can invalidate them.
 */
#pragma once
// AcArray<T>: the host's growable array, a thin layer over std::vector with
// the host's member names. Indices are int and run from 0.

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <utility>
#include <vector>

template <class T>
class AcArray {
 public:
  AcArray() = default;
  // Only reserves room: AcArray<int>(5) has length 0, whereas AcArray<int>{5} holds one element,
  // 5. The growth argument is ignored.
  explicit AcArray(int physicalLength, int /*growLength*/ = 8) { m_items.reserve(physicalLength > 0 ? physicalLength : 0); }
  AcArray(std::initializer_list<T> items) : m_items(items) {}

  int length() const { return static_cast<int>(m_items.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return m_items.empty(); }
  // Growing adds value-initialised elements (0 for int, null for pointers); shrinking destroys the
  // tail. A negative n counts as 0, since it would otherwise convert to a huge unsigned size.
  AcArray& setLogicalLength(int n) { m_items.resize(n > 0 ? n : 0); return *this; }
  AcArray& setPhysicalLength(int n) { m_items.reserve(n > 0 ? n : 0); return *this; }
  int physicalLength() const { return static_cast<int>(m_items.capacity()); }

  // The range is checked by assert alone, so not under NDEBUG; at() throws std::out_of_range in
  // every build.
  T& operator[](int i) { assert(i >= 0 && i < length()); return m_items[i]; }
  const T& operator[](int i) const { assert(i >= 0 && i < length()); return m_items[i]; }
  T& at(int i) { return m_items.at(i); }
  const T& at(int i) const { return m_items.at(i); }
  T& first() { return m_items.front(); }
  const T& first() const { return m_items.front(); }
  T& last() { return m_items.back(); }
  const T& last() const { return m_items.back(); }
  const T* asArrayPtr() const { return m_items.data(); }
  T* asArrayPtr() { return m_items.data(); }

  // append returns the index of the new element.
  int append(const T& value) { m_items.push_back(value); return length() - 1; }
  AcArray& append(const AcArray& other) { m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end()); return *this; }
  // index may be 0 to length(), the latter appending; later elements move up by one.
  AcArray& insertAt(int index, const T& value) { m_items.insert(m_items.begin() + index, value); return *this; }
  AcArray& removeAt(int index) { m_items.erase(m_items.begin() + index); return *this; }
  AcArray& removeFirst() { return removeAt(0); }
  AcArray& removeLast() { m_items.pop_back(); return *this; }
  bool remove(const T& value, int start = 0) {
    int i = find(value, start);
    if (i < 0) return false;
    removeAt(i);
    return true;
  }
  // Keeps the capacity. Elements that are raw pointers are dropped without deleting what they
  // point to.
  AcArray& removeAll() { m_items.clear(); return *this; }
  AcArray& setAll(const T& value) { std::fill(m_items.begin(), m_items.end(), value); return *this; }
  AcArray& reverse() { std::reverse(m_items.begin(), m_items.end()); return *this; }
  AcArray& swap(int i, int j) { std::swap(m_items[i], m_items[j]); return *this; }

  bool contains(const T& value, int start = 0) const { return find(value, start) >= 0; }
  bool find(const T& value, int& foundAt, int start = 0) const {
    foundAt = find(value, start);
    return foundAt >= 0;
  }
  // A negative start searches from 0, and a start at or past the end gives -1.
  int find(const T& value, int start = 0) const {
    for (int i = start < 0 ? 0 : start; i < length(); ++i)
      if (m_items[i] == value) return i;
    return -1;
  }
  int findFrom(const T& value, int start) const { return find(value, start); }

  bool operator==(const AcArray& other) const { return m_items == other.m_items; }

  auto begin() { return m_items.begin(); }
  auto end() { return m_items.end(); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  const std::vector<T>& items() const { return m_items; }

 private:
  std::vector<T> m_items;
};

class AcDbObjectId;
using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbVoidPtrArray = AcArray<void*>;
using AcDbIntArray = AcArray<int>;
using AcGeDoubleArray = AcArray<double>;
