// Reading speed of DWG files: the largest corpus drawing of each container
// family, or a drawing of our own made large, read again and again.
// Prints MB/s and objects/s of the container read (strict and recovering), of the
// objects made from a container already read (on one thread, and with records
// parsed on helper threads), and of the whole read into a database, and the peak
// memory of the process.
//
//   dwg_read_bench [CORPUS_DIR] [SECONDS_PER_FILE]
//   dwg_read_bench --generate ENTITIES OUT_DIR   the DXF bench drawing written by our
//                                                 DWG writer as 2000, 2004 and 2007
//   dwg_read_bench --read FILE [SECONDS]         one DWG (peak memory of it alone)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchDrawing.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/objects/DwgObjectDecoder.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/rx/OdStreamBuf.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
}

long peakRssKb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

struct Result {
  double seconds = 0;
  std::size_t runs = 0;
  std::size_t objects = 0;
};

template <class Fn>
Result repeat(double minSeconds, Fn&& once) {
  using Clock = std::chrono::steady_clock;
  Result r;
  auto start = Clock::now();
  do {
    r.objects += once();
    ++r.runs;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  } while (r.seconds < minSeconds);
  return r;
}

void print(const char* what, const fs::path& file, std::size_t bytes, const Result& r) {
  double mb = double(bytes) * double(r.runs) / (1024.0 * 1024.0);
  std::printf("%-10s %-28s %8.1f MB/s %12.0f objects/s  (%zu runs, %.2f s)\n", what,
              file.filename().c_str(), mb / r.seconds, double(r.objects) / r.seconds, r.runs,
              r.seconds);
}

// Every way of reading one file; false when it is no readable DWG.
bool benchFile(const fs::path& p, const std::vector<std::uint8_t>& bytes, double seconds) {
  {
    dwg::DwgFile f;
    if (!dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, f).ok) {
      std::fprintf(stderr, "%s: not a readable DWG\n", p.c_str());
      return false;
    }
  }
  Result container = repeat(seconds, [&] {
    dwg::DwgFile f;
    dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, f);
    return f.objectMap.size();
  });
  print("container", p, bytes.size(), container);
  Result recover = repeat(seconds, [&] {
    dwg::DwgFile f;
    dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Recover, f);
    return f.objectMap.size();
  });
  print("recover", p, bytes.size(), recover);
  // The objects alone, from a container read once: on the calling thread only
  // (as the reader does), and with records parsed ahead on helper threads.
  dwg::DwgFile file;
  dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, file);
  for (unsigned threads : {1u, 0u}) {
    Result decode = repeat(seconds, [&] {
      OdDbDatabasePtr db = oddbCreateDatabase(false);
      dwg::decodeDwgObjects(file, *db, nullptr, threads);
      return db->numObjects();
    });
    print(threads == 1 ? "objects-1" : "objects-N", p, bytes.size(), decode);
  }
  Result database = repeat(seconds, [&] {
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    dwg::readDwgDatabase(bytes, *db, nullptr);
    return db->numObjects();
  });
  print("database", p, bytes.size(), database);
  return true;
}

// The bench drawing as DXF, read, then written as DWG in the releases the
// writer knows.
int generate(std::size_t entities, const fs::path& dir) {
  fs::create_directories(dir);
  const fs::path dxfPath = dir / "bench.dxf";
  BenchDrawingStats stats = writeBenchDrawing(dxfPath.string(), entities);
  std::vector<std::uint8_t> dxfBytes = readFileBytes(dxfPath);
  dxf::ReadRequest req;
  req.data = reinterpret_cast<const char*>(dxfBytes.data());
  req.size = dxfBytes.size();
  OdDbDatabasePtr db = dxf::readDxf(req);
  std::printf("%s: %zu entities, %.1f MB\n", dxfPath.c_str(), stats.entities, stats.bytes / 1e6);
  const std::pair<const char*, OdDb::DwgVersion> releases[] = {
      {"2000", OdDb::vAC15}, {"2004", OdDb::vAC18}, {"2007", OdDb::vAC21}};
  for (const auto& [name, version] : releases) {
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    db->writeFile(out.get(), OdDb::kDwg, version);
    const fs::path dwgPath = dir / (std::string("bench_") + name + ".dwg");
    std::ofstream file(dwgPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out->data().data()),
               std::streamsize(out->data().size()));
    if (!file) throw std::runtime_error("cannot write " + dwgPath.string());
    std::printf("%s: %.1f MB\n", dwgPath.c_str(), out->data().size() / 1e6);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  int rc = 0;
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "--generate" && argc > 3) {
      rc = generate(std::strtoul(argv[2], nullptr, 10), argv[3]);
    } else if (mode == "--read" && argc > 2) {
      fs::path p = argv[2];
      std::vector<std::uint8_t> bytes = readFileBytes(p);
      rc = benchFile(p, bytes, argc > 3 ? std::atof(argv[3]) : 2.0) ? 0 : 1;
      std::printf("file %.1f MB, peak memory %.1f MB\n", double(bytes.size()) / (1024.0 * 1024.0),
                  peakRssKb() / 1024.0);
    } else {
      fs::path corpus = argc > 1 ? fs::path(argv[1]) : fs::path(QV_CORPUS_DIR);
      double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
      const char* files[] = {"example_r13.dwg",  "example_2000.dwg", "2004/material.dwg",
                             "example_2007.dwg", "example_2010.dwg", "2018/Dynblocks.dwg"};
      std::size_t totalBytes = 0;
      for (const char* name : files) {
        fs::path p = corpus / name;
        std::vector<std::uint8_t> bytes = readFileBytes(p);
        if (bytes.empty()) {
          std::fprintf(stderr, "skipped %s (not found)\n", p.c_str());
          continue;
        }
        totalBytes += bytes.size();
        if (!benchFile(p, bytes, seconds)) rc = 1;
      }
      std::printf("files %.1f MB, peak memory %.1f MB\n", double(totalBytes) / (1024.0 * 1024.0),
                  peakRssKb() / 1024.0);
    }
  } catch (const OdError& e) {
    std::fprintf(stderr, "dwg_read_bench: %s\n", e.description().toUtf8().c_str());
    rc = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dwg_read_bench: %s\n", e.what());
    rc = 1;
  }
  odUninitialize();
  return rc;
}
