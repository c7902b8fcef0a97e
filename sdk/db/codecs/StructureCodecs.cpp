// Codecs of the spots that are structure rather than data (what follows a record, counts
// the writers work out) and of the spots an object keeps as the file gave them.
#include "sdk/db/OdDbBlockReference.h"
#include "sdk/db/codecs/FieldCodecs.h"

namespace qvcodec {

namespace {

// Read as nothing, written as nothing: the reader links what follows a record, the
// writers count what they write.
class Structure final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject*, OdDbDxfFiler&) const override {}
};

// Kept as read and written back with the object's other kept groups.
class KeptAsRead final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject*, OdDbDxfFiler&) const override {}
  bool keepsGroups() const override { return true; }
};

// 66 = 1 on an insert that is followed by its attributes; a DWG record says it either way.
class AttributesFollow final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject* o, OdDbDxfFiler& out) const override {
    if (attributesFollow(o)) out.wrInt16(66, 1);
  }
  void writeDwg(const OdDbObject* o, OdDbDxfFiler& out) const override {
    bool any = false;
    for (const OdDbObjectId& id : static_cast<const OdDbBlockReference*>(o)->attributeIds())
      any = any || !id.isErased();
    out.wrInt16(66, any ? 1 : 0);
  }
};

// A polyline's 66 = 1 (its vertices follow) and its point of zeros (10/20/30, the
// elevation of a 2D polyline has the place): in DXF only.
class VerticesFollow final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject*, OdDbDxfFiler& out) const override { out.wrInt16(66, 1); }
  void writeDwg(const OdDbObject*, OdDbDxfFiler&) const override {}
};

class DummyPoint final : public OdDbFieldCodec {
 public:
  void readDxf(OdDbObject*, const OdDbSpotGroups&) const override {}
  void writeDxf(const OdDbObject*, OdDbDxfFiler& out) const override { out.wrPoint3d(10, OdGePoint3d()); }
  void writeDwg(const OdDbObject*, OdDbDxfFiler&) const override {}
};

}  // namespace

bool attributesFollow(const OdDbObject* object) {
  auto* ref = dynamic_cast<const OdDbBlockReference*>(object);
  if (!ref) return false;
  for (const OdDbObjectId& id : ref->attributeIds()) {
    OdDbObjectPtr attribute = id.openObject();
    if (!attribute.isNull() && !attribute->isErased()) return true;
  }
  return false;
}

const OdDbFieldCodec* structure() { return theCodec<Structure>(); }
const OdDbFieldCodec* keptAsRead() { return theCodec<KeptAsRead>(); }
const OdDbFieldCodec* insertAttributesFollow() { return theCodec<AttributesFollow>(); }
const OdDbFieldCodec* polylineVerticesFollow() { return theCodec<VerticesFollow>(); }
const OdDbFieldCodec* polylineDummyPoint() { return theCodec<DummyPoint>(); }

}  // namespace qvcodec
