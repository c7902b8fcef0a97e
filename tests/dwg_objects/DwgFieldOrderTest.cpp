// The field order of every type, checked bit for bit on real files: each
// object of every corpus drawing must decode, and the fields its type's recipe
// reads must end exactly where the object's data ends (the handle stream, or
// from 2007 the string stream, starts there).

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/dwg/objects/DwgObjectParser.h"

#include <map>
#include <sstream>

namespace {

using namespace dwg;

// Records whose data a recipe does not read to the end, and why.
bool endsOpenByDesign(const DwgRecord& r, DwgVersion v) {
  // A proxy's own data is kept as raw bits.
  if (r.dxfName == "ACAD_PROXY_ENTITY" || r.dxfName == "ACAD_PROXY_OBJECT")
    return true;
  // A table's cells are not read: its anonymous block draws it.
  if (r.dxfName == "ACAD_TABLE")
    return true;
  bool modeler = r.dxfName == "REGION" || r.dxfName == "3DSOLID" || r.dxfName == "BODY";
  // R13 bodies carry two bits after the wireframe whose meaning is unknown;
  // from 2013 the body usually lives in the data-store section and the record
  // is not read past the empty-data bit.
  return modeler && (v == DwgVersion::R13 || v >= DwgVersion::R2013);
}

TEST(DwgFieldOrder, EveryCorpusObjectDecodesToItsEnd) {
  REQUIRE_CORPUS();
  std::vector<std::string> files = dwgotest::corpusDwgFiles();
  ASSERT_FALSE(files.empty());
  std::size_t objects = 0;
  for (const std::string& name : files) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile file;
    DwgContainerResult res = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Recover, file);
    ASSERT_TRUE(res.ok) << name << ": " << res.error;
    std::map<std::string, int> wrong; // type -> objects that did not end right
    std::string firstWrong;
    for (const DwgObjectLocation& loc : file.objectMap) {
      DwgRecord rec;
      DwgParseResult pr = parseDwgObject(file, loc, rec);
      ++objects;
      bool ok = pr.status == DwgParseStatus::Ok &&
                (!rec.known || rec.unreadDataBits == 0 || endsOpenByDesign(rec, file.version));
      if (!ok) {
        ++wrong[rec.dxfName];
        if (firstWrong.empty()) {
          std::ostringstream s;
          s << std::hex << loc.handle << std::dec << " " << rec.dxfName << ": " << pr.detail << ", "
            << rec.unreadDataBits << " bits unread";
          firstWrong = s.str();
        }
      }
    }
    EXPECT_TRUE(wrong.empty()) << name << ": " << wrong.size() << " types wrong, first " << firstWrong;
  }
  EXPECT_GT(objects, 50000u);
}

} // namespace
