// Conversion rows of the entities that arrive as the simple entities the drawing SDK
// breaks them into: proxies (other than part proxies), tables, arc dimensions and
// visible attribute definitions.

#include "import/EntityConversions.h"
#include "import/ExplodeFallbacks.h"
#include "import/ModelerBodies.h"
#include "sdk/db/OdDbTextEntities.h"

void ConvertProxyEntity(OdDbEntity* entity, const ConversionCall& call) {
  // Exact comparison: a name differing in letter case is exploded like any proxy.
  if (IsPartProxy(entity)) {
    ConvertPartProxyEntity(entity, call);
    return;
  }
  ExplodeToBlockAndConvert(entity->objectId(), 1);
}

void ConvertTableEntity(OdDbEntity* entity, const ConversionCall& call) {
  ExplodeToBlockAndConvert(entity->objectId(), call.nested);
}

void ConvertArcDimensionEntity(OdDbEntity* entity, const ConversionCall& call) {
  ExplodeToBlockAndConvert(entity->objectId(), call.nested);
}

void ConvertAttributeDefinitionEntity(OdDbEntity* entity, const ConversionCall& call) {
  OdDbAttributeDefinitionPtr definition = entity;
  if (!definition->isInvisible()) ExplodeToBlockAndConvert(entity->objectId(), call.nested);
}
