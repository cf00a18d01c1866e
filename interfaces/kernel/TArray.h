#pragma once
// TArray<T>: the kernel's growable array, a header-only template.
//
// Elements are counted with GetSize() (also Length()) and indexed from 0
// with operator[] or GetAt(), without a range test, as the kernel always
// did: an index outside [0, GetSize()) is undefined behaviour. SetSize()
// resizes (new elements are value-initialised); copies are deep and share
// nothing with their source.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

template <class T>
class TArray {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  TArray() = default;
  explicit TArray(int count) : m_items(count > 0 ? static_cast<std::size_t>(count) : 0) {}
  TArray(std::initializer_list<T> items) : m_items(items) {}
  TArray(const TArray&) = default;
  TArray(TArray&&) noexcept = default;
  TArray& operator=(const TArray&) = default;
  TArray& operator=(TArray&&) noexcept = default;
  ~TArray() = default;

  // Element count.
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int Length() const { return GetSize(); }
  bool IsEmpty() const { return m_items.empty(); }

  // Indexed access from 0, no range test.
  T& operator[](int index) { return m_items[static_cast<std::size_t>(index)]; }
  const T& operator[](int index) const { return m_items[static_cast<std::size_t>(index)]; }
  T& GetAt(int index) { return (*this)[index]; }
  const T& GetAt(int index) const { return (*this)[index]; }
  void SetAt(int index, const T& value) { (*this)[index] = value; }

  // Resizing: a negative size empties the array.
  void SetSize(int count) { m_items.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
  void Resize(int count) { SetSize(count); }

  // Appending and removing. Add returns the index of the new element.
  int Add(const T& value) {
    m_items.push_back(value);
    return GetSize() - 1;
  }
  int Add(T&& value) {
    m_items.push_back(std::move(value));
    return GetSize() - 1;
  }
  int Append(const T& value) { return Add(value); }
  void Append(const TArray& other) { m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end()); }
  // Inserts before index; an index at or past the end appends.
  void InsertAt(int index, const T& value) {
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, GetSize()));
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), value);
  }
  // Removes count elements from index; out-of-range parts are ignored.
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count <= 0 || index >= GetSize()) return;
    const int last = std::min(GetSize(), index + count);
    m_items.erase(m_items.begin() + index, m_items.begin() + last);
  }
  void RemoveAll() { m_items.clear(); }

  // Copy of another array (the same as assignment).
  void Copy(const TArray& other) { m_items = other.m_items; }

  // Position of the first element equal to value, or -1.
  int Find(const T& value) const {
    const auto it = std::find(m_items.begin(), m_items.end(), value);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
  }

  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }

  T* data() { return m_items.data(); }
  const T* data() const { return m_items.data(); }

  friend bool operator==(const TArray& a, const TArray& b) { return a.m_items == b.m_items; }

 private:
  std::vector<T> m_items;
};
