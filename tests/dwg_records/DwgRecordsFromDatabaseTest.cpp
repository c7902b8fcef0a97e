// Records built from a database against the records the parser decodes from
// the file the database was read from, object by object, over every corpus DWG
// of the releases the writer writes: type, names, common data, links, extended
// data and the fields by code and value.

#include "tests/dwg_objects/DwgObjectTestSupport.h"

#include "sdk/db/OdDbObject.h"
#include "sdk/dwg/objects/DwgObjectParser.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/dwg/write/DwgRecordBuilder.h"
#include "sdk/rx/OdError.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace dwg;
using G = DwgGroup;

// The tolerance is relative for values above 1 in size and a flat 1e-12 below that. For 1000 the
// bound is 1e-9, so 1000 and 1000.0000000005 count as equal; for values near zero, 0 and 5e-13 do
// too.
bool sameReal(double a, double b) {
  // Equal infinities must pass here: their difference is NaN, which fails the comparison below. A
  // NaN equals nothing, itself included.
  if (a == b)
    return true;
  return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The first argument is the file's group and the second the built one, and the order matters: a
// file Int accepts a built Real but not an Angle, while a file Angle accepts a built Int. Group
// codes are not compared here; callers pair the groups by code, or check the code themselves as
// compareEed does.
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
    return b.kind == G::Kind::Text && a.utf16() == b.utf16();
  case G::Kind::Handle:
    return b.kind == G::Kind::Handle && a.i == b.i;
  case G::Kind::Binary:
    return b.kind == G::Kind::Binary && std::ranges::equal(a.bytes(), b.bytes());
  default:  // kinds of the other file format: not in these groups
    break;
  }
  return false;
}

// Every group the parser filed must be among the built ones: the next built
// group of its code within the subclass the parser marked (where a code means
// two things in one record), else the next unused one of its code anywhere.
// Built groups the file leaves out are values a recipe derives its presence
// bits from.
void compareFields(const DwgRecord& file, const DwgRecord& built, std::vector<std::string>& out) {
  // The subclass markers (code 100) that occur in the file's record. Only these can tell apart two
  // meanings of a code, so built markers outside this set are treated as no marker.
  std::set<std::u16string> marked;
  for (const G& g : file.fields)
    if (g.code == 100)
      marked.insert(std::u16string(g.utf16()));
  using Key = std::pair<std::u16string, int>; // marker named by the parser ("" other), code
  // Both maps point at the same groups in built.fields, once under marker and code and once under
  // code alone. The pointers hold because built is const here and its vector never grows.
  std::map<Key, std::vector<const G*>> byMarker;
  std::map<int, std::vector<const G*>> byCode;
  std::u16string marker;
  for (const G& g : built.fields) {
    if (g.code == 100) {
      // A built marker the file does not have resets the marker to empty. Its groups are then
      // found by file groups that stand before the first marker, or through byCode.
      marker = marked.count(std::u16string(g.utf16())) ? std::u16string(g.utf16()) : std::u16string();
      continue;
    }
    byMarker[{marker, g.code}].push_back(&g);
    byCode[g.code].push_back(&g);
  }
  // Each list is walked once: its cursor passes the groups taken through
  // either list.
  std::vector<char> used(built.fields.size(), 0);
  // The cursors are keyed by the address of a list. That works because the lists live in map
  // nodes, which stay in place, and neither map changes after the loop above.
  std::map<const std::vector<const G*>*, std::size_t> cursor;
  auto isUsed = [&](const G* g) { return used[static_cast<std::size_t>(g - built.fields.data())] != 0; };
  // Gives the first unused group of a list, or null when the list is used up. It does not take the
  // group: the caller marks it used, and the cursor then steps over it the next time, whichever
  // list it was taken through.
  auto next = [&](const std::vector<const G*>& list) -> const G* {
    std::size_t& at = cursor[&list];
    while (at < list.size() && isUsed(list[at]))
      ++at;
    return at < list.size() ? list[at] : nullptr;
  };
  marker.clear();
  for (const G& g : file.fields) {
    if (g.code == 100) {
      marker = g.utf16();
      continue;
    }
    // Say the built record has code 40 at index 3 under marker A and at index 7 under marker B. A
    // file group 40 under B takes index 7 here, where the search by code alone would have taken
    // index 3 and left the wrong one for A.
    const G* match = nullptr;
    if (auto it = byMarker.find({marker, g.code}); it != byMarker.end())
      match = next(it->second);
    // Tried when the marker has no such code or its groups of that code are all used.
    if (!match)
      if (auto it = byCode.find(g.code); it != byCode.end())
        match = next(it->second);
    if (!match) {
      out.push_back("field " + std::to_string(g.code) + " missing");
      continue;
    }
    // The group is used up even if its value differs. One wrong value is then reported once and
    // does not shift the pairing of the later groups with the same code.
    used[static_cast<std::size_t>(match - built.fields.data())] = 1;
    if (!sameGroup(g, *match))
      out.push_back("field " + std::to_string(g.code) + " differs");
  }
}

// Values without a DXF code that the builder gives, by name, in order.
void compareKept(const DwgRecord& file, const DwgRecord& built, std::vector<std::string>& out) {
  // The names come from the built record alone, so a value that only the file's record has under
  // some name gives no difference.
  std::set<std::string_view> names;
  for (const DwgNamedValue& k : built.kept)
    names.insert(k.name);
  for (std::string_view name : names) {
    std::vector<const G*> a, b;
    for (const DwgNamedValue& k : file.kept)
      if (k.name == name)
        a.push_back(&k.value);
    for (const DwgNamedValue& k : built.kept)
      if (k.name == name)
        b.push_back(&k.value);
    // Values of one name pair by position. When the counts differ the loop does not run at all, so
    // neither list is read past its end.
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i)
      same = sameGroup(*a[i], *b[i]);
    if (!same)
      out.push_back("kept " + std::string(name));
  }
}

// Extended data is compared strictly by position, code and value, since its order carries its
// meaning. With unequal counts the items no longer pair up, so only the count is reported.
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
  // The texts passed here are the aspects that the entries of kKnown refer to, such as "reactors"
  // or "linetype". Rewording one cuts it off from its listed reason and makes the corpus test
  // fail.
  auto check = [&](bool same, const char* what) {
    if (!same)
      out.push_back(what);
  };
  check(f.owner == b.owner, "owner");
  check(f.reactors == b.reactors, "reactors");
  check(f.xdictionary == b.xdictionary, "xdictionary");
  check(f.name == b.name, "name");
  check(f.tableFlags == b.tableFlags, "table flags");
  // The file's record decides whether the entity part counts; for other objects that part is not
  // looked at.
  if (!f.isEntity)
    return;
  const DwgEntityCommon& x = f.ent;
  const DwgEntityCommon& y = b.ent;
  check(x.entityMode == y.entityMode, "entity mode");
  check(x.color.index == y.color.index, "colour index");
  // Either both colours have 0xC2 in the top byte or neither has, and the full value counts only
  // when they do. 0xC2FF0000 against 0xC2FE0000 differs, while 0xC3000001 against 0 passes here
  // and is left to the colour index.
  check((x.color.rgb >> 24 == 0xC2) == (y.color.rgb >> 24 == 0xC2) &&
            (x.color.rgb >> 24 != 0xC2 || x.color.rgb == y.color.rgb),
        "true colour");
  check(sameReal(x.linetypeScale, y.linetypeScale), "linetype scale");
  check(x.linetypeFlags == y.linetypeFlags, "linetype flags");
  check(x.linetype == y.linetype, "linetype");
  check(x.layer == y.layer, "layer");
  check(x.invisibility == y.invisibility, "invisibility");
  // Entities have had lineweights since R2000, so for R13 and R14 there is nothing to compare.
  if (v >= DwgVersion::R2000)
    check(x.lineweightCode == y.lineweightCode, "lineweight");
  check(x.materialFlags == y.materialFlags && x.material == y.material, "material");
  check(x.hasGraphics == y.hasGraphics && x.graphics == y.graphics, "graphics");
  // Before R2004 entities name their neighbours. From R2004 on the order is in the owner's list,
  // which compareLinks checks as "links owned".
  if (v < DwgVersion::R2004 && !x.noLinks)
    check(x.prevEntity == y.prevEntity && x.nextEntity == y.nextEntity, "entity chain");
}

// No release is passed in, so each link is compared for each file: one that a release does not use
// must be left the same on both sides. Handles must match exactly and lists in order.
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

// The differences that remain, by record type and aspect (a prefix of the
// difference), and why. "*" stands for every type.
struct Known {
  const char* types;  // space-separated DXF names of the records, or "*"
  // A trailing space makes the last word whole: "field 7 " takes "field 7 missing" but not "field
  // 70 differs". Without it the text is a plain prefix, so "linetype" also takes "linetype flags"
  // and "linetype scale". An empty text takes every difference of the type.
  const char* aspect; // the start of the difference; alternatives separated by "|"
  const char* reason;
};
// The first entry that fits gives the reason, so order matters only for the text printed. An entry
// that fits nothing has no effect on the result, while an entry that is too wide hides new
// differences of its type.
const Known kKnown[] = {
    {"*_CONTROL DICTIONARY", "links entries", "null entries (erased records) the file lists are not kept"},
    {"*_CONTROL", "field 70 differs", "the count follows the entries written, nulls left out"},
    {"DICTIONARY", "links names", "null entries (erased records) the file lists are not kept"},
    {"VX_CONTROL VX_TABLE_RECORD", "not in the database", "viewport entity headers have no database form"},
    {"*", "kept as a proxy", "objects of classes without a stand-in keep their data as the bits read"},
    {"ACAD_PROXY_OBJECT", "", "a proxy record (499) becomes a proxy of the class it names, numbered as that class"},
    {"*", "type ACAD_PROXY_ENTITY|type ACAD_PROXY_OBJECT",
     "a proxy of its class's record is written as a proxy record naming the class, its data as it was read"},
    {"ARC POINT", "linetype", "Continuous given by linetype flags 2 instead of its handle; both name it"},
    {"LAYOUT", "links entries", "a layout the file lists no viewports for; the builder lists its block's viewports"},
    {"IMAGEDEF", "reactors", "the reactor list of an image definition is rebuilt in another order"},
    {"ARC_DIMENSION", "field 70 differs", "the arc dimension's type bits are not kept"},
    // Values the reader drops today: the database keeps no such member.
    {"DIMENSION_* ARC_DIMENSION", "field 54 missing", "the dimension's horizontal direction is not kept"},
    {"DIMENSION_* ARC_DIMENSION", "field 73 |field 74 |field 75 ", "2007 arrow flip flags are not kept"},
    {"DIMSTYLE", "field 5 |field 6 |field 7 |field 270 ", "R13 arrow block names are not kept"},
    {"DIMSTYLE", "field 50 |field 69 |field 90 ", "2007 text direction, fill and arc symbol are not kept"},
    {"APPID", "field 71", "an unnamed byte of the record is not kept"},
    {"HELIX", "field 90 |field 91 ", "the helix' version numbers are not kept"},
    {"HELIX", "field 41 differs", "encoding: the spline part takes the helix' own 41 (turns) as its weights"},
    {"IMAGEDEF IMAGEDEF_REACTOR", "field 90", "class versions are not kept"},
    {"OLE2FRAME", "field 73", "an unnamed byte of the record is not kept"},
    {"PDFUNDERLAY DWFUNDERLAY DGNUNDERLAY", "field 281 |field 282 ", "contrast and fade are not kept"},
    {"SHAPE", "field 2 |field 7 ", "the shape is kept by name, not by style handle and number"},
    {"LIGHT", "field ", "the light's own fields are not kept"},
    {"ACAD_TABLE", "field |encoded: field ", "a table's grid and cells are not kept (no database form yet)"},
    {"VIEW VPORT VIEWPORT", "field ", "UCS handles, render and grid settings of views are not kept"},
    // Values without a DXF code that a record read again after encoding lacks.
    {"3DSOLID REGION BODY *SURFACE", "kept unknownBit |kept wireframe |kept secondBody ",
     "a modeler record's wireframe, second body and flag bit are not kept"},
    {"LEADER", "kept arrowheadSize |kept arrowheadType |kept dimensionGap |kept unknownShort ",
     "a leader's arrowhead and gap values are not kept"},
    {"VIEWPORT", "kept viewportEntityHeader ", "the viewport entity header (R13-2000) is the writer's to make"},
    {"XRECORD", "kept textCodePage ", "a text item's code page byte other than the drawing's is not kept"},
    {"ACDBSECTIONVIEWSTYLE ACDBDETAILVIEWSTYLE", "kept colour ",
     "colours no DXF group carries (files before 2004) are not kept by an object kept as its DXF groups"},
};

// Besides a full name and "*", a word may have an asterisk at one end: "*_CONTROL" stands for
// every name with that ending and "DIMENSION_*" for every name with that beginning.
bool typeMatches(const char* types, const std::string& type) {
  std::istringstream words(types);
  for (std::string w; words >> w;) {
    if (w == "*" || w == type)
      return true;
    // For LAYER_CONTROL, 13 characters, the 8 of "_CONTROL" are compared from position 5. The
    // length check comes first because the unsigned subtraction would wrap for a shorter type
    // name.
    if (w.size() > 1 && w.front() == '*' && type.size() >= w.size() - 1 &&
        type.compare(type.size() - (w.size() - 1), w.size() - 1, w, 1) == 0)
      return true;
    // No length check is needed here: compare stops at the end of a shorter type name and then
    // reports it as unequal.
    if (w.back() == '*' && type.compare(0, w.size() - 1, w, 0, w.size() - 1) == 0)
      return true;
  }
  return false;
}

// Returns the first entry that explains the difference, or null, which makes the test fail. The
// "encoded: " prefix, 9 characters, is dropped so that one entry covers both the built record and
// its encoding.
const Known* knownDifference(const std::string& type, std::string aspect) {
  // What the record lacks, its encoding lacks too.
  if (aspect.rfind("encoded: ", 0) == 0)
    aspect = aspect.substr(9);
  for (const Known& k : kKnown) {
    if (!typeMatches(k.types, type))
      continue;
    const std::string alternatives = k.aspect;
    // Walks the alternatives between the bars. The bound is inclusive so that an empty aspect
    // still gets one round, with an empty alternative that fits everything; after the last
    // alternative start is size + 1 and the loop ends.
    for (std::size_t start = 0; start <= alternatives.size();) {
      std::size_t end = std::min(alternatives.find('|', start), alternatives.size());
      // The added space lets an alternative that ends in a space match at the end of the text:
      // "kept colour" fits "kept colour " only because of it. Searching backwards from position 0
      // tests for a prefix.
      if ((aspect + " ").rfind(alternatives.substr(start, end - start), 0) == 0)
        return &k;
      start = end + 1;
    }
  }
  return nullptr;
}

// Everything a record of the file and one built from the database are
// compared by.
std::vector<std::string> differencesOf(const DwgRecord& parsed, const DwgRecord& built, DwgVersion version) {
  std::vector<std::string> diffs;
  // With another type name the remaining comparisons would say nothing useful, so the type is the
  // only difference reported.
  if (built.dxfName != parsed.dxfName)
    return {"type " + built.dxfName};
  // Numbers from 500 up are class numbers, which follow the position in a class list. The list
  // made for the database need not be ordered like the file's, so only the fixed numbers below 500
  // must agree.
  if (parsed.type < 500 && built.type != parsed.type)
    diffs.push_back("type number");
  compareCommon(parsed, built, version, diffs);
  compareEed(parsed, built, diffs);
  compareKept(parsed, built, diffs);
  compareLinks(parsed.links, built.links, diffs);
  // When the builder knows no fields for a record that the parser does know, one difference stands
  // for them all. A record the parser itself does not know has no field comparison.
  if (parsed.known && !built.known)
    diffs.push_back("kept as a proxy");
  else if (parsed.known)
    compareFields(parsed, built, diffs);
  return diffs;
}

// How many objects show one difference, and where the first of them is: the file name and the
// handle in hex.
struct Tally {
  std::size_t count = 0;
  std::string example;
};

// A built record encoded through its recipe and parsed again must give what
// the file's record gave: what a writer puts in the file reads back.
void encodeAndCompare(const DwgFile& source, const std::vector<DwgClassDef>& classes, const DwgRecord& parsed,
                      const DwgRecord& built, std::vector<std::string>& diffs) {
  // A file of one object, holding just what the parser needs to read it: release, code page,
  // classes, the object's data and a map with one entry.
  DwgFile one;
  one.version = source.version;
  one.codePage = source.codePage;
  one.classes = classes; // the numbers the built record uses
  try {
    one.objectData = dwgEncodeObject(built, source.version, source.codePage);
  } catch (const OdError& e) {
    // A failed encoding becomes a difference like the others, so the pass over the corpus goes on
    // and reports it at the end with its count and an example.
    diffs.push_back("encoding: " + e.description().toUtf8());
    return;
  }
  // The object's data is the only thing in objectData, so its offset is 0.
  one.objectMap.push_back({built.handle, 0});
  DwgRecord reread;
  // An Ok status is not enough: a record whose overrun flag is set counts as unreadable too.
  if (parseDwgObject(one, one.objectMap.front(), reread).status != DwgParseStatus::Ok || reread.overrun) {
    diffs.push_back("encoded record does not parse");
    return;
  }
  // The comparison is with the file's record, not with the built one. A value the builder leaves
  // out therefore shows up twice, once plain and once as "encoded: ", and both find the same entry
  // in kKnown.
  for (std::string& d : differencesOf(parsed, reread, source.version))
    diffs.push_back("encoded: " + d);
}

class DwgRecordsFromDatabase : public dwgotest::SdkTest {};

// Counted anew for each drawing and type. The 26th encodable LINE of a drawing is still compared
// with the file's record, but it is not encoded.
constexpr int kEncodedPerType = 25;

// One pass over the corpus for both, as reading every drawing is the cost.
TEST_F(DwgRecordsFromDatabase, EqualTheFilesRecordsAndEncodeToRecordsThatReadBackAsThose) {
  REQUIRE_CORPUS();
  std::map<std::string, Tally> differences; // "TYPE: aspect" -> objects
  std::size_t compared = 0;
  for (const std::string& name : dwgotest::corpusDwgFiles()) {
    std::vector<std::uint8_t> bytes = dwgotest::readBytes(dwgotest::corpus(name));
    DwgFile file;
    DwgContainerResult res = readDwgContainer(bytes.data(), bytes.size(), DwgReadMode::Recover, file);
    ASSERT_TRUE(res.ok) << name << ": " << res.error;
    // The release is known only once the container is read, so drawings of other releases must
    // open as well before they are passed over.
    if (file.version < DwgVersion::R13 || file.version > DwgVersion::R2007)
      continue;
    OdDbDatabasePtr db = oddbCreateDatabase(false);
    OdDbAuditInfo audit;
    // The database is filled from the same DwgFile that the loop below parses, so both sides of
    // each comparison start from the same bytes.
    decodeDwgObjects(file, *db, &audit);
    // The builder and encodeAndCompare must get this same list, as the type numbers of built
    // records refer to it.
    std::vector<DwgClassDef> classes = dwgClassesFor(db.get(), file.version);
    DwgRecordBuilder builder(db.get(), file.version, classes);
    std::map<std::string, int> encodedOfType;
    for (const DwgObjectLocation& loc : file.objectMap) {
      DwgRecord parsed;
      // A record the parser cannot read has nothing to be compared with and leaves no trace in the
      // differences; the minimum at the end keeps this from emptying the test.
      if (parseDwgObject(file, loc, parsed).status != DwgParseStatus::Ok)
        continue;
      OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(loc.handle), false);
      OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject();
      std::vector<std::string> diffs;
      if (object.isNull()) {
        // An object the reader did not create is a difference as well, and needs an entry in
        // kKnown like the others.
        diffs.push_back("not in the database");
      } else {
        DwgRecord built = builder.recordOf(object.get());
        ++compared;
        diffs = differencesOf(parsed, built, file.version);
        // Encoding is checked on the first records of each type of a file.
        if (built.known && built.type != 0 && ++encodedOfType[built.dxfName] <= kEncodedPerType)
          encodeAndCompare(file, classes, parsed, built, diffs);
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
  std::ostringstream known, unknown;
  for (const auto& [what, t] : differences) {
    // The key is split at its first ": ", so a later one stays in the aspect: "LINE: encoded:
    // field 40 missing" gives "LINE" and "encoded: field 40 missing".
    const std::size_t colon = what.find(": ");
    const Known* k = knownDifference(what.substr(0, colon), what.substr(colon + 2));
    (k ? known : unknown) << "  " << what << " x" << t.count << " (" << t.example << ")"
                          << (k ? std::string(": ") + k->reason : std::string()) << "\n";
  }
  // The listed differences are printed even when the test passes, so a change in their counts can
  // be seen.
  std::cout << compared << " records compared; listed differences:\n" << known.str();
  EXPECT_TRUE(unknown.str().empty()) << "differences without a reason:\n" << unknown.str();
  // Without a minimum, a run that compared nothing would find no differences and pass.
  EXPECT_GT(compared, 10000u);
}

} // namespace
