// Solids, regions, surfaces and part proxies through SAT files: every corpus body reaches
// the host with the box of its drawing's own body, a solid in a block lands where the
// block puts its curves, and viewports, blanking, a failed write and a missing modeler
// behave.

#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>

#include "../modeler/ModelerTestBodies.h"
#include "ConvertFixture.h"
#include "host/SatBodies.h"
#include "import/host/SatHandoff.h"
#include "import/host/ViewMatrices.h"
#include "sdk/modeler/OdModelerGeometry.h"
#include "sdk/modeler/SatBody.h"
#include "sdk/services/MyServices.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;
// Solids and surfaces are asked for together, so a body stored as the wrong one of the two is
// still counted and its type can be checked.
constexpr long kBodyTypes = ENT_SOLID | ENT_SURFACE;

// The box sits in a different member of the geometry for the two types. Whatever is not ENT_SOLID
// is read as a surface, so pass entities that stored() picked with a body mask.
const double* boxMin(const ent& e) {
  return e.type == ENT_SOLID ? e.geom.solid.boxMin : e.geom.surface.boxMin;
}
const double* boxMax(const ent& e) {
  return e.type == ENT_SOLID ? e.geom.solid.boxMax : e.geom.surface.boxMax;
}

// The tolerance grows with the largest absolute coordinate of the expected box and does not fall
// below rel itself: for a box from (5, 5, 0) to (15, 15, 15) and rel 1e-12 it is 1.5e-11.
void expectBox(const ent& e, const sat::Vec3& lo, const sat::Vec3& hi, double rel) {
  double scale = 1;
  for (int k = 0; k < 3; ++k) scale = std::max({scale, std::fabs(lo[k]), std::fabs(hi[k])});
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(boxMin(e)[k], lo[k], rel * scale) << "min " << k;
    EXPECT_NEAR(boxMax(e)[k], hi[k], rel * scale) << "max " << k;
  }
}

// Uses EXPECT and not ASSERT because a function that returns a value cannot hold a fatal
// assertion. With no body found it returns a default box instead of indexing an empty vector.
sat::Box bodyBox(const std::string& data) {
  sat::File f;
  std::vector<sat::BodyGeometry> bodies;
  EXPECT_TRUE(sat::parseModelerData(data, f) && sat::describeBodies(f, bodies));
  EXPECT_EQ(bodies.size(), 1u);
  return bodies.empty() ? sat::Box{} : bodies[0].box;
}

class Bodies : public ConvertFixture {
 protected:
  void TearDown() override {
    // The base fixture does not touch this switch. A test that turns it off and then stops at a
    // failed assertion would otherwise leave the modeler off for the tests that follow.
    odSetModelerGeometryAvailable(true);
    ConvertFixture::TearDown();
  }
  OdDb3dSolidPtr solid(OdDbBlockTableRecord* owner, const std::string& sat) {
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    s->setDatabaseDefaults(db.get());
    s->setSatData(sat);
    owner->appendOdDbEntity(s.get());
    return s;
  }
};

// The corpus drawings' own bodies: each DWG body against its DXF twin's body, each DXF
// body against the box worked out from its own data, the cone (no twin) by hand.
TEST_F(Bodies, EveryCorpusBodyReachesTheHostWithTheBoxOfTheDrawingsBody) {
  if (!fs::is_directory(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  MyServices services;
  // Keeps the drawings that were read, by path, so a DXF file that is both walked itself and used
  // as a twin is read once.
  std::map<std::string, OdDbDatabasePtr> open;
  // A path that does not exist gives a null drawing without throwing, which is how a missing twin
  // shows. A failed read throws and leaves the entry null, so a later call tries again.
  auto read = [&](const fs::path& p) -> OdDbDatabasePtr {
    auto& d = open[p.string()];
    if (d.isNull() && fs::exists(p)) d = services.readFile(p.string().c_str());
    return d;
  };
  int bodies = 0;
  for (const auto& file : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    std::string ext = file.path().extension().string();
    if (ext != ".dwg" && ext != ".dxf" && ext != ".dxfb") continue;
    OdDbDatabasePtr drawing;
    try {
      drawing = read(file.path());
    } catch (const OdError&) {
      continue;  // releases the readers do not take
    }
    fs::path twinPath = file.path();
    twinPath.replace_extension(".dxf");
    // A DXF drawing is its own twin: its stored body is then checked against the box computed from
    // its own data.
    OdDbDatabasePtr twin = drawing;
    if (ext == ".dwg") {
      try {
        twin = read(twinPath);
      } catch (const OdError&) {
        twin = nullptr;
      }
    }
    for (OdDbObjectId id : drawing->allObjectIds()) {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
      // Casting a null pointer gives null, so objects that are not entities drop out here together
      // with entities that carry no body.
      auto* m = dynamic_cast<OdDbModelerData*>(e.get());
      if (!m) continue;
      SCOPED_TRACE(file.path().string() + " " + id.getHandle().ascii().toUtf8());
      ++bodies;
      db_clear();
      ConvertEntity(e.get(), 0);
      std::vector<ent> made = stored(kBodyTypes);
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(made[0].type, OdDb3dSolid::cast(e).isNull() ? ENT_SURFACE : ENT_SOLID);
      if (twin.isNull()) {
        expectBox(made[0], {5, 5, 0}, {15, 15, 15}, 1e-12);  // 2000/Cone.dwg
        continue;
      }
      // The twin's body is looked up by handle, so the two files have to give the same body the
      // same handle.
      OdDbObjectPtr twinObj = twin->getOdDbObjectId(id.getHandle()).openObject();
      auto* twinBody = dynamic_cast<OdDbModelerData*>(twinObj.get());
      ASSERT_NE(twinBody, nullptr);
      sat::Box box = bodyBox(twinBody->satData());
      expectBox(made[0], box.min, box.max, 1e-6);
    }
  }
  // Unreadable drawings are passed over above, so without this total the test would also pass with
  // bodies left out. It changes when the corpus does.
  EXPECT_EQ(bodies, 69);
}

// A solid and lines along its diagonals in one block: wherever the block puts the lines
// (rotated, scaled unevenly, mirrored, tilted, nested), the solid's box is the box of the
// placed corners.
TEST_F(Bodies, SolidInABlockLandsWhereTheBlockPlacesItsCurves) {
  struct Case {
    const char* name;
    OdGeScale3d scale;
    double rotation;
    OdGeVector3d normal;
    bool nested;
  } cases[] = {
      {"rotated", {1, 1, 1}, kPi / 6, OdGeVector3d::kZAxis, false},
      {"scaled", {2, 3, 0.5}, 0, OdGeVector3d::kZAxis, false},
      {"mirrored, rotated, scaled", {-2, 1.5, 1}, 1.1, OdGeVector3d::kZAxis, false},
      {"tilted", {1, 1, 1}, 0.4, OdGeVector3d(0, -1, 0), false},
      {"nested", {-1, 2, 1}, kPi / 2, OdGeVector3d(1, 0, 0), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_clear();
    // The database lives through all the cases, so each one needs a block name of its own.
    std::string name = "SOLIDS" + std::to_string(n++);
    OdDbBlockTableRecordPtr blk = block(name.c_str(), OdGePoint3d(1, 2, 0.5));
    solid(blk.get(), modelertest::boxSat(0, 0, 0, 2, 1, 1));
    // Bit 0 of k picks x and bit 1 picks y; the end takes the opposite corner at z 1. For k = 1
    // the line runs from (2, 0, 0) to (0, 1, 1), and the four lines touch all eight corners.
    for (int k = 0; k < 4; ++k)
      line(blk.get(), OdGePoint3d(k & 1 ? 2 : 0, k & 2 ? 1 : 0, 0),
           OdGePoint3d(k & 1 ? 0 : 2, k & 2 ? 0 : 1, 1));
    OdDbBlockTableRecord* target = blk.get();
    OdDbBlockTableRecordPtr outer;
    if (c.nested) {
      outer = block((name + "OUT").c_str(), OdGePoint3d(-1, 0, 0));
      reference(outer.get(), blk.get(), OdGePoint3d(3, 0, 1), OdGeScale3d(1, 1, 2), 0.3,
                OdGeVector3d::kZAxis);
      target = outer.get();
    }
    OdDbBlockReferencePtr top =
        reference(modelSpace.get(), target, OdGePoint3d(10, -4, 2), c.scale, c.rotation, c.normal);
    convertModelSpace();
    // Without this the next case would convert this reference again. What the host stored stays,
    // so it can still be read below.
    top->erase();
    // A block reference maps the solid's corners to the corners of the placed solid, and its
    // extremes lie there, so the line ends give the expected box without repeating the matrix
    // arithmetic.
    sat::Box corners;
    for (const ent& l : stored(ENT_LINE)) {
      corners.add({l.geom.line.start[0], l.geom.line.start[1], l.geom.line.start[2]});
      corners.add({l.geom.line.end[0], l.geom.line.end[1], l.geom.line.end[2]});
    }
    std::vector<ent> solids = stored(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    ASSERT_EQ(stored(ENT_LINE).size(), 4u);
    expectBox(solids[0], corners.min, corners.max, 1e-9);
  }
}

TEST_F(Bodies, NoSolidThroughAViewportAndHiddenPaperSpaceStaysHidden) {
  solid(modelSpace.get(), modelertest::sphereSat());
  // The viewport stays in force until it is cleared, and the second half of the test needs it
  // gone.
  set_viewport_xform(AddViewMatrix(OdGeMatrix3d()), 1, 1, 1, 0);
  convertModelSpace();
  clear_viewport_xform();
  EXPECT_EQ(storedCount(kBodyTypes), 0u);

  in_paper_space = 1;
  blank_paper_space = 1;
  convertModelSpace();
  std::vector<ent> made = stored(kBodyTypes);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].flags & ENT_FLAG_BLANKED);
  // A blanked body is still stored with its geometry: this is the box of a sphere of radius 5
  // about (1, 2, 3).
  expectBox(made[0], {-4, -3, -2}, {6, 7, 8}, 1e-12);
}

// The SAT file cannot be written (a folder of its name is in the way): nothing is read,
// and above all not the body written before.
TEST_F(Bodies, AFailedWriteImportsNothingNotEvenThePreviousBody) {
  OdDb3dSolidPtr first = solid(modelSpace.get(), modelertest::sphereSat());
  ConvertEntity(first.get(), 0);
  ASSERT_EQ(storedCount(kBodyTypes), 1u);
  char path[kSatPathSize];
  ASSERT_TRUE(temp_sat_path(path));
  // The name has to be free before the folder can take it; removing a file that is already gone
  // does no harm.
  fs::remove(path);
  fs::create_directory(path);
  std::ofstream(std::string(path) + "/keep") << "x";  // a folder that is not empty stays
  OdDb3dSolidPtr second = solid(modelSpace.get(), modelertest::cylinderSat());
  ConvertEntity(second.get(), 0);
  fs::remove_all(path);
  // The host was not cleared in between, so the one body is the first. A count of 2 would mean
  // that the second conversion had read something.
  EXPECT_EQ(storedCount(kBodyTypes), 1u);
}

TEST_F(Bodies, WithoutTheModelerOrWithUnreadableDataBodiesAreSkipped) {
  solid(modelSpace.get(), modelertest::sphereSat());
  solid(modelSpace.get(), "700 0 1 0 \nnot a body");
  // The same model space is converted with the modeler off and then on, which shows that the zero
  // comes from the switch and not from the bodies.
  odSetModelerGeometryAvailable(false);
  convertModelSpace();
  EXPECT_EQ(storedCount(kBodyTypes), 0u);
  odSetModelerGeometryAvailable(true);
  convertModelSpace();
  EXPECT_EQ(storedCount(kBodyTypes), 1u);  // the damaged one is skipped, the import goes on
}

TEST_F(Bodies, PartProxiesGiveTheirBodyOtherProxiesAreNotParts) {
  if (!fs::is_directory(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  MyServices services;
  OdDbDatabasePtr drawing =
      services.readFile((std::string(QV_CORPUS_DIR) + "/example_2013.dwg").c_str());
  OdDbObjectPtr obj = drawing->getOdDbObjectId(OdDbHandle(0x2E1)).openObject();
  const std::string& sab = dynamic_cast<OdDbModelerData&>(*obj).satData();
  OdBinaryData bytes;
  // The leading text moves the body away from the start of the proxy's data, so the import has to
  // find where it begins.
  for (char ch : std::string("part data ") + sab) bytes.append(static_cast<OdUInt8>(ch));
  for (const char* cls : {"AcAdPart", "acadpart"}) {
    SCOPED_TRACE(cls);
    db_clear();
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    proxy->setDatabaseDefaults(db.get());
    proxy->setOriginalClassName(cls);
    // The length is given in bits, hence the factor 8.
    proxy->setData(bytes, static_cast<OdInt32>(bytes.size() * 8));
    ConvertEntity(proxy.get(), 0);
    EXPECT_EQ(storedCount(ENT_SOLID), std::string(cls) == "AcAdPart" ? 1u : 0u);
  }
}

}  // namespace
