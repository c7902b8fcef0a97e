// Row 20 of the dispatch (solids, bodies, regions, surfaces) and the part proxies of
// row 19: modeler bodies through SAT files.

#include <cstdio>

#include "host/HostApi.h"
#include "import/EntityConversions.h"
#include "import/ModelerBodies.h"
#include "import/host/HostFonts.h"
#include "import/host/InsertXformStack.h"
#include "import/host/SatHandoff.h"
#include "plugin/ErrorTrace.h"
#include "sdk/db/OdDbModelerEntities.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/OdWrFileBuf.h"

namespace {

constexpr AfTypeVer kAcisOutAnyText = 0x81000000u;  // ASCII, as stored
constexpr AfTypeVer kSatFile700 = 0x010002BCu;      // ASCII, version 700

void importBodies(OdDbEntity* entity) {
  OdArray<OdModelerGeometryPtr> bodies;
  if (!GetModelerBodies(entity, bodies)) return;
  for (unsigned i = 0; i < bodies.size(); ++i) ImportBodyViaSat(entity, bodies[i]);
}

// The modeler data of the first class the entity can be taken as.
const OdDbModelerData* modelerDataOf(OdDbEntity* entity) {
  if (auto region = OdDbRegion::cast(entity); !region.isNull()) return region.get();
  if (auto surfBody = OdAsSurfBody::cast(entity); !surfBody.isNull()) return surfBody.get();
  if (auto surface = OdDbSurface::cast(entity); !surface.isNull()) return surface.get();
  if (auto body = OdDbBody::cast(entity); !body.isNull()) return body.get();
  if (auto solid = OdDb3dSolid::cast(entity); !solid.isNull()) return solid.get();
  return nullptr;
}

// Writes the body; false (and no file left behind) when any step fails.
bool writeSatFile(const char* path, OdModelerGeometry* body) {
  // An old file must never stand in for this body.
  std::remove(path);
  try {
    OdWrFileBuf file(OdString(path, CP_ANSI), 0x40000000u, 0x40, 2);
    if (body->out(&file, kSatFile700, true) != eOk) throw OdError(eFileWriteError);
    file.close();
    return true;
  } catch (...) {
    std::remove(path);
    throw;
  }
}

}  // namespace

bool IsPartProxy(const OdDbEntity* entity) {
  const auto* proxy = dynamic_cast<const OdDbProxyEntity*>(entity);
  return proxy && proxy->originalClassName().compare(OdString("AcAdPart")) == 0;
}

bool GetModelerBodies(OdDbEntity* entity, OdArray<OdModelerGeometryPtr>& bodies) {
  try {
    OdRxClassPtr service = odrxGetModelerGeometryCreatorService();
    if (service.isNull()) return true;
    OdModelerGeometryCreatorPtr creator = OdModelerGeometryCreator::cast(service->create());
    if (creator.isNull()) return true;
    if (OdDbProxyEntity::cast(entity).get()) {
      if (!IsPartProxy(entity)) return false;
      OdModelerGeometryPtr body;
      bool found = odGetSatFromProxy(entity, body);
      if (found && !body.isNull()) bodies.append(body);
      if (!found) TraceLine("part proxy without a modeler body");
      return found;
    }
    OdMemoryStreamPtr stream = OdMemoryStream::createNew(2048);
    const OdDbModelerData* data = modelerDataOf(entity);
    if (!data) return false;
    data->acisOut(stream.get(), kAcisOutAnyText);
    stream->rewind();
    if (creator->createModeler(bodies, stream.get(), true) != eOk)
      TraceLine("modeler body cannot be decoded");
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
  return true;
}

void ImportBodyViaSat(OdDbEntity*, OdModelerGeometryPtr body) {
  if (in_viewport_xform() || body.isNull()) return;
  // A block nested deeper than the stack holds: its contents are dropped, as curves are.
  if (insert_xform_overflow()) return;
  try {
    body->setMmPerUnit(host_is_metric() ? 1.0 : 25.4);
    char satName[kSatPathSize];
    if (!temp_sat_path(satName)) {
      TraceLine("temporary path too long for the SAT file");
      return;
    }
    if (!writeSatFile(satName, body.get())) return;
    import_sat_file(satName);
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}

void ConvertBodyEntity(OdDbEntity* entity, const ConversionCall& call) {
  if (call.viewportBlank) return;
  importBodies(entity);
}

void ConvertPartProxyEntity(OdDbEntity* entity, const ConversionCall& call) {
  if (call.viewportBlank) return;
  importBodies(entity);
}
