#pragma once
// _auto_ptr<T>: the XML library's single-owner handle of a node or list
// object created with new. Copying moves ownership: the target takes the
// object and the source becomes null, so two handles never own the same
// object. Destroying a handle deletes the object it owns.

template <class T>
class _auto_ptr {
 public:
  explicit _auto_ptr(T* object = nullptr) noexcept : m_object(object) {}
  _auto_ptr(_auto_ptr& other) noexcept : m_object(other.release()) {}
  _auto_ptr(_auto_ptr&& other) noexcept : m_object(other.release()) {}
  ~_auto_ptr() { delete m_object; }

  // Deletes the object owned so far (unless it is the one being moved in).
  _auto_ptr& operator=(_auto_ptr& other) noexcept {
    reset(other.release());
    return *this;
  }
  _auto_ptr& operator=(_auto_ptr&& other) noexcept {
    reset(other.release());
    return *this;
  }

  T& operator*() const noexcept { return *m_object; }
  T* operator->() const noexcept { return m_object; }
  T* get() const noexcept { return m_object; }

  // Gives the object away; the handle becomes null.
  T* release() noexcept {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }
  // Owns the object from now on, deleting the previous one unless it is
  // the same.
  void reset(T* object = nullptr) noexcept {
    if (object != m_object) {
      delete m_object;
      m_object = object;
    }
  }

 private:
  T* m_object;
};
