// Every object of every corpus drawing, decoded into a record and encoded
// again through its recipe, gives back the bytes the file holds.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/dwg/DwgObjectEnvelope.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

using namespace dwg;

// Records that cannot come back bit for bit, and why.
const char* notReencodable(const DwgRecord& r) {
  // The first reason that applies wins, and a null return commits the caller: the record must then
  // encode to exactly its stored bytes.
  if (!r.known)
    return "type without a recipe";
  if (!dwgWriteRecipeFor(r.recipeName))
    return "recipe not yet two-way";
  // Encoding works from the decoded fields, so bits that the recipe passed over would be absent
  // from the result.
  if (r.unreadDataBits != 0)
    return "data the recipe does not read";
  if (r.overrun || r.badCrc)
    return "damaged record";
  return nullptr;
}

// Where two records part: the first differing bit, and the bytes around it.
std::string firstDifference(const std::vector<std::uint8_t>& stored, const std::vector<std::uint8_t>& written) {
  std::size_t i = 0;
  while (i < stored.size() && i < written.size() && stored[i] == written[i])
    ++i;
  // When one buffer is a prefix of the other, bit stays 0 and the report points at the end of the
  // shorter one.
  int bit = 0;
  // Both bytes exist and differ here, so the XOR has a set bit and the loop stops before bit 8.
  // Bits count from the high end: 0x41 against 0x45 gives 0x04, which is bit 5; in byte 3 that is
  // reported as bit 29.
  if (i < stored.size() && i < written.size())
    while (((stored[i] ^ written[i]) & (0x80 >> bit)) == 0)
      ++bit;
  std::ostringstream s;
  s << "bit " << i * 8 + bit << " of " << stored.size() << "/" << written.size() << " bytes; stored";
  // The window runs from two bytes before the difference to five after it, so i = 10 shows bytes 8
  // to 15. The test for i < 2 keeps the unsigned subtraction from wrapping. Setting
  // QV_REENCODE_DUMP shows the first 1000 bytes instead.
  std::size_t from = std::getenv("QV_REENCODE_DUMP") ? 0 : (i < 2 ? 0 : i - 2);
  std::size_t to = std::getenv("QV_REENCODE_DUMP") ? 1000 : i + 6;
  for (std::size_t k = from; k < std::min(stored.size(), to); ++k)
    s << " " << std::hex << int(stored[k]);
  s << ", written";
  for (std::size_t k = from; k < std::min(written.size(), to); ++k)
    s << " " << std::hex << int(written[k]);
  return s.str();
}

// Serves messages, and fieldDifference also compares by it. Reals print with the stream's default
// six significant digits and binary data by its size, so equal descriptions do not prove equal
// values.
std::string describe(const DwgGroup& g) {
  std::ostringstream s;
  s << g.code << "=";
  switch (g.kind) {
  case DwgGroup::Kind::Int:
  case DwgGroup::Kind::Handle:
    s << g.i;
    break;
  case DwgGroup::Kind::Real:
  case DwgGroup::Kind::Angle:
    s << g.p.x;
    break;
  case DwgGroup::Kind::Point:
    s << "(" << g.p.x << "," << g.p.y << "," << g.p.z << ")";
    break;
  case DwgGroup::Kind::Text:
    s << "'" << std::string(g.utf16().begin(), g.utf16().end()) << "'";
    break;
  case DwgGroup::Kind::Binary:
    s << g.bytes().size() << " bytes";
    break;
  default:  // kinds of the other file format: not in these groups
    break;
  }
  return s.str();
}

// The written record read back: the first group that came back otherwise.
std::string fieldDifference(const DwgFile& file, const DwgRecord& original, const std::vector<std::uint8_t>& written) {
  // A file holding nothing but this record. The version, code page and classes are taken over so
  // that the record is parsed under the same conditions as in its drawing.
  DwgFile probe;
  probe.version = file.version;
  probe.codePage = file.codePage;
  probe.classes = file.classes;
  probe.objectData = written;
  DwgRecord back;
  DwgParseResult pr = parseDwgObject(probe, DwgObjectLocation{original.handle, 0}, back);
  if (pr.status != DwgParseStatus::Ok)
    return "written record does not parse: " + pr.detail;
  // Runs to the longer list, with "-" for a missing group, so groups lost or added at the end are
  // reported too.
  for (std::size_t i = 0; i < std::max(original.fields.size(), back.fields.size()); ++i) {
    std::string a = i < original.fields.size() ? describe(original.fields[i]) : "-";
    std::string b = i < back.fields.size() ? describe(back.fields[i]) : "-";
    if (a != b)
      return "group " + std::to_string(i) + ": read " + a + ", written " + b;
  }
  return "same groups";
}

// Reals are compared without a tolerance: encoding and parsing again must not change them at all.
bool sameValue(const DwgGroup& a, const DwgGroup& b) {
  return a.code == b.code && a.kind == b.kind && a.i == b.i && a.p.x == b.p.x && a.p.y == b.p.y && a.p.z == b.p.z &&
         a.text == b.text;
}

// What a record means, without the forms its values were stored in.
std::string meaningDifference(const DwgRecord& a, const DwgRecord& b) {
  // The bounds tests stand before sameValue so that neither list is indexed past its end when the
  // lengths differ.
  for (std::size_t i = 0; i < std::max(a.fields.size(), b.fields.size()); ++i)
    if (i >= a.fields.size() || i >= b.fields.size() || !sameValue(a.fields[i], b.fields[i]))
      return "group " + std::to_string(i) + ": " + (i < a.fields.size() ? describe(a.fields[i]) : "-") + " / " +
             (i < b.fields.size() ? describe(b.fields[i]) : "-");
  // Unequal sizes return here, which lets the loop below index both lists with one counter; the
  // extended data is handled the same way.
  if (a.kept.size() != b.kept.size())
    return "kept values";
  for (std::size_t i = 0; i < a.kept.size(); ++i)
    if (a.kept[i].name != b.kept[i].name || !sameValue(a.kept[i].value, b.kept[i].value))
      return "kept " + std::string(a.kept[i].name);
  if (a.eed.size() != b.eed.size())
    return "extended data";
  for (std::size_t i = 0; i < a.eed.size(); ++i)
    if (!sameValue(a.eed[i], b.eed[i]))
      return "extended data item " + std::to_string(i);
  const DwgEntityCommon &x = a.ent, &y = b.ent;
  if (x.entityMode != y.entityMode || x.color.index != y.color.index || x.color.rgb != y.color.rgb ||
      x.linetypeScale != y.linetypeScale || x.linetypeFlags != y.linetypeFlags || x.plotStyleFlags != y.plotStyleFlags ||
      x.invisibility != y.invisibility || x.lineweightCode != y.lineweightCode || x.layer != y.layer ||
      x.linetype != y.linetype || x.plotStyle != y.plotStyle || x.material != y.material ||
      x.prevEntity != y.prevEntity || x.nextEntity != y.nextEntity || x.graphics != y.graphics)
    return "common entity data";
  if (a.owner != b.owner || a.reactors != b.reactors || a.xdictionary != b.xdictionary)
    return "owner, reactors or extended dictionary";
  const DwgLinks &l = a.links, &m = b.links;
  if (l.owned != m.owned || l.first != m.first || l.last != m.last || l.seqend != m.seqend ||
      l.blockRecord != m.blockRecord || l.extra != m.extra)
    return "links";
  // An empty string means the same; the test counts anything else as a failure.
  return {};
}

// Every object, encoded again, gives back its bytes; and as the database side
// builds records (values only, no stored forms), written in its release
// (R13 to 2007) and parsed again, it means the same.
TEST(DwgReencode, EveryCorpusObjectEncodesToItsBytesAndReadsBackWithoutStoredForms) {
  REQUIRE_CORPUS();
  std::vector<std::string> files = dwgotest::corpusDwgFiles();
  ASSERT_FALSE(files.empty());
  std::size_t encoded = 0;
  std::map<DwgVersion, std::size_t> readBack;
  std::map<std::string, std::size_t> skipped;
  for (const std::string& name : files) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile file;
    DwgContainerResult res = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Recover, file);
    ASSERT_TRUE(res.ok) << name << ": " << res.error;
    std::map<std::string, int> wrong;
    std::string firstWrong, firstNotBack;
    std::size_t notBack = 0;
    DwgFile probe; // one written record at a time
    probe.version = file.version;
    probe.codePage = file.codePage;
    probe.classes = file.classes;
    for (const DwgObjectLocation& loc : file.objectMap) {
      DwgRecord rec;
      // Must be attached before parsing, so that the parser can record how values were stored and
      // the encoder can repeat those forms. It lives for one pass of the loop, as does the record
      // pointing at it.
      DwgStoredForms forms;
      rec.forms = &forms;
      if (parseDwgObject(file, loc, rec).status != DwgParseStatus::Ok)
        continue;
      if (const char* why = notReencodable(rec)) {
        // With QV_REENCODE_TYPES set, the tally is split by type name as well as by reason.
        ++skipped[std::string(why) + (std::getenv("QV_REENCODE_TYPES") ? ": " + rec.dxfName : "")];
        continue;
      }
      DwgObjectEnvelope env = readDwgObjectEnvelope(file.objectData, loc.offset, file.version, false);
      auto first = file.objectData.begin() + static_cast<std::ptrdiff_t>(env.offset);
      // The stored record runs from its envelope's start through its data and the two checksum
      // bytes behind it. With offset 100, dataStart 102 and size 50 it ends before 154, which
      // makes 54 bytes.
      std::vector<std::uint8_t> stored(first, first + static_cast<std::ptrdiff_t>(env.dataStart + env.size + 2 - env.offset));
      std::vector<std::uint8_t> again = dwgEncodeObject(rec, file.version, file.codePage);
      ++encoded;
      if (again != stored) {
        ++wrong[rec.dxfName];
        if (firstWrong.empty()) {
          // Described for the first mismatch of a drawing; later ones just add to the count of
          // their type.
          std::ostringstream s;
          s << std::hex << loc.handle << std::dec << " " << rec.dxfName << ": " << firstDifference(stored, again) << "; "
            << fieldDifference(file, rec, again);
          firstWrong = s.str();
        }
      }

      // Ends the pass for later releases, so a check added below this line would not run for them.
      if (file.version > DwgVersion::R2007)
        continue;
      DwgRecord plain = rec;
      // The copy still points at the forms gathered above; clearing the pointer makes the encoder
      // choose the forms by itself.
      plain.forms = nullptr;
      probe.objectData = dwgEncodeObject(plain, file.version, file.codePage);
      DwgRecord back;
      DwgParseResult pr = parseDwgObject(probe, DwgObjectLocation{rec.handle, 0}, back);
      // The order matters: meanings are compared once the record has parsed, its checksum holds
      // and its data was read to the end.
      std::string diff = pr.status != DwgParseStatus::Ok ? "does not parse: " + pr.detail
                         : back.badCrc                    ? "bad CRC"
                         : back.unreadDataBits != 0       ? "data not read to its end"
                                                          : meaningDifference(rec, back);
      // Counts attempts, including those that came back different.
      ++readBack[file.version];
      // The increment runs just for a non-empty difference, and its old value 0 picks the first
      // one for the message.
      if (!diff.empty() && notBack++ == 0) {
        std::ostringstream s;
        s << std::hex << rec.handle << std::dec << " " << rec.dxfName << ": " << diff;
        firstNotBack = s.str();
      }
    }
    std::ostringstream types;
    for (const auto& [type, n] : wrong)
      types << " " << type << "=" << n;
    EXPECT_TRUE(wrong.empty()) << name << ":" << types.str() << "; first " << firstWrong;
    EXPECT_EQ(notBack, 0u) << name << ": without stored forms, first " << firstNotBack;
  }
  for (const auto& [why, n] : skipped)
    std::printf("not re-encoded: %zu objects (%s)\n", n, why.c_str());
  // Skipped objects do not fail the test, so these minimums keep it from passing when hardly
  // anything was compared. A release without any record reads as 0 from the map and fails.
  EXPECT_GT(encoded, 1000u);
  for (DwgVersion v : {DwgVersion::R13, DwgVersion::R14, DwgVersion::R2000, DwgVersion::R2004, DwgVersion::R2007})
    EXPECT_GT(readBack[v], 10u) << dwgMagicOf(v);
}

} // namespace
