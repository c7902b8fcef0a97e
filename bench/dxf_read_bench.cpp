// Reading speed of the DXF reader: writes a large drawing (about 60 MB, 300,000 entities of
// mixed types), reads it into a database through the services, and prints the throughput and
// the process's peak memory. Usage: dxf_read_bench [entities] [file], or
// dxf_read_bench --read FILE to time the reading of a drawing written before.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/BenchDrawing.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"

namespace {

// Peak resident memory of the process so far, in bytes (from /proc, as ru_maxrss only grows).
long peakRss() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss * 1024;
}

long currentRss() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) * 1024;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool readOnly = argc > 2 && std::string(argv[1]) == "--read";
  std::size_t count = argc > 1 && !readOnly ? std::strtoul(argv[1], nullptr, 10) : 300000;
  std::string path = argc > 2 ? argv[2] : "/tmp/qv_bench_" + std::to_string(::getpid()) + ".dxf";
  BenchDrawingStats stats;
  try {
    if (readOnly) {
      std::ifstream in(path, std::ios::binary | std::ios::ate);
      if (!in) throw std::runtime_error("cannot open " + path);
      stats.bytes = static_cast<std::size_t>(in.tellg());
    } else {
      stats = writeBenchDrawing(path, count);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dxf_read_bench: %s\n", e.what());
    return 1;
  }
  double mb = stats.bytes / 1e6;
  if (readOnly) std::printf("drawing: %s, %.1f MB\n", path.c_str(), mb);
  else std::printf("drawing: %s, %.1f MB, %zu entities\n", path.c_str(), mb, stats.entities);

  int rc = 0;
  {
    OdStaticRxObject<MyServices> svcs;
    odInitialize(&svcs);
    try {
      long before = currentRss();
      auto t0 = std::chrono::steady_clock::now();
      OdDbDatabasePtr db = svcs.readFile(path.c_str());
      auto t1 = std::chrono::steady_clock::now();
      double seconds = std::chrono::duration<double>(t1 - t0).count();
      long peak = peakRss();
      long after = currentRss();
      std::printf("read: %.3f s, %.1f MB/s (target 200)\n", seconds, mb / seconds);
      std::printf("peak memory: %.1f MB (%.2f x file size, target <= 2; %.1f MB before reading, "
                  "%.1f MB held by the database)\n",
                  peak / 1e6, peak / 1e6 / mb, before / 1e6, (after - before) / 1e6);
      db.release();
    } catch (const OdError& e) {
      std::fprintf(stderr, "dxf_read_bench: %s\n", e.description().toUtf8().c_str());
      rc = 1;
    }
    odUninitialize();
  }
  if (argc <= 2 && !readOnly) std::remove(path.c_str());
  return rc;
}
