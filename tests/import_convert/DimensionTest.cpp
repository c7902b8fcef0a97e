// Drawing dimensions converted: each class rebuilt as one host dimension of its kind
// from its points and the pieces of its block; exploded into its pieces where the host
// does not build it.

#include <functional>
#include <numbers>

#include "ConvertFixture.h"
#include "host/Drafting.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The block's pieces have fixed places that do not follow the definition points a test sets. A
// measured value that fits the points therefore cannot have been taken from the block's line.
class Dimensions : public ConvertFixture {
 public:
  // An anonymous dimension block holding one line, two arrowheads and the text.
  OdDbBlockTableRecordPtr dimBlock(const char* text, const OdGePoint3d& textAt) {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
    // The counter gives the names *D1, *D2 and so on, so several dimensions in one test do not
    // share a block.
    rec->setName(OdString("*D") + OdString(std::to_string(++blocks).c_str()));
    table->add(rec.get());
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db.get());
    line->setStartPoint(OdGePoint3d(0, 5, 0));
    line->setEndPoint(OdGePoint3d(10, 5, 0));
    rec->appendOdDbEntity(line.get());
    for (double x : {0.0, 10.0}) {
      OdDbSolidPtr head = OdDbSolid::createObject();
      head->setDatabaseDefaults(db.get());
      // The heads point outwards: the one at x 0 has its base at 2.5 and the one at x 10 has its
      // base at 7.5. Both are 2.5 long, the arrow length that the tests expect back.
      const double dir = x == 0.0 ? 1.0 : -1.0;
      // As drawing programs write them: the two base corners, then the tip twice.
      head->setPointAt(0, OdGePoint3d(x + 2.5 * dir, 5.4, 0));
      head->setPointAt(1, OdGePoint3d(x + 2.5 * dir, 4.6, 0));
      head->setPointAt(2, OdGePoint3d(x, 5, 0));
      head->setPointAt(3, OdGePoint3d(x, 5, 0));
      rec->appendOdDbEntity(head.get());
    }
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setDatabaseDefaults(db.get());
    mtext->setLocation(textAt);
    mtext->setTextHeight(2.5);
    mtext->setAttachment(5);
    mtext->setContents(text);
    rec->appendOdDbEntity(mtext.get());
    return rec;
  }
  // Gives a dimension in model space with block, style and text position but without definition
  // points. The caller sets those before converting; some tests leave them out or let them
  // coincide on purpose.
  template <class T>
  OdSmartPtr<T> dimension(const char* text = "10", OdGePoint3d textAt = OdGePoint3d(5, 6, 0)) {
    OdSmartPtr<T> d = T::createObject();
    d->setDimBlockId(dimBlock(text, textAt)->objectId());
    d->setDimensionStyle(db->getDimStyleStandardId());
    d->setTextPosition(textAt);
    return add(d);
  }
  static std::vector<ent> dims() { return stored(ENT_DIMENSION); }
  int blocks = 0;
};

TEST_F(Dimensions, EveryClassBecomesOneHostDimensionOfItsKind) {
  struct Case {
    const char* name;
    std::function<OdDbDimensionPtr(Dimensions&)> make;
    uint8_t kind, subtype;
    double measured;
    OdGePoint3d firstPoint;  // linear: the first point; angular: the vertex; radial: the centre
  };
  const double s = std::sqrt(0.5);
  const Case cases[] = {
      {"rotated", [](Dimensions& t) {
         // The rotation is left at its default, so the distance counts along X: 10, and not the
         // 10.44 between the two points.
         auto d = t.dimension<OdDbRotatedDimension>();
         d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 3, 0}), d->setDimLinePoint({0, 5, 0});
         return OdDbDimensionPtr(d);
       }, DIM_LINEAR, 0, 10.0, {0, 0, 0}},
      {"aligned", [](Dimensions& t) {
         auto d = t.dimension<OdDbAlignedDimension>();
         // An aligned dimension measures along the line through its points: the root of 6 * 6 + 8
         // * 8 is 10.
         d->setXLine1Point({0, 0, 0}), d->setXLine2Point({6, 8, 0}), d->setDimLinePoint({-4, 3, 0});
         return OdDbDimensionPtr(d);
       }, DIM_LINEAR, 0, 10.0, {0, 0, 0}},
      {"radial", [](Dimensions& t) {
         auto d = t.dimension<OdDbRadialDimension>("R5", {8, 0, 0});
         d->setCenter({0, 0, 0}), d->setChordPoint({5, 0, 0});
         return OdDbDimensionPtr(d);
       }, DIM_RADIUS, 0, 5.0, {0, 0, 0}},
      {"diametric", [](Dimensions& t) {
         auto d = t.dimension<OdDbDiametricDimension>("%%c10", {8, 0, 0});
         // No centre is set here. The expected (0, 0, 0) is the middle of the two chord points,
         // and the measured 10 is the distance between them.
         d->setFarChordPoint({-5, 0, 0}), d->setChordPoint({5, 0, 0});
         return OdDbDimensionPtr(d);
       }, DIM_DIAMETER, 0, 10.0, {0, 0, 0}},
      {"ordinate", [](Dimensions& t) {
         auto d = t.dimension<OdDbOrdinateDimension>("7", {7, 12, 0});
         d->setOrigin({0, 0, 0}), d->setDefiningPoint({7, 4, 0}), d->setLeaderEndPoint({7, 12, 0});
         // Makes it measure x from the origin, 7; along the other axis the same defining point
         // would give 4.
         d->useXAxis();
         return OdDbDimensionPtr(d);
       }, DIM_ORDINATE, 3, 7.0, {7, 4, 0}},
      {"three-point angular", [s](Dimensions& t) {
         auto d = t.dimension<OdDb3PointAngularDimension>("90", {6 * s, 6 * s, 0});
         // The rays from the centre to (10, 0) and (0, 10) enclose a right angle, and the arc
         // point at 45 degrees lies inside it, so the result is 90 degrees and not the 270 of the
         // other side.
         d->setCenterPoint({0, 0, 0}), d->setXLine1Point({10, 0, 0}), d->setXLine2Point({0, 10, 0});
         d->setArcPoint({5 * s, 5 * s, 0});
         return OdDbDimensionPtr(d);
       }, DIM_ANGULAR, 1, kPi / 2, {0, 0, 0}},
      {"two-line angular", [](Dimensions& t) {
         auto d = t.dimension<OdDb2LineAngularDimension>("135", {-3, 6, 0});
         // The x axis and the diagonal; the arc point lies in the obtuse sector.
         d->setXLine1Start({2, 0, 0}), d->setXLine1End({10, 0, 0});
         // This line runs along x = y and meets the x axis at the origin, which the first segment
         // does not reach, so the vertex comes from the extended lines. The arc point (-2, 5) lies
         // at about 112 degrees, between the diagonal at 45 and the negative x axis at 180: the
         // angle is 135.
         d->setXLine2Start({1, 1, 0}), d->setXLine2End({-5, -5, 0});
         d->setArcPoint({-2, 5, 0});
         return OdDbDimensionPtr(d);
       }, DIM_ANGULAR, 1, 3 * kPi / 4, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_clear();
    OdDbDimensionPtr d = c.make(*this);
    // Converts this dimension alone. The earlier cases are still in model space, and a walk over
    // it would store them again.
    ConvertEntity(d.get(), 0);
    const std::vector<ent> found = dims();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(stored().size(), 1u) << "the block's pieces went into the host dimension";
    const dim_geom& g = found[0].geom.dim;
    EXPECT_EQ(g.dimType, c.kind);
    EXPECT_EQ(g.dimSubtype, c.subtype);
    EXPECT_NEAR(g.measured, c.measured, 1e-9 * c.measured);
    // The value is checked against the table and against the library's own measurement, so a
    // mistake in one of the two shows up.
    EXPECT_NEAR(g.measured, d->getMeasurement(), 1e-9 * c.measured);
    // The heads in the block are 2.5 long, so this fails if their pieces were not handed to the
    // host dimension.
    EXPECT_NEAR(g.witLdr[2].arrowLength, 2.5, 1e-9) << "from the collected arrowhead";
    EXPECT_PT_NEAR(g.defPoints[0], c.firstPoint, 1e-12);
  }
}

TEST_F(Dimensions, DefinitionPointsAtTheDimensionsElevation) {
  auto d = dimension<OdDbAlignedDimension>();
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  // The points are set at z 0, so the 5 in the host's points comes from the elevation alone, while
  // x keeps its value.
  d->setElevation(5.0);
  convertModelSpace();
  const std::vector<ent> found = dims();
  ASSERT_EQ(found.size(), 1u);
  const dim_geom& g = found[0].geom.dim;
  EXPECT_NEAR(g.defPoints[0][2], 5.0, 1e-12);
  EXPECT_NEAR(g.defPoints[1][2], 5.0, 1e-12);
  EXPECT_NEAR(g.defPoints[1][0], 10.0, 1e-12);
}

TEST_F(Dimensions, RotatedSubTypeFromTheRotation) {
  struct Case {
    double rotation;
    uint8_t mode;
    // The vector (10, 3) projected on the dimension's direction, without its sign. At -90 degrees
    // that leaves 3, at 0.7 it is 7.648 + 1.933 = 9.581, and at 0 it is 10.
    double measured;
  } cases[] = {{-kPi / 2, 1, 3.0}, {0.7, 2, 10 * std::cos(0.7) + 3 * std::sin(0.7)}, {0.0, 0, 10.0}};
  for (const Case& c : cases) {
    db_clear();
    auto d = dimension<OdDbRotatedDimension>();
    d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 3, 0}), d->setDimLinePoint({0, 5, 0});
    d->setRotation(c.rotation);
    ConvertEntity(d.get(), 0);
    const std::vector<ent> found = dims();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].geom.dim.linearMode, c.mode) << c.rotation;
    EXPECT_NEAR(found[0].geom.dim.measured, c.measured, 1e-9) << c.rotation;
    EXPECT_NEAR(found[0].geom.dim.measured, d->getMeasurement(), 1e-9) << c.rotation;
  }
  // Within 0.001 of a half turn counts as horizontal: the host measures along X.
  db_clear();
  auto d = dimension<OdDbRotatedDimension>();
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 3, 0}), d->setDimLinePoint({0, 5, 0});
  // This is 0.00049 short of pi. Projected on the exact direction the points would measure about
  // 9.9985, so the 10 expected to within 1e-12 shows that the angle was taken as horizontal.
  d->setRotation(3.1411);
  ConvertEntity(d.get(), 0);
  ASSERT_EQ(dims().size(), 1u);
  EXPECT_EQ(dims()[0].geom.dim.linearMode, 0);
  EXPECT_NEAR(dims()[0].geom.dim.measured, 10.0, 1e-12);
}

TEST_F(Dimensions, TextOverrideAndTolerancesFromTheBlock) {
  // The two dimensions differ in their block text alone. Text that does not state the measured
  // value is kept as an override, while a plain 10 matches the measured 10 and gives way to the
  // host's own text.
  auto d = dimension<OdDbAlignedDimension>("SEE NOTE");
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  auto plain = dimension<OdDbAlignedDimension>("10");
  plain->setXLine1Point({0, 0, 0}), plain->setXLine2Point({10, 0, 0}), plain->setDimLinePoint({0, 5, 0});
  convertModelSpace();
  const std::vector<ent> found = dims();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].geom.dim.textOverride, 1);
  EXPECT_STREQ(found[0].geom.dim.text, "SEE NOTE");
  EXPECT_EQ(found[1].geom.dim.textOverride, 0);
  EXPECT_STREQ(found[1].geom.dim.text, "10.0000") << "the host's text in the style's decimals";
}

TEST_F(Dimensions, StyleOverridesOfTheDimensionApply) {
  // Extended data belongs to an application name, which has to be registered in the database
  // before data can be attached under it.
  db->newRegApp("ACAD");
  auto d = dimension<OdDbAlignedDimension>("10");
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  // DSTYLE overrides: DIMDEC (271) 1 and DIMLFAC (144) 2.
  OdResBufPtr head = OdResBuf::newRb(1001, OdString("ACAD"));
  // The variable head stays on the first item while rb moves along to the newest one. setXData
  // needs the whole chain, and rb ends on the closing brace.
  OdResBufPtr rb = head;
  rb = rb->setNext(OdResBuf::newRb(1000, OdString("DSTYLE")).get());
  rb = rb->setNext(OdResBuf::newRb(1002, OdString("{")).get());
  // Inside the braces the items come in pairs, a 1070 with the variable's number and then its
  // value: 1070 for the whole number 1, 1040 for the real 2.0.
  rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(271)).get());
  rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(1)).get());
  rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(144)).get());
  rb = rb->setNext(OdResBuf::newRb(1040, 2.0).get());
  rb = rb->setNext(OdResBuf::newRb(1002, OdString("}")).get());
  d->setXData(head.get());
  convertModelSpace();
  const std::vector<ent> found = dims();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].geom.dim.measureFactor, 2.0);
  // The factor is stored beside the measured value and not multiplied into it: the length stays
  // 10, and 10 * 2 = 20 is what the text would have to say.
  EXPECT_NEAR(found[0].geom.dim.measured, 10.0, 1e-12);
  EXPECT_EQ(found[0].geom.dim.textOverride, 1) << "the block's 10 is not the scaled 20";
  // The code is not the number of decimals itself: one decimal is stored as 0.
  EXPECT_EQ(found[0].geom.dim.decimalsCode, 0);
}

// Four different reasons lead to the same picture, so the checks after the conversion are shared
// by the cases.
TEST_F(Dimensions, ExplodedInsteadOfRebuilt) {
  struct Case {
    const char* name;
    std::function<OdDbDimensionPtr(Dimensions&)> make;
  } cases[] = {
      {"break dimensions", [](Dimensions& t) {
         // Set inside make, just before the conversion, and cleared right after it. Left on, it
         // would explode the later cases too, and they would no longer show their own reason.
         break_dims = 1;
         return OdDbDimensionPtr(t.dimension<OdDbAlignedDimension>());
       }},
      {"tilted plane", [](Dimensions& t) {
         auto d = t.dimension<OdDbAlignedDimension>();
         // A tilt of about 5.7 degrees out of the XY plane is enough to have the dimension
         // exploded.
         d->setNormal(OdGeVector3d(0, 0.1, 0.995).normal());
         return OdDbDimensionPtr(d);
       }},
      {"jogged radius", [](Dimensions& t) {
         return OdDbDimensionPtr(t.dimension<OdDbRadialDimensionLarge>());
       }},
      {"host cannot build (points coincide)", [](Dimensions& t) {
         auto d = t.dimension<OdDbAlignedDimension>();
         // Both points are the same, so there is no length to measure and no direction to align
         // to.
         d->setXLine1Point({1, 1, 0}), d->setXLine2Point({1, 1, 0});
         return OdDbDimensionPtr(d);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_clear();
    OdDbDimensionPtr d = c.make(*this);
    ConvertEntity(d.get(), 0);
    break_dims = 0;
    EXPECT_TRUE(dims().empty());
    // The block's line and the three edges of each arrowhead, once each.
    EXPECT_EQ(stored(ENT_LINE).size(), 7u);
    EXPECT_EQ(stored(ENT_NOTE).size(), 1u) << "and its text";
  }
}

TEST_F(Dimensions, ANormalDownTheZAxisIsRebuilt) {
  auto d = dimension<OdDbAlignedDimension>();
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  // Turned over, the dimension's plane is still parallel to XY, unlike the tilted normal that
  // leads to an exploded dimension.
  d->setNormal(OdGeVector3d(0, 0, -1));
  convertModelSpace();
  EXPECT_EQ(dims().size(), 1u);
}

TEST_F(Dimensions, UncollectedPiecesAreNotStoredTwiceWhenTheDimensionIsExploded) {
  auto d = dimension<OdDbAlignedDimension>();
  // The points coincide so that the host cannot build the dimension and its block is exploded
  // after the attempt to collect its pieces.
  d->setXLine1Point({1, 1, 0}), d->setXLine2Point({1, 1, 0});
  OdDbBlockTableRecordPtr block = d->dimBlockId().safeOpenObject(OdDb::kForWrite);
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  ellipse->setDatabaseDefaults(db.get());
  ellipse->setCenter({0, 0, 0});
  ellipse->setMajorAxis({4, 0, 0});
  ellipse->setNormal({0, 0, 1});
  ellipse->setRadiusRatio(0.5);
  ellipse->setStartParam(0);
  ellipse->setEndParam(2 * kPi);
  block->appendOdDbEntity(ellipse.get());
  convertModelSpace();
  EXPECT_TRUE(dims().empty());
  // The block is gone through for its pieces and then drawn. An ellipse stored on both occasions
  // would be counted twice here.
  EXPECT_EQ(stored(ENT_NURBS).size(), 1u);
}

TEST_F(Dimensions, BlockPiecesAreCollectedWhateverTheMaskSays) {
  auto d = dimension<OdDbAlignedDimension>();
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  // Added after the dimension, so the walk reaches it second. It would be stored if collecting the
  // block's pieces left the mask open.
  OdDbLinePtr after = add(OdDbLine::createObject());
  after->setStartPoint({0, 0, 0});
  after->setEndPoint({1, 1, 0});
  std::memset(dwg_ent_mask, 0xFF, sizeof dwg_ent_mask);
  dwg_ent_mask[0] &= static_cast<uint8_t>(~(1u << 1));  // lines off
  convertModelSpace();
  // The dimension is still built although its block holds a line and lines are masked out.
  EXPECT_EQ(dims().size(), 1u);
  EXPECT_TRUE(stored(ENT_LINE).empty()) << "the line after the dimension is filtered again";
}

TEST_F(Dimensions, AFailedDimensionIsDrawnAndTheNextLineIsStored) {
  auto d = dimension<OdDbAlignedDimension>();
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  // The id is valid but belongs to a layer, so the failure comes while the dimension is being
  // converted and not from an empty id.
  d->setDimBlockId(db->getLayerZeroId());  // not a block: opening it fails
  OdDbLinePtr after = add(OdDbLine::createObject());
  after->setStartPoint({0, 0, 0});
  after->setEndPoint({1, 1, 0});
  convertModelSpace();
  // Both must be back at their resting values after the failure. Left behind, the collecting mode
  // or a pushed transform would affect the entities converted next.
  EXPECT_EQ(dimCollectMode, 0);
  EXPECT_EQ(insertXformStack.depth, 0);
  EXPECT_TRUE(dims().empty());
  // The dimension's picture from its points (two extension lines, the dimension line),
  // then the line after it, stored as a line.
  const std::vector<ent> lines = stored(ENT_LINE);
  ASSERT_GE(lines.size(), 4u);
  const double end[3] = {1, 1, 0};
  // The added line comes last in the walk. Its end at (1, 1, 0) shows that it was stored as an
  // ordinary line and not moved by a leftover transform.
  EXPECT_PT_NEAR(lines.back().geom.line.end, end, 1e-12);
  EXPECT_EQ(stored(ENT_NOTE).size(), 1u);
}

TEST_F(Dimensions, ADimensionWithoutBlockInsideABlockIsDrawnFromItsPoints) {
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
  rec->setName("PART");
  table->add(rec.get());
  // Built by hand because dimension() would give it a block and put it in model space; this one
  // must have no block and belong to PART.
  OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
  d->setDatabaseDefaults(db.get());
  d->setDimensionStyle(db->getDimStyleStandardId());
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  rec->appendOdDbEntity(d.get());
  OdDbBlockReferencePtr ref = add(OdDbBlockReference::createObject());
  ref->setBlockTableRecord(rec->objectId());
  ref->setPosition({100, 0, 0});
  convertModelSpace();
  EXPECT_TRUE(dims().empty());
  const std::vector<ent> lines = stored(ENT_LINE);
  // The dimension line between the arrowheads' bases, at the dimension line point.
  const double arrow = db->dimasz();
  bool found = false;
  // The extension lines run along y and fail the test that both ends lie at y 5. Taking the
  // absolute length and the smaller x accepts the line drawn in either direction.
  for (const ent& l : lines)
    found = found || (std::fabs(l.geom.line.start[1] - 5.0) < 1e-9 && std::fabs(l.geom.line.end[1] - 5.0) < 1e-9 &&
                      std::fabs(std::fabs(l.geom.line.end[0] - l.geom.line.start[0]) - (10 - 2 * arrow)) < 1e-9 &&
                      std::min(l.geom.line.start[0], l.geom.line.end[0]) > 100.0);
  EXPECT_TRUE(found);
  const std::vector<ent> notes = stored(ENT_NOTE);
  ASSERT_EQ(notes.size(), 1u);
  // The note holds a reference to its text and not the text itself, so the lookup may give null
  // and is checked before comparing.
  const char* text = static_cast<const char*>(mTableFindData(notes[0].geom.note.textItem));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "10.0000");
}

TEST_F(Dimensions, ADimensionInsideADimensionsBlockLeavesTheOuterOneWhole) {
  auto outer = dimension<OdDbAlignedDimension>("OUTER");
  outer->setXLine1Point({0, 0, 0}), outer->setXLine2Point({10, 0, 0}), outer->setDimLinePoint({0, 5, 0});
  OdDbAlignedDimensionPtr inner = OdDbAlignedDimension::createObject();
  inner->setDatabaseDefaults(db.get());
  inner->setDimBlockId(dimBlock("INNER", {5, 20, 0})->objectId());
  inner->setDimensionStyle(db->getDimStyleStandardId());
  inner->setXLine1Point({0, 15, 0}), inner->setXLine2Point({4, 15, 0}), inner->setDimLinePoint({0, 20, 0});
  OdDbBlockTableRecordPtr outerBlock = outer->dimBlockId().safeOpenObject(OdDb::kForWrite);
  // Appended behind the outer block's own line, heads and text, so the inner dimension is met when
  // those pieces have already been gone through. If it replaced them, the outer one would lose its
  // text.
  outerBlock->appendOdDbEntity(inner.get());
  convertModelSpace();
  const std::vector<ent> found = dims();
  ASSERT_EQ(found.size(), 2u);
  // The inner dimension is finished while the outer one is still being collected, so it comes
  // first in the host's list.
  EXPECT_STREQ(found[0].geom.dim.text, "INNER");
  EXPECT_NEAR(found[0].geom.dim.measured, 4.0, 1e-12);
  EXPECT_STREQ(found[1].geom.dim.text, "OUTER");
  EXPECT_NEAR(found[1].geom.dim.measured, 10.0, 1e-12);
  // Neither block may leave loose lines or notes behind.
  EXPECT_EQ(stored().size(), 2u);
}

TEST_F(Dimensions, ToleranceNotesOfTheBlock) {
  // Changes the standard style itself, which the dimension below uses. The database is made anew
  // for each test, so the change does not spread.
  OdDbDimStyleTableRecordPtr style = db->getDimStyleStandardId().safeOpenObject(OdDb::kForWrite);
  style->setDimtol(true);
  style->setDimtp(0.1);
  style->setDimtm(0.05);
  auto d = dimension<OdDbAlignedDimension>("10");
  d->setXLine1Point({0, 0, 0}), d->setXLine2Point({10, 0, 0}), d->setDimLinePoint({0, 5, 0});
  OdDbBlockTableRecordPtr block = d->dimBlockId().safeOpenObject(OdDb::kForWrite);
  for (const char* t : {"+0.1", "-0.05"}) {
    OdDbMTextPtr m = OdDbMText::createObject();
    m->setDatabaseDefaults(db.get());
    // The sign decides the height: the plus note goes to y 7 and the minus note to 5.5, on either
    // side of the main text at 6.
    m->setLocation({8, t[0] == '+' ? 7.0 : 5.5, 0});
    m->setTextHeight(1.5);
    m->setContents(t);
    block->appendOdDbEntity(m.get());
  }
  convertModelSpace();
  const std::vector<ent> found = dims();
  ASSERT_EQ(found.size(), 1u);
  const dim_geom& g = found[0].geom.dim;
  EXPECT_EQ(g.tolMode, 1);
  EXPECT_STREQ(g.tolText1, "+0.1");
  EXPECT_STREQ(g.tolText2, "-0.05");
  EXPECT_NEAR(g.tolPlus, 0.1, 1e-12);
  // The style holds the lower tolerance as a positive 0.05, while the host's value carries the
  // minus sign, as the note does.
  EXPECT_NEAR(g.tolMinus, -0.05, 1e-12);
}

}  // namespace
