// Visual styles and materials as the database side builds their records from
// DXF groups, written through their recipes in the releases the writer makes
// and read back; what the format cannot hold is refused, on writing and on
// reading, without costing the drawing.

#include <map>
#include <sstream>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"
#include "tests/dwg_objects/DwgRecipeStreams.h"
#include "tests/dwg_objects/DwgTestGroups.h"

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

const V kWritten[] = {V::R13, V::R14, V::R2000, V::R2004, V::R2007};

class DwgRenderRecipes : public SdkTest {
 protected:
  // The records of one class in a corpus DXF drawing, by handle, as the
  // database side builds them from the groups it keeps.
  std::map<std::uint64_t, DwgRecord> recordsOf(const std::string& dxf, const char* dxfName,
                                               const char16_t* marker) {
    std::map<std::uint64_t, DwgRecord> out;
    OdDbDatabasePtr db = readDxfFile(corpus(dxf));
    EXPECT_FALSE(db.isNull()) << dxf;
    if (db.isNull()) return out;
    for (std::uint64_t h = 1; h < 0x1000; ++h) {
      OdDbObjectPtr o = db->getOdDbObjectId(OdDbHandle(h)).openObject();
      if (o.isNull() || !oddbKeptAsDxfGroups(o->isA())) continue;
      DwgRecord r;
      r.handle = h;
      r.dxfName = dxfName;
      r.fields = dwgGroupsFromDxf(o->unhandledDxfGroups(), [](std::uint64_t v) { return v; });
      if (!r.fields.empty() && r.fields[0].code == 100 && r.fields[0].utf16() == marker)
        out.emplace(h, std::move(r));
    }
    return out;
  }
};

// A visual style a DXF of 2013 or later gives as its property list, written
// for a release before 2010, holds what that release's own DXF of the same
// drawing lists: the first 28 properties by their codes, opacity and
// specular negative where their face modifier is off, colours as they were.
TEST_F(DwgRenderRecipes, VisualStylesOfThePropertyListFormWriteAsTheFixedSetOfEarlierReleases) {
  REQUIRE_CORPUS();
  struct Case {
    const char* later;    // a drawing saved 2010 or later
    const char* earlier;  // the same drawing saved before 2010
  };
  const Case cases[] = {{"example_2018.dxf", "example_2007.dxf"},
                        {"example_2010.dxf", "example_2004.dxf"}};
  for (const Case& c : cases) {
    std::map<std::uint64_t, DwgRecord> later =
        recordsOf(c.later, "VISUALSTYLE", u"AcDbVisualStyle");
    std::map<std::uint64_t, DwgRecord> earlier =
        recordsOf(c.earlier, "VISUALSTYLE", u"AcDbVisualStyle");
    ASSERT_EQ(later.size(), 24u) << c.later;
    for (V v : {V::R2000, V::R2007}) {
      for (const auto& [h, rec] : later) {
        auto want = earlier.find(h);
        ASSERT_NE(want, earlier.end()) << c.earlier << " " << std::hex << h;
        std::vector<DwgGroup> expected = want->second.fields;
        if (v < V::R2004)  // no true colours before 2004
          expected.erase(
              std::remove_if(expected.begin(), expected.end(),
                             [](const DwgGroup& g) { return g.code >= 420 && g.code < 440; }),
              expected.end());
        DwgRecord back = decodeFields(encodeFields(rec, v), "VISUALSTYLE", h, v);
        std::string where =
            std::string(c.later) + " " + std::to_string(h) + " in " + std::string(dwgMagicOf(v));
        // 'Realistic' was saved with another face lighting quality in the earlier file.
        if (h == 0x28B) continue;
        EXPECT_EQ(groupListDifference(expected, back.fields, 1e-12), "") << where;
      }
    }
  }
}

// Materials of a corpus drawing (colours of their own, map files, a bump
// blend, refraction and, from 2007, the lighting values), written in every
// release the writer makes and read back: the groups they were built from,
// less what the release does not hold.
TEST_F(DwgRenderRecipes, MaterialsBuiltFromDxfReadBackInEveryRelease) {
  REQUIRE_CORPUS();
  for (const char* dxf : {"example_2007.dxf", "2004/material.dxf"}) {
    std::map<std::uint64_t, DwgRecord> materials = recordsOf(dxf, "MATERIAL", u"AcDbMaterial");
    ASSERT_GE(materials.size(), 4u) << dxf;
    for (V v : kWritten) {
      for (const auto& [h, rec] : materials) {
        std::vector<DwgGroup> expected = rec.fields;
        if (v < V::R2007)  // the lighting values came with 2007
          expected.erase(std::remove_if(expected.begin(), expected.end(),
                                        [](const DwgGroup& g) {
                                          return g.code == 148 || g.code == 149 || g.code == 468 ||
                                                 g.code == 93 || g.code == 94 || g.code == 282;
                                        }),
                         expected.end());
        DwgRecord back = decodeFields(encodeFields(rec, v), "MATERIAL", h, v);
        EXPECT_EQ(groupListDifference(expected, back.fields, 1e-12), "")
            << dxf << " " << std::hex << h << " in " << dwgMagicOf(v);
      }
    }
  }
}

DwgRecord proceduralMaterial() {
  DwgRecord r;
  r.handle = 0x2A;
  r.owner = 0x1F;
  r.type = 500;
  r.dxfName = r.recipeName = "MATERIAL";
  r.fields = {text(100, u"AcDbMaterial"), text(1, u"Oak"), integer(72, 2)};
  return r;
}

// A procedural texture has no layout here: writing refuses the material (the
// drawing's writer leaves it out), reading keeps it as an object of a type
// without a recipe, with its bits, and the rest of the drawing reads.
TEST_F(DwgRenderRecipes, MaterialsWithAProceduralTextureAreRefusedNotGuessed) {
  for (V v : kWritten) {
    try {
      dwgEncodeObject(proceduralMaterial(), v, 30);
      ADD_FAILURE() << "written in " << dwgMagicOf(v);
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotImplementedYet) << dwgMagicOf(v);
    }

    // The same material with its diffuse map from the scene (0) and from an
    // unnamed source (3) tells where the source byte is: 0 and 3 part in its
    // last two bits. A 2 there makes it procedural.
    DwgFile file = fileWithObjectClass(v, u"MATERIAL", u"AcDbMaterial");
    DwgRecord scene = proceduralMaterial(), unnamed = proceduralMaterial();
    scene.fields[2].i = 0;
    unnamed.fields[2].i = 3;
    std::vector<std::uint8_t> a = dwgEncodeObject(scene, v, 30),
                              b = dwgEncodeObject(unnamed, v, 30);
    ASSERT_EQ(a.size(), b.size()) << dwgMagicOf(v);
    std::size_t bit = 0;
    while (bit < a.size() * 8 && ((a[bit / 8] ^ b[bit / 8]) & (0x80 >> (bit % 8))) == 0) ++bit;
    ASSERT_LT(bit, a.size() * 8) << dwgMagicOf(v);
    a[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));

    file.objectData = a;
    DwgRecord back;
    DwgStoredForms forms;
    back.forms = &forms;
    DwgParseResult pr = parseDwgObject(file, {0x2A, 0}, back);
    EXPECT_EQ(pr.status, DwgParseStatus::Ok) << pr.detail << " in " << dwgMagicOf(v);
    EXPECT_FALSE(back.known) << dwgMagicOf(v);
    EXPECT_TRUE(back.fields.empty()) << dwgMagicOf(v);
    EXPECT_TRUE(forms.colors.empty() && forms.textLengths.empty()) << dwgMagicOf(v);
    EXPECT_EQ(back.owner, 0x1Fu) << dwgMagicOf(v);
  }
}

}  // namespace
