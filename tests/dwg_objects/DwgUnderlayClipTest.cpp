// Underlay clip boundaries: the DWG record's vertices reach the entity, as the
// DXF twin lists them (groups 11/21 of each underlay record).

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbOtherEntities.h"

#include <cmath>
#include <map>

namespace {

// Reads the DXF text as pairs of lines, a group code and then its value, and collects the 11/21
// vertices of each underlay under its handle. A group 0 starts a new record and drops the current
// list, so vertices of other entities are not picked up.
std::map<std::uint64_t, std::vector<std::pair<double, double>>> dxfClips(const std::filesystem::path& p) {
  std::map<std::uint64_t, std::vector<std::pair<double, double>>> out;
  std::ifstream in(p);
  std::string code, value;
  bool inUnderlay = false;
  std::vector<std::pair<double, double>>* clip = nullptr;
  // Codes are compared as exact strings, so a padded "  5" has to become "5" first.
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
      s.pop_back();
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    trim(code);
    trim(value);
    if (code == "0") {
      // The length test keeps the subtraction from wrapping; "PDFUNDERLAY" has 11 characters and
      // is compared from position 3.
      inUnderlay = value.size() > 8 && value.compare(value.size() - 8, 8, "UNDERLAY") == 0;
      clip = nullptr;
    } else if (inUnderlay && code == "5") {
      // Handles are hexadecimal. The entry is made here, so an underlay without vertices still
      // counts; map entries stay in place, which keeps the pointer valid.
      clip = &out[std::stoull(value, nullptr, 16)];
    } else if (clip && code == "11") {
      clip->emplace_back(std::stod(value), 0.0);
    } else if (clip && code == "21" && !clip->empty()) {
      // Completes the vertex that the preceding 11 opened with y at 0.
      clip->back().second = std::stod(value);
    }
  }
  return out;
}

class DwgUnderlays : public dwgotest::SdkTest {};

TEST_F(DwgUnderlays, ClipBoundariesAsInTheDxfTwin) {
  REQUIRE_CORPUS();
  OdDbDatabasePtr db = decode(dwgotest::readBytes(dwgotest::corpus("2004/Underlay.dwg")));
  auto twin = dxfClips(dwgotest::corpus("2004/Underlay.dxf"));
  // Without this count an empty twin would pass, as the loop would compare nothing.
  ASSERT_EQ(twin.size(), 3u);
  for (const auto& [handle, expected] : twin) {
    SCOPED_TRACE(OdDbHandle(handle).ascii().toUtf8());
    OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(handle)).openObject();
    auto* underlay = dynamic_cast<OdDbUnderlayReference*>(obj.get());
    ASSERT_NE(underlay, nullptr);
    const OdGePoint2dArray& clip = underlay->clipBoundary();
    // Stops before the loop could index past the shorter list.
    ASSERT_EQ(clip.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(clip[i].x, expected[i].first, 1e-9) << i;
      EXPECT_NEAR(clip[i].y, expected[i].second, 1e-9) << i;
    }
  }
}

} // namespace
