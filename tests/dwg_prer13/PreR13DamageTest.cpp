// Damaged drawings of the releases before R13: a plain read stops at the damage and
// names it; a recovery leaves out the damaged record, entity or block, counts it in the
// audit and keeps the rest. Cut and flipped copies never crash or hang the reader.

#include "tests/dwg_prer13/PreR13Support.h"

namespace {

using namespace prer13test;

int entitiesIn(OdDbDatabase& db, const std::string& space) {
  for (const Space& s : spacesOf(db))
    if (s.name == space) return static_cast<int>(s.entities.size());
  return -1;
}

std::uint32_t rl(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

class PreR13Damage : public PreR13Test {
 protected:
  OdResult plainError(const std::vector<std::uint8_t>& bytes) {
    try {
      readDwg(bytes);
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  }
};

TEST_F(PreR13Damage, EveryCorpusFileReadsPlainlyAndRecoversWithoutFindings) {
  REQUIRE_CORPUS();
  std::vector<std::string> files = preR13Files();
  EXPECT_GE(files.size(), 8u);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = readBytes(corpus(name));
    EXPECT_EQ(plainError(bytes), eOk);
    OdDbAuditInfo audit;
    OdDbDatabasePtr db = readDwg(bytes, &audit);
    EXPECT_EQ(audit.numErrors(), 0)
        << (audit.messages().empty() ? "" : audit.messages()[0].toUtf8());
  }
}

TEST_F(PreR13Damage, ADamagedPieceIsLeftOutAndCounted) {
  REQUIRE_CORPUS();
  const std::vector<std::uint8_t> r11 = readBytes(corpus("r11/entities-2d.dwg"));
  const std::vector<std::uint8_t> r26 = readBytes(corpus("r2.6/entities.dwg"));
  ASSERT_FALSE(r11.empty() || r26.empty());
  OdDbDatabasePtr goodR11 = readDwg(r11), goodR26 = readDwg(r26);
  const std::size_t r11Entities = rl(r11, 0x14), r26Entities = rl(r26, 0x14);
  const std::size_t r11Layers = rl(r11, 0x36 + 6), r11Blocks = rl(r11, 0x1C);
  struct Case {
    const char* what;
    const std::vector<std::uint8_t>* file;
    std::size_t at;      // byte changed
    std::uint8_t value;  // its new value (XORed when `flip`)
    bool flip;
    const char* space;  // where entities go missing
    int lost;           // how many
  } cases[] = {
      {"entity CRC", &r11, r11Entities + 12, 0x5A, true, "*MODEL_SPACE", 1},
      {"layer record CRC", &r11, r11Layers + 41 + 5, 0x01, true, "*MODEL_SPACE", 0},
      {"block entity CRC", &r11, r11Blocks + 30, 0x10, true, "BLOCK1", 1},
      {"header CRC", &r11, 0x100, 0x01, true, "*MODEL_SPACE", 0},
      {"entity kind unknown", &r26, r26Entities + 0, 0x3F, false, "*MODEL_SPACE", 1},
      {"entity length past the section", &r26, r26Entities + 3, 0x7F, false, "*MODEL_SPACE", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = *c.file;
    ASSERT_LT(c.at, bytes.size());
    bytes[c.at] = c.flip ? static_cast<std::uint8_t>(bytes[c.at] ^ c.value) : c.value;
    EXPECT_EQ(plainError(bytes), eBadFileData);
    OdDbAuditInfo audit;
    audit.setFixErrors(true);
    OdDbDatabasePtr db;
    ASSERT_NO_THROW(db = readDwg(bytes, &audit));
    EXPECT_GE(audit.numErrors(), 1);
    OdDbDatabasePtr good = c.file == &r11 ? goodR11 : goodR26;
    int before = entitiesIn(*good, c.space), after = entitiesIn(*db, c.space);
    if (c.lost >= 0)
      EXPECT_EQ(after, before - c.lost);
    else
      EXPECT_EQ(after, 0);  // nothing after a length that cannot be trusted
  }
}

TEST_F(PreR13Damage, CutAndFlippedCopiesEndWithADrawingOrAnError) {
  REQUIRE_CORPUS();
  for (const std::string& name : preR13Files()) {
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> good = readBytes(corpus(name));
    // The large drawing gets a few copies only (the fuzzer works on it at length).
    const bool large = good.size() > 20000;
    const int parts = large ? 4 : 8;
    std::vector<std::vector<std::uint8_t>> copies;
    for (int part = 1; part < parts; ++part)
      copies.emplace_back(good.begin(),
                          good.begin() + static_cast<std::ptrdiff_t>(good.size() * part / parts));
    const std::size_t step = std::max<std::size_t>(1, good.size() / (large ? 6 : 60));
    for (std::size_t at = 6; at < good.size(); at += step) {
      copies.push_back(good);
      copies.back()[at] ^= 0xA5;
    }
    for (const auto& bytes : copies)
      for (bool recover : {false, true}) {
        OdDbAuditInfo audit;
        try {
          readDwg(bytes, recover ? &audit : nullptr);
        } catch (const OdError&) {
        }
      }
  }
}

}  // namespace
