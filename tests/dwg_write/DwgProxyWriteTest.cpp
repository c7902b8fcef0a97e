// Proxies are written as proxy records (ACAD_PROXY_ENTITY / ACAD_PROXY_OBJECT)
// and read back with their data bits, the ids they reference and their data
// format; a proxy of a class the drawing names also with that class (its entry
// in the class section).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbProxy.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/services/MyServices.h"
#include "tests/support/ProxyCompare.h"

namespace {

using proxycmp::proxyOf;

// The data bits, the ids referenced and (from 2000, where the record says so) the data's format;
// with the class's names and flags when the proxy's class is named.
void expectSame(const OdDbProxyData& a, const OdDbProxyData& b, OdDb::DwgVersion version, bool named) {
  EXPECT_EQ(proxycmp::joined(proxycmp::differences(a, b, {named, version >= OdDb::vAC15})), "");
}

// Reads the file and calls `check` with each proxy and the object of its handle read back,
// when that is a proxy of the same kind.
template <class Check>
void forEachReadBack(const std::vector<std::uint8_t>& bytes, const std::vector<OdDbObjectId>& proxies, Check check) {
  OdDbDatabasePtr back = oddbCreateDatabase(false);
  dwg::readDwgDatabase(bytes, *back, nullptr);
  for (const OdDbObjectId& id : proxies) {
    OdDbObjectPtr mine = id.openObject(), theirs = back->getOdDbObjectId(id.getHandle()).openObject();
    EXPECT_FALSE(theirs.isNull()) << id.getHandle().ascii().toUtf8();
    if (theirs.isNull()) continue;
    EXPECT_EQ(mine->isA(), theirs->isA());
    if (mine->isA() == theirs->isA()) check(*mine, *proxyOf(mine.get()), *theirs, *proxyOf(theirs.get()));
  }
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
      forEachReadBack(bytes, proxies, [&](const OdDbObject&, const OdDbProxyData& a, const OdDbObject&,
                                          const OdDbProxyData& b) { expectSame(a, b, version, false); });
    }
  }
}

// Proxies of named classes: objects whose class's recipe declines their layout
// (or that have none), read from DWG as their class's record bits, or from a
// DXF proxy record naming its class.
TEST_F(DwgProxyWrite, ProxiesOfNamedClassesReadBackAsTheSameProxies) {
  const std::filesystem::path corpus(QV_CORPUS_DIR);
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus";
  struct Case {
    const char* drawing;
    const char* dxfName;       // one of the proxies' classes
    OdDb::DwgVersion release;  // the release their data is in
    // Their data holds strings (of 2007 on, in their records' string stream): written
    // from 2007 only, left out of files of earlier releases.
    bool strings;
  };
  const Case cases[] = {{"2018/Constraints.dwg", "ACDBASSOCNETWORK", OdDb::vAC27, true},
                        {"2018/Constraints.dwg", "ACDBASSOC2DCONSTRAINTGROUP", OdDb::vAC27, true},
                        {"2010/gh209_1.dwg", "DMMAPMANAGER", OdDb::vAC24, false},
                        {"2010/gh209_1.dwg", "DMSTYLECATEGORY", OdDb::vAC24, true},
                        {"2010/gh209_1.dxf", "DMSTYLECATEGORY", OdDb::vAC24, true},
                        {"2000/PolyLine2D.dwg", "LAYOUTPRINTCONFIG", OdDb::vAC15, false}};
  for (const Case& c : cases) {
    OdDbDatabasePtr db = services_.readFile(OdString((corpus / c.drawing).string().c_str()));
    std::vector<OdDbObjectId> proxies;
    for (const OdDbObjectId& id : db->allObjectIds())
      if (OdDbObjectPtr o = id.openObject(); !o.isNull() && proxyOf(o.get()) &&
                                             proxyOf(o.get())->originalDxfName() == OdString(c.dxfName))
        proxies.push_back(id);
    ASSERT_FALSE(proxies.empty()) << c.drawing << " " << c.dxfName;
    OdDbObjectPtr firstObject = proxies.front().openObject();
    const OdDbProxyData* first = proxyOf(firstObject.get());
    EXPECT_EQ(first->dataFormat() & 0xFFFF, c.release) << c.drawing << " " << c.dxfName;
    // Data of 2007 on ends in the flag of its string stream.
    const OdInt32 bits = first->dataSizeInBits();
    ASSERT_GT(bits, 0);
    if (c.release >= OdDb::vAC21)
      EXPECT_EQ((first->data()[static_cast<unsigned>((bits - 1) / 8)] >> (7 - (bits - 1) % 8)) & 1, c.strings ? 1 : 0);
    for (OdDb::DwgVersion version : {OdDb::vAC13, OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
      SCOPED_TRACE(std::string(c.drawing) + " " + c.dxfName + " as " + std::to_string(version));
      dwg::DwgLeftOut leftOut;
      std::vector<std::uint8_t> bytes = dwg::writeDwgDatabase(db.get(), version, &leftOut);
      const bool written = !c.strings || version >= OdDb::vAC21;
      for (const OdDbObjectId& id : proxies)
        EXPECT_EQ(std::count(leftOut.handles.begin(), leftOut.handles.end(), id.getHandle().value()), written ? 0 : 1);
      if (!written) {
        EXPECT_NE(leftOut.classes[c.dxfName].reason.find("strings of 2007 on"), std::string::npos);
        continue;
      }
      // The class section lists the class as the drawing had it, marked as one not at hand.
      dwg::DwgFile file;
      ASSERT_TRUE(dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file).ok);
      const dwg::DwgClassDef* cls = nullptr;
      for (const dwg::DwgClassDef& d : file.classes)
        if (d.dxfName == first->originalDxfName().c_str()) cls = &d;
      ASSERT_NE(cls, nullptr);
      EXPECT_EQ(cls->proxyFlags, first->proxyFlags());
      EXPECT_TRUE(cls->wasProxy);
      EXPECT_EQ(cls->isEntity(), firstObject->isKindOf(OdDbEntity::desc()));

      forEachReadBack(bytes, proxies, [&](const OdDbObject& mine, const OdDbProxyData& a, const OdDbObject& theirs,
                                          const OdDbProxyData& b) {
        EXPECT_EQ(theirs.ownerId().getHandle(), mine.ownerId().getHandle());
        EXPECT_EQ(b.proxyClassId(), cls->number);
        expectSame(a, b, version, true);
      });
    }
  }
}

}  // namespace
