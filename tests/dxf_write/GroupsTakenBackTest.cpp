// Every object read from a corpus DXF drawing, written back through the DXF filer in the
// drawing's own release, gives the groups its record held: the same codes, the same values
// (reals to a tolerance, handles as handles) and, within each subclass, the same order.
//
// Rules for what may differ (each is a property of DXF, not of one drawing):
// - An optional group at the default its field describes may be absent from either side: files
//   leave such groups out, and the writer leaves out optional fields at their defaults.
// - A linetype or text style left out names the record a reader takes for it (BYLAYER,
//   Standard), so a group naming that record counts as at its default.
// - Extended data (1001 on) and the groups of other applications (102 {NAME ... }) are not
//   compared: the writer gives extended data of text-style fonts only, by design.
// - A reactor naming an object the file does not hold (one erased before the file was saved)
//   is not written: a handle to nothing is no reactor.
// - Order is compared among the groups both sides hold; DXF fixes it within a subclass for the
//   repeated groups of lists (vertices, knots, loops), and writers keep the rest in file order.
// Everything else that differs must be in the table kKnown below, with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/dxf/DxfRecord.h"
#include "sdk/dxf/DxfText.h"
#include "sdk/dxf/DxfTokenizer.h"
#include "sdk/dxf/DxfWriter.h"
#include "sdk/services/MyServices.h"

namespace fs = std::filesystem;

namespace {

struct Tag {
  int code = 0;
  dxf::ValueKind kind = dxf::ValueKind::String;
  std::string text;
  double real = 0.0;
  std::int64_t integer = 0;
};

struct Segment {
  std::string marker;  // "" for the groups before the first subclass marker
  std::vector<Tag> tags;
};

Tag tagOf(const dxf::Group& g) {
  return Tag{g.code, g.kind, std::string(g.text), g.real(), g.i};
}

std::uint64_t handleValue(const std::string& text) {
  std::uint64_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
    if (d >= 0) v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

bool isHandleCode(int code) { return code == 5 || code == 105 || dxf::isPointerCode(code); }

// A record's groups cut at its subclass markers; extended data and application groups left out.
// The reactors and the extension dictionary are segments of their own at the end, since files
// give the two in either order. With `held` (the handles of the file's objects), reactors
// naming none of them are left out.
std::vector<Segment> segmentsOf(const std::vector<Tag>& tags, const std::set<std::uint64_t>* held = nullptr) {
  std::vector<Segment> out(1), heads;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const Tag& t = tags[i];
    if (t.code >= 1000) break;
    if (t.code == 102 && t.text.size() > 1 && t.text[0] == '{') {
      const bool ours = t.text == "{ACAD_REACTORS" || t.text == "{ACAD_XDICTIONARY";
      if (ours) heads.push_back(Segment{t.text, {}});
      while (i + 1 < tags.size() && !(tags[i + 1].code == 102 && tags[i + 1].text == "}")) {
        ++i;
        const bool dangling = held && t.text == "{ACAD_REACTORS" && tags[i].code == 330 &&
                              !held->count(handleValue(tags[i].text));
        if (ours && !dangling) heads.back().tags.push_back(tags[i]);
      }
      ++i;
      continue;
    }
    if (t.code == 100) {
      out.push_back(Segment{t.text, {}});
      continue;
    }
    // Chunks of one binary value are compared as the whole value: writers cut it where they like.
    std::vector<Tag>& into = out.back().tags;
    if (t.kind == dxf::ValueKind::Binary && !into.empty() && into.back().code == t.code)
      into.back().text += t.text;
    else
      into.push_back(t);
  }
  out.insert(out.end(), heads.begin(), heads.end());
  return out;
}

std::vector<Tag> tagsOfText(const std::string& text) {
  std::vector<Tag> tags;
  dxf::Tokenizer tokenizer(text.data(), text.size());
  dxf::Group g;
  bool first = true;
  while (tokenizer.next(g)) {
    if (first && g.code == 0) {
      first = false;
      continue;
    }
    tags.push_back(tagOf(g));
  }
  return tags;
}

// The name in the 0 group that starts a written record.
std::string recordType(const std::string& text) {
  dxf::Tokenizer tokenizer(text.data(), text.size());
  dxf::Group g;
  return tokenizer.next(g) ? std::string(g.text) : std::string();
}


std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  std::size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
  return s.substr(b);
}

// Texts as characters: a file may escape (\\U+00B0) what the writer gives in the code page.
std::u16string decoded(const std::string& raw, OdCodePageId codePage) {
  std::u16string out;
  dxf::decodeText(trimmed(raw), codePage, out);
  return out;
}

bool sameValue(const Tag& a, const Tag& b, OdCodePageId codePage) {
  if (isHandleCode(a.code)) return handleValue(a.text) == handleValue(b.text);
  switch (a.kind) {
    case dxf::ValueKind::Double:
      return std::fabs(a.real - b.real) <=
             1e-9 * std::max({1.0, std::fabs(a.real), std::fabs(b.real)});
    case dxf::ValueKind::String:
      return trimmed(a.text) == trimmed(b.text) || decoded(a.text, codePage) == decoded(b.text, codePage);
    case dxf::ValueKind::Binary:
      return trimmed(a.text) == trimmed(b.text);
    default:
      return a.integer == b.integer;
  }
}

std::string shown(const Tag& t) {
  if (t.kind == dxf::ValueKind::Double) {
    std::ostringstream s;
    s.precision(17);
    s << t.real;
    return s.str();
  }
  if (t.kind == dxf::ValueKind::String || t.kind == dxf::ValueKind::Binary)
    return "\"" + t.text.substr(0, 40) + (t.text.size() > 40 ? "...\"" : "\"");
  return std::to_string(t.integer);
}

// Whether the group stands for its field's default, so that a file or the writer may leave it out.
bool atDefault(const OdDbClassSpec* spec, const std::string& marker, const Tag& t) {
  if (!spec) return false;
  const OdDbFieldSpec* f = spec->fieldForDxf(OdString(marker.c_str()), t.code);
  if (!f || f->kind == OdDbFieldKind::kCustom) return false;
  const OdDbFieldValue& d = f->defaultValue;
  switch (f->kind) {
    case OdDbFieldKind::kInt8:
    case OdDbFieldKind::kInt16:
    case OdDbFieldKind::kInt32:
    case OdDbFieldKind::kInt64:
    case OdDbFieldKind::kBool:
      return !std::holds_alternative<std::monostate>(d) && t.integer == odFieldAsInt(d);
    case OdDbFieldKind::kDouble:
      return !std::holds_alternative<std::monostate>(d) && std::fabs(t.real - odFieldAsDouble(d)) < 1e-12;
    case OdDbFieldKind::kAngle:
      return !std::holds_alternative<std::monostate>(d) &&
             std::fabs(t.real * 3.14159265358979323846 / 180.0 - odFieldAsDouble(d)) < 1e-12;
    case OdDbFieldKind::kString:
      return std::holds_alternative<std::monostate>(d) ? t.text.empty()
                                                       : trimmed(t.text) == odFieldAsString(d).toUtf8();
    case OdDbFieldKind::kPoint3d:
    case OdDbFieldKind::kPoint2d:
    case OdDbFieldKind::kVector3d: {
      const int axis = (t.code - f->dxfCode) / 10;
      if (std::holds_alternative<std::monostate>(d)) return false;
      OdGePoint3d p = f->kind == OdDbFieldKind::kVector3d
                          ? OdGePoint3d::kOrigin + odFieldAsVector3d(d)
                          : f->kind == OdDbFieldKind::kPoint2d
                                ? OdGePoint3d(odFieldAsPoint2d(d).x, odFieldAsPoint2d(d).y, 0.0)
                                : odFieldAsPoint3d(d);
      const double c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      return std::fabs(t.real - c) < 1e-12;
    }
    case OdDbFieldKind::kSoftPointer:
    case OdDbFieldKind::kHardPointer:
    case OdDbFieldKind::kSoftOwner:
    case OdDbFieldKind::kHardOwner:
      return handleValue(t.text) == 0;
    case OdDbFieldKind::kSymbolName: {
      const std::string name = trimmed(t.text);
      auto same = [&](const char* n) { return OdString(name.c_str()).iCompare(n) == 0; };
      if (f->table == OdDbSymbolTableKind::kLinetype) return same("BYLAYER");
      if (f->table == OdDbSymbolTableKind::kTextStyle) return same("STANDARD");
      return false;
    }
    default:
      return false;
  }
}

// A kind of difference, as the report groups them.
enum class What { kValue, kNotWritten, kNotInFile, kOrder, kNoSegment, kExtraSegment, kAny };

const char* whatText(What w) {
  switch (w) {
    case What::kValue: return "value differs";
    case What::kNotWritten: return "in the file, not written";
    case What::kNotInFile: return "written, not in the file";
    case What::kOrder: return "order differs";
    case What::kNoSegment: return "subclass not written";
    case What::kExtraSegment: return "subclass written, not in the file";
    case What::kAny: return "any difference";
  }
  return "";
}

// Differences the writer makes on purpose, or that are not mended yet: the record type ("*" for
// every one), the group codes (-1 for a whole subclass), what differs, the newest release of
// the files it applies to, and why.
struct Known {
  const char* type;
  int codeFrom, codeTo;
  What what;
  OdDb::DwgVersion upTo;
  const char* reason;
};

constexpr OdDb::DwgVersion kAll = OdDb::kDHL_CURRENT;

const Known kKnown[] = {
    {"*", 5, 5, What::kNotWritten, OdDb::vAC12, "R12 files are written without handles"},
    {"APPID", 2, 2, What::kValue, OdDb::vAC12, "R12 record names are written in upper case"},
    {"BLOCK", 1, 1, What::kNotInFile, OdDb::vAC12,
     "the xref path is written (empty) in R12 as in later releases; R11-era files leave it out"},
    {"BLOCK", 2, 3, What::kValue, OdDb::vAC14,
     "a space block named \"*U\" is renamed *Model_Space by the reader"},
    {"BLOCK_RECORD", 2, 2, What::kValue, OdDb::vAC14,
     "a space block named \"*U\" is renamed *Model_Space by the reader"},
    {"DIMSTYLE", 0, 999, What::kNotInFile, kAll,
     "every dimension variable is written; files leave out those at their defaults"},
    {"*", 67, 67, What::kNotInFile, kAll,
     "what a paper-space layout's block holds lies in paper space; some files leave 67 out in "
     "the layouts other than the active one"},
    {"DIMENSION", 70, 70, What::kValue, OdDb::vAC12,
     "the flag of a dimension with a block of its own (32) is written in R12 too"},
    {"ACAD_PROXY_ENTITY", -1, 9999, What::kAny, kAll,
     "records of classes the SDK does not know are kept as proxies and written as proxy records"},
    {"ACAD_PROXY_OBJECT", -1, 9999, What::kAny, kAll, "as for ACAD_PROXY_ENTITY"},
    {"3DSOLID", 1, 1, What::kNotInFile, kAll,
     "from 2013 files keep the body in ACDSDATA; the writer gives it in the record as SAT text"},
    {"REGION", 1, 1, What::kNotInFile, kAll, "as for 3DSOLID"},
    {"3DSOLID", 70, 70, What::kNotInFile, kAll, "the modeler version that goes with the SAT text"},
    {"REGION", 70, 70, What::kNotInFile, kAll, "as for 3DSOLID"},
    {"WIPEOUT", -1, -1, What::kExtraSegment, kAll,
     "files give a wipeout's image fields under AcDbWipeout alone; the writer under "
     "AcDbRasterImage, then AcDbWipeout, which readers take alike"},
    {"WIPEOUT", 0, 999, What::kNotWritten, kAll, "as above"},
    {"HATCH", 450, 470, What::kNotInFile, kAll,
     "the gradient groups are written for every hatch from 2004; files may leave them out for "
     "a hatch without a gradient"},
    {"VERTEX", -1, -1, What::kExtraSegment, kAll,
     "the AcDbVertex marker is written for every vertex; some files leave it out"},
    {"POLYLINE", 10, 20, What::kValue, OdDb::vAC12,
     "of a 2-D polyline's dummy point only z (the elevation) means something and is kept"},
    {"DICTIONARY", 3, 3, What::kValue, OdDb::vAC14,
     "objects of 2000 and later (layouts, ...) are left out of R13 and R14 files, and so are "
     "their dictionary entries"},
    {"DICTIONARY", 3, 3, What::kNotWritten, OdDb::vAC14, "as above"},
    {"DICTIONARY", 350, 360, What::kValue, OdDb::vAC14, "as above"},
    {"DICTIONARY", 350, 360, What::kNotWritten, OdDb::vAC14, "as above"},
    {"XRECORD", 340, 340, What::kValue, OdDb::vAC14,
     "a pointer to an object left out of R13 and R14 files is written as 0"},
    {"ARC", -1, -1, What::kNoSegment, OdDb::vAC14,
     "reactors naming objects left out of R13 and R14 files are not written"},
    {"INSERT", -1, -1, What::kNoSegment, OdDb::vAC14, "as for ARC"},
    {"VIEWPORT", 0, 999, What::kNotInFile, OdDb::vAC14,
     "R13 and some R14 files keep a viewport's view in extended data only; the writer gives "
     "the view groups, which readers of these releases take"},
};

bool known(const std::string& type, int code, What what, OdDb::DwgVersion release) {
  for (const Known& k : kKnown)
    if ((std::string(k.type) == "*" || type == k.type) && code >= k.codeFrom && code <= k.codeTo &&
        (k.what == what || k.what == What::kAny) && release <= k.upTo)
      return true;
  return false;
}

struct Found {
  std::string type;
  int code;
  What what;
  bool operator<(const Found& o) const {
    return std::tie(type, code, what) < std::tie(o.type, o.code, o.what);
  }
};

struct Seen {
  int count = 0;
  std::string example;
};

class GroupsTakenBack : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }

  // `example` gives the text that shows the difference; it is made for the first one only.
  template <class Example>
  void note(const std::string& type, int code, What what, const Example& example) {
    if (known(type, code, what, release_)) return;
    Seen& s = found_[Found{type, code, what}];
    if (s.count++ == 0) s.example = example();
  }

  void compareSegment(const std::string& type, const std::string& where, const OdDbClassSpec* spec,
                      const Segment& file, const Segment& out) {
    std::map<int, std::vector<const Tag*>> inFile, written;
    for (const Tag& t : file.tags) inFile[t.code].push_back(&t);
    for (const Tag& t : out.tags) written[t.code].push_back(&t);
    // The writer names every object's owner; files before 2000 may leave it out.
    if (file.marker.empty() && inFile[330].empty()) written.erase(330);
    std::set<int> codes;
    for (const auto& [c, v] : inFile) codes.insert(c);
    for (const auto& [c, v] : written) codes.insert(c);
    // Groups at their defaults that only one side holds are set aside first, so that the
    // groups that follow them are set beside their own counterparts.
    auto dropDefaults = [&](std::vector<const Tag*>& more, std::size_t target, const std::string& marker) {
      for (std::size_t i = 0; i < more.size() && more.size() > target;)
        if (atDefault(spec, marker, *more[i]))
          more.erase(more.begin() + static_cast<std::ptrdiff_t>(i));
        else
          ++i;
    };
    std::set<int> repeated;
    for (int c : codes) {
      std::vector<const Tag*>& a = inFile[c];
      std::vector<const Tag*>& b = written[c];
      if (a.size() > b.size()) dropDefaults(a, b.size(), file.marker);
      if (b.size() > a.size()) dropDefaults(b, a.size(), out.marker);
      const std::size_t n = std::min(a.size(), b.size());
      for (std::size_t i = 0; i < n; ++i)
        if (!sameValue(*a[i], *b[i], codePage_)) {
          note(type, c, What::kValue, [&] { return where + ": " + shown(*a[i]) + " in the file, " + shown(*b[i]) + " written"; });
          break;
        }
      if (a.size() > n) note(type, c, What::kNotWritten, [&] { return where + ": " + shown(*a[n]); });
      if (b.size() > n) note(type, c, What::kNotInFile, [&] { return where + ": " + shown(*b[n]); });
      if (a.size() == b.size() && a.size() > 1) repeated.insert(c);
    }
    // The groups of lists keep their order among each other (a vertex's 10, 20, 40, 42 before
    // the next vertex's).
    std::vector<int> orderA, orderB;
    for (const Tag& t : file.tags)
      if (repeated.count(t.code)) orderA.push_back(t.code);
    for (const Tag& t : out.tags)
      if (repeated.count(t.code)) orderB.push_back(t.code);
    auto diverge = std::mismatch(orderA.begin(), orderA.end(), orderB.begin(), orderB.end());
    if (diverge.first != orderA.end())
      note(type, *diverge.first, What::kOrder, [&] {
        return where + " [" + file.marker + "]: " + std::to_string(*diverge.first) + " in the file where " +
               std::to_string(*diverge.second) + " is written";
      });
  }

  void compareRecord(const std::string& type, const std::string& where, const OdDbClassSpec* spec,
                     const std::vector<Tag>& fileTags, const std::vector<Tag>& outTags) {
    std::vector<Segment> a = segmentsOf(fileTags, &held_), b = segmentsOf(outTags);
    std::vector<bool> used(b.size(), false);
    std::size_t from = 0;
    for (const Segment& s : a) {
      std::size_t j = s.marker.rfind('{', 0) == 0 ? 0 : from;
      while (j < b.size() && (used[j] || b[j].marker != s.marker)) ++j;
      if (j == b.size()) {
        note(type, -1, What::kNoSegment, [&] { return where + ": " + s.marker; });
        continue;
      }
      used[j] = true;
      if (s.marker.rfind('{', 0) != 0) from = j + 1;
      compareSegment(type, where, spec, s, b[j]);
    }
    for (std::size_t j = 0; j < b.size(); ++j)
      if (!used[j]) note(type, -1, What::kExtraSegment, [&] { return where + ": " + b[j].marker; });
  }

  void compareDrawing(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::pair<OdDbObjectId, std::size_t>> made;
    dxf::ReadRequest request;
    request.data = bytes.data();
    request.size = bytes.size();
    request.recordRead = [&](const OdDbObjectId& id, std::size_t offset) { made.emplace_back(id, offset); };
    OdDbDatabasePtr db;
    try {
      db = dxf::readDxf(request);
    } catch (const OdError& e) {
      ADD_FAILURE() << path << ": " << e.description().toUtf8();
      return;
    }
    const OdDb::DwgVersion release = db->originalFileVersion();
    release_ = release;
    codePage_ = release >= OdDb::vAC21 ? CP_UTF8 : db->getDWGCODEPAGE();
    std::map<std::size_t, std::vector<Tag>> records;
    held_.clear();
    {
      dxf::Tokenizer tokenizer(bytes.data(), bytes.size());
      dxf::RecordReader reader(tokenizer);
      dxf::Record r;
      while (reader.next(r)) {
        std::vector<Tag>& tags = records[r.offset];
        tags.reserve(r.groups.size());
        for (const dxf::Group& g : r.groups) tags.push_back(tagOf(g));
        for (const Tag& t : tags)
          if (t.code == 5 || t.code == 105) {
            held_.insert(handleValue(t.text));
            break;
          }
      }
    }
    const std::string file = path.parent_path().filename().string() + "/" + path.filename().string();
    for (const auto& [id, offset] : made) {
      OdDbObjectPtr obj = id.openObject();
      if (obj.isNull()) continue;
      std::string text;
      try {
        text = dxf::writeDxfRecord(db.get(), obj.get(), release);
      } catch (const OdError& e) {
        note(obj->isA()->name().toUtf8(), -1, What::kNoSegment,
             [&] { return file + ": write failed: " + e.description().toUtf8(); });
        continue;
      }
      if (text.empty()) continue;
      const std::string type = recordType(text);
      const std::string where = file + " " + obj->handle().ascii().toUtf8();
      compareRecord(type, where, oddbClassSpec(obj->isA()), records[offset], tagsOfText(text));
      ++compared_;
    }
  }

  OdStaticRxObject<MyServices> services_;
  std::map<Found, Seen> found_;
  std::set<std::uint64_t> held_;  // the handles of the drawing's objects, as its file gives them
  std::size_t compared_ = 0;
  OdCodePageId codePage_ = CP_ANSI_1252;
  OdDb::DwgVersion release_ = OdDb::kDHL_CURRENT;
};

TEST_F(GroupsTakenBack, EveryCorpusObjectGivesBackItsGroups) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  std::vector<fs::path> drawings;
  for (const auto& entry : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
    // Releases before R12 have a layout of their own; these are read, not written.
    const std::string folder = entry.path().parent_path().filename().string();
    if (folder == "r1.4" || folder == "r2.6" || folder == "r2.10") continue;
    drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());
  for (const fs::path& p : drawings) compareDrawing(p);
  EXPECT_GT(compared_, 0u);

  std::ostringstream report;
  for (const auto& [f, s] : found_) {
    report << "  " << f.type << " " << (f.code < 0 ? std::string("subclass") : std::to_string(f.code)) << ": "
           << whatText(f.what) << " (" << s.count << "x; " << s.example << ")\n";
  }
  EXPECT_TRUE(report.str().empty()) << "groups that do not come back:\n" << report.str();
}

}  // namespace
