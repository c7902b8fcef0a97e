// Reading speed of DWG files: the largest corpus drawing of each container
// family, read again and again (there is no DWG writer yet to make larger ones).
// Prints MB/s and objects/s of the container read (strict and recovering), of the
// objects made from a container already read (on one thread, and with records
// parsed on helper threads), and of the whole read into a database, and the peak
// memory of the process.
//
//   dwg_read_bench [CORPUS_DIR] [SECONDS_PER_FILE]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dwg/objects/DwgObjectDecoder.h"
#include "sdk/rx/OdRxSystemServices.h"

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

}  // namespace

int main(int argc, char** argv) {
  static OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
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
    Result container = repeat(seconds, [&] {
      dwg::DwgFile f;
      if (!dwg::readDwgContainer(bytes.data(), bytes.size(), dwg::DwgReadMode::Strict, f).ok)
        std::exit(1);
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
  }
  std::printf("files %.1f MB, peak memory %.1f MB\n", double(totalBytes) / (1024.0 * 1024.0),
              peakRssKb() / 1024.0);
  odUninitialize();
  return 0;
}
