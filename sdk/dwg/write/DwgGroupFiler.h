#pragma once
// A DXF-style filer whose wr* calls collect DwgGroups instead of text: an
// object files its fields through it exactly as it does for the DXF writer
// (its field description and dxfOutFields), and what comes out is the list of
// groups a DWG record of the release carries. Object ids become handle values;
// symbol table records are named by handle, as DWG does.

#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbFiler.h"
#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <vector>

namespace dwg {

class DwgGroupFiler : public OdDbDxfFiler {
public:
  DwgGroupFiler(OdDbDatabase* db, DwgVersion version, std::vector<DwgGroup>& out);

  OdDbDatabase* database() const override { return m_db; }
  OdDb::DwgVersion dwgVersion() const override;
  DwgVersion version() const { return m_version; }

  OdResult readDescribedFields(OdDbObject* object, const OdRxClass* asClass) override;
  void writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) override;

  void wrSubclassMarker(const OdString& subClassName) override;
  void wrString(int code, const OdString& value) override;
  void wrBool(int code, bool value) override;
  void wrInt8(int code, OdInt8 value) override;
  void wrInt16(int code, OdInt16 value) override;
  void wrInt32(int code, OdInt32 value) override;
  void wrInt64(int code, OdInt64 value) override;
  void wrDouble(int code, double value, int precision = -1) override;
  void wrAngle(int code, double radians, int precision = -1) override;
  void wrPoint2d(int code, const OdGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int code, const OdGePoint3d& value, int precision = -1) override;
  void wrVector3d(int code, const OdGeVector3d& value, int precision = -1) override;
  void wrObjectId(int code, const OdDbObjectId& value) override;
  void wrBinaryChunk(int code, const OdBinaryData& value) override;

  // Values without a database type of their own.
  void wrHandle(int code, std::uint64_t handle);
  void wrHandle(int code, const OdDbHandle& handle) override { wrHandle(code, handle.value()); }
  void wrText(int code, const std::u16string& value);
  void wrPoint(int code, double x, double y, double z);
  void wrColor(int code, const DwgColor& color);
  // A CMC colour: 62 index (420 value, 430 name) under code's family.
  void wrColor(int code, const OdCmColor& color) override;

private:
  void writeField(const OdDbObject* object, const OdDbFieldSpec& field);

  OdDbDatabase* m_db;
  DwgVersion m_version;
  std::vector<DwgGroup>& m_out;
};

// The colour a DWG record of the release stores for a database colour.
DwgColor dwgColorFor(const OdCmColor& color, DwgVersion version);

// The handle value a DWG record stores for an id (0 for null or erased).
std::uint64_t dwgHandleOf(const OdDbObjectId& id);

} // namespace dwg
