// Modeler files: SAB named as its SAT twin names it, the 700 layout of newer
// data, exact boxes of curved bodies, moving a body, damaged data, and the
// creator service over the bodies of the corpus drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "ModelerTestBodies.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/modeler/OdModelerGeometry.h"
#include "sdk/modeler/SatBody.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"

namespace fs = std::filesystem;

namespace {

// What one body must give, found by its file, relative to the corpus directory, and its handle.
// The same handle occurs in several files, so neither alone is a key.
struct CorpusBody {
  const char* file;
  OdUInt64 handle;
  int faces, edges, vertices;
  sat::Vec3 min, max;  // the box of the format sheet's census
};

// Named because the same body is expected in many files, and the solid once more inside a proxy.
// The two regions are flat, with z 0 at both ends.
const sat::Vec3 kRegionAMin{-6836.33, -45.8078, 0}, kRegionAMax{-3632.04, 3983.34, 0};
const sat::Vec3 kSolidMin{2229.63, 13562.3, 0}, kSolidMax{4237.10, 14169.1, 4};
const sat::Vec3 kRegionBMin{-2199.21, 10344.7, 0}, kRegionBMax{-54.0547, 12535.4, 0};

// The list has 69 rows. For files that differ only in their extension, the first row becomes the
// reference that the twin check holds the later ones to, so a DWG goes before its DXF.
std::vector<CorpusBody> corpusBodies() {
  std::vector<CorpusBody> v;
  for (const char* f :
       {"example_r13.dwg", "example_r13.dxf", "example_r14.dwg", "example_r14.dxf",
        "example_2000.dwg", "example_2000.dxf", "example_2000.dxfb", "example_2004.dwg",
        "example_2004.dxf", "example_2007.dwg", "example_2007.dxf", "example_2010.dwg",
        "example_2010.dxf", "example_2013.dwg", "example_2013.dxf", "example_2018.dwg",
        "example_2018.dxf"}) {
    v.push_back({f, 0x176, 1, 4, 4, kRegionAMin, kRegionAMax});
    v.push_back({f, 0x2E1, 8, 18, 12, kSolidMin, kSolidMax});
    v.push_back({f, 0x37D, 1, 4, 4, kRegionBMin, kRegionBMax});
  }
  v.push_back({"example_2018.dxfb", 0x176, 1, 4, 4, kRegionAMin, kRegionAMax});
  for (const char* f : {"2000/TS1.dwg", "2000/TS1.dxf", "2018/TS1.dxf"}) {
    v.push_back({f, 0x21D, 6, 12, 8, {26.8109, 25.5934, 0}, {28.7477, 27.5302, 1.4409}});
    v.push_back({f, 0x227, 1, 4, 4, {28.4927, 7.83522, 0}, {31.4909, 10.8335, 0}});
  }
  v.push_back({"2000/Cone.dwg", 0x20B, 2, 2, 2, {5, 5, 0}, {15, 15, 15}});
  for (const char* f : {"2004/Surface.dwg", "2004/Surface.dxf"}) {
    v.push_back({f, 0x2D8, 1, 3, 2, {1667.97, 1663.77, 0}, {1914.53, 1816.96, 200}});
    v.push_back({f, 0x34D, 4, 12, 8, {1247.15, 1354.61, 0}, {1576.90, 1693.66, 175.243}});
    v.push_back({f, 0x366, 4, 12, 9, {1230.69, 1683.57, -218.113}, {2367.93, 2146.07, 0}});
    v.push_back({f, 0x411, 4, 13, 10, {1230.69, 1855.46, 0}, {2499.72, 2317.96, 175.243}});
    v.push_back({f, 0x50A, 1, 1, 1, {1764.60, 1348.37, 0}, {1916.37, 1450.11, 0}});
  }
  return v;
}

// The allowance grows with the expected value and with the size of the box, and never falls below
// rel itself. The scale matters for a coordinate that should be 0: in a box 4029 wide at rel 1e-5
// it may be off by 0.04.
bool near(double a, double b, double rel, double scale) {
  return std::fabs(a - b) <= rel * std::max({1.0, std::fabs(b), scale});
}

// A failed ASSERT leaves only this function; the calling test goes on. The scale is the longest
// side of the expected box, so a wrong result cannot widen its own tolerance.
void expectBox(const sat::Box& box, const sat::Vec3& lo, const sat::Vec3& hi, double rel) {
  ASSERT_FALSE(box.empty);
  double scale = 0;
  for (int k = 0; k < 3; ++k) scale = std::max(scale, hi[k] - lo[k]);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(near(box.min[k], lo[k], rel, scale))
        << "min " << k << ": " << box.min[k] << " vs " << lo[k];
    EXPECT_TRUE(near(box.max[k], hi[k], rel, scale))
        << "max " << k << ": " << box.max[k] << " vs " << hi[k];
  }
}

// ASSERT cannot be used in a function that returns a value, so a parse failure is recorded here
// and the test goes on with whatever the parser left in f.
sat::File parsed(const std::string& data) {
  sat::File f;
  std::string error;
  EXPECT_TRUE(sat::parseModelerData(data, f, &error)) << error;
  return f;
}

// The empty case returns a default body, so that a failed description shows as failed checks and
// not as a read beyond the vector.
sat::BodyGeometry onlyBody(const sat::File& f) {
  std::vector<sat::BodyGeometry> bodies;
  std::string error;
  EXPECT_TRUE(sat::describeBodies(f, bodies, &error)) << error;
  EXPECT_EQ(bodies.size(), 1u);
  return bodies.empty() ? sat::BodyGeometry{} : bodies[0];
}

// Records equal token by token: names and pointers exactly, numbers to 1e-12.
void expectSameRecords(const sat::File& a, const sat::File& b) {
  // Sizes are asserted before the loops because the same index is then used on both files.
  ASSERT_EQ(a.records.size(), b.records.size());
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const sat::Record &x = a.records[i], &y = b.records[i];
    ASSERT_EQ(x.type, y.type) << i;
    ASSERT_EQ(x.tokens.size(), y.tokens.size()) << i << " " << x.type;
    for (std::size_t k = 0; k < x.tokens.size(); ++k) {
      const sat::Token &s = x.tokens[k], &t = y.tokens[k];
      // The kind is not compared when both tokens are numbers, only the value. The tolerance is
      // relative above 1 and absolute below: a coordinate of 4000 may differ by 4e-9.
      if (s.isNumber() && t.isNumber()) {
        EXPECT_NEAR(s.number(), t.number(), 1e-12 * std::max(1.0, std::fabs(t.number())))
            << i << ":" << k;
      } else {
        EXPECT_EQ(s.kind, t.kind) << i << " " << x.type << " token " << k;
        EXPECT_EQ(s.text, t.text) << i << " " << x.type << " token " << k;
        EXPECT_EQ(s.integer, t.integer) << i << " " << x.type << " token " << k;
      }
    }
  }
}

// Opens corpus drawings on demand for one test. Each test gets a new fixture, so the cached
// databases are not shared between tests.
class CorpusModeler : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the corpus directory the tests are skipped, not failed.
    if (!fs::is_directory(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << QV_CORPUS_DIR;
    odInitialize(&svcs_);
    started_ = true;
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a skip in SetUp, and in that case odInitialize was never
    // called.
    if (started_) odUninitialize();
  }
  // The stored data of the body with that handle.
  std::string data(const std::string& file, OdUInt64 handle) {
    // The lookup creates a null entry the first time a file is named, and the reference lets the
    // line below fill it. Later calls for the same file reuse the open database.
    auto& db = dbs_[file];
    if (db.isNull())
      db = svcs_.readFile(OdString((std::string(QV_CORPUS_DIR) + "/" + file).c_str()));
    OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(handle)).openObject();
    // The cast gives null when the object is missing or holds no modeler data; that is reported,
    // and an empty string goes back.
    auto* m = dynamic_cast<OdDbModelerData*>(obj.get());
    EXPECT_NE(m, nullptr) << file << " " << std::hex << handle;
    return m ? m->satData() : std::string();
  }
  OdDbEntityPtr entity(const std::string& file, OdUInt64 handle) {
    // Called only for its side effect: it loads the file into dbs_. Without it the next line would
    // go through a null database pointer for a file not yet read.
    data(file, handle);
    return OdDbEntity::cast(dbs_[file]->getOdDbObjectId(OdDbHandle(handle)).openObject());
  }

  OdStaticRxObject<MyServices> svcs_;
  std::map<std::string, OdDbDatabasePtr> dbs_;
  bool started_ = false;
};

TEST_F(CorpusModeler, EveryBodyHasTheCountsAndBoxOfTheCensusAndOfItsTwin) {
  std::map<std::pair<std::string, OdUInt64>, sat::Box> boxes;
  for (const CorpusBody& c : corpusBodies()) {
    SCOPED_TRACE(std::string(c.file) + " " + OdDbHandle(c.handle).ascii().toUtf8());
    sat::BodyGeometry g = onlyBody(parsed(data(c.file, c.handle)));
    EXPECT_EQ(g.faces, c.faces);
    EXPECT_EQ(g.edges, c.edges);
    EXPECT_EQ(g.vertices, c.vertices);
    expectBox(g.box, c.min, c.max, 1e-5);  // the census gives six digits
    // The directory stays in the stem, so 2000/TS1.dwg and 2000/TS1.dxf are twins while
    // 2018/TS1.dxf stands on its own.
    std::string stem = fs::path(c.file).replace_extension().string();
    // emplace stores the box only if the key is new. The DWG of a pair sets the box and the DXF is
    // then compared with it, more tightly than with the census, because both boxes come from the
    // stored data and not from rounded figures.
    auto [it, first] = boxes.emplace(std::make_pair(stem, c.handle), g.box);
    if (!first) expectBox(g.box, it->second.min, it->second.max, 1e-6);  // DWG and DXF twins
  }
}

TEST_F(CorpusModeler, BinaryBodiesReadAsTheirTextTwinsTokenForToken) {
  // R2004: the DWG keeps SAB, the DXF SAT of the same version.
  for (OdUInt64 h : {0x176, 0x2E1, 0x37D})
    expectSameRecords(parsed(data("example_2004.dwg", h)), parsed(data("example_2004.dxf", h)));
  // Five surfaces from another drawing pair, again compared without any conversion.
  for (OdUInt64 h : {0x2D8, 0x34D, 0x366, 0x411, 0x50A})
    expectSameRecords(parsed(data("2004/Surface.dwg", h)), parsed(data("2004/Surface.dxf", h)));
  // Later versions differ by fields the 700 layout leaves out.
  for (OdUInt64 h : {0x176, 0x2E1, 0x37D}) {
    // Both sides go through the same reduction to 700, so fields that only later versions have
    // cannot make the records differ. The 2010 DXF serves as the reference for the three later
    // files.
    sat::File text = sat::toVersion700(parsed(data("example_2010.dxf", h)));
    for (const char* f : {"example_2013.dwg", "example_2018.dwg", "example_2018.dxf"})
      expectSameRecords(sat::toVersion700(parsed(data(f, h))), text);
  }
}

TEST_F(CorpusModeler, CreatorServiceWritesVersion700ThatReadsBackWithTheSameBox) {
  for (const CorpusBody& c : corpusBodies()) {
    SCOPED_TRACE(std::string(c.file) + " " + OdDbHandle(c.handle).ascii().toUtf8());
    OdDbEntityPtr e = entity(c.file, c.handle);
    auto* m = dynamic_cast<OdDbModelerData*>(e.get());
    ASSERT_NE(m, nullptr);
    OdMemoryStreamPtr mem = OdMemoryStream::createNew(2048);
    ASSERT_EQ(m->acisOut(mem.get(), 0x81000000u), eOk);
    // acisOut leaves the stream at its end; createModeler has to read from the start.
    mem->rewind();
    OdRxClassPtr service = odrxGetModelerGeometryCreatorService();
    ASSERT_FALSE(service.isNull());
    OdModelerGeometryCreatorPtr creator = OdModelerGeometryCreator::cast(service->create());
    ASSERT_FALSE(creator.isNull());
    OdArray<OdModelerGeometryPtr> bodies;
    EXPECT_EQ(creator->createModeler(bodies, mem.get(), true), eOk);
    ASSERT_EQ(bodies.size(), 1u);
    // The unit must come back in the header, while the box is still checked against the same
    // census numbers: setting it does not rescale the coordinates.
    bodies[0]->setMmPerUnit(25.4);
    OdMemoryStreamPtr file = OdMemoryStream::createNew();
    ASSERT_EQ(bodies[0]->out(file.get(), 0x010002BCu, true), eOk);
    std::string text(file->data().begin(), file->data().end());
    sat::File back = parsed(text);
    // At most 700, not exactly 700, so a body from an older drawing may come back in a lower
    // version. The unit is therefore checked only from version 200 on.
    EXPECT_LE(back.header.version, 700);
    EXPECT_NE(text.find("End-of-ACIS-data"), std::string::npos);
    if (back.header.version >= 200) {
      EXPECT_EQ(back.header.mmPerUnit, 25.4);
    }
    // An asmheader record belongs to newer data and must not be left in what is written.
    for (const sat::Record& r : back.records) EXPECT_FALSE(sat::typeIs(r, "asmheader"));
    expectBox(onlyBody(back).box, c.min, c.max, 1e-5);
  }
}

// The sphere has no vertices and the cylinder's two both lie at x = 2, so their boxes come out
// right only if the curved surfaces are measured. Hand-made numbers are exact, which allows 1e-12
// here.
TEST(SatBody, HandMadeBodiesHaveTheBoxesWorkedOutByHand) {
  struct Case {
    const char* name;
    std::string sat;
    bool solid;
    int faces, edges, vertices;
    sat::Vec3 min, max;
  } cases[] = {
      {"sphere", modelertest::sphereSat(), true, 1, 0, 0, {-4, -3, -2}, {6, 7, 8}},
      {"cylinder", modelertest::cylinderSat(), true, 3, 2, 2, {-2, -2, 0}, {2, 2, 5}},
      {"box", modelertest::boxSat(1, 2, 3, 4, 6, 8), true, 6, 12, 8, {1, 2, 3}, {4, 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sat::BodyGeometry g = onlyBody(parsed(c.sat));
    EXPECT_EQ(g.solid, c.solid);
    EXPECT_EQ(g.faces, c.faces);
    EXPECT_EQ(g.edges, c.edges);
    EXPECT_EQ(g.vertices, c.vertices);
    expectBox(g.box, c.min, c.max, 1e-12);
  }
}

TEST(SatBody, MovingABodyMovesItsGeometryNotOnlyItsBox) {
  // Rotating the cylinder 90 degrees about X stands it along -Y; scaling the
  // sphere unevenly gives an ellipsoid whose box follows the scale; a mirror
  // keeps the box a box. Each moved file is written and read again.
  struct Case {
    const char* name;
    std::string sat;
    sat::Affine map;
    sat::Vec3 min, max;
  };
  // The tests set only the entries that differ from the identity, so they rely on a new Affine
  // being one. Here y becomes -z, z becomes y and x gains 10: z from 0 to 5 turns into y from -5
  // to 0, and x from -2 to 2 into 8 to 12.
  sat::Affine rotX;
  rotX.m[1][1] = 0, rotX.m[1][2] = -1, rotX.m[2][1] = 1, rotX.m[2][2] = 0;
  rotX.t[0] = 10;
  sat::Affine scale;
  // x doubles and z halves, so the sphere's box (-4, -3, -2) - (6, 7, 8) becomes (-8, -3, -1) -
  // (12, 7, 4).
  scale.m[0][0] = 2, scale.m[1][1] = 1, scale.m[2][2] = 0.5;
  sat::Affine mirror;
  // Negating x swaps its ends: 1 to 4 becomes -4 to -1.
  mirror.m[0][0] = -1;
  Case cases[] = {
      {"cylinder rotated", modelertest::cylinderSat(), rotX, {8, -5, -2}, {12, 0, 2}},
      {"sphere scaled", modelertest::sphereSat(), scale, {-8, -3, -1}, {12, 7, 4}},
      {"box mirrored", modelertest::boxSat(1, 2, 3, 4, 6, 8), mirror, {-4, 2, 3}, {-1, 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sat::File f = parsed(c.sat);
    std::string error;
    ASSERT_TRUE(sat::transformBody(f, 0, c.map, &error)) << error;
    expectBox(onlyBody(f).box, c.min, c.max, 1e-12);
    // The same box after writing and reading shows that the move reached the records themselves
    // and not only a result held in memory.
    expectBox(onlyBody(parsed(sat::writeSatText(f))).box, c.min, c.max, 1e-12);
    // A second move composes with the first.
    sat::Affine shift;
    // The file is already moved, so the expected box shifts from the moved one: the rotated
    // cylinder's z goes from -2 to 2 up to 98 to 102.
    shift.t[2] = 100;
    ASSERT_TRUE(sat::transformBody(f, 0, shift, &error)) << error;
    sat::Vec3 lo = c.min, hi = c.max;
    lo[2] += 100, hi[2] += 100;
    expectBox(onlyBody(f).box, lo, hi, 1e-12);
  }
}

TEST(SatBody, DamagedDataFailsWithAReasonOrReadsWhatIsThere) {
  std::string text = modelertest::cylinderSat();
  // Cuts the text after every third character, beginning with nothing at all. Either outcome is
  // accepted, but a refusal has to give a reason; text that still parses is also described, and
  // that call only has to return.
  for (std::size_t cut = 0; cut < text.size(); cut += 3) {
    sat::File f;
    std::string error;
    if (sat::parseSatText(text.substr(0, cut), f, &error)) {
      std::vector<sat::BodyGeometry> bodies;
      sat::describeBodies(f, bodies, &error);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  // Pointers to records that are not there, or of the wrong kind.
  for (const char* bad : {"700 0 1 0 \n0 0 0 \n1 1e-06 1e-10 \nbody $-1 -1 $-1 $7 $-1 $-1 #\n",
                          "700 0 1 0 \n0 0 0 \n1 1e-06 1e-10 \nbody $-1 -1 $-1 $0 $-1 $-1 #\n",
                          "700 0 1 0 \n0 0 0 \n1 1e-06 1e-10 \nbody $-1 -1 $-1 $1 $-1 $-1 #\nlump "
                          "$-1 -1 $-1 $1 $0 $0 #\n"}) {
    std::vector<sat::BodyGeometry> bodies;
    std::string error;
    // These texts must parse, although they state 0 records and have no end marker, because
    // parsed() expects success. The refusal has to come from following the pointers: record 7 is
    // not there, record 0 is the body itself, and the last lump names itself as the next one.
    EXPECT_FALSE(sat::describeBodies(parsed(bad), bodies, &error));
    EXPECT_FALSE(error.empty());
  }
  // A string longer than the file, and an absurd version.
  sat::File f;
  // The header string claims 999 characters where one is left. The error argument is left out
  // here, so the parser must also fail properly without it.
  EXPECT_FALSE(sat::parseSatText("700 0 1 0 \n999 x", f));
  EXPECT_FALSE(sat::parseSatText("-5 0 1 0 \n", f));
}

TEST_F(CorpusModeler, DamagedBinaryBodiesNeverReadPastTheirEnd) {
  std::string sab = data("2004/Surface.dwg", 0x34D);
  // Results are ignored on purpose: for any prefix the reader may accept or refuse, but both calls
  // have to come back.
  for (std::size_t cut = 0; cut < sab.size(); cut += 29) {
    sat::File f;
    std::string s = sab.substr(0, cut);
    if (sat::parseSab(s, f)) {
      std::vector<sat::BodyGeometry> bodies;
      sat::describeBodies(f, bodies);
    }
  }
  // Lengths and tags changed in place.
  for (std::size_t at = 15; at < sab.size(); at += 211) {
    // Each round starts from a fresh copy, so exactly one byte is damaged at a time.
    std::string s = sab;
    s[at] = static_cast<char>(0xFF);
    sat::File f;
    if (sat::parseSab(s, f)) {
      std::vector<sat::BodyGeometry> bodies;
      sat::describeBodies(f, bodies);
    }
  }
}

TEST_F(CorpusModeler, WithoutTheModelerThereIsNoServiceAndPartProxiesGiveTheirBodies) {
  // A switch outside the fixture: it has to be turned on again before the rest of this test, and
  // it would otherwise stay off for code that runs later.
  odSetModelerGeometryAvailable(false);
  EXPECT_TRUE(odrxGetModelerGeometryCreatorService().isNull());
  odSetModelerGeometryAvailable(true);
  EXPECT_FALSE(odrxGetModelerGeometryCreatorService().isNull());

  OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
  proxy->setOriginalClassName("AcAdPart");
  OdModelerGeometryPtr g;
  EXPECT_FALSE(odGetSatFromProxy(proxy.get(), g));  // no data
  std::string sab = data("example_2013.dwg", 0x2E1);
  OdBinaryData bytes;
  // Twelve bytes of other data go in front, so the body has to be found inside the proxy's data
  // and not at its first byte.
  for (char ch : std::string("part header ") + sab) bytes.append(static_cast<OdUInt8>(ch));
  // The length is given in bits, hence the factor 8.
  proxy->setData(bytes, static_cast<OdInt32>(bytes.size() * 8));
  // An ASSERT, because the next line goes through g.
  ASSERT_TRUE(odGetSatFromProxy(proxy.get(), g));
  expectBox(onlyBody(g->satFile()).box, kSolidMin, kSolidMax, 1e-5);
}

}  // namespace

namespace {

// The DWG records around the bodies: 2013+ records begin with the wireframe and end with
// the revision GUID that DXF gives as group 2; the 2004 surfaces whose wireframe says so
// carry the isoline counts of DXF 71/72.
TEST_F(CorpusModeler, DwgBodyRecordsGiveWhatTheirDxfTwinsGive) {
  // data() is called first to open the file and to report an object without modeler data; its
  // result is not needed.
  auto object = [&](const char* file, OdUInt64 h) {
    data(file, h);
    return dbs_[file]->getOdDbObjectId(OdDbHandle(h)).openObject();
  };
  for (const char* stem : {"example_2013", "example_2018"})
    for (OdUInt64 h : {0x176, 0x2E1, 0x37D}) {
      SCOPED_TRACE(std::string(stem) + " " + OdDbHandle(h).ascii().toUtf8());
      auto* dwg =
          dynamic_cast<OdDbModelerData*>(object((std::string(stem) + ".dwg").c_str(), h).get());
      auto* dxf =
          dynamic_cast<OdDbModelerData*>(object((std::string(stem) + ".dxf").c_str(), h).get());
      ASSERT_TRUE(dwg && dxf);
      // iCompare gives 0 for equal text whatever its case, so the two files may write the GUID's
      // letters differently.
      EXPECT_EQ(dwg->uid().iCompare(dxf->uid()), 0)
          << dwg->uid().toUtf8() << " vs " << dxf->uid().toUtf8();
    }
  for (OdUInt64 h : {0x366, 0x411, 0x50A}) {
    SCOPED_TRACE(OdDbHandle(h).ascii().toUtf8());
    OdDbSurfacePtr dwg = OdDbSurface::cast(object("2004/Surface.dwg", h));
    OdDbSurfacePtr dxf = OdDbSurface::cast(object("2004/Surface.dxf", h));
    ASSERT_FALSE(dwg.isNull() || dxf.isNull());
    EXPECT_EQ(dwg->uIsolineDensity(), dxf->uIsolineDensity());
    EXPECT_EQ(dwg->vIsolineDensity(), dxf->vIsolineDensity());
    // Equality alone would also hold if both readers returned the same default; the fixed 6 shows
    // that the DXF value was read, and through the comparison above the DWG one too.
    EXPECT_EQ(dxf->uIsolineDensity(), 6);
  }
}

}  // namespace
