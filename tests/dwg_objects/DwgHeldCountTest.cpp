// Records a DXF file gives (cell style maps, data tables) whose counts say far
// more than the records hold: written, they give what they hold, in a record
// that reads back whole, rather than a writer that runs on.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"

#include <limits>

namespace {

using namespace dwg;

class DwgHeldCount : public dwgotest::SdkTest {};

TEST_F(DwgHeldCount, CountsBeyondTheRecordWriteWhatItHolds) {
  REQUIRE_CORPUS();
  OdDbDatabasePtr db = readDxfFile(dwgotest::corpus("example_2000.dxf"));
  ASSERT_FALSE(db.isNull());
  struct Case {
    const char* dxfName;
    int heldCode; // one group per item held
    std::int64_t held;
  };
  // 4 columns; 3 cell styles of 6 grid lines each.
  const Case cases[] = {{"ACDBDATATABLE", 92, 4}, {"CELLSTYLEMAP", 95, 18}};
  for (const Case& c : cases) {
    OdDbObjectPtr object;
    for (std::uint64_t h = 1; h < db->handseed().value() && object.isNull(); ++h) {
      OdDbObjectPtr o = db->getOdDbObjectId(OdDbHandle(h)).openObject();
      if (!o.isNull() && o->dxfName() == OdString(c.dxfName))
        object = o;
    }
    ASSERT_FALSE(object.isNull()) << c.dxfName;
    DwgRecord rec;
    rec.handle = object->handle().value();
    rec.owner = 0xC;
    rec.dxfName = c.dxfName;
    rec.type = 500;
    rec.fields = dwgGroupsFromDxf(object->unhandledDxfGroups(), [](std::uint64_t h) { return h; });
    // The counts: a table's columns and rows; a map's cell styles and each
    // cell style's grid lines (the 94 before the first edge).
    for (std::size_t i = 0; i < rec.fields.size(); ++i) {
      const int code = rec.fields[i].code;
      bool count = rec.dxfName == "ACDBDATATABLE" ? code == 90 || code == 91
                                                  : (code == 90 && i == 1) ||
                                                        (code == 94 && i + 1 < rec.fields.size() &&
                                                         rec.fields[i + 1].code == 95);
      if (count)
        rec.fields[i].i = std::numeric_limits<std::int32_t>::max();
    }
    DwgFile file;
    file.version = DwgVersion::R2000;
    file.codePage = 30;
    DwgClassDef cls;
    cls.number = 500;
    cls.dxfName = std::u16string(rec.dxfName.begin(), rec.dxfName.end());
    cls.cppName = cls.dxfName;
    cls.appName = u"ObjectDBX Classes";
    cls.itemClassId = 0x1F3;
    file.classes.push_back(cls);
    file.objectData = dwgEncodeObject(rec, file.version, file.codePage);
    DwgRecord back;
    ASSERT_EQ(parseDwgObject(file, DwgObjectLocation{rec.handle, 0}, back).status, DwgParseStatus::Ok) << c.dxfName;
    EXPECT_TRUE(back.known && back.unreadDataBits == 0 && !back.overrun) << c.dxfName;
    std::int64_t items = 0;
    for (const DwgGroup& g : back.fields)
      items += g.code == c.heldCode ? 1 : 0;
    EXPECT_EQ(items, c.held) << c.dxfName;
  }
}

} // namespace
