/*
 * Keeps the handler class's runtime descriptor in one module-wide pointer, and gives the base
 * handler its plain path to the converter.
 */
#include "import/EntityDumper.h"

#include "import/Forwarders.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxClass.h"

namespace {
// Null means unregistered; rxInit and rxUninit test it to refuse a repeated call.
OdRxClass* g_dumperClass = nullptr;
}

OdRxClass* OdDbEntity_Dumper::desc() { return g_dumperClass; }

void OdDbEntity_Dumper::rxInit() {
  if (g_dumperClass) throw OdError(eClassAlreadyRegistered);
  g_dumperClass = ::newOdRxClass(OdString("OdDbEntity_Dumper"), OdRxObject::desc(), nullptr, 0,
                                 0, 0, OdString(), OdString());
}

void OdDbEntity_Dumper::rxUninit() {
  if (!g_dumperClass) throw OdError(eClassNotRegistered);
  OdRxClass* cls = g_dumperClass;
  // Cleared before the deletion, so desc() never returns a deleted descriptor.
  g_dumperClass = nullptr;
  ::deleteOdRxClass(cls);
}

OdRxClass* OdDbEntity_Dumper::isA() const { return g_dumperClass; }

void OdDbEntity_Dumper::importEntity(OdDbEntity* entity, int /*depth*/) const {
  ForwardEntity(entity);
}
