// R12 DWG files written from corpus drawings: read back plainly (which checks every CRC,
// sentinel and the check block), they give the drawing the R12 form holds, which is what
// the same database gives written as R12 DXF and read back: the same layers, the same
// entities in every block, each with the same fields. What R12 DWG does not hold is
// listed with its reason.

#include <cmath>
#include <sstream>

#include "sdk/dwg/preR13/PreR13Sentinels.h"
#include "sdk/dwg/preR13/PreR13Writer.h"
#include "sdk/dxf/DxfWriter.h"
#include "sdk/rx/OdStreamBuf.h"
#include "tests/dwg_prer13/PreR13Compare.h"

namespace {

using namespace prer13test;

// Drawings of several releases and both kinds.
const char* const kDrawings[] = {
    "r11/entities-2d.dxf", "r11/entities-3d.dxf", "r2.6/dim.dxf",
    "r2.10/entities.dxf",  "example_r12.dxf",     "example_2000.dxf",
    "r11/ACEB10.dwg",      "2000/Line.dwg",       "sample_2018.dxf",
};

// Not written: paper space (its viewports need the VX table and their settings as extended
// data), and shapes (R12 DWG names a shape by its number in the shape file, which is not at
// hand; the database keeps only the name).
void leaveOutWhatR12DwgDoesNotHold(OdDbDatabase& db) {
  OdDbObjectPtr blocks = db.getBlockTableId().openObject();
  auto* table = dynamic_cast<OdDbSymbolTable*>(blocks.get());
  for (const OdDbObjectId& id : table->recordIds()) {
    OdDbObjectPtr b = id.openObject();
    auto* btr = dynamic_cast<OdDbBlockTableRecord*>(b.get());
    if (!btr) continue;
    bool paper = upper(btr->getName().toUtf8()).rfind("*PAPER_SPACE", 0) == 0;
    for (const OdDbObjectId& eid : btr->entityIds()) {
      OdDbObjectPtr e = eid.openObject(OdDb::kForWrite);
      if (e && (paper || dynamic_cast<OdDbShape*>(e.get()))) e->erase();
    }
  }
}

class PreR13Writer : public PreR13Test {
 protected:
  OdDbDatabasePtr read(const std::string& name) {
    std::filesystem::path p = corpus(name);
    if (p.extension() == ".dwg") return readDwg(readBytes(p));
    return readDxfFile(p);
  }
};

TEST_F(PreR13Writer, WrittenFilesReadBackAsTheR12FormOfTheDrawing) {
  REQUIRE_CORPUS();
  for (const char* name : kDrawings) {
    SCOPED_TRACE(name);
    if (!std::filesystem::exists(corpus(name))) continue;
    OdDbDatabasePtr db = read(name);
    ASSERT_FALSE(db.isNull());
    std::string dwg = dwg::preR13::writeR12Dwg(db.get());
    std::vector<std::uint8_t> bytes(dwg.begin(), dwg.end());
    OdDbDatabasePtr back;
    ASSERT_NO_THROW(back = readDwg(bytes)) << "the plain read checks CRCs and sentinels";
    // The same database as R12 DXF, read back: what R12 holds of it. A recovery finds in
    // the DWG file no more than in that DXF file.
    std::string dxfText = dxf::writeDxf(db.get(), OdDb::vAC12, 17);
    dxf::ReadRequest req;
    req.data = dxfText.data();
    req.size = dxfText.size();
    OdDbDatabasePtr r12 = dxf::readDxf(req);
    OdDbAuditInfo dwgAudit, dxfAudit;
    readDwg(bytes, &dwgAudit);
    req.audit = &dxfAudit;
    dxf::readDxf(req);
    EXPECT_LE(dwgAudit.numErrors(), dxfAudit.numErrors())
        << (dwgAudit.messages().empty() ? "" : dwgAudit.messages()[0].toUtf8());
    leaveOutWhatR12DwgDoesNotHold(*r12);
    DrawingComparison comparison(1e-12, [](const OdRxClass*, const std::string& field) {
      return field == "visibility";  // R12 DWG has no place for it
    });
    std::vector<std::string> diffs = comparison.run(*back, *r12);
    EXPECT_TRUE(diffs.empty()) << DrawingComparison::summary(diffs);
  }
}

TEST_F(PreR13Writer, TheFileHasTheLayoutOfAnR12Drawing) {
  OdDbDatabasePtr db = oddbCreateDatabase(true);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(1, 2, 3));
  line->setEndPoint(OdGePoint3d(4, 5, 6));
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(line);
  OdMemoryStream stream;
  db->writeFile(&stream, OdDb::kDwg, OdDb::vAC12, false, 16);
  std::vector<std::uint8_t> bytes(stream.length());
  stream.seek(0, OdDb::kSeekFromStart);
  stream.getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  ASSERT_GT(bytes.size(), 0x6CFu + 16);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "AC1009");
  EXPECT_EQ(bytes[0x11] | bytes[0x12] << 8, 205);
  EXPECT_EQ(bytes[0x14] | bytes[0x15] << 8, 0x6CF);  // entities start
  // The file ends with the check block's end sentinel.
  const std::uint8_t* end = dwg::preR13::sentinelBytes(dwg::preR13::Sentinel::CheckBlock);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(bytes[bytes.size() - 16 + i], static_cast<std::uint8_t>(~end[i]));
  OdDbDatabasePtr back = readDwg(bytes);
  std::vector<Space> spaces = spacesOf(*back);
  ASSERT_FALSE(spaces.empty());
  ASSERT_EQ(spaces[0].entities.size(), 1u);
  auto* l = dynamic_cast<OdDbLine*>(spaces[0].entities[0].get());
  ASSERT_TRUE(l);
  EXPECT_EQ(l->startPoint(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(l->endPoint(), OdGePoint3d(4, 5, 6));
}

}  // namespace
