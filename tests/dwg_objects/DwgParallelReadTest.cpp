// Records parsed on several threads must give the drawing that a parse on one
// thread gives: every object under the same handle, of the same class, with the
// same owner and the same described fields; block contents in the same order; the
// same census and the same recovery findings.

#include <sstream>

#include "sdk/db/OdDbAll.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"
#include "tests/support/DrawingCompare.h"

namespace {

using dwgotest::SdkTest;

struct Read {
  OdDbDatabasePtr db;
  OdDbAuditInfo audit;
};

class DwgParallelRead : public SdkTest {
 protected:
  // A recovery, so that every corpus file, damaged ones included, gives a drawing.
  static void read(const dwg::DwgFile& file, unsigned threads, Read& out) {
    out.db = oddbCreateDatabase(false);
    dwg::decodeDwgObjects(file, *out.db, &out.audit, threads);
  }
};

std::string hexOf(const OdDbObjectId& id) {
  return id.isNull() ? "null" : drawcmp::narrow(id.getHandle().ascii());
}

std::string idsOf(const OdDbObjectIdArray& ids) {
  std::string s;
  for (const OdDbObjectId& id : ids) s += hexOf(id) + " ";
  return s;
}

TEST_F(DwgParallelRead, EqualsTheReadOnOneThreadOnTheWholeCorpus) {
  REQUIRE_CORPUS();
  std::vector<std::string> files = dwgotest::corpusDwgFiles();
  ASSERT_FALSE(files.empty());
  std::size_t parallelFiles = 0;
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    dwg::DwgFile file;
    dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Recover, file);
    if (file.objectMap.size() >= 1024) ++parallelFiles;
    Read one, many;
    read(file, 1, one);
    read(file, 6, many);

    EXPECT_EQ(one.db->numObjects(), many.db->numObjects());
    EXPECT_EQ(one.audit.numErrors(), many.audit.numErrors());
    EXPECT_EQ(one.audit.messages(), many.audit.messages());
    drawcmp::Drawing a = drawcmp::drawingOf(*one.db), b = drawcmp::drawingOf(*many.db);
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.layouts, b.layouts);
    EXPECT_EQ(a.entityCounts, b.entityCounts);

    std::ostringstream differences;
    int differing = 0;
    for (const dwg::DwgObjectLocation& loc : file.objectMap) {
      OdDbObjectId ia = one.db->getOdDbObjectId(OdDbHandle(loc.handle), false);
      OdDbObjectId ib = many.db->getOdDbObjectId(OdDbHandle(loc.handle), false);
      OdDbObjectPtr oa = ia.isNull() ? OdDbObjectPtr() : ia.openObject();
      OdDbObjectPtr ob = ib.isNull() ? OdDbObjectPtr() : ib.openObject();
      std::string where = drawcmp::narrow(OdDbHandle(loc.handle).ascii());
      auto note = [&](const std::string& what, const std::string& va, const std::string& vb) {
        if (++differing <= 20)
          differences << where << " " << what << ": " << va << " / " << vb << "\n";
      };
      if (oa.isNull() || ob.isNull()) {
        if (oa.isNull() != ob.isNull())
          note("object", oa.isNull() ? "missing" : "there", ob.isNull() ? "missing" : "there");
        continue;
      }
      if (oa->isA() != ob->isA()) {
        note("class", drawcmp::narrow(oa->isA()->name()), drawcmp::narrow(ob->isA()->name()));
        continue;
      }
      if (hexOf(oa->ownerId()) != hexOf(ob->ownerId()))
        note("owner", hexOf(oa->ownerId()), hexOf(ob->ownerId()));
      if (hexOf(oa->extensionDictionary()) != hexOf(ob->extensionDictionary()))
        note("extension dictionary", hexOf(oa->extensionDictionary()),
             hexOf(ob->extensionDictionary()));
      drawcmp::fieldDifferences(*oa, *ob, 0.0, note);
      auto* ba = dynamic_cast<OdDbBlockTableRecord*>(oa.get());
      auto* bb = dynamic_cast<OdDbBlockTableRecord*>(ob.get());
      if (ba && bb && idsOf(ba->entityIds()) != idsOf(bb->entityIds()))
        note("block entities", idsOf(ba->entityIds()), idsOf(bb->entityIds()));
    }
    EXPECT_EQ(differing, 0) << differences.str();
  }
  // The corpus has drawings large enough to be parsed on several threads.
  EXPECT_GT(parallelFiles, 0u);
}

}  // namespace
