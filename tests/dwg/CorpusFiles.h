/*
 * Reads whole files as raw bytes, with names looked up under QV_CORPUS_DIR, and lets a test skip
 * itself when that directory does not exist.
 */
#pragma once
// Corpus access shared by the DWG tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace dwgtest {

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> corpusFile(const char* name) {
  return readBytes(std::filesystem::path(QV_CORPUS_DIR) / name);
}

}  // namespace dwgtest

#define REQUIRE_CORPUS() \
  if (!std::filesystem::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << QV_CORPUS_DIR
