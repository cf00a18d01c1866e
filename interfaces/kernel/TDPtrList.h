#pragma once
// TDPtrList<T>: the kernel's list of pointers, owning or not.
//
// An owning list (constructed with 1) deletes the objects it holds when they
// are removed (Remove, RemoveAll) and when the list is destroyed; copying an
// owning list copies the objects. A non-owning list (the default) only holds
// pointers; copies share the objects.
//
// Positions count from 0; GetAt returns nullptr outside [0, Length()).
// The list also has a cursor for walking it (GoHead, Current, GoNext, IsEnd).

#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class TDPtrList {
 public:
  explicit TDPtrList(int bOwner = 0) : m_bOwner(bOwner != 0) {}
  TDPtrList(const TDPtrList& other) : m_bOwner(other.m_bOwner) { CopyFrom(other); }
  TDPtrList(TDPtrList&& other) noexcept
      : m_items(std::move(other.m_items)), m_bOwner(other.m_bOwner), m_cursor(other.m_cursor) {
    other.m_items.clear();
    other.m_cursor = 0;
  }
  TDPtrList& operator=(const TDPtrList& other) {
    if (this != &other) {
      RemoveAll();
      m_bOwner = other.m_bOwner;
      CopyFrom(other);
    }
    return *this;
  }
  TDPtrList& operator=(TDPtrList&& other) noexcept {
    if (this != &other) {
      RemoveAll();
      m_bOwner = other.m_bOwner;
      m_items = std::move(other.m_items);
      other.m_items.clear();
      m_cursor = 0;
      other.m_cursor = 0;
      OnReplaced();
    }
    return *this;
  }
  virtual ~TDPtrList() { DeleteAll(); }

  bool IsOwner() const { return m_bOwner; }
  // Changes ownership of the objects now held, too.
  void SetOwner(int bOwner) { m_bOwner = bOwner != 0; }

  int Length() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }

  T* GetAt(int index) const { return Valid(index) ? m_items[static_cast<std::size_t>(index)] : nullptr; }
  T* operator[](int index) const { return GetAt(index); }
  T* GetHead() const { return GetAt(0); }
  T* GetTail() const { return GetAt(Length() - 1); }
  // Position of a held pointer, or -1.
  int Find(const T* item) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i] == item) return static_cast<int>(i);
    return -1;
  }

  // Appends (takes ownership in an owning list); returns the new position.
  int Append(T* item) {
    m_items.push_back(item);
    OnInserted(Length() - 1);
    return Length() - 1;
  }
  // Inserts before index; an index at or past the end appends.
  int InsertAt(int index, T* item) {
    if (index < 0) index = 0;
    if (index > Length()) index = Length();
    m_items.insert(m_items.begin() + index, item);
    OnInserted(index);
    return index;
  }
  // Replaces the pointer at index (deleting the old object in an owning list).
  bool SetAt(int index, T* item) {
    if (!Valid(index)) return false;
    T*& slot = m_items[static_cast<std::size_t>(index)];
    if (m_bOwner && slot != item) delete slot;
    slot = item;
    return true;
  }
  // Removes the entry at index; an owning list deletes the object.
  bool Remove(int index) {
    if (!Valid(index)) return false;
    T* item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    OnRemoved(index);
    if (m_bOwner) delete item;
    if (m_cursor > index) --m_cursor;
    return true;
  }
  // Takes the entry out without deleting it; the caller owns the object.
  T* Detach(int index) {
    if (!Valid(index)) return nullptr;
    T* item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    OnRemoved(index);
    if (m_cursor > index) --m_cursor;
    return item;
  }
  // Removes every entry (an owning list deletes the objects).
  void RemoveAll() {
    DeleteAll();
    m_items.clear();
    m_cursor = 0;
    OnReplaced();
  }
  void Free() { RemoveAll(); }

  // Cursor.
  void GoHead() { m_cursor = 0; }
  bool IsEnd() const { return !Valid(m_cursor); }
  T* Current() const { return GetAt(m_cursor); }
  void GoNext() {
    if (m_cursor < Length()) ++m_cursor;
  }
  int CursorIndex() const { return m_cursor; }

  // Iteration over the held pointers.
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 protected:
  // Hooks for derived lists that keep data in step with the entries.
  virtual void OnInserted(int /*index*/) {}
  virtual void OnRemoved(int /*index*/) {}
  virtual void OnReplaced() {}

 private:
  bool Valid(int index) const { return index >= 0 && index < Length(); }
  void DeleteAll() {
    if (m_bOwner)
      for (T* item : m_items) delete item;
  }
  void CopyFrom(const TDPtrList& other) {
    m_items.reserve(other.m_items.size());
    for (T* item : other.m_items) m_items.push_back(m_bOwner && item ? new T(*item) : item);
    m_cursor = 0;
    OnReplaced();
  }

  std::vector<T*> m_items;
  bool m_bOwner = false;
  int m_cursor = 0;
};
