// Variants whose layout the recipes do not know: a dimension's associativity
// whose point reference goes on to a last point reference, or names an
// intersecting object; a geographic location of class version 1, or with a
// mesh. Reading leaves such a record as one of a type without a recipe (its
// bits whole, for the proxy), and writing refuses it.

#include <gtest/gtest.h>

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgTestGroups.h"

#include <string>
#include <vector>

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

constexpr std::uint64_t kSelf = 0x3B4;

// One point reference: an endpoint snap on one line.
DwgRecord dimAssoc() {
  DwgRecord r;
  r.type = 500;
  r.handle = kSelf;
  r.owner = 0x3A8;
  r.dxfName = r.recipeName = "DIMASSOC";
  r.fields = {text(100, u"AcDbDimAssoc"),
              handle(330, 0x399),
              integer(90, 1),
              integer(70, 0),
              integer(71, 0),
              text(1, u"AcDbOsnapPointRef"),
              integer(72, 1),
              handle(331, 0x398),
              integer(73, 2),
              integer(91, 0),
              real(40, 0.5),
              point(10, 1.0, 2.0, 0.0),
              integer(75, 0)};
  return r;
}


TEST(DwgDimAssoc, ReferencesOfAnUnknownLayoutStayUnreadAndAreNotWritten) {
  for (V v : {V::R13, V::R2000, V::R2004, V::R2007}) {
    SCOPED_TRACE(static_cast<int>(v));
    std::vector<std::uint8_t> bytes = dwgEncodeObject(dimAssoc(), v, 30);

    DwgFile file = fileWithObjectClass(v, u"DIMASSOC", u"AcDbDimAssoc", bytes);
    DwgRecord read;
    DwgObjectStreams streams;
    ASSERT_EQ(parseDwgObject(file, {kSelf, 0}, read, streams).status, DwgParseStatus::Ok);
    ASSERT_TRUE(read.known);
    ASSERT_EQ(read.fields.size(), dimAssoc().fields.size());
    EXPECT_EQ(read.fields[7].i, 0x398);
    EXPECT_EQ(read.fields[11].p.y, 2.0);

    // The last data bit is the reference's "goes on" flag: set it.
    const std::uint64_t flag = streams.data.position() - 1;
    file.objectData[flag / 8] ^= static_cast<std::uint8_t>(0x80 >> (flag % 8));
    DwgRecord chained;
    DwgObjectStreams chainedStreams;
    ASSERT_EQ(parseDwgObject(file, {kSelf, 0}, chained, chainedStreams).status, DwgParseStatus::Ok);
    EXPECT_FALSE(chained.known);
    EXPECT_TRUE(chained.fields.empty());
    EXPECT_TRUE(chained.recipeName.empty());

    // Its streams are where those of a type without a recipe are.
    DwgFile unknown = fileWithObjectClass(v, u"NOT_A_KNOWN_TYPE", u"AcDbDimAssoc", file.objectData);
    DwgRecord plain;
    DwgObjectStreams plainStreams;
    ASSERT_EQ(parseDwgObject(unknown, {kSelf, 0}, plain, plainStreams).status, DwgParseStatus::Ok);
    EXPECT_EQ(chainedStreams.data.position(), plainStreams.data.position());
    EXPECT_EQ(chainedStreams.handles.position(), plainStreams.handles.position());

    DwgRecord goesOn = dimAssoc();
    goesOn.fields.back().i = 1;
    DwgRecord intersecting = dimAssoc();
    intersecting.fields.insert(intersecting.fields.begin() + 10, handle(332, 0x39A));
    for (const DwgRecord* r : {&goesOn, &intersecting}) {
      try {
        dwgEncodeObject(*r, v, 30);
        ADD_FAILURE() << "written";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet) << e.what();
      }
    }
  }
}

TEST(DwgGeoData, VariantsOfAnUnknownLayoutAreNotWritten) {
  DwgRecord plain;
  plain.type = 500;
  plain.handle = 4;
  plain.owner = 3;
  plain.dxfName = plain.recipeName = "GEODATA";
  plain.fields = {text(100, u"AcDbGeoData"), integer(90, 2), handle(330, 2), integer(70, 1),
                  point(10, 0, 0, 0), point(11, -122.394, 37.795, 0), integer(93, 0), integer(96, 0)};
  DwgRecord versionOne = plain;
  versionOne.fields[1].i = 1;
  DwgRecord withMesh = plain;
  withMesh.fields[6].i = 1;
  withMesh.fields.insert(withMesh.fields.begin() + 7, point(13, 1, 2, 0));
  withMesh.fields.insert(withMesh.fields.begin() + 8, point(14, 3, 4, 0));
  for (V v : {V::R2000, V::R2007}) {
    EXPECT_NO_THROW(dwgEncodeObject(plain, v, 30));
    for (const DwgRecord* r : {&versionOne, &withMesh}) {
      try {
        dwgEncodeObject(*r, v, 30);
        ADD_FAILURE() << "written";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet) << e.what();
      }
    }
  }
}

} // namespace
