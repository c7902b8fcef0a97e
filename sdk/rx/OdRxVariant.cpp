/*
 * Class identity and creation of variants; the descriptor has no pseudo-constructor, so new ones
 * come from createObject(), not from OdRxClass::create().
 */
#include "sdk/rx/OdRxVariant.h"

#include "sdk/rx/OdRxClass.h"

OdRxClass* OdRxVariant::desc() {
  static OdRxClass* s_desc = nullptr;
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdRxVariant", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdRxVariant::isA() const { return desc(); }
OdSmartPtr<OdRxVariant> OdRxVariant::createObject() { return OdSmartPtr<OdRxVariant>(new OdRxVariant); }
