// Proxies of classes a drawing names, between DWG and DXF: a DXF proxy record
// names its class by its number in CLASSES and holds its data as the DWG
// record does (from 2007 in two parts); written as DXF, such a proxy reads back
// as the same proxy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdWrFileBuf.h"
#include "tests/dxf_write/EzdxfAudit.h"
#include "tests/support/ProxyCompare.h"

namespace fs = std::filesystem;

namespace {

std::vector<OdDbObjectId> namedProxies(OdDbDatabase* db) {
  std::vector<OdDbObjectId> out;
  for (const OdDbObjectId& id : db->allObjectIds())
    if (OdDbObjectPtr o = id.openObject(); const OdDbProxyData* p = proxycmp::proxyOf(o.get()))
      if (!p->originalDxfName().isEmpty() && p->proxyClassId() >= 500) out.push_back(id);
  return out;
}

// Each proxy against the object of its handle in `other`: the differences, by handle.
std::string proxyDifferences(const std::vector<OdDbObjectId>& proxies, OdDbDatabase* other) {
  std::string out;
  for (const OdDbObjectId& id : proxies) {
    OdDbObjectPtr mine = id.openObject(), theirs = other->getOdDbObjectId(id.getHandle()).openObject();
    const std::string where = "\n" + id.getHandle().ascii().toUtf8() + ":";
    if (theirs.isNull() || theirs->isA() != mine->isA()) {
      out += where + " not read as such";
      continue;
    }
    for (const std::string& d : proxycmp::differences(*proxycmp::proxyOf(mine.get()), *proxycmp::proxyOf(theirs.get())))
      out += where + " " + d;
  }
  return out;
}

class NamedProxies : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&svcs_);
    dir_ = ::testing::TempDir() + "qv_named_proxies_" + std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    odUninitialize();
    fs::remove_all(dir_);
  }
  OdDbDatabasePtr read(const char* drawing) {
    return svcs_.readFile(OdString((std::string(QV_CORPUS_DIR) + "/" + drawing).c_str()));
  }
  OdStaticRxObject<MyServices> svcs_;
  std::string dir_;
};

// The map display-management objects, stored as proxy records in the DXF file and as their
// class's records in the DWG file of the same drawing; one holds strings.
TEST_F(NamedProxies, ADxfProxyRecordIsTheProxyItsDwgTwinHolds) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  OdDbDatabasePtr dwg = read("2010/gh209_1.dwg"), dxf = read("2010/gh209_1.dxf");
  ASSERT_FALSE(dwg.isNull());
  ASSERT_FALSE(dxf.isNull());
  const std::vector<OdDbObjectId> proxies = namedProxies(dwg.get());
  ASSERT_EQ(proxies.size(), 3u);
  EXPECT_EQ(proxyDifferences(proxies, dxf.get()), "");
}

TEST_F(NamedProxies, ProxiesOfNamedClassesWrittenAsDxfReadBackTheSame) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  for (const char* drawing : {"2010/gh209_1.dwg", "2018/Constraints.dwg", "2000/PolyLine2D.dwg"}) {
    OdDbDatabasePtr db = read(drawing);
    ASSERT_FALSE(db.isNull()) << drawing;
    const std::vector<OdDbObjectId> proxies = namedProxies(db.get());
    ASSERT_FALSE(proxies.empty()) << drawing;
    for (OdDb::DwgVersion v : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
      SCOPED_TRACE(std::string(drawing) + " as DXF " + std::to_string(static_cast<int>(v)));
      const std::string path = dir_ + "proxies_" + std::to_string(static_cast<int>(v)) + ".dxf";
      {
        OdWrFileBuf file(OdString(path.c_str()));
        db->writeFile(&file, OdDb::kDxf, v, false, 16);
        file.close();
      }
      const std::string audit = ezdxfAudit(path);
      if (audit.rfind("no-ezdxf", 0) != 0) EXPECT_NE(audit.find("audit 0 "), std::string::npos) << audit.substr(0, 2000);
      OdDbDatabasePtr back = svcs_.readFile(OdString(path.c_str()));
      ASSERT_FALSE(back.isNull());
      EXPECT_EQ(proxyDifferences(proxies, back.get()), "");
    }
  }
}

}  // namespace
