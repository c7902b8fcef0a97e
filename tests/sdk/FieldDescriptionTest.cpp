// The field description drives readers and writers: these tests check that
// the tables reach the objects they describe and that look-ups find the right
// field for a DXF group.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbWorldPlacement.h"
#include "tests/sdk/SdkRun.h"

namespace {

using FieldDescriptionTest = SdkRun;

// Values go in through the description and are read back by the object's own accessors, then once
// the other way, so a table entry bound to the wrong accessor shows up. The look-up takes the
// subclass marker with the group code because a code has its meaning only within a segment.
TEST_F(FieldDescriptionTest, FieldsReadAndWriteThroughTheirAccessors) {
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbClassSpec* spec = oddbClassSpec(line->isA());
  ASSERT_NE(spec, nullptr);
  EXPECT_STREQ(spec->dxfName, "LINE");
  spec->fieldForDxf("AcDbLine", 11)->set(line.get(), OdGePoint3d(4, 5, 6));
  spec->fieldForDxf("AcDbEntity", 62)->set(line.get(), OdInt64(3));
  spec->fieldForDxf("AcDbLine", 39)->set(line.get(), 2.5);
  EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(line->colorIndex(), 3);
  EXPECT_DOUBLE_EQ(line->thickness(), 2.5);
  EXPECT_EQ(odFieldAsPoint3d(spec->field("endPoint")->get(line.get())), OdGePoint3d(4, 5, 6));
}

TEST_F(FieldDescriptionTest, SegmentsComeInFileOrderFromTheRootClass) {
  // Written in lower case, as the look-up by DXF name ignores case.
  const OdDbClassSpec* arc = oddbClassSpecByDxfName("arc");
  ASSERT_NE(arc, nullptr);
  std::vector<std::string> markers;
  // A segment may have no marker; building a string from the null pointer would be undefined, so
  // it is shown as "-".
  for (const OdDbSubclassSpec* seg : arc->allSegments()) markers.push_back(seg->marker ? seg->marker : "-");
  EXPECT_EQ(markers, (std::vector<std::string>{"AcDbEntity", "AcDbCircle", "AcDbArc"}));
}

TEST_F(FieldDescriptionTest, GroupsWithoutMarkerFindTheirFieldInAnySegment) {
  // R12 files carry no subclass markers.
  const OdDbClassSpec* arc = oddbClassSpecByDxfName("ARC");
  // The fields lie in different segments: the layer in AcDbEntity, the radius in AcDbCircle, the
  // end angle in AcDbArc. Codes 20 and 230 are the y of the centre and the z of the normal, so a
  // point or vector field must answer to each of its coordinate codes and not only to 10 or 210.
  struct Row {
    int code;
    const char* field;
  } rows[] = {{8, "layer"}, {10, "center"}, {20, "center"}, {40, "radius"}, {51, "endAngle"}, {230, "normal"}};
  for (const Row& r : rows) {
    const OdDbFieldSpec* f = arc->fieldForDxf(OdString(), r.code);
    ASSERT_NE(f, nullptr) << r.code;
    EXPECT_STREQ(f->name, r.field) << r.code;
  }
  EXPECT_EQ(arc->fieldForDxf("AcDbArc", 999), nullptr);
}

TEST_F(FieldDescriptionTest, ApplicationClassIsFiledAsItsNearestDescribedBase) {
  // The new class has no description of its own, so the look-up has to climb to its parent, the
  // block reference.
  OdRxClass* custom = newOdRxClass("AcIdBlockReference", OdDbBlockReference::desc(), nullptr, 27, 1, 1,
                                   "ACIDBLOCKREFERENCE");
  const OdDbClassSpec* spec = oddbClassSpec(custom);
  ASSERT_NE(spec, nullptr);
  EXPECT_STREQ(spec->className, "OdDbBlockReference");
  // RxClassTest registers the same name, and registering a name that still stands throws.
  deleteOdRxClass(custom);
}

TEST_F(FieldDescriptionTest, EveryDescribedClassIsARegisteredClassWithTheSameDxfName) {
  for (const OdDbClassSpec* spec : oddbAllClassSpecs()) {
    OdRxClass* cls = odrxFindClass(spec->className);
    ASSERT_NE(cls, nullptr) << spec->className;
    // Some descriptions have an empty DXF name; there is nothing to compare for those.
    if (*spec->dxfName) {
      EXPECT_EQ(cls->dxfName().iCompare(spec->dxfName), 0) << spec->className;
    }
    // Each field needs both accessors, since readers call one and writers the other. Only custom
    // fields may lack them.
    for (const OdDbSubclassSpec* seg : spec->allSegments())
      for (const OdDbFieldSpec& f : seg->fields)
        EXPECT_TRUE(f.kind == OdDbFieldKind::kCustom || (f.get && f.set)) << spec->className << "." << f.name;
  }
}

// A misspelt name in a class's object points would leave those points unplaced in every
// reader and writer without a word.
TEST_F(FieldDescriptionTest, ObjectPointsNameFieldsOfTheirClass) {
  // Counts the classes that have object points, so the test cannot pass by finding none to check.
  int placed = 0;
  for (const OdDbClassSpec* spec : oddbAllClassSpecs()) {
    const char* names = spec->facts().objectPoints;
    if (!names) continue;
    ++placed;
    std::size_t named = 0;
    // Counts the names between spaces. For "position alignmentPoint" the first round finds the
    // space at 8 and drops 9 characters; the second finds none, takes the remaining 14 as the end
    // and empties the rest, giving 2. A doubled space yields an end of 0 and adds nothing.
    for (std::string_view rest = names; !rest.empty();) {
      const std::size_t end = std::min(rest.find(' '), rest.size());
      named += end > 0;
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    // A name that matches no field leaves the list of fields shorter than the count of names.
    EXPECT_EQ(spec->objectPointFields().size(), named) << spec->className;
    for (const OdDbFieldSpec* f : spec->objectPointFields())
      EXPECT_EQ(f->kind, OdDbFieldKind::kPoint3d) << spec->className << "." << f->name;
    // The normal defines the object's coordinate system, so points without one could not be
    // placed.
    ASSERT_NE(spec->objectNormalField(), nullptr) << spec->className;
    EXPECT_EQ(spec->objectNormalField()->kind, OdDbFieldKind::kVector3d) << spec->className;
  }
  EXPECT_GT(placed, 0);
}

// OdDbMInsertBlock and OdDbTable open a complex entity as kinds of block reference, and
// OdDbAttribute has object points as a kind of text. The rows with false guard against facts
// spreading too far, as from OdDb2dPolyline to OdDbPolyline.
TEST_F(FieldDescriptionTest, ClassFactsPassToDerivedClasses) {
  struct Row {
    const char* className;
    bool opensComplex;
    bool objectPoints;
  } rows[] = {{"OdDbBlockReference", true, false}, {"OdDbMInsertBlock", true, false},
              {"OdDbTable", true, false},          {"OdDb2dPolyline", true, false},
              {"OdDbPolyFaceMesh", true, false},   {"OdDbPolyline", false, false},
              {"OdDbLine", false, false},          {"OdDbArc", false, true},
              {"OdDbAttribute", false, true},      {"OdDbMText", false, false}};
  for (const Row& r : rows) {
    const OdDbClassSpec* spec = oddbClassSpecByName(r.className);
    ASSERT_NE(spec, nullptr) << r.className;
    EXPECT_EQ(spec->facts().opensComplex, r.opensComplex) << r.className;
    EXPECT_EQ(spec->facts().objectPoints != nullptr, r.objectPoints) << r.className;
  }
}

TEST_F(FieldDescriptionTest, ObjectPointsArePlacedBothWays) {
  OdDbTextPtr text = OdDbText::createObject();
  // A normal along world x makes the two systems differ clearly; with the normal along z,
  // conversion would change nothing and the test would prove little.
  text->setNormal(OdGeVector3d(1, 0, 0));
  text->setPosition(OdGePoint3d(1, 2, 3));
  text->setAlignmentPoint(OdGePoint3d(4, 5, 6));
  ASSERT_TRUE(oddbHasObjectPoints(text.get()));
  oddbPlaceInObject(text.get());
  // The object z of both points is their distance along the normal: world x.
  EXPECT_NEAR(text->position().z, 1.0, 1e-12);
  EXPECT_NEAR(text->alignmentPoint().z, 4.0, 1e-12);
  // Placing in the world must undo placing in the object, up to the rounding of the two rotations.
  oddbPlaceInWorld(text.get());
  EXPECT_TRUE(text->position().isEqualTo(OdGePoint3d(1, 2, 3), OdGeTol(1e-12)));
  EXPECT_TRUE(text->alignmentPoint().isEqualTo(OdGePoint3d(4, 5, 6), OdGeTol(1e-12)));

  // This circle is given no normal, so there is nothing to convert and its centre must stay
  // exactly equal, without a tolerance.
  OdDbCirclePtr flat = OdDbCircle::createObject();
  flat->setCenter(OdGePoint3d(1, 2, 3));
  EXPECT_FALSE(oddbHasObjectPoints(flat.get()));
  oddbPlaceInWorld(flat.get());
  EXPECT_EQ(flat->center(), OdGePoint3d(1, 2, 3));
}

// The DWG format fixes these type numbers, so a reader can choose the class from the number alone,
// without the file's own class list.
TEST_F(FieldDescriptionTest, FixedDwgTypesFindTheirClasses) {
  struct Row {
    int type;
    const char* className;
  } rows[] = {{1, "OdDbText"}, {7, "OdDbBlockReference"}, {8, "OdDbMInsertBlock"}, {19, "OdDbLine"},
              {29, "OdDbPolyFaceMesh"}, {42, "OdDbDictionary"}, {48, "OdDbBlockTable"},
              {49, "OdDbBlockTableRecord"}, {51, "OdDbLayerTableRecord"}, {77, "OdDbPolyline"},
              {79, "OdDbXrecord"}, {82, "OdDbLayout"}, {498, "OdDbProxyEntity"}};
  for (const Row& r : rows) {
    const OdDbClassSpec* spec = oddbClassSpecByDwgType(r.type);
    ASSERT_NE(spec, nullptr) << r.type;
    EXPECT_STREQ(spec->className, r.className) << r.type;
  }
}

TEST_F(FieldDescriptionTest, HeaderVariablesWithAccessorsAreDescribed) {
  OdDbDatabasePtr db = oddbCreateDatabase();
  struct Row {
    const char* name;
    OdDbFieldValue value;
  } rows[] = {{"$PDMODE", OdInt64(34)}, {"$pdsize", 0.5}, {"$DIMASZ", 3.0}, {"$INSUNITS", OdInt64(4)},
              {"$TDUCREATE", 2453737.5}, {"$EXTMIN", OdGePoint3d(-1, -2, 0)}, {"$DWGCODEPAGE", OdString("ANSI_936")}};
  for (const Row& r : rows) {
    const OdDbHeaderVarSpec* spec = oddbHeaderVarSpec(r.name);
    ASSERT_NE(spec, nullptr) << r.name;
    spec->set(db.get(), r.value);
    // Compares which type the value holds, not the value: what get returns must have the type that
    // set took, such as OdInt64 for $PDMODE. Some of the values are checked below through the
    // database's accessors.
    EXPECT_EQ(spec->get(db.get()).index(), r.value.index()) << r.name;
  }
  EXPECT_EQ(db->getPDMODE(), 34);
  EXPECT_DOUBLE_EQ(db->dimasz(), 3.0);
  // The date goes in as a Julian day with the time as its fraction; 2453737.5 falls in the first
  // days of 2006.
  EXPECT_EQ(db->getTDUCREATE().year(), 2006);
  EXPECT_EQ(db->getDWGCODEPAGE(), CP_ANSI_936);
  const OdDbHeaderVarSpec* clayer = oddbHeaderVarSpec("$CLAYER");
  ASSERT_NE(clayer, nullptr);
  // The variable is described as a name, while the database answers with an object id, so the
  // description also tells which table the name belongs to.
  EXPECT_EQ(clayer->kind, OdDbFieldKind::kSymbolName);
  EXPECT_EQ(clayer->table, OdDbSymbolTableKind::kLayer);
  EXPECT_EQ(oddbHeaderVarSpec("$NOTAVARIABLE"), nullptr);
}

}  // namespace
