// Inventor block references as a drawing brings them: read as the import's own class.
#include <gtest/gtest.h>

#include <string>

#include "host/HostApi.h"
#include "plugin/ImportFront.h"
#include "plugin/ImportState.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"
#include "tests/import/TestFiles.h"

namespace {

// A drawing with one Inventor block reference to a block holding a line.
const char kInventorDrawing[] =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nACIDBLOCKREFERENCE\n"
    "  2\nAcIdBlockReference\n  3\nAcIdViewObj\n 90\n1\n280\n0\n281\n1\n"
    "  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  5\n20\n"
    "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\nB\n 70\n0\n"
    " 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nB\n  1\n\n  0\nLINE\n  5\n22\n"
    "100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n1.0\n 21\n1.0\n 31\n0.0\n  0\nENDBLK\n  5\n21\n100\nAcDbEntity\n"
    "  8\n0\n100\nAcDbBlockEnd\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
    "  0\nACIDBLOCKREFERENCE\n  5\n30\n100\nAcDbEntity\n  8\n0\n"
    "100\nAcDbBlockReference\n  2\nB\n 10\n1.0\n 20\n2.0\n 30\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Writes the file anew on each call, so both tests start from the same drawing and neither depends
// on the other.
std::string writeDrawing() {
  const std::string path = qvtest::freshFolder("inventor") + "inventor.dxf";
  qvtest::writeFile(path, kInventorDrawing);
  return path;
}

TEST(InventorBlockReference, ReadAsTheRegisteredClass) {
  const std::string path = writeDrawing();
  MyServices services;
  odInitialize(&services);
  // Must come before the read: the reader can make objects of this class only if it is registered
  // by then.
  OdIdBlockReference::rxInit();
  {
    // The database and all pointers into it live in this inner block, so they are gone before the
    // class is removed and the SDK stopped.
    OdDbDatabasePtr db = services.readFile(path.c_str());
    ASSERT_FALSE(db.isNull());
    OdSmartPtr<OdDbBlockTableRecord> model(db->getModelSpaceId().safeOpenObject());
    auto it = model->newIterator();
    ASSERT_FALSE(it->done());
    OdDbEntityPtr entity = it->entity();
    // Asks for the exact class, so a plain block reference or a proxy fails here. It is an ASSERT
    // because the next line treats the entity as this class.
    ASSERT_EQ(entity->isA(), OdIdBlockReference::desc());
    OdSmartPtr<OdIdBlockReference> ref(entity);
    // The values of groups 10, 20 and 30 of the reference in the ENTITIES section.
    EXPECT_EQ(ref->position(), OdGePoint3d(1.0, 2.0, 0.0));
    EXPECT_TRUE(ref->viewportId.isNull());  // not part of DXF
    OdSmartPtr<OdDbBlockTableRecord> block(ref->blockTableRecord().safeOpenObject());
    EXPECT_EQ(block->getName(), OdString("B"));
  }
  OdIdBlockReference::rxUninit();
  odUninitialize();
}

TEST(InventorBlockReference, CountsAsABlockReferenceInAScan) {
  db_clear();
  levels_reset();
  char report[256] = {};
  dwgRdStruct rec{};
  const std::string path = writeDrawing();
  // string::copy adds no closing null; the zeroed record and the byte left free supply it.
  path.copy(rec.file, sizeof rec.file - 1);
  // The first argument asks for a scan. The class is not registered here: the run does that itself
  // and takes it back, which the last check confirms.
  ASSERT_EQ(ImportDrawingFile(1, report, &rec), 1);
  // Row 8 counts block references and row 32 proxies, so the two checks together show that the
  // class was known when the file was read.
  EXPECT_EQ(ent_type_table[8].count, 1);
  EXPECT_EQ(ent_type_table[32].count, 0);  // not taken for a proxy
  EXPECT_EQ(OdIdBlockReference::desc(), nullptr);  // registered for the run only
}

}  // namespace
