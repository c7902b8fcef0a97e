// Whole imports through the host program: a small DXF written by the test, and every
// drawing of the corpus.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("qv-import-convert-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

int runImport(const fs::path& drawing, const fs::path& json) {
  const std::string command = std::string("'") + QV_BIN_DIR + "/qvhost' import '" +
                              drawing.string() + "' --json '" + json.string() +
                              "' >/dev/null 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using Segment = std::array<double, 6>;

// Every pair of points named first and second (as "start" and "end") in the JSON.
std::vector<Segment> segments(const std::string& json, const char* first, const char* second) {
  const std::string number = "(-?[0-9.eE+-]+)";
  const std::string point = "\\[" + number + "," + number + "," + number + "\\]";
  const std::regex re(std::string("\"") + first + "\":" + point + ",\"" + second + "\":" + point);
  std::vector<Segment> out;
  for (std::sregex_iterator it(json.begin(), json.end(), re), end; it != end; ++it) {
    Segment s;
    for (int k = 0; k < 6; ++k) s[static_cast<size_t>(k)] = std::stod((*it)[k + 1]);
    out.push_back(s);
  }
  return out;
}

bool hasSegment(const std::vector<Segment>& list, const Segment& want) {
  for (const Segment& s : list) {
    double d = 0;
    for (size_t k = 0; k < 6; ++k) d = std::max(d, std::fabs(s[k] - want[k]));
    if (d < 1e-9) return true;
  }
  return false;
}

int count(const std::string& json, const char* kind) {
  std::smatch m;
  const std::regex re(std::string("\"") + kind + "\":(\\d+)");
  return std::regex_search(json, m, re) ? std::stoi(m[1]) : -1;
}

// A DXF of entities only, as small programs write them: a line, a circle, an arc seen
// from below (its centre and angles in object coordinates), a light-weight polyline with
// a bulge and a block inserted twice, once mirrored.
const char* const kDrawing =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nPEG\n70\n0\n10\n1.0\n20\n0.0\n30\n0.0\n3\nPEG\n"
    "0\nLINE\n8\n0\n10\n1.0\n20\n0.0\n30\n0.0\n11\n3.0\n21\n0.0\n31\n0.0\n"
    "0\nENDBLK\n8\n0\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n10.0\n21\n0.0\n31\n0.0\n"
    "0\nCIRCLE\n8\n0\n10\n5.0\n20\n5.0\n30\n0.0\n40\n2.0\n"
    "0\nARC\n8\n0\n10\n5.0\n20\n0.0\n30\n0.0\n40\n1.0\n50\n0.0\n51\n90.0\n"
    "210\n0.0\n220\n0.0\n230\n-1.0\n"
    "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n0.0\n20\n20.0\n42\n1.0\n10\n10.0\n20\n20.0\n"
    "10\n10.0\n20\n30.0\n"
    "0\nINSERT\n8\n0\n2\nPEG\n10\n100.0\n20\n0.0\n30\n0.0\n"
    "0\nINSERT\n8\n0\n2\nPEG\n10\n200.0\n20\n0.0\n30\n0.0\n41\n-1.0\n50\n90.0\n"
    "0\nENDSEC\n0\nEOF\n";

TEST(ImportRun, SmallDxfGivesItsEntities) {
  const fs::path drawing = scratch("small.dxf"), json = scratch("small.json");
  std::ofstream(drawing) << kDrawing;
  ASSERT_EQ(runImport(drawing, json), 0);
  const std::string out = slurp(json);
  EXPECT_EQ(count(out, "line"), 4);  // the line, the polyline's straight segment, two pegs
  EXPECT_EQ(count(out, "arc"), 3);   // the circle, the arc, the bulge
  // The arc seen from below starts at world (-6, 0, 0) and ends at (-5, 1, 0).
  EXPECT_TRUE(hasSegment(segments(out, "startPoint", "endPoint"), {-6, 0, 0, -5, 1, 0})) << out;
  // The pegs: moved to 100 (base point 1 subtracted), and mirrored then turned at 200.
  const std::vector<Segment> lines = segments(out, "start", "end");
  EXPECT_TRUE(hasSegment(lines, {100, 0, 0, 102, 0, 0})) << out;
  EXPECT_TRUE(hasSegment(lines, {200, 0, 0, 200, -2, 0})) << out;
  fs::remove_all(drawing.parent_path());
}

// Every drawing of the corpus, DWG of every release and DXF, imports to the end.
TEST(ImportRun, EveryCorpusDrawingEndsWithStatusZero) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  const fs::path json = scratch("corpus.json");
  for (const auto& file : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    const std::string ext = file.path().extension().string();
    if (ext != ".dxf" && ext != ".dwg" && ext != ".dxfb") continue;
    SCOPED_TRACE(file.path().string());
    const int status = runImport(file.path(), json);
    if (file.path().string().ends_with("r1.4/entities.dxf")) {  // a value dump, no DXF
      EXPECT_EQ(status, 2);
      continue;
    }
    EXPECT_EQ(status, 0);
  }
  fs::remove_all(json.parent_path());
}

}  // namespace

namespace {

// Each of `want` has a partner in `have` (same end points to 1e-9 relative), used once.
int unmatched(std::vector<Segment> have, const std::vector<Segment>& want) {
  int missing = 0;
  for (const Segment& w : want) {
    auto near = [&](const Segment& h) {
      for (size_t k = 0; k < 6; ++k)
        if (std::fabs(h[k] - w[k]) > 1e-9 * std::max(1.0, std::fabs(w[k]))) return false;
      return true;
    };
    auto it = std::find_if(have.begin(), have.end(), near);
    if (it == have.end()) {
      ++missing;
    } else {
      *it = have.back();
      have.pop_back();
    }
  }
  return missing;
}

// DWG/DXF twins whose DXF was written by a program that broke the newer entity kinds
// (tables, arc dimensions, multileaders, lights) into inserts of anonymous blocks and
// pieces; the DWG keeps them as their own kinds, whose conversions come with a later issue.
bool twinDiffersByItsWriter(const fs::path& dwg) {
  const std::string stem = dwg.stem().string();
  // The R14 DXF of Leader keeps its multileader as a proxy entity (drawn from its
  // graphics), the DWG as a multileader, which no conversion takes.
  const bool r14Leader = stem == "Leader" && dwg.parent_path().filename() == "r14";
  return stem == "example_r13" || stem == "example_r14" || r14Leader;
}

}  // namespace

// A DWG and its DXF twin (the same drawing saved twice) give the same host entities.
TEST(ImportRun, DwgAndDxfTwinsGiveTheSameHostEntities) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  const fs::path dwgJson = scratch("twin-dwg.json"), dxfJson = scratch("twin-dxf.json");
  int pairs = 0;
  for (const auto& file : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    if (file.path().extension() != ".dwg") continue;
    fs::path dxf = file.path();
    dxf.replace_extension(".dxf");
    if (!fs::exists(dxf) || twinDiffersByItsWriter(file.path())) continue;
    // Releases before R13 are not read as DWG yet.
    std::ifstream head(file.path(), std::ios::binary);
    char magic[6] = {};
    head.read(magic, 6);
    const std::string release(magic, 6);
    if (release.rfind("AC10", 0) != 0 || release.substr(4) < "12") continue;
    SCOPED_TRACE(file.path().string());
    ++pairs;
    ASSERT_EQ(runImport(file.path(), dwgJson), 0);
    ASSERT_EQ(runImport(dxf, dxfJson), 0);
    const std::string fromDwg = slurp(dwgJson), fromDxf = slurp(dxfJson);
    for (const char* kind : {"point", "line", "arc", "spline", "note", "leader", "dimension",
                             "nurbs", "surface", "solid"})
      EXPECT_EQ(count(fromDwg, kind), count(fromDxf, kind)) << kind;
    const std::pair<const char*, const char*> ends[] = {
        {"start", "end"}, {"startPoint", "endPoint"}, {"firstPoint", "lastPoint"}};
    for (const auto& [first, second] : ends)
      EXPECT_EQ(unmatched(segments(fromDwg, first, second), segments(fromDxf, first, second)), 0)
          << first << "/" << second;
  }
  EXPECT_GT(pairs, 20);
  fs::remove_all(dwgJson.parent_path());
}
