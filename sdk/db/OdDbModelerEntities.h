// Solids, regions, bodies and surfaces: entities whose geometry is a modeler
// body kept as SAT (text) or SAB (binary) data, exactly as read.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "sdk/db/OdDbEntity.h"
#include "sdk/db/OdDbFieldValue.h"
#include "sdk/ge/OdGeMatrix3d.h"
#include "sdk/rx/OdStreamBuf.h"

// Modeler file type and version words (acisOut/acisIn): a type in the top byte
// and the SAT version (700 for 7.0) in the low bits.
using AfTypeVer = OdUInt32;
namespace OdAf {
constexpr AfTypeVer kTypeAscii = 0x01000000u;
constexpr AfTypeVer kTypeBinary = 0x02000000u;
constexpr AfTypeVer kVersionAny = 0x80000000u;  // as stored
constexpr AfTypeVer kVersionMask = 0x00FFFFFFu;
}  // namespace OdAf

// The body data a modeler entity carries.
class OdDbModelerData {
 public:
  // The data as read: SAT text, or SAB bytes (isBinary()). Empty for an empty body.
  const std::string& satData() const { return m_data; }
  void setSatData(const std::string& data, bool binary = false) {
    m_data = data;
    m_binary = binary;
  }
  bool isBinary() const { return m_binary; }
  bool isNull() const { return m_data.empty(); }
  // Modeler format version of group 70 (1 in files).
  OdInt16 modelerFormatVersion() const { return m_version; }
  void setModelerFormatVersion(OdInt16 v) { m_version = v; }
  // From 2013 a body has a revision GUID (group 2) and says whether it holds one (290).
  OdString uid() const { return m_uid; }
  void setUid(const OdString& u) { m_uid = u; }
  bool hasRevisionGuid() const { return m_hasRevisionGuid; }
  void setHasRevisionGuid(bool has) { m_hasRevisionGuid = has; }

  // Writes the body to a stream (the SAT text as stored; nothing for an empty
  // body); eNotApplicable when text is asked of a binary body.
  OdResult acisOut(OdStreamBuf* stream, AfTypeVer typeVer = OdAf::kTypeAscii | OdAf::kVersionAny) const;
  // Reads a whole SAT (or SAB) stream into the body; a stream that holds no body
  // leaves an empty body and answers eInvalidInput. errors is not written.
  OdResult acisIn(OdStreamBuf* stream, OdStreamBuf* errors = nullptr);

 private:
  std::string m_data;
  bool m_binary = false;
  OdInt16 m_version = 1;
  OdString m_uid;
  bool m_hasRevisionGuid = false;
};

class OdDb3dSolid : public OdDbEntity, public OdDbModelerData {
  QV_RX_DECLARE_MEMBERS(OdDb3dSolid);
  OdDb3dSolid() = default;

  OdDbObjectId historyId() const { return m_history; }
  void setHistoryId(const OdDbObjectId& id) { m_history = id; }

 private:
  OdDbObjectId m_history;
};
using OdDb3dSolidPtr = OdSmartPtr<OdDb3dSolid>;

class OdDbRegion : public OdDbEntity, public OdDbModelerData {
  QV_RX_DECLARE_MEMBERS(OdDbRegion);
  OdDbRegion() = default;
};
using OdDbRegionPtr = OdSmartPtr<OdDbRegion>;

class OdDbBody : public OdDbEntity, public OdDbModelerData {
  QV_RX_DECLARE_MEMBERS(OdDbBody);
  OdDbBody() = default;
};
using OdDbBodyPtr = OdSmartPtr<OdDbBody>;

// A surface body of the surface modeler, filed as a body.
class OdAsSurfBody : public OdDbBody {
  QV_RX_DECLARE_MEMBERS(OdAsSurfBody);
  OdAsSurfBody() = default;
};
using OdAsSurfBodyPtr = OdSmartPtr<OdAsSurfBody>;

// An entity a surface was made from (a profile, a path, a cross section), kept as
// its record's bits: the entity's type, the number of bits and the bytes holding
// them. `typeCode` is the DXF group that gives the type (90; 91 for a swept
// surface's path).
struct OdDbSurfaceEntityData {
  OdInt16 typeCode = 90;
  OdInt32 type = 0;
  OdInt32 bits = 0;
  OdBinaryData bytes;
};

// Surfaces of every kind (plane, extruded, lofted, revolved, swept, NURBS): one
// class, which keeps the DXF name the surface was read with.
class OdDbSurface : public OdDbEntity, public OdDbModelerData {
  QV_RX_DECLARE_MEMBERS(OdDbSurface);
  OdDbSurface() = default;

  OdInt16 uIsolineDensity() const { return m_uIsolines; }
  void setUIsolineDensity(OdInt16 n) { m_uIsolines = n; }
  OdInt16 vIsolineDensity() const { return m_vIsolines; }
  void setVIsolineDensity(OdInt16 n) { m_vIsolines = n; }
  OdString dxfName() const override { return m_dxfName.isEmpty() ? OdDbEntity::dxfName() : m_dxfName; }
  void setDxfName(const OdString& n) { m_dxfName = n; }

  // How a surface of a kind was made, as its file gives it: an extruded, lofted,
  // revolved or swept surface's parameters, placements and the entities it was
  // made from. Parameters and placements go by the name the class description
  // gives them; one never set answers `def` (a placement: the identity).
  OdDbFieldValue creationParameter(const char* name, const OdDbFieldValue& def) const;
  void setCreationParameter(const char* name, const OdDbFieldValue& value);
  OdGeMatrix3d creationPlacement(const char* name) const;
  void setCreationPlacement(const char* name, const OdGeMatrix3d& placement);
  const std::vector<OdDbSurfaceEntityData>& creationEntities() const { return m_entities; }
  void setCreationEntities(std::vector<OdDbSurfaceEntityData> entities) { m_entities = std::move(entities); }

 private:
  OdInt16 m_uIsolines = 0;
  OdInt16 m_vIsolines = 0;
  OdString m_dxfName;
  std::vector<std::pair<std::string, OdDbFieldValue>> m_parameters;
  std::vector<std::pair<std::string, OdGeMatrix3d>> m_placements;
  std::vector<OdDbSurfaceEntityData> m_entities;
};
using OdDbSurfacePtr = OdSmartPtr<OdDbSurface>;
