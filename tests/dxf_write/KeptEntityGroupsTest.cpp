// Entities of a class without a stand-in whose fields the readers keep as groups (a
// subdivision mesh) are written to DXF as records of their own class, with those groups, and
// read back as they were: ezdxf sees them by their class, and our reader keeps the same groups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "sdk/db/OdDbAll.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdWrFileBuf.h"
#include "tests/dxf_write/EzdxfAudit.h"
#include "tests/support/DxfGroupsCompare.h"

namespace fs = std::filesystem;

namespace {

// The proxies kept as groups, by handle.
std::map<std::uint64_t, OdDbObjectPtr> keptProxies(OdDbDatabase* db) {
  std::map<std::uint64_t, OdDbObjectPtr> out;
  for (const OdDbObjectId& id : db->allObjectIds())
    if (OdDbObjectPtr o = id.openObject(); oddbProxyKeptAsDxfGroups(o.get()))
      out[id.getHandle().value()] = o;
  return out;
}

class KeptEntityGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&svcs_);
    dir_ = ::testing::TempDir() + "qv_kept_entities_" + std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    odUninitialize();
    fs::remove_all(dir_);
  }
  OdStaticRxObject<MyServices> svcs_;
  std::string dir_;
};

TEST_F(KeptEntityGroups, SubdivisionMeshesWriteAsTheirOwnRecords) {
  const std::string corpus = QV_CORPUS_DIR;
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus";
  for (const char* drawing : {"2004/Surface.dwg", "2004/Surface.dxf"}) {
    OdDbDatabasePtr db = svcs_.readFile(OdString((corpus + "/" + drawing).c_str()));
    ASSERT_FALSE(db.isNull()) << drawing;
    const std::map<std::uint64_t, OdDbObjectPtr> meshes = keptProxies(db.get());
    ASSERT_EQ(meshes.size(), 2u) << drawing;
    // The meshes alone: the drawing's other entities have tests of their own.
    for (const OdDbObjectId& id : db->allObjectIds())
      if (OdDbEntityPtr e = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
          !e.isNull() && !meshes.count(id.getHandle().value()))
        e->erase();
    for (OdDb::DwgVersion v : {OdDb::vAC13, OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
      SCOPED_TRACE(std::string(drawing) + " as DXF " + std::to_string(static_cast<int>(v)));
      const std::string path = dir_ + "surface_" + std::to_string(static_cast<int>(v)) + ".dxf";
      {
        OdWrFileBuf file(OdString(path.c_str()));
        db->writeFile(&file, OdDb::kDxf, v, false, 16);
        file.close();
      }
      const std::string audit = ezdxfAudit(path);
      if (audit.rfind("no-ezdxf", 0) != 0) {
        EXPECT_NE(audit.find("audit 0 "), std::string::npos) << audit.substr(0, 2000);
        std::size_t seen = 0;
        for (std::size_t at = audit.find("entity model MESH "); at != std::string::npos;
             at = audit.find("entity model MESH ", at + 1))
          ++seen;
        EXPECT_EQ(seen, 2u) << audit.substr(0, 2000);
      }
      OdDbDatabasePtr back = svcs_.readFile(OdString(path.c_str()));
      ASSERT_FALSE(back.isNull());
      const std::map<std::uint64_t, OdDbObjectPtr> read = keptProxies(back.get());
      ASSERT_EQ(read.size(), meshes.size());
      for (const auto& [h, mesh] : meshes) {
        auto it = read.find(h);
        ASSERT_NE(it, read.end()) << std::hex << h;
        auto* mine = static_cast<const OdDbProxyEntity*>(mesh.get());
        auto* theirs = static_cast<const OdDbProxyEntity*>(it->second.get());
        EXPECT_EQ(theirs->originalDxfName(), mine->originalDxfName());
        // The CLASSES section (from R13 on) names the class.
        EXPECT_EQ(theirs->originalClassName(), mine->originalClassName());
        EXPECT_EQ(theirs->proxyGraphics().size(), mine->proxyGraphics().size());
        EXPECT_EQ(groupcmp::firstDifference(mine->unhandledDxfGroups(),
                                            theirs->unhandledDxfGroups(), "written", "read", 1e-12),
                  "")
            << std::hex << h;
      }
    }
  }
}

}  // namespace
