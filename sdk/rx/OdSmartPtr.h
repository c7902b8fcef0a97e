// OdSmartPtr<T>: an intrusive reference-counting pointer to an OdRxObject.
//
// Made from a pointer of T or of a class derived from T it just adds a reference.
// Made from any other object it asks that object for T through queryX(T::desc())
// and throws OdError_NotThatKindOfClass when the object is not a T. Made from
// null it is null, without a throw.
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

#include "sdk/rx/OdError.h"

// Tag for taking over a reference that the caller already owns.
enum OdRxObjMod { kOdRxObjAttach };

template <class T>
class OdSmartPtr {
 public:
  OdSmartPtr() = default;
  OdSmartPtr(std::nullptr_t) {}  // NOLINT
  OdSmartPtr(const T* p, OdRxObjMod) : m_p(const_cast<T*>(p)) {}

  template <class U>
  OdSmartPtr(const U* p) {  // NOLINT: typed pointers convert like plain pointers
    assignRaw(p);
  }
  OdSmartPtr(const OdSmartPtr& o) : m_p(o.m_p) {
    if (m_p) m_p->addRef();
  }
  OdSmartPtr(OdSmartPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
  template <class U>
  OdSmartPtr(const OdSmartPtr<U>& o) {  // NOLINT
    assignRaw(o.get());
  }
  template <class U>
  OdSmartPtr(OdSmartPtr<U>&& o) {  // NOLINT
    if constexpr (std::is_base_of_v<T, U>) {
      m_p = o.detach();
    } else {
      assignRaw(o.get());
    }
  }
  ~OdSmartPtr() { release(); }

  OdSmartPtr& operator=(const OdSmartPtr& o) {
    if (this != &o) {
      T* old = m_p;
      m_p = o.m_p;
      if (m_p) m_p->addRef();
      if (old) old->release();
    }
    return *this;
  }
  OdSmartPtr& operator=(OdSmartPtr&& o) noexcept {
    if (this != &o) {
      release();
      m_p = o.m_p;
      o.m_p = nullptr;
    }
    return *this;
  }
  template <class U>
  OdSmartPtr& operator=(const OdSmartPtr<U>& o) {
    OdSmartPtr tmp(o);
    return *this = std::move(tmp);
  }
  template <class U>
  OdSmartPtr& operator=(const U* p) {
    OdSmartPtr tmp(p);
    return *this = std::move(tmp);
  }
  OdSmartPtr& operator=(std::nullptr_t) {
    release();
    return *this;
  }

  // Takes over a reference the caller owns.
  void attach(T* p) {
    release();
    m_p = p;
  }
  // Gives up the reference without releasing it.
  T* detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  // Drops the reference; the pointer becomes null.
  void release() {
    if (m_p) {
      T* p = m_p;
      m_p = nullptr;
      p->release();
    }
  }

  T* get() const { return m_p; }
  T* operator->() const {
    if (!m_p) throw OdError(eNullPtr);
    return m_p;
  }
  T& operator*() const {
    if (!m_p) throw OdError(eNullPtr);
    return *m_p;
  }
  operator T*() const { return m_p; }  // NOLINT
  bool isNull() const { return m_p == nullptr; }

 private:
  template <class U>
  void assignRaw(const U* p) {
    if (!p) return;
    if constexpr (std::is_base_of_v<T, U>) {
      m_p = const_cast<T*>(static_cast<const T*>(p));
      m_p->addRef();
    } else {
      auto answer = p->queryX(T::desc());
      if (answer.isNull()) throw OdError_NotThatKindOfClass(p->isA(), T::desc());
      m_p = static_cast<T*>(answer.detach());
    }
  }

  T* m_p = nullptr;
};
