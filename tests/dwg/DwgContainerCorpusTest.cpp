// Container-level reading of the corpus drawings: every DWG of a supported
// release opens, its object map points at sound objects, and header values,
// and thumbnails agree with what the DXF twins and the files hold.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CorpusFiles.h"
#include "DxfTwin.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgObjectEnvelope.h"

namespace fs = std::filesystem;
using namespace dwg;
using dwgtest::readBytes;

namespace {

bool supportedMagic(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= 6 &&
         dwgVersionFromMagic(std::string_view(reinterpret_cast<const char*>(bytes.data()), 6)) !=
             DwgVersion::Unknown;
}

std::vector<fs::path> corpusDwgs() {
  std::vector<fs::path> out;
  if (!fs::exists(QV_CORPUS_DIR)) return out;
  for (const auto& e : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".dwg" || ext == ".DWG") &&
        supportedMagic(readBytes(e.path())))
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string ascii(const std::u16string& s) {
  std::string o;
  for (char16_t c : s) o.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return o;
}

std::string hex(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
  return buf;
}

bool close(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

}  // namespace

TEST(DwgContainerCorpus, EveryDrawingOpensWithASoundObjectMap) {
  REQUIRE_CORPUS();
  std::vector<fs::path> files = corpusDwgs();
  ASSERT_FALSE(files.empty());
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    std::vector<std::uint8_t> bytes = readBytes(p);
    DwgFile f;
    DwgContainerResult r = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(f.problems.empty());
    EXPECT_NE(f.handseed, 0u);
    EXPECT_NE(f.header.handle(hv::kModelSpaceBlock), 0u);
    EXPECT_NE(f.header.handle(hv::kBlockControl), 0u);
    EXPECT_NE(f.header.handle(hv::kDictionaryNamedObjects), 0u);
    for (std::size_t i = 0; i < f.classes.size(); ++i) EXPECT_EQ(f.classes[i].number, int(500 + i));
    ASSERT_FALSE(f.objectMap.empty());
    std::uint64_t previous = 0;
    for (const DwgObjectLocation& loc : f.objectMap) {
      EXPECT_GT(loc.handle, previous);
      EXPECT_LT(loc.handle, f.handseed);
      previous = loc.handle;
      DwgObjectEnvelope env = readDwgObjectEnvelope(f.objectData, loc.offset, f.version);
      ASSERT_TRUE(env.valid && env.crcOk) << "object " << hex(loc.handle);
      DwgBitReader rd = dwgObjectReader(f.objectData, env, f.version, f.codePage);
      rd.readObjectType();
      if (f.version >= DwgVersion::R2000 && f.version <= DwgVersion::R2007) rd.readRL();
      EXPECT_EQ(rd.readH().value, loc.handle);
      // Class-numbered objects refer to a class of the file.
      std::uint16_t type =
          dwgObjectReader(f.objectData, env, f.version, f.codePage).readObjectType();
      if (type >= 500) {
        EXPECT_NE(f.classForType(type), nullptr)
            << "object " << hex(loc.handle) << " type " << type;
      }
    }
    for (const DwgClassDef& c : f.classes) {
      EXPECT_FALSE(c.dxfName.empty());
      EXPECT_TRUE(c.itemClassId == 0x1F2 || c.itemClassId == 0x1F3) << ascii(c.dxfName);
    }
  }
}

TEST(DwgContainerCorpus, HeaderAgreesWithDxfTwins) {
  REQUIRE_CORPUS();
  // Variables that the twins share; time stamps, HANDSEED and extents may change
  // between the two saves of a drawing and are left out.
  const char* intVars[] = {"$PDMODE",   "$LUNITS",    "$LUPREC",   "$AUNITS",
                           "$AUPREC",   "$DIMTAD",    "$ATTMODE",  "$SPLINESEGS",
                           "$TILEMODE", "$ORTHOMODE", "$INSUNITS", "$MEASUREMENT"};
  const char* doubleVars[] = {"$PDSIZE", "$LTSCALE", "$TEXTSIZE",  "$DIMSCALE",  "$DIMASZ",
                              "$DIMTXT", "$ANGBASE", "$CELTSCALE", "$FILLETRAD", "$PSVPSCALE"};
  const char* pointVars[] = {"$LIMMIN", "$LIMMAX", "$INSBASE"};
  int pairs = 0;
  for (const fs::path& p : corpusDwgs()) {
    fs::path twinPath = fs::path(p).replace_extension(".dxf");
    dwgtest::DxfTwin twin;
    if (!fs::exists(twinPath) || !twin.load(twinPath.string())) continue;
    ++pairs;
    SCOPED_TRACE(p.string());
    std::vector<std::uint8_t> bytes = readBytes(p);
    DwgFile f;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f).ok);

    for (const char* name : intVars) {
      const std::string* v = twin.value(name, 70);
      if (!v) continue;
      std::int64_t dwgValue =
          name == std::string("$MEASUREMENT") ? f.measurement : f.header.intValue(name, -9999);
      EXPECT_EQ(dwgValue, std::stoll(*v)) << name;
    }
    for (const char* name : doubleVars) {
      const std::string* v = twin.value(name, 40);
      if (v && f.header.find(name)) {
        EXPECT_TRUE(close(f.header.doubleValue(name), std::stod(*v))) << name;
      }
    }
    for (const char* name : pointVars) {
      const std::string* x = twin.value(name, 10);
      const std::string* y = twin.value(name, 20);
      if (!x || !y || !f.header.find(name)) continue;
      DwgPoint3d pt = f.header.point(name);
      EXPECT_TRUE(close(pt.x, std::stod(*x)) && close(pt.y, std::stod(*y))) << name;
    }
    // $CLAYER holds a layer name in DXF and a handle in DWG: the twin's layer of
    // that name carries the same handle.
    if (const std::string* layer = twin.value("$CLAYER", 8)) {
      auto it = twin.layerHandleByName.find(dwgtest::DxfTwin::upper(*layer));
      if (it != twin.layerHandleByName.end()) {
        EXPECT_EQ(hex(f.header.handle("$CLAYER")), it->second);
      }
    }
    const std::string* menu = twin.value("$MENU", 1);
    if (menu) {
      EXPECT_EQ(ascii(f.header.text("$MENU")), *menu);
    }
    // From 2007 text is UTF-16 and the stored code page is informative only; a
    // 2010 twin (2010/gh209_1) names another code page than its DWG.
    const std::string* cp = twin.value("$DWGCODEPAGE", 3);
    if (cp && f.version < DwgVersion::R2007) {
      EXPECT_EQ(dwgtest::DxfTwin::upper(ascii(f.header.text("$DWGCODEPAGE"))),
                dwgtest::DxfTwin::upper(*cp));
    }
  }
  EXPECT_GT(pairs, 10);
}

TEST(DwgContainerCorpus, ExtentsOfTheExampleDrawings) {
  REQUIRE_CORPUS();
  // The example_* twins were saved from one drawing without regenerating, so
  // their plan extents agree; their Z extents differ between some saves (the DXF
  // twins of 2000 and 2018 carry other Z values) and are not compared.
  for (const char* name : {"example_r13", "example_r14", "example_2000", "example_2004",
                           "example_2007", "example_2010", "example_2013", "example_2018"}) {
    SCOPED_TRACE(name);
    fs::path base = fs::path(QV_CORPUS_DIR) / name;
    dwgtest::DxfTwin twin;
    ASSERT_TRUE(twin.load(base.string() + ".dxf"));
    std::vector<std::uint8_t> bytes = readBytes(base.string() + ".dwg");
    DwgFile f;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f).ok);
    for (const char* var : {"$EXTMIN", "$EXTMAX"}) {
      DwgPoint3d pt = f.header.point(var);
      EXPECT_TRUE(close(pt.x, std::stod(*twin.value(var, 10)))) << var;
      EXPECT_TRUE(close(pt.y, std::stod(*twin.value(var, 20)))) << var;
    }
  }
}

TEST(DwgContainerCorpus, ThumbnailsAsStored) {
  REQUIRE_CORPUS();
  struct Case {
    const char* file;
    bool bmp;
    bool png;
  } cases[] = {
      {"example_r13.dwg", true, false},  {"example_r14.dwg", true, false},
      {"example_2000.dwg", true, false}, {"example_2004.dwg", true, false},
      {"example_2007.dwg", true, false}, {"example_2010.dwg", true, false},
      {"example_2013.dwg", false, true}, {"example_2018.dwg", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::uint8_t> bytes = readBytes(fs::path(QV_CORPUS_DIR) / c.file);
    DwgFile f;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f).ok);
    EXPECT_EQ(!f.thumbnail.bmp.empty(), c.bmp);
    EXPECT_EQ(!f.thumbnail.png.empty(), c.png);
    if (c.bmp) {
      // A packed DIB: a 40-byte info header first, pixel data within the blob.
      ASSERT_GE(f.thumbnail.bmp.size(), 40u);
      EXPECT_EQ(f.thumbnail.bmp[0], 40);
      EXPECT_EQ(f.thumbnail.bmp[1] | f.thumbnail.bmp[2] | f.thumbnail.bmp[3], 0);
    }
    if (c.png) {
      ASSERT_GE(f.thumbnail.png.size(), 8u);
      EXPECT_EQ(std::string(f.thumbnail.png.begin() + 1, f.thumbnail.png.begin() + 4), "PNG");
    }
  }
}

TEST(DwgContainerCorpus, SectionFramesOfEitherHighSizeLayout) {
  REQUIRE_CORPUS();
  // 2010 and 2013 files carry the high size word of the header and classes
  // sections only from some maintenance releases on; a file whose maintenance
  // byte does not match its layout still reads.
  for (const char* name : {"example_2010.dwg", "example_2013.dwg"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = readBytes(fs::path(QV_CORPUS_DIR) / name);
    DwgFile original;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, original).ok);
    bytes[0x0B] = 2;
    DwgFile f;
    DwgContainerResult r = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, f);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(f.header.values.size(), original.header.values.size());
    EXPECT_EQ(f.classes.size(), original.classes.size());
  }
}
