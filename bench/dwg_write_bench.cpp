// Writing and reading DWG: the 300,000-entity benchmark drawing (written as DXF, read once)
// is written as DWG of each release the writer makes and read back, printing MB/s and
// objects per second both ways. Usage: dwg_write_bench [entities] [folder to keep the files]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchDrawing.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/MyServices.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One DWG release to measure; the name labels the output row and goes into the kept file's name,
// such as bench_R13.dwg.
struct Release {
  OdDb::DwgVersion version;
  const char* name;
};
const Release kReleases[] = {{OdDb::vAC13, "R13"}, {OdDb::vAC14, "R14"}, {OdDb::vAC15, "2000"},
                             {OdDb::vAC18, "2004"}, {OdDb::vAC21, "2007"}};

}  // namespace

int main(int argc, char** argv) {
  // An argument that is not a number gives 0, and so a drawing without entities.
  std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300000;
  std::string keep = argc > 2 ? argv[2] : "";
  // The process id keeps runs at the same time from writing over each other's drawing.
  std::string dxfPath = "/tmp/qv_dwgw_bench_" + std::to_string(::getpid()) + ".dxf";
  BenchDrawingStats stats;
  try {
    // Done before odInitialize, so a failure can return at once with nothing to shut down.
    stats = writeBenchDrawing(dxfPath, count);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dwg_write_bench: %s\n", e.what());
    return 1;
  }
  int rc = 0;
  OdStaticRxObject<MyServices> svcs;
  odInitialize(&svcs);
  try {
    OdDbDatabasePtr db = svcs.readFile(dxfPath.c_str());
    std::remove(dxfPath.c_str());
    // Counts all the database's objects, table records included, so it exceeds the entity count.
    // Both the write and the read rate are based on it.
    const double objects = static_cast<double>(db->allObjectIds().size());
    std::printf("drawing: %zu entities, %.0f objects (from a %.1f MB DXF)\n", stats.entities, objects,
                stats.bytes / 1e6);
    for (const Release& r : kReleases) {
      OdMemoryStreamPtr out = OdMemoryStream::createNew();
      // Only writeFile lies between the clock readings; creating the stream is left out.
      auto t0 = std::chrono::steady_clock::now();
      db->writeFile(out.get(), OdDb::kDwg, r.version);
      double writeSeconds = secondsSince(t0);
      const std::vector<OdUInt8>& bytes = out->data();
      double mb = bytes.size() / 1e6;
      // Each release is read into a fresh database, created before the clock restarts so that its
      // setup is not timed.
      OdDbDatabasePtr back = oddbCreateDatabase(false);
      t0 = std::chrono::steady_clock::now();
      dwg::readDwgDatabase(bytes, *back, nullptr);
      double readSeconds = secondsSince(t0);
      std::printf("%-4s %6.1f MB  write %.3f s %6.1f MB/s %5.2f M objects/s  read %.3f s %6.1f MB/s %5.2f M objects/s\n",
                  r.name, mb, writeSeconds, mb / writeSeconds, objects / writeSeconds / 1e6, readSeconds,
                  mb / readSeconds, objects / readSeconds / 1e6);
      // Saved after both measurements, so disk speed does not enter the figures.
      if (!keep.empty()) {
        std::ofstream file(keep + "/bench_" + r.name + ".dwg", std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      }
    }
  } catch (const OdError& e) {
    // An error ends the loop, so later releases are not measured, but the shutdown below still
    // runs.
    std::fprintf(stderr, "dwg_write_bench: %s\n", e.description().toUtf8().c_str());
    rc = 1;
  }
  // The databases and streams are local to the try block and so are released before this shutdown.
  odUninitialize();
  return rc;
}
