// The type recipes in the writing direction: a record written through its
// recipe reads back as the same record, for every release the writer makes.

#include <gtest/gtest.h>

#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgRecipeStreams.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

struct Case {
  const char* dxfName;
  std::vector<DwgGroup> fields; // in the order the reader files them
};

std::vector<Case> cases() {
  using K = DwgGroup::Kind;
  return {
      {"LINE", {point(10, 1, 2, 0), point(11, 3.5, -4, 0), real(39, 0), point(210, 0, 0, 1)}},
      {"LINE", {point(10, 1, 2, 7), point(11, 1, 2, -7), real(39, 2.5), point(210, 0, 1, 0)}},
      {"CIRCLE", {point(10, 5, 6, 7), real(40, 2), real(39, 0), point(210, 0, 0, 1)}},
      {"ARC",
       {point(10, 0, 0, 0), real(40, 1), real(39, 0), point(210, 0, 0, 1), real(50, 0.5, K::Angle),
        real(51, 3.0, K::Angle)}},
      // Defaults everywhere: the flags byte leaves all optional values out.
      {"TEXT",
       {handle(7, 0x11), point(10, 1, 2, 0), point(210, 0, 0, 1), real(39, 0), real(40, 2.5), text(1, u"Plate 4")}},
      {"TEXT",
       {handle(7, 0x11), point(10, 1, 2, 3), point(11, 4, 2, 3), point(210, 0, 0, 1), real(39, 1),
        real(51, 0.25, K::Angle), real(50, 1.5, K::Angle), real(40, 2.5), real(41, 0.8), text(1, u"M8 \u00d8"),
        integer(71, 2), integer(72, 1), integer(73, 3)}},
      // A helix by fit points: its own 11 (the axis end) is not a fit point. Before 2013 a
      // spline by fit points has its knots spaced by chord length (32).
      {"HELIX",
       {integer(71, 3), integer(70, 1024 | 32), real(44, 1e-10), point(12, 0, 0, 0), point(13, 0, 0, 0), integer(74, 2),
        point(11, 1, 0, 0), point(11, 0, 1, 0.5), text(100, u"AcDbHelix"), integer(90, 29), integer(91, 63),
        point(10, 0, 0, 0), point(11, 0, 0, 1), point(12, 1, 0, 0), real(40, 1), real(41, 2), real(42, 0.5),
        integer(290, 1), integer(280, 1)}},
  };
}

TEST(DwgRecipeCodec, WrittenRecordsReadBackInEveryRelease) {
  for (V v : {V::R13, V::R14, V::R2000, V::R2004, V::R2007}) {
    for (const Case& c : cases()) {
      DwgRecord rec;
      rec.handle = 0x2A;
      rec.dxfName = c.dxfName;
      rec.fields = c.fields;
      EncodedFields bits = encodeFields(rec, v);
      DwgRecord back = decodeFields(bits, c.dxfName, rec.handle, v);
      std::string where = std::string(c.dxfName) + " in " + std::string(dwgMagicOf(v));
      // Before 2000 every value is stored, so more groups may come back.
      for (const DwgGroup& o : c.fields) {
        bool found = false;
        for (const DwgGroup& g : back.fields)
          found = found || sameGroup(o, g);
        EXPECT_TRUE(found) << where << ": group " << o.code << " lost";
      }
      // Reading and writing again gives the same bits.
      EncodedFields again = encodeFields(back, v);
      EXPECT_EQ(again.data, bits.data) << where;
      EXPECT_EQ(again.strings, bits.strings) << where;
      EXPECT_EQ(again.handles, bits.handles) << where;
    }
  }
}

// From 2013 a spline's DWG record states how it was made in two words of its own (a flag word
// and the knots' spacing); DXF gives the same in group 70. Written from the DXF bits, the words
// read back as those bits, and a record with words of its own keeps them.
TEST(DwgRecipeCodec, SplineMethodFrom2013FollowsTheDxfFlags) {
  auto fitSpline = [](int flags) {
    return std::vector<DwgGroup>{integer(71, 3), integer(70, flags), real(44, 1e-10), point(12, 0, 0, 0),
                                 point(13, 0, 0, 0), integer(74, 2), point(11, 1, 0, 0), point(11, 0, 1, 0)};
  };
  auto controlSpline = [](int flags) {
    std::vector<DwgGroup> g{integer(71, 1), integer(70, flags), real(42, 1e-10), real(43, 1e-10),
                            integer(72, 4), integer(73, 2)};
    for (double k : {0.0, 0.0, 1.0, 1.0}) g.push_back(real(40, k));
    g.push_back(point(10, 0, 0, 0));
    g.push_back(point(10, 1, 0, 0));
    return g;
  };
  struct Made {
    const char* what;
    std::vector<DwgGroup> fields;
  };
  const Made made[] = {
      {"by fit points, chord spacing", fitSpline(1024 | 32)},
      {"by fit points, square-root spacing", fitSpline(1024 | 64)},
      {"by fit points, uniform, frame shown", fitSpline(1024 | 128 | 512)},
      {"by control points, knots of its own", controlSpline(0)},
      {"by control points, closed and periodic, frame shown", controlSpline(1 | 2 | 512)},
      {"by control points, uniform", controlSpline(128)},
  };
  for (V v : {V::R2013, V::R2018})
    for (const Made& m : made) {
      SCOPED_TRACE(std::string(m.what) + " in " + std::string(dwgMagicOf(v)));
      DwgRecord rec;
      rec.handle = 0x2A;
      rec.dxfName = "SPLINE";
      rec.fields = m.fields;
      EncodedFields bits = encodeFields(rec, v);
      DwgRecord back = decodeFields(bits, "SPLINE", rec.handle, v);
      std::int64_t flags = -1;
      for (const DwgGroup& g : back.fields) {
        if (g.code == 70) flags = g.i;
      }
      EXPECT_EQ(flags, m.fields[1].i);
      for (const DwgNamedValue& k : back.kept) EXPECT_NE(k.name, "splineFlags");
      for (const DwgNamedValue& k : back.kept) EXPECT_NE(k.name, "knotParameter");
      EXPECT_EQ(encodeFields(back, v).data, bits.data);
    }

  // A fit-point spline whose flag word lacks the 8 files add: kept as stored.
  DwgRecord rec;
  rec.handle = 0x2A;
  rec.dxfName = "SPLINE";
  rec.fields = fitSpline(1024 | 32);
  rec.kept.push_back(DwgNamedValue{"splineFlags", integer(0, 1)});
  EncodedFields bits = encodeFields(rec, V::R2013);
  DwgRecord back = decodeFields(bits, "SPLINE", rec.handle, V::R2013);
  bool kept = false;
  for (const DwgNamedValue& k : back.kept) kept = kept || (k.name == "splineFlags" && k.value.i == 1);
  EXPECT_TRUE(kept);
  EXPECT_EQ(encodeFields(back, V::R2013).data, bits.data);
}

// The encoder refuses, with the reason, what it cannot write instead of
// writing a record other readers would take for something else.
TEST(DwgRecipeCodec, EncoderRefusesWhatItCannotWrite) {
  struct Refused {
    const char* what;
    DwgRecord record;
    V version;
    OdResult code;
  };
  DwgRecord unknownType;
  unknownType.type = 512;
  unknownType.dxfName = "SOMETHING_ELSE";
  DwgRecord longText;
  longText.type = 1;
  longText.dxfName = longText.recipeName = "TEXT";
  longText.isEntity = true;
  longText.fields = {text(1, std::u16string(70000, u'x'))};
  DwgRecord multiLineAttribute;
  multiLineAttribute.type = 2;
  multiLineAttribute.dxfName = multiLineAttribute.recipeName = "ATTRIB";
  multiLineAttribute.isEntity = true;
  DwgNamedValue kind{"attributeKind", integer(0, 2)};
  multiLineAttribute.kept = {kind};
  // Extended data whose length bytes cannot say the value's length.
  DwgRecord longEedText;
  longEedText.type = 19;
  longEedText.dxfName = longEedText.recipeName = "LINE";
  longEedText.isEntity = true;
  longEedText.eed = {handle(1001, 0x12), text(1000, std::u16string(300, u'x'))};
  DwgRecord longEedBinary = longEedText;
  longEedBinary.eed = {handle(1001, 0x12), binary(1004, std::vector<std::uint8_t>(300, 7))};
  const Refused cases[] = {
      {"a type without a recipe", unknownType, V::R2000, eNotImplementedYet},
      {"an extended-data text over 255 bytes", longEedText, V::R2000, eInvalidInput},
      {"an extended-data binary chunk over 255 bytes", longEedBinary, V::R2000, eInvalidInput},
      {"an extended-data binary chunk over 255 bytes", longEedBinary, V::R2007, eInvalidInput},
      {"a text longer than a T field holds", longText, V::R2000, eInvalidInput},
      {"a text longer than a T field holds", longText, V::R2007, eInvalidInput},
      {"a 2018 multi-line attribute", multiLineAttribute, V::R2018, eNotImplementedYet},
  };
  for (const Refused& c : cases) {
    try {
      dwgEncodeObject(c.record, c.version, 30);
      ADD_FAILURE() << c.what << ": written";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), c.code) << c.what << ": " << e.what();
    }
  }
}

// An application named in extended data without any items of its own has
// nothing a DWG file can store (its size would be the 0 that ends the
// extended data): it is left out, and the record still reads back whole.
TEST(DwgRecipeCodec, ExtendedDataOfAnApplicationWithoutItemsIsLeftOut) {
  DwgRecord line;
  line.type = 19;
  line.handle = 0x2A;
  line.dxfName = line.recipeName = "LINE";
  line.isEntity = true;
  line.fields = {point(10, 1, 2, 0), point(11, 3, 4, 0), real(39, 0), point(210, 0, 0, 1)};
  line.eed = {handle(1001, 0x12), handle(1001, 0x13), integer(1070, 5), handle(1001, 0x14)};
  for (V v : {V::R13, V::R2000, V::R2004, V::R2007}) {
    DwgFile file;
    file.version = v;
    file.objectData = dwgEncodeObject(line, v, 30);
    DwgRecord back;
    DwgParseResult pr = parseDwgObject(file, DwgObjectLocation{line.handle, 0}, back);
    ASSERT_EQ(pr.status, DwgParseStatus::Ok) << dwgMagicOf(v) << ": " << pr.detail;
    ASSERT_EQ(back.eed.size(), 2u) << dwgMagicOf(v);
    EXPECT_TRUE(sameGroup(back.eed[0], line.eed[1]) && sameGroup(back.eed[1], line.eed[2])) << dwgMagicOf(v);
    ASSERT_FALSE(back.fields.empty()) << dwgMagicOf(v);
    EXPECT_TRUE(sameGroup(back.fields[0], line.fields[0])) << dwgMagicOf(v);
  }
}

} // namespace
