// Proxies of classes the drawing does not name are written as proxy records
// (ACAD_PROXY_ENTITY / ACAD_PROXY_OBJECT) and read back with their data bits,
// the ids they reference and their data format.

#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/services/MyServices.h"

namespace {

const OdDbProxyData* proxyOf(const OdDbObject* o) {
  if (auto* e = dynamic_cast<const OdDbProxyEntity*>(o)) return e;
  return dynamic_cast<const OdDbProxyObject*>(o);
}

class DwgProxyWrite : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services_;
};

TEST_F(DwgProxyWrite, ProxiesOfUnnamedClassesReadBackWithTheirData) {
  const std::filesystem::path corpus(QV_CORPUS_DIR);
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus";
  struct Case {
    const char* drawing;
    std::uint64_t handle;
  };
  const Case cases[] = {{"example_r14.dxf", 0x640}, {"r14/Leader.dxf", 0x732}, {"r2.10/entities.dwg", 0}};
  for (const Case& c : cases) {
    OdDbDatabasePtr db = services_.readFile(OdString((corpus / c.drawing).string().c_str()));
    std::vector<OdDbObjectId> proxies;
    for (const OdDbObjectId& id : db->allObjectIds())
      if (OdDbObjectPtr o = id.openObject(); !o.isNull() && proxyOf(o.get()) &&
                                             (c.handle == 0 || id.getHandle().value() == c.handle))
        proxies.push_back(id);
    ASSERT_FALSE(proxies.empty()) << c.drawing;
    for (OdDb::DwgVersion version : {OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
      SCOPED_TRACE(std::string(c.drawing) + " as " + std::to_string(version));
      dwg::DwgLeftOut leftOut;
      std::vector<std::uint8_t> bytes = dwg::writeDwgDatabase(db.get(), version, &leftOut);
      OdDbDatabasePtr back = oddbCreateDatabase(false);
      dwg::readDwgDatabase(bytes, *back, nullptr);
      for (const OdDbObjectId& id : proxies) {
        OdDbObjectPtr mine = id.openObject();
        OdDbObjectPtr theirs = back->getOdDbObjectId(id.getHandle()).openObject();
        ASSERT_FALSE(theirs.isNull()) << id.getHandle().ascii().toUtf8();
        const OdDbProxyData* a = proxyOf(mine.get());
        const OdDbProxyData* b = proxyOf(theirs.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(mine->isA(), theirs->isA());
        EXPECT_EQ(a->dataSizeInBits(), b->dataSizeInBits());
        EXPECT_TRUE(a->data() == b->data());
        EXPECT_EQ(a->referencedIds().size(), b->referencedIds().size());
        for (std::size_t i = 0; i < a->referencedIds().size() && i < b->referencedIds().size(); ++i)
          EXPECT_EQ(a->referencedIds()[i].getHandle(), b->referencedIds()[i].getHandle());
        if (version >= OdDb::vAC15) {
          EXPECT_EQ(a->dataFormat(), b->dataFormat());
          EXPECT_EQ(a->originalDataIsDxf(), b->originalDataIsDxf());
        }
      }
    }
  }
}

}  // namespace
