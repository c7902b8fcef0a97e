#pragma once

#include "sdk/rx/OdRxObject.h"

class OdDbEntity;
class OdRxClass;

// The import's handler of one drawing entity class, attached to that class's descriptor
// as a protocol extension. The walk asks each entity for its handler and calls
// importEntity; the class tree gives an entity the handler of its own class or of its
// nearest registered ancestor. This base handler serves OdDbEntity and every class that
// has no handler of its own below it.
class OdDbEntity_Dumper : public OdRxObject {
 public:
  // Descriptor of the handler class; null while it is not registered.
  static OdRxClass* desc();
  // Registers the runtime class "OdDbEntity_Dumper" (OdError 144 when it already is).
  static void rxInit();
  // Removes it again (OdError 117 when it is not registered).
  static void rxUninit();

  OdRxClass* isA() const override;

  // Hands the entity on towards the converter. depth is the walk's nesting level and
  // does not change what happens.
  virtual void importEntity(OdDbEntity* entity, int depth) const;
};
