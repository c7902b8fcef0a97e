/*
 * File helpers for the import tests: they locate the drawings to read, make empty folders, and
 * move whole files in and out of strings in binary mode, so line ends stay as they are.
 */
#include "tests/import/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Files.h"

namespace fs = std::filesystem;

namespace qvtest {

std::string sampleDrawing() { return std::string(QV_SOURCE_DIR) + "/samples/example_2000.dxf"; }

std::string freshFolder(const std::string& name) {
  fs::path dir = fs::path(GetTempDirectory()) / ("test-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string() + "/";
}

std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> corpusDxfFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code form makes a missing folder return the empty list instead of throwing.
  if (!fs::is_directory(QV_CORPUS_DIR, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(QV_CORPUS_DIR, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    // Lower case first, so ".DXF" is found as well.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".dxf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace qvtest
