#pragma once
// The DWG filer an object reads itself from (OdDbObject::dwgInFields). The
// described fields come from the record its type's recipe filled; classes of
// the application that extend a known type read their own members through the
// value operations, which go on where the recipe stopped in the object's data
// and handle streams.

#include "sdk/db/OdDbFiler.h"
#include "sdk/dwg/objects/DwgFieldApplier.h"
#include "sdk/dwg/objects/DwgObjectParser.h"

namespace dwg {

class DwgInFiler : public OdDbDwgFiler {
public:
  DwgInFiler(OdDbDatabase* db, OdDb::DwgVersion version, const DwgRecord& record, DwgObjectStreams& streams,
             DwgIdOf idOf);

  OdDbDatabase* database() const override { return m_db; }
  OdDb::DwgVersion dwgVersion() const override { return m_version; }
  OdResult filerStatus() const override;

  OdResult readDescribedFields(OdDbObject* object, const OdRxClass* asClass) override;
  void writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) override;

  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdUInt8 rdUInt8() override;
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;
  double rdDouble() override;
  OdString rdString() override;
  void rdBytes(void* buffer, OdUInt32 count) override;
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override;
  OdGeVector3d rdVector3d() override;
  OdGeScale3d rdScale3d() override;
  OdDbHandle rdDbHandle() override;
  OdDbObjectId rdSoftOwnershipId() override;
  OdDbObjectId rdHardOwnershipId() override;
  OdDbObjectId rdSoftPointerId() override;
  OdDbObjectId rdHardPointerId() override;

  // Custom spots seen while the described fields were applied, for the caller
  // to hand to the class's own operations.
  const DwgCustomGroups& customGroups() const { return m_custom; }
  // The description the described fields were read through (null before).
  const OdDbClassSpec* describedSpec() const { return m_spec; }
  // Described fields whose value was out of range and kept their default.
  const std::vector<std::string>& fieldsOutOfRange() const { return m_outOfRange; }

 private:
  OdDbObjectId nextId();

  OdDbDatabase* m_db;
  OdDb::DwgVersion m_version;
  const DwgRecord& m_record;
  DwgObjectStreams& m_streams;
  DwgIdOf m_idOf;
  DwgCustomGroups m_custom;
  const OdDbClassSpec* m_spec = nullptr;
  std::vector<std::string> m_outOfRange;
};

OdDb::DwgVersion dwgDbVersion(DwgVersion v);

} // namespace dwg
