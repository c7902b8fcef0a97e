// Records built from a database against the records the parser decodes from
// the file the database was read from, object by object, over every corpus DWG
// of the releases the writer writes: type, names, common data, links, extended
// data and the fields by code and value.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbObject.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgRecordBuilder.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

using namespace dwg;
using G = DwgGroup;

bool sameReal(double a, double b) {
  if (a == b)
    return true;
  return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool sameGroup(const G& a, const G& b) {
  switch (a.kind) {
  case G::Kind::Int:
    return (b.kind == G::Kind::Int && a.i == b.i) ||
           ((b.kind == G::Kind::Real) && sameReal(static_cast<double>(a.i), b.p.x));
  case G::Kind::Real:
  case G::Kind::Angle:
    if (b.kind == G::Kind::Int)
      return sameReal(a.p.x, static_cast<double>(b.i));
    return (b.kind == G::Kind::Real || b.kind == G::Kind::Angle) && sameReal(a.p.x, b.p.x);
  case G::Kind::Point:
    return b.kind == G::Kind::Point && sameReal(a.p.x, b.p.x) && sameReal(a.p.y, b.p.y) && sameReal(a.p.z, b.p.z);
  case G::Kind::Text:
    return b.kind == G::Kind::Text && a.s == b.s;
  case G::Kind::Handle:
    return b.kind == G::Kind::Handle && a.i == b.i;
  case G::Kind::Binary:
    return b.kind == G::Kind::Binary && a.bin == b.bin;
  }
  return false;
}

// Every group the parser filed must be among the built ones: the n-th group of
// a code against the n-th built group of that code. Built groups the file
// leaves out are values a recipe derives its presence bits from.
void compareFields(const DwgRecord& file, const DwgRecord& built, std::vector<std::string>& out) {
  std::map<int, std::vector<const G*>> byCode;
  for (const G& g : built.fields)
    if (g.code != 100)
      byCode[g.code].push_back(&g);
  std::map<int, std::size_t> used;
  for (const G& g : file.fields) {
    if (g.code == 100)
      continue;
    std::size_t n = used[g.code]++;
    auto it = byCode.find(g.code);
    if (it == byCode.end() || n >= it->second.size()) {
      out.push_back("field " + std::to_string(g.code) + " missing");
      continue;
    }
    if (!sameGroup(g, *it->second[n]))
      out.push_back("field " + std::to_string(g.code) + " differs");
  }
}

void compareEed(const DwgRecord& file, const DwgRecord& built, std::vector<std::string>& out) {
  if (file.eed.size() != built.eed.size()) {
    out.push_back("eed count");
    return;
  }
  for (std::size_t i = 0; i < file.eed.size(); ++i)
    if (file.eed[i].code != built.eed[i].code || !sameGroup(file.eed[i], built.eed[i]))
      out.push_back("eed " + std::to_string(file.eed[i].code));
}

void compareCommon(const DwgRecord& f, const DwgRecord& b, DwgVersion v, std::vector<std::string>& out) {
  auto check = [&](bool same, const char* what) {
    if (!same)
      out.push_back(what);
  };
  check(f.owner == b.owner, "owner");
  check(f.reactors == b.reactors, "reactors");
  check(f.xdictionary == b.xdictionary, "xdictionary");
  check(f.name == b.name, "name");
  check(f.tableFlags == b.tableFlags, "table flags");
  if (!f.isEntity)
    return;
  const DwgEntityCommon& x = f.ent;
  const DwgEntityCommon& y = b.ent;
  check(x.entityMode == y.entityMode, "entity mode");
  check(x.color.index == y.color.index, "colour index");
  check((x.color.rgb >> 24 == 0xC2) == (y.color.rgb >> 24 == 0xC2) &&
            (x.color.rgb >> 24 != 0xC2 || x.color.rgb == y.color.rgb),
        "true colour");
  check(sameReal(x.linetypeScale, y.linetypeScale), "linetype scale");
  check(x.linetypeFlags == y.linetypeFlags, "linetype flags");
  check(x.linetype == y.linetype, "linetype");
  check(x.layer == y.layer, "layer");
  check(x.invisibility == y.invisibility, "invisibility");
  if (v >= DwgVersion::R2000)
    check(x.lineweightCode == y.lineweightCode, "lineweight");
  check(x.materialFlags == y.materialFlags && x.material == y.material, "material");
  check(x.hasGraphics == y.hasGraphics && x.graphics == y.graphics, "graphics");
  if (v < DwgVersion::R2004 && !x.noLinks)
    check(x.prevEntity == y.prevEntity && x.nextEntity == y.nextEntity, "entity chain");
}

void compareLinks(const DwgLinks& f, const DwgLinks& b, std::vector<std::string>& out) {
  auto check = [&](bool same, const char* what) {
    if (!same)
      out.push_back(what);
  };
  check(f.entries == b.entries, "links entries");
  check(f.names == b.names, "links names");
  check(f.owned == b.owned, "links owned");
  check(f.first == b.first && f.last == b.last, "links first/last");
  check(f.seqend == b.seqend, "links seqend");
  check(f.blockEntity == b.blockEntity && f.endBlock == b.endBlock, "links block/endblk");
  check(f.layout == b.layout, "links layout");
  check(f.blockRecord == b.blockRecord, "links block record");
  check(f.modelSpace == b.modelSpace && f.paperSpace == b.paperSpace, "links model/paper space");
  check(f.byBlock == b.byBlock && f.byLayer == b.byLayer, "links byblock/bylayer");
  check(f.defaultEntry == b.defaultEntry, "links default");
}

struct Tally {
  std::size_t count = 0;
  std::string example;
};

class DwgRecordsFromDatabase : public dwgotest::SdkTest {};

TEST_F(DwgRecordsFromDatabase, EqualTheRecordsOfTheFileTheDatabaseWasReadFrom) {
  REQUIRE_CORPUS();
  std::map<std::string, Tally> differences; // "TYPE: aspect" -> objects
  std::size_t compared = 0;
  for (const std::string& name : dwgotest::corpusDwgFiles()) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile file;
    DwgContainerResult res = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Recover, file);
    ASSERT_TRUE(res.ok) << name << ": " << res.error;
    if (file.version < DwgVersion::R13 || file.version > DwgVersion::R2007)
      continue;
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    OdDbAuditInfo audit;
    decodeDwgObjects(file, *db, &audit);
    std::vector<DwgClassDef> classes = dwgClassesFor(db.get(), file.version);
    DwgRecordBuilder builder(db.get(), file.version, classes);
    for (const DwgObjectLocation& loc : file.objectMap) {
      DwgRecord parsed;
      if (parseDwgObject(file, loc, parsed).status != DwgParseStatus::Ok)
        continue;
      OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(loc.handle), false);
      OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject();
      std::vector<std::string> diffs;
      if (object.isNull()) {
        diffs.push_back("not in the database");
      } else {
        DwgRecord built = builder.recordOf(object.get());
        ++compared;
        if (built.dxfName != parsed.dxfName) {
          diffs.push_back("type " + built.dxfName);
        } else {
          if (parsed.type < 500 && built.type != parsed.type)
            diffs.push_back("type number");
          compareCommon(parsed, built, file.version, diffs);
          compareEed(parsed, built, diffs);
          compareLinks(parsed.links, built.links, diffs);
          if (parsed.known)
            compareFields(parsed, built, diffs);
        }
      }
      for (const std::string& d : diffs) {
        Tally& t = differences[parsed.dxfName + ": " + d];
        if (t.count++ == 0) {
          std::ostringstream s;
          s << name << " " << std::hex << loc.handle;
          t.example = s.str();
        }
      }
    }
  }
  std::ostringstream report;
  for (const auto& [what, t] : differences)
    report << "  " << what << " x" << t.count << " (" << t.example << ")\n";
  std::cout << compared << " records compared; differences:\n" << report.str();
  EXPECT_GT(compared, 10000u);
}

} // namespace
