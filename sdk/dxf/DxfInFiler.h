// The DXF filer that objects read themselves through. It serves the groups of one record (the
// part after the common object data, up to the extended data) and fills described fields from
// the class's field description.
#pragma once

#include <string>
#include <vector>

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbFiler.h"
#include "sdk/db/OdDbGroupApplier.h"
#include "sdk/dxf/DxfReadContext.h"
#include "sdk/dxf/DxfRecord.h"

namespace dxf {

class DxfInFiler : public OdDbDxfFiler {
 public:
  explicit DxfInFiler(ReadContext& ctx) : ctx_(ctx) {}

  // Serves groups [begin, end) of the record next.
  void setGroups(const Group* begin, const Group* end) {
    groups_ = begin;
    count_ = static_cast<std::size_t>(end - begin);
    pos_ = 0;
  }
  // Groups not consumed by the object, from the first one left.
  std::size_t position() const { return pos_; }
  std::size_t count() const { return count_; }
  const Group* groups() const { return groups_; }

  OdDbDatabase* database() const override;
  OdDb::DwgVersion dwgVersion() const override;

  OdResult readDescribedFields(OdDbObject* object, const OdRxClass* asClass) override;
  void writeDescribedFields(const OdDbObject* object, const OdRxClass* asClass) override;

  int nextItem() override;
  void pushBackItem() override;
  bool atEOF() override;
  bool atSubclassData(const OdString& subClassName) override;
  OdString rdString() override;
  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;
  double rdDouble() override;
  double rdAngle() override;
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override;
  OdGeVector3d rdVector3d() override;
  OdDbObjectId rdObjectId() override;
  OdBinaryData rdBinaryChunk() override;

 private:
  const Group& current() const;
  OdGePoint3d readTriple(bool keepZ);

  ReadContext& ctx_;
  OdDbGroupApplyScratch scratch_;  // kept across records so that its storage is reused
  const Group* groups_ = nullptr;
  std::size_t count_ = 0;
  std::size_t pos_ = 0;
};

}  // namespace dxf
