// Solids' history nodes and subdivision meshes as the database keeps them from DXF (the box
// and the sweep in DXF order, the mesh as a proxy holding its groups), written through their
// recipes in every release the writer makes and read back as the same groups; a mesh whose
// counts disagree with its lists is refused on writing, and one whose count claims more than
// the record holds is read as damaged.

#include <map>
#include <string>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"
#include "tests/dwg_objects/DwgRecipeStreams.h"
#include "tests/dwg_objects/DwgTestGroups.h"

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

const V kWritten[] = {V::R13, V::R14, V::R2000, V::R2004, V::R2007};

class DwgShHistoryRecipes : public SdkTest {
 protected:
  // The records of one type in a corpus DXF drawing, by handle, as the DWG writer builds them
  // from the groups the database keeps.
  std::map<std::uint64_t, DwgRecord> recordsOf(const std::string& dxf, const std::string& dxfName) {
    std::map<std::uint64_t, DwgRecord> out;
    OdDbDatabasePtr db = readDxfFile(corpus(dxf));
    EXPECT_FALSE(db.isNull()) << dxf;
    if (db.isNull()) return out;
    for (const OdDbObjectId& id : db->allObjectIds()) {
      OdDbObjectPtr o = id.openObject();
      const OdDbTypedValueArray& groups = dwgKeptGroupsOf(o.get());
      if (groups.isEmpty() || dwgReportName(o.get()) != dxfName) continue;
      DwgRecord r;
      r.handle = id.getHandle().value();
      r.dxfName = dxfName;
      r.fields = dwgGroupsFromDxf(groups, [](std::uint64_t v) { return v; });
      out.emplace(r.handle, std::move(r));
    }
    return out;
  }

  static std::string dwgReportName(const OdDbObject* o) {
    if (auto* proxy = dynamic_cast<const OdDbProxyEntity*>(o))
      return proxy->originalDxfName().toUtf8();
    return o->dxfName().toUtf8();
  }
};

TEST_F(DwgShHistoryRecipes, RecordsBuiltFromDxfReadBackInEveryRelease) {
  REQUIRE_CORPUS();
  struct Case {
    const char* dxf;
    const char* dxfName;
    std::size_t objects;
  };
  const Case cases[] = {{"2018/TS1.dxf", "ACSH_BOX_CLASS", 1},
                        {"2018/TS1.dxf", "ACSH_HISTORY_CLASS", 1},
                        {"example_2007.dxf", "ACSH_SWEEP_CLASS", 1},
                        {"2004/Surface.dxf", "MESH", 2}};
  for (const Case& c : cases) {
    std::map<std::uint64_t, DwgRecord> records = recordsOf(c.dxf, c.dxfName);
    ASSERT_EQ(records.size(), c.objects) << c.dxf << " " << c.dxfName;
    for (V v : kWritten)
      for (const auto& [h, rec] : records) {
        DwgRecord back = decodeFields(encodeFields(rec, v), c.dxfName, h, v);
        EXPECT_EQ(groupListDifference(rec.fields, back.fields, 1e-12), "")
            << c.dxf << " " << c.dxfName << " " << std::hex << h << " in " << dwgMagicOf(v);
      }
  }
}

TEST_F(DwgShHistoryRecipes, ASweepIsNotWrittenWithBitsItDoesNotHold) {
  REQUIRE_CORPUS();
  std::map<std::uint64_t, DwgRecord> sweeps = recordsOf("example_2007.dxf", "ACSH_SWEEP_CLASS");
  ASSERT_EQ(sweeps.size(), 1u);
  DwgRecord r = sweeps.begin()->second;
  // The profile's bit count (the first 90 after its type, 92) grown past its bytes.
  for (std::size_t k = 0; k + 1 < r.fields.size(); ++k)
    if (r.fields[k].code == 92 && r.fields[k + 1].code == 90) {
      r.fields[k + 1].i += 64;
      break;
    }
  DwgBitWriter data(V::R2000), handles(V::R2000);
  DwgHandleFormWriter forms(handles, r);
  DwgFieldWriter writer(data, forms, r);
  dwgWriteRecipeFor("ACSH_SWEEP_CLASS")(writer);
  EXPECT_NE(writer.cannotWriteReason(), nullptr);
}

// A mesh of one triangle: three vertices, one face, its three edges with their creases.
DwgRecord triangle() {
  DwgRecord r;
  r.dxfName = "MESH";
  r.handle = 0x2D;
  r.fields = {text(100, u"AcDbSubDMesh"),
              integer(71, 2),
              integer(72, 0),
              integer(91, 0),
              integer(92, 3),
              point(10, 0, 0, 0),
              point(10, 1, 0, 0),
              point(10, 0, 1, 0),
              integer(93, 4),
              integer(90, 3),
              integer(90, 0),
              integer(90, 1),
              integer(90, 2),
              integer(94, 3),
              integer(90, 0),
              integer(90, 1),
              integer(90, 1),
              integer(90, 2),
              integer(90, 2),
              integer(90, 0),
              integer(95, 3),
              real(140, 0.5),
              real(140, 0.0),
              real(140, 1.5),
              integer(90, 0)};
  return r;
}

TEST_F(DwgShHistoryRecipes, MeshCountsMustAgreeWithTheirLists) {
  for (V v : kWritten) {
    DwgRecord good = triangle();
    EXPECT_EQ(
        groupListDifference(
            good.fields, decodeFields(encodeFields(good, v), "MESH", good.handle, v).fields, 0.0),
        "");
  }
  // A vertex, a face index or a crease too many or too few for the counts; a version whose
  // layout is not known.
  const struct {
    int code;
    std::int64_t value;
  } wrong[] = {{92, 4}, {93, 5}, {94, 2}, {95, 2}, {71, 3}};
  for (const auto& w : wrong) {
    DwgRecord r = triangle();
    for (DwgGroup& g : r.fields)
      if (g.code == w.code) g.i = w.value;
    DwgBitWriter data(V::R2000), handles(V::R2000);
    DwgHandleFormWriter forms(handles, r);
    DwgFieldWriter writer(data, forms, r);
    dwgWriteRecipeFor("MESH")(writer);
    EXPECT_NE(writer.cannotWriteReason(), nullptr) << w.code;
  }
}

TEST_F(DwgShHistoryRecipes, AMeshCountBeyondItsRecordIsDamage) {
  // Version, flag and level, then 255 vertices claimed where three are stored.
  DwgBitWriter data(V::R2000);
  data.writeBS(2);
  data.writeB(false);
  data.writeBL(0);
  data.writeBL(255);
  for (int i = 0; i < 3; ++i) data.write3BD({1.0 * i, 2.0, 3.0});
  EncodedFields damaged;
  damaged.data = data.data();
  damaged.dataBits = data.position();
  bool ok = true;
  DwgRecord back = decodeFields(damaged, "MESH", 0x2D, V::R2000, &ok);
  EXPECT_FALSE(ok);
  std::size_t vertices = 0;
  for (const DwgGroup& g : back.fields) vertices += g.code == 10;
  EXPECT_LE(vertices, 3u);
}

}  // namespace
