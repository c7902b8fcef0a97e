// Placeholders for the conversions not built yet. Each is removed from here when its real
// conversion lands; until then the entities of its class reach ConvertEntity's frame
// (cancel, visibility, counting, mask) and make no host entity: like a class without a
// row, only its class name goes to the trace.

#include <string>

#include "import/EntityConversions.h"
#include "import/ModelerBodies.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbEntity.h"

namespace {

void traceUnconverted(const OdDbEntity* entity) {
  std::string name = entity->isA()->name().toAnsi();
  if (name.size() > 499) name.resize(499);
  TraceLine(name.c_str());
}

}  // namespace

void ConvertProxyEntity(OdDbEntity* e, const ConversionCall& call) {
  if (IsPartProxy(e))
    ConvertPartProxyEntity(e, call);
  else
    traceUnconverted(e);
}
void ConvertTableEntity(OdDbEntity* e, const ConversionCall&) { traceUnconverted(e); }
void ConvertArcDimensionEntity(OdDbEntity* e, const ConversionCall&) { traceUnconverted(e); }
void ConvertAttributeDefinitionEntity(OdDbEntity* e, const ConversionCall&) { traceUnconverted(e); }
