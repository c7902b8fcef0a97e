// Action bodies, action parameters and sub-entity managers of the associative
// framework, as records the DXF reader gives: they are written in every
// release the writer knows and read back as the same groups; variants whose
// layout is not known are refused rather than written wrong, and bits that
// are not a sub-entity manager's run of numbers are not read as one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/dwg/DwgFile.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgClassRecords.h"

namespace {

using namespace dwg;
using V = DwgVersion;
using namespace dwgotest;

// Handle given to each record built here; the last test passes it to the parser again to find the
// object.
constexpr std::uint64_t kSelf = 0x2E3;
constexpr V kReleases[] = {V::R13, V::R14, V::R2000, V::R2004, V::R2007};

DwgRecord record(const char* dxfName, std::vector<DwgGroup> fields) {
  return classRecord(dxfName, std::move(fields), kSelf, 0x2E2);
}

// The ten groups, indexes 0 to 9, that come before an edge's curve. The last one, the 290 flag, is
// 1 when a curve follows. The tests below change groups by index, so a group added here shifts
// their targets.
std::vector<DwgGroup> edgeParamOpening() {
  return {text(100, u"AcDbAssocActionParam"),
          integer(90, 0),
          text(1, u""),
          text(100, u"AcDbAssocSingleDependencyActionParam"),
          integer(90, 0),
          handle(330, 0x2E4),
          text(100, u"AcDbAssocEdgeActionParam"),
          integer(90, 0),
          handle(330, 0),
          integer(290, 1)};
}

// An edge kept as a composite of a line segment and a circular arc.
DwgRecord compositeEdge() {
  // The curve starts at index 10: kind 47 is the composite and 2 its number of parts. The first
  // part, at index 12, is kind 23 with two points; the second is kind 11 with three points and
  // three reals.
  std::vector<DwgGroup> f = edgeParamOpening();
  for (const DwgGroup& g :
       {integer(90, 47), integer(90, 2), integer(90, 23), point(10, 1, 2, 0), point(10, 3, 0, 0),
        integer(90, 11), point(10, 4, 2, 0), point(10, 0, 0, 1), point(10, 1, 0, 0), real(40, 2.0),
        real(40, 0.0), real(40, 1.5)})
    f.push_back(g);
  return record("ACDBASSOCEDGEACTIONPARAM", f);
}

// A version 1 lofted surface body: one owned parameter, and value parameters
// of both value types.
DwgRecord loftedBody() {
  // Counts go before what they count. The 2 at index 8 announces two value parameters: Continuity
  // has 2 values, the 70 groups at indexes 13 and 15, each followed by a handle, and Bulge has 1,
  // the real 0.5. A value added to either needs its count raised too.
  return record("ACDBASSOCLOFTEDSURFACEACTIONBODY",
                {text(100, u"AcDbAssocActionBody"),
                 integer(90, 1),
                 text(100, u"AcDbAssocParamBasedActionBody"),
                 integer(90, 0),
                 integer(90, 0),
                 integer(90, 1),
                 handle(360, 0x351),
                 integer(90, 0),
                 integer(90, 2),
                 integer(90, 0),
                 text(1, u"Continuity"),
                 integer(90, 0),
                 integer(90, 2),
                 integer(70, 1),
                 handle(330, 0),
                 integer(70, 2),
                 handle(330, 0),
                 handle(330, 0),
                 integer(90, 0),
                 text(1, u"Bulge"),
                 integer(90, 0),
                 integer(90, 1),
                 real(40, 0.5),
                 handle(330, 0),
                 handle(330, 0x350),
                 text(100, u"AcDbAssocSurfaceActionBody"),
                 integer(90, 0),
                 handle(330, 0x350),
                 integer(290, 0),
                 integer(90, 3),
                 integer(290, 0),
                 integer(70, 0),
                 text(100, u"AcDbAssocPathBasedSurfaceActionBody"),
                 integer(90, 0),
                 text(100, u"AcDbAssocLoftedSurfaceActionBody"),
                 integer(90, 0)});
}

// A run of code 90 numbers closed by one 290 flag. The run mixes zeros, small values and large
// ones such as 1000000000, so numbers of very different size must survive the round trip.
DwgRecord subentManager() {
  std::vector<DwgGroup> f = {text(100, u"AcDbAssocPersSubentManager")};
  for (std::int64_t v : {1, 3, 0, 2, 3, 1, 5, 0, 4, 1000000000, 351001, 900, 0, 2, 2, 3, 0})
    f.push_back(integer(90, v));
  f.push_back(integer(290, 0));
  return record("ACDBASSOCPERSSUBENTMANAGER", f);
}

// The plain manager's record ends with its numbers and has no closing flag, unlike the one above.
DwgRecord plainSubentManager() {
  std::vector<DwgGroup> f = {text(100, u"AcDbPersSubentManager")};
  for (std::int64_t v : {2, 0, 2, 3, 0, 2, 1, 4}) f.push_back(integer(90, v));
  return record("ACDBPERSSUBENTMANAGER", f);
}

TEST(DwgAssocBodyRecipes, RecordsInDxfOrderWriteAndReadBackInEveryRelease) {
  for (const DwgRecord& r :
       {compositeEdge(), loftedBody(), subentManager(), plainSubentManager()}) {
    for (V v : kReleases) {
      SCOPED_TRACE(r.dxfName + " release " + std::to_string(static_cast<int>(v)));
      const DwgRecord back = writtenAndReadBack(r, v);
      // The sizes must agree before the loop, which indexes both lists by the same i.
      ASSERT_EQ(back.fields.size(), r.fields.size());
      for (std::size_t i = 0; i < r.fields.size(); ++i)
        EXPECT_TRUE(sameGroup(back.fields[i], r.fields[i]))
            << "group " << i << " code " << r.fields[i].code;
    }
  }
}

TEST(DwgAssocBodyRecipes, VariantsOfAnUnknownLayoutAreNotWritten) {
  DwgRecord splineEdge = compositeEdge();
  // Index 10 is the first group after the opening, the kind of the whole curve.
  splineEdge.fields[10].i = 42;  // a curve kind not worked out
  DwgRecord nestedComposite = compositeEdge();
  // Index 12 is the kind of the first part, so this puts a composite inside the composite.
  nestedComposite.fields[12].i = 47;
  DwgRecord edgeWithoutCurve = record("ACDBASSOCEDGEACTIONPARAM", edgeParamOpening());
  // Clears the 290 flag that ends the opening, so the record says that no curve follows, and none
  // does.
  edgeWithoutCurve.fields.back().i = 0;
  DwgRecord textValue = loftedBody();
  // Index 13 is the first Continuity value, a 70 group that becomes text here; the count before it
  // still fits.
  textValue.fields[13] = text(1, u"G1");
  DwgRecord flaggedSurface = loftedBody();
  // Index 28 is the first 290 flag of the AcDbAssocSurfaceActionBody part, 0 in the record that
  // can be written.
  flaggedSurface.fields[28].i = 1;
  DwgRecord laterSurface = loftedBody();
  // Index 1 is the version under AcDbAssocActionBody, raised from 1 to 2 with the other groups
  // unchanged.
  laterSurface.fields[1].i = 2;
  for (const DwgRecord* r : {&splineEdge, &nestedComposite, &edgeWithoutCurve, &textValue,
                             &flaggedSurface, &laterSurface}) {
    for (V v : {V::R2000, V::R2007}) {
      try {
        // The encoder must throw here. A normal return is reported as a failure without ending the
        // loop, and an OdError with another code fails too, so a refusal for some unrelated reason
        // does not pass.
        dwgEncodeObject(*r, v, 30);
        ADD_FAILURE() << r->dxfName << " written";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet) << e.what();
      }
    }
  }
}

TEST(DwgAssocBodyRecipes, BitsThatAreNotASubentManagersNumbersAreNotReadAsOne) {
  // A vertex parameter's bits (a point after the numbers), and numbers with a
  // flag after them, under the class of a manager.
  const DwgRecord vertex =
      record("ACDBASSOCVERTEXACTIONPARAM",
             {text(100, u"AcDbAssocActionParam"), integer(90, 0), text(1, u""),
              text(100, u"AcDbAssocSingleDependencyActionParam"), integer(90, 0),
              handle(330, 0x396), text(100, u"AcDbAssocVertexActionParam"), integer(90, 0),
              point(10, -54.05474532926735, 11789.64909083308, 0.0)});
  std::vector<DwgGroup> numbers = {text(100, u"AcDbAssocPersSubentManager")};
  for (std::int64_t v : {2, 0, 2, 3, 0, 1, 1}) numbers.push_back(integer(90, v));
  numbers.push_back(integer(290, 1));
  const DwgRecord numbersAndFlag = record("ACDBASSOCPERSSUBENTMANAGER", numbers);
  const struct {
    const char16_t* readAs;
    const DwgRecord& bits;
  } cases[] = {{u"ACDBASSOCPERSSUBENTMANAGER", vertex}, {u"ACDBPERSSUBENTMANAGER", numbersAndFlag}};
  for (const auto& c : cases) {
    for (V v : kReleases) {
      SCOPED_TRACE(static_cast<int>(v));
      // The bits are encoded from one record, but the file's class carries the DXF name in readAs,
      // so the parser takes them for a manager's.
      DwgFile file =
          fileWithObjectClass(v, c.readAs, u"AcDbObject", dwgEncodeObject(c.bits, v, 30));
      DwgRecord read;
      DwgObjectStreams streams;
      // Bits that do not fit are not a parse error: the status stays Ok, while the record is
      // marked as not known and holds no groups, not even those read before the mismatch.
      ASSERT_EQ(parseDwgObject(file, {kSelf, 0}, read, streams).status, DwgParseStatus::Ok);
      EXPECT_FALSE(read.known) << read.dxfName;
      EXPECT_TRUE(read.fields.empty());
    }
  }
}

}  // namespace
