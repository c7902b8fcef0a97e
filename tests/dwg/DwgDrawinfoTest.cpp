// drawinfo on DWG files: entities of classes without a stand-in count under
// their own kind, as in the DXF twin, not as anonymous proxies.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string drawinfoJson(const std::filesystem::path& file) {
  std::string cmd = std::string(QV_BIN_DIR) + "/drawinfo --json '" + file.string() + "' 2>/dev/null";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p)
    return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(DwgDrawinfo, ProxiesCountAsTheirKindInBothTwins) {
  const std::filesystem::path corpus(QV_CORPUS_DIR);
  if (!std::filesystem::exists(corpus))
    GTEST_SKIP() << "no corpus";
  struct Case {
    const char* drawing;
    const char* count; // as the census prints it
  };
  for (const Case& c : {Case{"2004/Surface", "\"MESH\": 2"}, Case{"2018/LiveSection1", "\"SECTIONOBJECT\": 1"}}) {
    for (const char* ext : {".dwg", ".dxf"}) {
      SCOPED_TRACE(std::string(c.drawing) + ext);
      std::string json = drawinfoJson(corpus / (std::string(c.drawing) + ext));
      ASSERT_FALSE(json.empty());
      EXPECT_NE(json.find(c.count), std::string::npos) << json;
      EXPECT_EQ(json.find("ACAD_PROXY_ENTITY"), std::string::npos) << json;
    }
  }
}

} // namespace
