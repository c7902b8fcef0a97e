// Damaged objects: a plain read refuses the drawing, a recovery leaves out
// what cannot be decoded, keeps what decodes despite a bad CRC, relinks the
// rest, and counts all of it in the audit.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/rx/OdError.h"

namespace {

using namespace dwg;

// In example_2000.dwg the objects lie in the file as they are; LINE 8B is one
// of model space's entities, linked to its neighbours both ways.
constexpr std::uint64_t kLine = 0x8B;

void writeBits(std::vector<std::uint8_t>& buf, std::uint64_t bit, std::uint64_t value, unsigned count) {
  for (unsigned i = 0; i < count; ++i, ++bit) {
    std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (bit % 8));
    if ((value >> (count - 1 - i)) & 1)
      buf[bit / 8] |= mask;
    else
      buf[bit / 8] &= static_cast<std::uint8_t>(~mask);
  }
}

struct Damage {
  const char* what;
  bool objectSurvives;
  // Changes the object whose data starts at byte `dataStart`.
  void (*apply)(std::vector<std::uint8_t>& buf, std::uint64_t dataStart);
};

const Damage kDamages[] = {
    {"own handle changed", false,
     [](std::vector<std::uint8_t>& buf, std::uint64_t start) {
       // type BS (2 + 8 bits for 19), bitsize RL, then the handle: code/count, value
       writeBits(buf, start * 8 + 10 + 32 + 8, 0x7E, 8);
     }},
    {"type changed to an unused number", false,
     [](std::vector<std::uint8_t>& buf, std::uint64_t start) { writeBits(buf, start * 8 + 2, 55, 8); }},
    {"coordinate bytes changed", true,
     [](std::vector<std::uint8_t>& buf, std::uint64_t start) { buf[start + 12] ^= 0x10; }},
};

class DwgDamage : public dwgotest::SdkTest {
protected:
  std::size_t modelSpaceCount(OdDbDatabase& db) {
    OdDbObjectPtr ms = db.getModelSpaceId().openObject();
    auto* btr = dynamic_cast<OdDbBlockTableRecord*>(ms.get());
    return btr ? btr->entityIds().size() : 0;
  }
};

TEST_F(DwgDamage, RecoveryLeavesOutWhatDoesNotDecodeAndCountsIt) {
  REQUIRE_CORPUS();
  const std::vector<std::uint8_t> pristine = dwgotest::readBytes(dwgotest::corpus("example_2000.dwg"));
  DwgFile file;
  ASSERT_TRUE(readDwgContainer(pristine.data(), pristine.size(), DwgReadMode::Recover, file).ok);
  std::uint64_t offset = 0;
  for (const DwgObjectLocation& loc : file.objectMap)
    if (loc.handle == kLine)
      offset = loc.offset;
  ASSERT_NE(offset, 0u);
  DwgObjectEnvelope env = readDwgObjectEnvelope(file.objectData, offset, file.version);
  ASSERT_TRUE(env.valid && env.crcOk);
  std::size_t intactCount = modelSpaceCount(*decode(pristine));
  ASSERT_GT(intactCount, 10u);

  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    std::vector<std::uint8_t> bytes = pristine;
    d.apply(bytes, env.dataStart);

    // The map still points at the object (a recovering container read would
    // already drop a record whose CRC fails), so the decoder meets the damage.
    DwgFile damaged;
    ASSERT_TRUE(readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Strict, damaged).ok);

    // A plain read gives up.
    OdDbDatabasePtr strictDb = oddbCreateDatabase(false);
    EXPECT_THROW(decodeDwgObjects(damaged, *strictDb, nullptr), OdError);

    // A recovery goes on.
    OdDbAuditInfo audit;
    audit.setFixErrors(true);
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    decodeDwgObjects(damaged, *db, &audit);
    EXPECT_GE(audit.numErrors(), 1);
    EXPECT_EQ(db->getOdDbObjectId(OdDbHandle(kLine)).isValid(), d.objectSurvives);
    EXPECT_EQ(modelSpaceCount(*db), d.objectSurvives ? intactCount : intactCount - 1);
    // Everything else of the drawing is there.
    EXPECT_GE(db->numObjects() + 1, decode(pristine)->numObjects());
  }
}

} // namespace
