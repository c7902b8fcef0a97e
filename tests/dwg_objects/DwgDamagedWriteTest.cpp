// Damaged records written back: a bit flipped here and there through corpus
// records of every type the writer knows, read, then written again. Whatever
// counts the damaged bits give, writing takes work and gives bytes bounded by
// the record's own size, and what is written reads back.

#include <map>
#include <set>
#include <utility>

#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/rx/OdError.h"
#include "tests/dwg_objects/DwgObjectTestSupport.h"

namespace {

using namespace dwg;

// Bounds by the size of the stored record, whatever it says: writer calls and
// written bytes per stored byte, and a fixed allowance for the smallest ones.
constexpr std::size_t kStepsPerStoredByte = 512;
constexpr std::size_t kFixedSteps = 8192;
constexpr std::size_t kBytesPerStoredByte = 16;
constexpr std::size_t kFixedBytes = 4096;
// Records of one type and release damaged, and flips in each.
constexpr int kRecordsPerType = 1;
constexpr std::uint64_t kFlipsPerRecord = 8;

TEST(DwgDamagedWrite, FlippedBitsInEveryTypeWriteWithinTheRecordsBoundsAndReadBack) {
  REQUIRE_CORPUS();
  std::vector<std::string> files = dwgotest::corpusDwgFiles();
  ASSERT_FALSE(files.empty());
  std::map<std::pair<std::string, DwgVersion>, int> sampled;
  std::set<std::string> types;
  std::size_t writtenBack = 0;
  for (const std::string& name : files) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile file;
    if (!readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Recover, file).ok) continue;
    // Releases after 2007 are written as 2007, as the database writer does.
    const DwgVersion release = std::min(file.version, DwgVersion::R2007);
    DwgFile probe;
    probe.version = release;
    probe.codePage = file.codePage;
    probe.classes = file.classes;
    for (const DwgObjectLocation& loc : file.objectMap) {
      DwgObjectEnvelope env =
          readDwgObjectEnvelope(file.objectData, loc.offset, file.version, false);
      if (!env.valid) continue;
      // Only the first records of each type are read whole.
      const int typeNumber =
          dwgObjectReader(file.objectData, env, file.version, file.codePage).readObjectType();
      const DwgClassDef* cls = typeNumber >= 500 ? file.classForType(typeNumber) : nullptr;
      const std::string typeName = cls ? std::string(cls->dxfName.begin(), cls->dxfName.end())
                                       : std::string(dwgFixedTypeName(typeNumber).dxfName);
      if (sampled[{typeName, file.version}]++ >= kRecordsPerType) continue;
      DwgRecord intact;
      if (parseDwgObject(file, loc, intact).status != DwgParseStatus::Ok || !intact.known) continue;
      const std::string type = intact.recipeName.empty() ? intact.dxfName : intact.recipeName;
      if (!dwgWriteRecipeFor(type, release)) continue;
      types.insert(type);
      const std::size_t storedBytes = env.dataStart + env.size + 2 - env.offset;
      // Past the type field, so that the record stays one of its type.
      const std::uint64_t first = env.dataStartBit() + 24;
      if (first >= env.dataEndBit()) continue;
      const std::uint64_t stride =
          std::max<std::uint64_t>(7, (env.dataEndBit() - first) / kFlipsPerRecord) | 1;
      // Records of a type start at different places within the stride.
      for (std::uint64_t bit = first + loc.handle % stride; bit < env.dataEndBit(); bit += stride) {
        std::uint8_t& byte = file.objectData[bit / 8];
        const std::uint8_t stored = byte;
        byte ^= static_cast<std::uint8_t>(0x80 >> (bit % 8));
        DwgRecord damaged;
        DwgStoredForms forms;
        damaged.forms = &forms;
        const DwgParseStatus status = parseDwgObject(file, loc, damaged).status;
        byte = stored;
        if (status != DwgParseStatus::Ok || !damaged.known) continue;
        // As read (its stored forms kept), and as the database side builds it
        // (values only); the stored forms are of the file's own release.
        for (bool withForms : {true, false}) {
          if (withForms && release != file.version) continue;
          DwgRecord rec = damaged;
          rec.forms = withForms ? &forms : nullptr;
          const std::string where = name + " " + type + " handle " + std::to_string(loc.handle) +
                                    " bit " + std::to_string(bit - env.dataStartBit()) +
                                    (withForms ? " as read" : " as built");
          std::size_t steps = 0;
          std::vector<std::uint8_t> written;
          try {
            written = dwgEncodeObject(rec, release, file.codePage, &steps);
          } catch (const OdError& e) {
            // Refused: damaged past writing, a value the release cannot hold,
            // or a variant the writer does not know.
            EXPECT_TRUE(e.code() == eBadFileData || e.code() == eInvalidInput ||
                        e.code() == eNotImplementedYet)
                << where << ": " << e.what();
          }
          EXPECT_LE(steps, kStepsPerStoredByte * storedBytes + kFixedSteps) << where;
          if (written.empty()) continue;
          ++writtenBack;
          EXPECT_LE(written.size(), kBytesPerStoredByte * storedBytes + kFixedBytes) << where;
          probe.objectData = std::move(written);
          DwgRecord back;
          DwgParseResult pr = parseDwgObject(probe, DwgObjectLocation{rec.handle, 0}, back);
          EXPECT_EQ(pr.status, DwgParseStatus::Ok) << where << ": " << pr.detail;
          EXPECT_FALSE(back.badCrc) << where;
          EXPECT_EQ(back.handle, rec.handle) << where;
          EXPECT_EQ(back.type, rec.type) << where;
        }
      }
    }
  }
  EXPECT_GT(types.size(), 50u);
  EXPECT_GT(writtenBack, 1000u);
}

}  // namespace
