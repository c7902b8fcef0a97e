// An owning pointer whose copies copy what it points to. For members that few objects use:
// one pointer in every object instead of the members themselves, while the object keeps its
// ordinary copy semantics.
#pragma once

#include <memory>
#include <utility>

template <class T>
class OdCopiedPtr {
 public:
  OdCopiedPtr() = default;
  OdCopiedPtr(const OdCopiedPtr& o) : m_p(o.m_p ? std::make_unique<T>(*o.m_p) : nullptr) {}
  OdCopiedPtr(OdCopiedPtr&&) noexcept = default;
  OdCopiedPtr& operator=(const OdCopiedPtr& o) {
    if (this != &o) m_p = o.m_p ? std::make_unique<T>(*o.m_p) : nullptr;
    return *this;
  }
  OdCopiedPtr& operator=(OdCopiedPtr&&) noexcept = default;

  T* get() const { return m_p.get(); }
  T* operator->() const { return m_p.get(); }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  void reset() { m_p.reset(); }
  // The pointee, made (value-initialised) when there is none.
  T& make() {
    if (!m_p) m_p = std::make_unique<T>();
    return *m_p;
  }

 private:
  std::unique_ptr<T> m_p;
};
