/*
 * Runs the built qvhost program through the shell with the test plug-in and judges it by its exit
 * status, its standard output and the JSON and SVG files it writes. Each run is a new process, so
 * only files in the temp folder outlast it, and later runs overwrite those of the same name.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TextCheck.h"
#include "host/Files.h"

namespace {

const std::string kBin = QV_BIN_DIR;
const std::string kHost = kBin + "/qvhost";
const std::string kStub = kBin + "/libqvhost_test_plugin.so";

// Returns the exit status, or -1, which no test expects, when the shell did not exit normally. The
// arguments go to the shell unquoted, so paths in them must hold no spaces. Standard error is
// dropped, and the output file is read only when the caller asks for it.
int run(const std::string& args, std::string* out = nullptr) {
  std::string outFile = std::string(GetTempDirectory()) + "qvhost.out";
  std::string cmd = kHost + " " + args + " >" + outFile + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  if (out) {
    std::ifstream f(outFile);
    std::stringstream ss;
    ss << f.rdbuf();
    *out = ss.str();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string drawing() { return std::string(QV_SOURCE_DIR) + "/samples/example_2000.dxf"; }

TEST(QvHost, ExitCodes) {
  std::string tmp = GetTempDirectory();
  // The codes tell the stages apart: 1 for a bad command line, 2 for a drawing that cannot be
  // read, 3 for a plug-in that cannot be loaded, 4 for an output file that cannot be written.
  struct Row {
    std::string args;
    int code;
  } rows[] = {
      {"--help", 0},
      {"", 1},
      {"frobnicate", 1},
      {"import", 1},
      {"--json x.json", 1},
      {"--plugin " + kStub + " import " + tmp + "missing.dxf", 2},
      {"--plugin " + kStub + " import " + tmp, 2}, // a folder is no drawing
      {"--plugin " + tmp + "none.so import " + drawing(), 3},
      {"--plugin " + drawing() + " import " + drawing(), 3}, // not a library
      {"--plugin " + kStub + " import " + drawing() + " --json " + tmp + "no/such/dir.json", 4},
  };
  for (const Row& r : rows) EXPECT_EQ(run(r.args), r.code) << r.args;
}

TEST(QvHost, ImportWritesSummaryJsonAndSvg) {
  std::string tmp = GetTempDirectory();
  std::string json = tmp + "db.json", svg = tmp + "db.svg", out;
  ASSERT_EQ(run("--plugin " + kStub + " import " + drawing() + " --json " + json + " --svg " + svg,
                &out),
            0);
  EXPECT_NE(out.find("line: 1"), std::string::npos) << out;
  EXPECT_NE(out.find("\"WALLS\""), std::string::npos) << out;

  std::string j = read_all(json);
  ASSERT_TRUE(textcheck::json_valid(j)) << j;
  for (const char* want : {"\"counts\":{\"point\":2,\"line\":1,\"arc\":1,\"spline\":0",
                           "\"nurbs\":1", "\"leader\":1", "\"name\":\"HIDDEN \\\"quoted\\\"\"",
                           "\"visible\":false", "\"blanked\":true"})
    EXPECT_NE(j.find(want), std::string::npos) << want;

  std::string s = read_all(svg);
  ASSERT_TRUE(textcheck::xml_well_formed(s)) << s;
  // Line, arc, curve and leader are drawn; the blanked point and the point on the
  // hidden level are not.
  size_t polylines = 0;
  // Stepping one past each hit keeps the search from finding the same element again.
  for (size_t p = 0; (p = s.find("<polyline", p)) != std::string::npos; ++p) ++polylines;
  EXPECT_EQ(polylines, 4u);
  EXPECT_EQ(s.find("<circle"), std::string::npos);
  EXPECT_NE(s.find("stroke=\"#ff5555\""), std::string::npos); // colour 12
}

TEST(QvHost, CommandsRunInOrderInOneSession) {
  std::string tmp = GetTempDirectory();
  std::string json = tmp + "twice.json";
  // Both imports add to one database: a single import gives one line, so two give 2.
  ASSERT_EQ(run("--plugin " + kStub + " import " + drawing() + " import " + drawing() +
                " --json " + json),
            0);
  EXPECT_NE(read_all(json).find("\"line\":2"), std::string::npos);
}

} // namespace
