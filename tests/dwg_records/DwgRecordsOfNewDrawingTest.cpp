// Records of a drawing made in code (as the export makes one): the structure a
// DWG file needs is added, every object gets a record of its release that
// encodes and parses back with its links, and the entity chains and owned
// lists name the entities in drawing order.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgFileStructure.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/dwg/write/DwgRecordBuilder.h"

#include <map>

namespace {

using namespace dwg;

// Each test calls makeDrawing first, which fills db and the ids below. recordsOf then turns every
// object of that database into a record for one release, and the tests compare the links in those
// records with the ids.
class DwgRecordsOfNewDrawing : public dwgotest::SdkTest {
protected:
  // Model space: a line, a 2-D polyline of two vertices, an insert of block
  // "B" with one attribute.
  void makeDrawing() {
    db = oddbCreateDatabase(true);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    // The order of appending, line, polyline, insert, is the drawing order that the tests expect
    // in the chains and owned lists.
    lineId = ms->appendOdDbEntity(line);
    OdDb2dPolylinePtr poly = OdDb2dPolyline::createObject();
    // The polyline enters the database before its vertices, and the insert before its attribute,
    // so the ids they return belong to objects that have handles to compare.
    polyId = ms->appendOdDbEntity(poly);
    for (double x : {0.0, 2.0}) {
      OdDb2dVertexPtr v = OdDb2dVertex::createObject();
      v->setPosition(OdGePoint3d(x, 0, 0));
      vertexIds.push_back(poly->appendVertex(v));
    }
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
    b->setName("B");
    blockId = blocks->add(b);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    insertId = ms->appendOdDbEntity(ref);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag("T");
    attributeId = ref->appendAttribute(attribute);
    // Comes last, when each block and sequence has its parts. The tests rely on it for the begin
    // and end objects of the blocks and for the sequence ends of the polyline and the insert.
    dwgAddFileStructure(db.get());
  }

  // Builds, encodes and parses each object on its own, as a file of one object. The map holds the
  // records as read back, not as built, so a link lost in encoding shows in the tests; the key is
  // the object's handle.
  std::map<std::uint64_t, DwgRecord> recordsOf(DwgVersion version) {
    std::vector<DwgClassDef> classes = dwgClassesFor(db.get(), version);
    DwgRecordBuilder builder(db.get(), version, classes);
    std::map<std::uint64_t, DwgRecord> out;
    for (const OdDbObjectId& id : db->allObjectIds()) {
      OdDbObjectPtr object = id.openObject();
      DwgRecord built = builder.recordOf(object.get());
      // Type 0 means the builder found no type number for the object. The class name is printed
      // since the record may not tell what it was.
      EXPECT_NE(built.type, 0) << object->isA()->name().toUtf8();
      DwgFile file;
      file.version = version;
      file.classes = classes;
      file.objectData = dwgEncodeObject(built, version, 30);
      file.objectMap.push_back({built.handle, 0});
      DwgRecord reread;
      EXPECT_EQ(parseDwgObject(file, file.objectMap.front(), reread).status, DwgParseStatus::Ok) << built.dxfName;
      EXPECT_FALSE(reread.overrun) << built.dxfName;
      out[built.handle] = reread;
    }
    return out;
  }

  // Records refer to other objects by the number of their handle, so ids are brought to that form
  // for comparison.
  static std::uint64_t h(const OdDbObjectId& id) { return id.getHandle().value(); }

  OdDbDatabasePtr db;
  OdDbObjectId lineId, polyId, blockId, insertId, attributeId;
  std::vector<OdDbObjectId> vertexIds;
};

TEST_F(DwgRecordsOfNewDrawing, LinkTheBlocksEntitiesAndSequencesThatTheFileNeeds) {
  makeDrawing();
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  OdDb2dPolylinePtr poly = OdDb2dPolyline::cast(polyId.openObject().get());
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(insertId.openObject().get());
  // Checked before the loop because the comparisons below would mean nothing with ids that lead to
  // no object.
  ASSERT_TRUE(ms->blockBeginId().isValid() && ms->blockEndId().isValid());
  ASSERT_TRUE(poly->seqendId().isValid() && ref->seqendId().isValid());

  for (DwgVersion v : {DwgVersion::R13, DwgVersion::R14, DwgVersion::R2000, DwgVersion::R2004, DwgVersion::R2007}) {
    SCOPED_TRACE(std::string(dwgMagicOf(v)));
    std::map<std::uint64_t, DwgRecord> r = recordsOf(v);
    // For a handle without a record r[] adds an empty one, whose zero links then fail the checks.
    // Such additions do not move the other elements of a map, so these references stay valid.
    const DwgLinks& model = r[h(db->getModelSpaceId())].links;
    EXPECT_EQ(model.blockEntity, h(ms->blockBeginId()));
    EXPECT_EQ(model.endBlock, h(ms->blockEndId()));
    const DwgLinks& polyline = r[h(polyId)].links;
    const DwgLinks& insert = r[h(insertId)].links;
    EXPECT_EQ(polyline.seqend, h(poly->seqendId()));
    EXPECT_EQ(insert.seqend, h(ref->seqendId()));
    EXPECT_EQ(insert.blockRecord, h(blockId));
    if (v < DwgVersion::R2004) {
      // first/last pairs, and each entity names its neighbours in the list
      EXPECT_EQ(model.first, h(lineId));
      // The insert is last although its attribute and the sequence ends were added after it: parts
      // of a polyline or insert are in the chain of their owner, not in that of model space.
      EXPECT_EQ(model.last, h(insertId));
      EXPECT_EQ(r[h(lineId)].ent.nextEntity, h(polyId));
      EXPECT_EQ(r[h(polyId)].ent.prevEntity, h(lineId));
      EXPECT_EQ(r[h(polyId)].ent.nextEntity, h(insertId));
      // A zero handle ends the chain.
      EXPECT_EQ(r[h(insertId)].ent.nextEntity, 0u);
      EXPECT_EQ(polyline.first, h(vertexIds[0]));
      EXPECT_EQ(polyline.last, h(vertexIds[1]));
      EXPECT_EQ(r[h(vertexIds[0])].ent.nextEntity, h(vertexIds[1]));
      EXPECT_EQ(insert.first, h(attributeId));
    } else {
      EXPECT_EQ(model.owned, (std::vector<std::uint64_t>{h(lineId), h(polyId), h(insertId)}));
      EXPECT_EQ(polyline.owned, (std::vector<std::uint64_t>{h(vertexIds[0]), h(vertexIds[1])}));
      EXPECT_EQ(insert.owned, std::vector<std::uint64_t>{h(attributeId)});
    }
    // Entities of model space name it by their mode; vertices their polyline.
    EXPECT_EQ(r[h(lineId)].ent.entityMode, 2);
    EXPECT_EQ(r[h(vertexIds[0])].ent.entityMode, 0);
    EXPECT_EQ(r[h(vertexIds[0])].owner, h(polyId));
  }
  // The hand seed is the next handle to give out, so it must lie above those in use, including the
  // ones dwgAddFileStructure added, such as this sequence end.
  EXPECT_GT(dwgHandseedOf(db.get()), h(ref->seqendId()));
}

TEST_F(DwgRecordsOfNewDrawing, NumberTheClassesOfTheRelease) {
  makeDrawing();
  // One release on each side of the change in how layouts are numbered.
  for (DwgVersion v : {DwgVersion::R2000, DwgVersion::R2004}) {
    std::vector<DwgClassDef> classes = dwgClassesFor(db.get(), v);
    std::map<std::u16string, int> number;
    for (std::size_t i = 0; i < classes.size(); ++i) {
      // Class numbers run from 500 without gaps in list order, so the third class is 502.
      EXPECT_EQ(classes[i].number, 500 + static_cast<int>(i));
      number[classes[i].dxfName] = classes[i].number;
    }
    // Layouts carry class numbers before 2004 and their fixed type after.
    DwgRecordBuilder builder(db.get(), v, classes);
    OdDbObjectPtr layout = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject().get())
                               ->getAt("Model").openObject();
    ASSERT_FALSE(layout.isNull());
    EXPECT_EQ(builder.typeOf(layout.get()), v < DwgVersion::R2004 ? number[u"LAYOUT"] : 82);
    // A line has the fixed type 19 in both releases and needs no class.
    EXPECT_EQ(builder.typeOf(lineId.openObject().get()), 19);
  }
}

} // namespace
