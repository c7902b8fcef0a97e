/*
 * Base behaviour of the SDK's objects: reference counting, class identity and the default copy and
 * comparison. The descriptor from isA() is what isKindOf() and queryX() base their answers on, and
 * x() turns an empty queryX() answer into an exception.
 */
#include "sdk/rx/OdRxObject.h"

#include "sdk/rx/OdRxClass.h"

OdRxObject::~OdRxObject() = default;

OdRxClass* OdRxObject::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdRxObject", nullptr, nullptr, "", 0, 0, 0, "");
}

OdRxClass* OdRxObject::isA() const { return desc(); }

OdRxObjectPtr OdRxObject::queryX(const OdRxClass* protocolClass) const {
  if (!protocolClass) return OdRxObjectPtr();
  OdRxClass* mine = isA();
  if (!mine) return OdRxObjectPtr();
  // The object itself wins over an extension; findX is asked only when the class tree does not
  // match.
  if (mine->isDerivedFrom(protocolClass)) return OdRxObjectPtr(this);
  return mine->findX(protocolClass);
}

OdRxObjectPtr OdRxObject::x(const OdRxClass* protocolClass) const {
  OdRxObjectPtr answer = queryX(protocolClass);
  if (answer.isNull()) throw OdError_NotThatKindOfClass(isA(), protocolClass);
  return answer;
}

void OdRxObject::addRef() { ++m_refs; }

void OdRxObject::release() {
  // Going from 1 to 0 deletes; <= also deletes an object released without ever being referenced (0
  // to -1).
  if (--m_refs <= 0) delete this;
}

long OdRxObject::numRefs() const { return m_refs.load(); }

OdRxObjectPtr OdRxObject::clone() const { return OdRxObjectPtr(); }

void OdRxObject::copyFrom(const OdRxObject*) {}

int OdRxObject::comparedTo(const OdRxObject* other) const {
  if (this == other) return 0;
  return this < other ? -1 : 1;
}

bool OdRxObject::isEqualTo(const OdRxObject* other) const { return this == other; }

bool OdRxObject::isKindOf(const OdRxClass* cls) const {
  OdRxClass* mine = isA();
  return cls && mine && mine->isDerivedFrom(cls);
}
