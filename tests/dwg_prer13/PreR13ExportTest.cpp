// The export writes R12 DWG: host databases made by importing corpus drawings, exported by
// qvhost as R12 DWG and as R12 DXF in one session, give the same drawing when both files are
// read back (the DXF file is the R12 form of the same host entities).

#include <unistd.h>

#include "tests/dwg_prer13/PreR13Compare.h"

namespace {

using namespace prer13test;

class PreR13Export : public PreR13Test {};

TEST_F(PreR13Export, HostDatabaseWrittenAsR12DwgEqualsItsR12Dxf) {
  REQUIRE_CORPUS();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qv-r12-export-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const char* drawing :
       {"r11/entities-2d.dwg", "r2.6/dim.dwg", "example_2000.dxf", "2000/Line.dwg"}) {
    SCOPED_TRACE(drawing);
    const std::filesystem::path dwgOut = dir / "out.dwg", dxfOut = dir / "out.dxf";
    std::string command = std::string("'") + QV_BIN_DIR + "/qvhost' import '" +
                          corpus(drawing).string() + "' export '" + dwgOut.string() +
                          "' --release R12 export '" + dxfOut.string() +
                          "' --release R12 >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    OdDbDatabasePtr dwgDb;
    ASSERT_NO_THROW(dwgDb = readDwg(readBytes(dwgOut)));
    OdDbDatabasePtr dxfDb = readDxfFile(dxfOut);
    ASSERT_FALSE(dxfDb.isNull());
    DrawingComparison comparison(1e-12, [](const OdRxClass* cls, const std::string& field) {
      // R12 DWG has no place for an entity's invisibility, and keeps 47 characters of a
      // linetype's description (the export's CENTER and PHANTOM have 48).
      return field == "visibility" ||
             (cls == OdDbLinetypeTableRecord::desc() && field == "comments");
    });
    std::vector<std::string> diffs = comparison.run(*dwgDb, *dxfDb);
    EXPECT_TRUE(diffs.empty()) << DrawingComparison::summary(diffs);
    EXPECT_FALSE(spacesOf(*dwgDb).empty());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
