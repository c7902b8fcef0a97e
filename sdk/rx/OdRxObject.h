// OdRxObject: the root of every class of the SDK, with intrusive reference
// counting and run-time class identity (OdRxClass).
//
// A new heap object starts with no references; the first smart pointer to it
// owns it and the last one to let go deletes it. isA() gives the object's exact
// class; isKindOf() follows the class tree; queryX() answers either the object
// itself (when it is of the asked class) or the protocol extension registered for
// the asked class on its class or on its nearest ancestor that has one.
#pragma once
#include <atomic>

#include "sdk/rx/OdSmartPtr.h"

class OdRxClass;
class OdRxObject;
using OdRxObjectPtr = OdSmartPtr<OdRxObject>;

class OdRxObject {
 public:
  OdRxObject() = default;
  OdRxObject(const OdRxObject&) : m_refs(0) {}
  OdRxObject& operator=(const OdRxObject&) { return *this; }
  virtual ~OdRxObject();

  virtual OdRxObjectPtr queryX(const OdRxClass* protocolClass) const;
  // queryX that throws OdError_NotThatKindOfClass instead of answering null.
  virtual OdRxObjectPtr x(const OdRxClass* protocolClass) const;
  static OdRxClass* desc();
  virtual OdRxClass* isA() const;
  virtual void addRef();
  virtual void release();
  virtual long numRefs() const;
  // A copy made by the class's pseudo-constructor and copyFrom; null when the
  // class has none.
  virtual OdRxObjectPtr clone() const;
  virtual void copyFrom(const OdRxObject* source);
  // -1, 0 or 1; the default orders by address.
  virtual int comparedTo(const OdRxObject* other) const;
  virtual bool isEqualTo(const OdRxObject* other) const;

  bool isKindOf(const OdRxClass* cls) const;
  static OdRxObjectPtr cast(const OdRxObject* p) { return OdRxObjectPtr(p); }

 private:
  std::atomic<long> m_refs{0};
};

// Objects whose lifetime is not reference-counted (static or on the stack):
// addRef and release do nothing.
template <class T>
class OdStaticRxObject : public T {
 public:
  using T::T;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};
