// The drawinfo tool on the corpus: every DXF gives its census as JSON; the layers, layouts and
// counts it prints are those of the file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
};

ToolRun drawinfo(const std::string& args) {
  ToolRun r;
  std::string cmd = std::string(QV_BIN_DIR) + "/drawinfo " + args + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(Drawinfo, JsonCensusOfEveryCorpusDxf) {
  if (!fs::is_directory(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".dxf" && ext != ".dxfb") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    if (entry.path().string().ends_with("r1.4/entities.dxf")) continue;  // not a DXF (below)
    ToolRun plain = drawinfo("--json " + quoted(entry.path()));
    ToolRun r = plain.status == 0 ? plain : drawinfo("--json --recover " + quoted(entry.path()));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("{\"file\": ", 0), 0u) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("\"layers\": [\"0\""), std::string::npos) << r.out.substr(0, 300);
    EXPECT_NE(r.out.find("\"layouts\": [{\"name\": \"Model\""), std::string::npos) << r.out.substr(0, 300);
    EXPECT_NE(r.out.find("\"audit\": {\"found\": "), std::string::npos);
    if (&r == &plain) {
      EXPECT_NE(r.out.find("\"audit\": {\"found\": 0, \"fixed\": 0}"), std::string::npos);
    }
  }
  EXPECT_GT(files, 40);
}

TEST(Drawinfo, CountsOfASmallDrawing) {
  if (!fs::is_directory(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  // r2.10/entities.dxf, counted by hand from the file: its ENTITIES section only.
  ToolRun r = drawinfo("--json " + std::string(QV_CORPUS_DIR) + "/r2.6/entities.dxf");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"version\": \"AC1009\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"LINE\": 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"ARC\": 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"CIRCLE\": 1"), std::string::npos) << r.out;
}

TEST(Drawinfo, ErrorsAndUsage) {
  EXPECT_EQ(drawinfo("").status, 2);
  EXPECT_EQ(drawinfo("--bogus x.dxf").status, 2);
  EXPECT_EQ(drawinfo("/nonexistent/x.dxf").status, 1);
  if (!fs::is_directory(QV_CORPUS_DIR)) return;
  // A plain value dump under a DXF name: neither read finds a drawing in it.
  ToolRun damaged = drawinfo(std::string(QV_CORPUS_DIR) + "/r1.4/entities.dxf");
  EXPECT_EQ(damaged.status, 1);
  ToolRun recovered = drawinfo("--recover " + std::string(QV_CORPUS_DIR) + "/r1.4/entities.dxf");
  EXPECT_EQ(recovered.status, 1);
}

}  // namespace
