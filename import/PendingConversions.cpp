// Placeholders for the conversions not built yet. Each is removed from here when its real
// conversion lands; until then the entities of its class reach ConvertEntity's frame
// (cancel, visibility, counting, mask) and make no host entity: like a class without a
// row, only its class name goes to the trace.

#include <string>

#include "import/EntityConversions.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbEntity.h"

namespace {

void traceUnconverted(const OdDbEntity* entity) {
  std::string name = entity->isA()->name().toAnsi();
  if (name.size() > 499) name.resize(499);
  TraceLine(name.c_str());
}

}  // namespace

void ConvertBodyEntity(OdDbEntity* e, const ConversionCall&) { traceUnconverted(e); }
void ConvertPartProxyEntity(OdDbEntity* e, const ConversionCall&) { traceUnconverted(e); }
