// MText contents read from a DWG equal those its DXF twin holds, handle by handle:
// line breaks (\P) and symbols included, in blocks as in the spaces.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CorpusFiles.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdRxSystemServices.h"

namespace {

class DwgMTextTwin : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<OdRxSystemServices> m_services;
};

std::map<std::string, std::string> mtextContents(OdDbDatabase& db) {
  std::map<std::string, std::string> out;
  for (const OdDbObjectId& id : db.allObjectIds()) {
    OdDbObjectPtr obj = id.openObject();
    if (obj.isNull() || obj->isA() != OdDbMText::desc()) continue;
    out[obj->handle().ascii().toAnsi()] = OdDbMText::cast(obj.get())->contents().toAnsi();
  }
  return out;
}

}  // namespace

// Releases whose DXF twins keep texts in the drawing's code page, as the DWG does; the
// later twins are UTF-8 and spell some characters differently from the DWG.
TEST_F(DwgMTextTwin, ContentsEqualTheDxfTwins) {
  REQUIRE_CORPUS();
  for (const std::string name : {"example_2000", "example_2004"}) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> dwgBytes = dwgtest::corpusFile((name + ".dwg").c_str());
    OdDbDatabasePtr dwgDb = oddbCreateDatabase(false);
    dwg::readDwgDatabase(dwgBytes, *dwgDb, nullptr);
    const std::vector<std::uint8_t> dxfBytes = dwgtest::corpusFile((name + ".dxf").c_str());
    dxf::ReadRequest req;
    req.data = reinterpret_cast<const char*>(dxfBytes.data());
    req.size = dxfBytes.size();
    OdDbDatabasePtr dxfDb = dxf::readDxf(req);
    const auto fromDwg = mtextContents(*dwgDb);
    const auto fromDxf = mtextContents(*dxfDb);
    EXPECT_GT(fromDxf.size(), 3u);
    EXPECT_EQ(fromDwg.size(), fromDxf.size());
    for (const auto& [handle, text] : fromDxf) {
      auto it = fromDwg.find(handle);
      ASSERT_NE(it, fromDwg.end()) << handle;
      EXPECT_EQ(it->second, text) << handle;
    }
  }
}
