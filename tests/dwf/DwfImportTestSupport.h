#pragma once
// Runs the SDK's DWF importer on files and describes what it made.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"

namespace dwftest {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& p);
void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes);
std::filesystem::path corpus(const char* name);
std::filesystem::path scratchFile(const std::string& name);

struct Imported {
  OdDbDatabasePtr db;
  bool threw = false;
  std::string error;
  std::vector<std::string> warnings;
};

// Imports into a new database with default objects.
Imported importDwf(const std::filesystem::path& file, int layoutNumber = -1, bool preserveColorIndices = true);

// The layouts in tab order (Model first) and their block records.
std::vector<OdDbLayoutPtr> layouts(OdDbDatabase* db);
// Entities of a layout by class name without "OdDb" ("Line": 3, ...).
std::map<std::string, int> kinds(const OdDbLayoutPtr& layout);
std::vector<OdDbEntityPtr> entities(const OdDbLayoutPtr& layout);
// The non-empty layouts, sorted by name, joined by "~".
std::string nonEmptyListing(OdDbDatabase* db);

struct DwfRun : ::testing::Test {
  void SetUp() override { odInitialize(&services); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<MyServices> services;
};

}  // namespace dwftest

#define REQUIRE_DWF_CORPUS() \
  if (!std::filesystem::exists(dwftest::corpus(""))) GTEST_SKIP() << "no corpus"
