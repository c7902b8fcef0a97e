#pragma once
// What the object decoder tests share: the corpus DWG files of the releases
// the decoder reads, a running SDK, and a drawing read through the container
// and the decoder.

#include <gtest/gtest.h>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/objects/DwgObjectDecoder.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/OdDbAuditInfo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dwgotest {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::filesystem::path corpus(const std::string& relative) {
  return std::filesystem::path(QV_CORPUS_DIR) / relative;
}

// Every DWG of the corpus whose release is R13 to 2018, relative to the corpus.
inline std::vector<std::string> corpusDwgFiles() {
  std::vector<std::string> out;
  std::filesystem::path root(QV_CORPUS_DIR);
  if (!std::filesystem::exists(root))
    return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() != ".dwg")
      continue;
    std::vector<std::uint8_t> head = readBytes(e.path());
    head.resize(std::min<std::size_t>(head.size(), 6));
    std::string magic(head.begin(), head.end());
    if (dwg::dwgVersionFromMagic(magic) != dwg::DwgVersion::Unknown)
      out.push_back(std::filesystem::relative(e.path(), root).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The SDK runs for the life of each test.
class SdkTest : public ::testing::Test {
protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

  // Reads the container, then the objects; audit null is a plain read.
  OdDbDatabasePtr decode(const std::vector<std::uint8_t>& bytes, OdDbAuditInfo* audit = nullptr) {
    dwg::DwgFile file;
    dwg::DwgContainerResult r = dwg::readDwgContainer(bytes.data(), bytes.size(),
                                                       audit ? dwg::DwgReadMode::Recover : dwg::DwgReadMode::Strict, file);
    EXPECT_TRUE(r.ok) << r.error;
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    dwg::decodeDwgObjects(file, *db, audit);
    return db;
  }

  // A DXF drawing (the twin of a DWG), read plainly.
  OdDbDatabasePtr readDxfFile(const std::filesystem::path& p) {
    std::vector<std::uint8_t> bytes = readBytes(p);
    dxf::ReadRequest req;
    req.data = reinterpret_cast<const char*>(bytes.data());
    req.size = bytes.size();
    return dxf::readDxf(req);
  }

private:
  OdStaticRxObject<OdRxSystemServices> m_services;
};

} // namespace dwgotest

#define REQUIRE_CORPUS()                                                                                               \
  if (!std::filesystem::exists(QV_CORPUS_DIR))                                                                         \
  GTEST_SKIP() << "no corpus at " << QV_CORPUS_DIR
