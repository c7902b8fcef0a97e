// Every corpus drawing our readers open, written as DWG of each release the writer makes and
// read back plainly (a plain read checks every CRC and checksum and recovers nothing): the
// same census and, by handle, the same described fields as the database that was written.
// Writing twice gives the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/db/OdDbKeptGroups.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"
#include "sdk/dwg/write/DwgDatabaseWriter.h"
#include "sdk/dwg/write/DwgRecordBuilder.h"
#include "sdk/dxf/DxfOutFiler.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/MyServices.h"
#include "tests/support/DrawingCompare.h"
#include "tests/support/DxfGroupsCompare.h"

namespace fs = std::filesystem;

namespace {

struct Release {
  OdDb::DwgVersion version;
  const char* name;
};
const Release kReleases[] = {{OdDb::vAC13, "R13"}, {OdDb::vAC14, "R14"}, {OdDb::vAC15, "2000"},
                             {OdDb::vAC18, "2004"}, {OdDb::vAC21, "2007"}};

void PrintTo(const Release& r, std::ostream* os) { *os << r.name; }

// What a DWG file of a release does not keep of a drawing, by "Class.field" (an entry of a
// class covers its subclasses) and the releases before which it holds.
struct NotKept {
  const char* what;
  OdDb::DwgVersion before;  // kAll: in every release
  const char* why;
};
constexpr OdDb::DwgVersion kAll = OdDb::kDHL_CURRENT;
const NotKept kNotKept[] = {
    {"OdDbEntity.lineWeight", OdDb::vAC15, "R13 and R14 hold no lineweights"},
    {"OdDbShape.name", kAll, "DWG stores the shape's number; the name is in the shape file"},
    {"OdDbProxyEntity.proxyClassId", kAll, "classes are numbered anew in the order of the class section written"},
    {"OdDbProxyObject.proxyClassId", kAll, "classes are numbered anew in the order of the class section written"},
    {"OdDbProxyEntity.dataFormat", OdDb::vAC15, "proxy records store their data format from 2000"},
    {"OdDbProxyObject.dataFormat", OdDb::vAC15, "proxy records store their data format from 2000"},
    {"OdDbProxyEntity.originalDataIsDxf", OdDb::vAC15, "proxy records store their data's origin from 2000"},
    {"OdDbProxyObject.originalDataIsDxf", OdDb::vAC15, "proxy records store their data's origin from 2000"},
    {"OdDbText.alignmentPoint", kAll, "one elevation serves the insertion and alignment points"},
    {"OdDbOle2Frame", kAll, "DWG keeps the OLE frame's user type and corners inside the OLE data"},
    {"OdDbSpline.knotTolerance", kAll, "a fit-point spline holds its fit data and fit tolerance only"},
    {"OdDbSpline.knots", kAll, "a fit-point spline's knots are derived from its fit points, not stored"},
    {"OdDbSpline.controlPoints", kAll, "a fit-point spline's control points are derived from its fit points"},
    {"OdDbDimStyleTableRecord.dimdsep", OdDb::vAC15, "DIMDSEP is stored from 2000"},
    {"OdDbDimStyleTableRecord.dimlwd", OdDb::vAC15, "R13 and R14 store no dimension lineweights"},
    {"OdDbDimStyleTableRecord.dimlwe", OdDb::vAC15, "R13 and R14 store no dimension lineweights"},
    {"OdDbDimStyleTableRecord.dimatfit", OdDb::vAC15,
     "R13 and R14 keep one DIMFIT: with the text moved off the dimension line it holds no arrow fit"},
    {"OdDbDimension.measurement", OdDb::vAC15, "dimensions store their measurement from 2000"},
    {"OdDbText.lockPosition", OdDb::vAC21, "attributes store the lock-position bit from 2007"},
    {"OdDbBlockTableRecord.insertUnits", OdDb::vAC21, "block records store insert units from 2007"},
    {"OdDb3dSolid.history", OdDb::vAC21, "solids store their history handle from 2007"},
    {"OdDbLeader.annotationOffset", OdDb::vAC14, "leaders store the annotation offset from R14"},
    {"OdDbViewport.statusFlags", OdDb::vAC15, "R13 and R14 keep only the view-mode bits (in MVIEW extended data)"},
    {"OdDbViewport.renderMode", OdDb::vAC15, "viewports store their render mode from 2000"},
    {"OdDbBlockTableRecord.blockScaling", OdDb::vAC21, "block records store their scaling from 2007"},
    {"OdDbEntity.color", OdDb::vAC18,
     "before 2004 an entity's colour is an index: a true colour is written as the nearest index"},
    {"OdDbLeader.hasHookLine", kAll, "DWG stores no hook-line flag; DXF gives the one the saving program drew"},
    {"OdDbViewport.number", kAll, "DWG stores no viewport numbers: a reader numbers each layout's viewports in drawing order"},
    {"OdDbViewport.status", kAll, "DWG stores no viewport stacking order: a reader gives it from the drawing order"},
};

// Objects a file is written without, as long as their classes have no DWG form: by the name
// the writer reports them by ('*' ends a prefix). Every other object must be written and
// read back; a class that gets a recipe leaves this table by itself.
struct LeftOut {
  const char* name;
  const char* why;
  // When set, the objects may be left out for this reason of the writer's alone.
  const char* onlyFor = nullptr;
};
const LeftOut kLeftOut[] = {
    {"DMSTYLECATEGORY", "a proxy (no DXF form of the class is known) whose data holds a string of 2007 on: written from 2007",
     "has no place in a file of an earlier release"},
    {"ACDBASSOC*", "2018/Constraints.dwg stores these as proxy records, whose data holds strings of 2007 on: written from 2007",
     "has no place in a file of an earlier release"},
};

// Drawings whose objects of a class, kept as their DXF groups, hold groups the class's DWG form
// does not store (their DXF files come from another writer); by drawing and DXF name.
struct GroupsBeyondDwg {
  const char* drawing;
  const char* dxfName;
  const char* why;
};
const GroupsBeyondDwg kGroupsBeyondDwg[] = {
    {"example_r13.dxf", "MATERIAL", "the DXF writer lists the maps' projection, tiling and transform bytes"},
    {"example_r14.dxf", "MATERIAL", "the DXF writer lists the maps' projection, tiling and transform bytes"},
    {"r14/Leader.dxf", "MATERIAL", "the DXF writer lists the maps' projection, tiling and transform bytes"},
    {"2000/PolyLine2D.dxf", "MATERIAL", "the DXF writer lists the maps' projection, tiling and transform bytes"},
    {"2000/PolyLine3D.dxf", "MATERIAL", "the DXF writer lists the maps' projection, tiling and transform bytes"},
    {"2000/PolyLine2D.dxf", "MLEADERSTYLE", "the DXF writer lists a null arrow block and an empty text"},
    {"2000/PolyLine3D.dxf", "MLEADERSTYLE", "the DXF writer lists a null arrow block and an empty text"},
    {"2000/PolyLine2D.dxf", "LAYOUTPRINTCONFIG", "the DXF writer lists entity groups (a layer, empty graphics) for the object"},
};

bool groupsBeyondDwg(const std::string& drawing, const OdString& dxfName) {
  for (const GroupsBeyondDwg& g : kGroupsBeyondDwg)
    if (drawing == g.drawing && dxfName == OdString(g.dxfName)) return true;
  return false;
}

const char* leftOutBecause(const std::string& name, const std::string& reason) {
  for (const LeftOut& l : kLeftOut) {
    if (l.onlyFor && reason.find(l.onlyFor) == std::string::npos) continue;
    const std::string pattern = l.name;
    if (name == pattern || (!pattern.empty() && pattern.back() == '*' &&
                            name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0))
      return l.why;
  }
  return nullptr;
}

const char* notKept(const OdDbObject& o, const std::string& field, OdDb::DwgVersion release) {
  for (const OdRxClass* c = o.isA(); c; c = c->parent()) {
    std::string cls = drawcmp::narrow(c->name());
    auto listed = [&](const NotKept& k) {
      return release < k.before && (k.what == cls || k.what == cls + "." + field);
    };
    for (const NotKept& k : kNotKept)
      if (listed(k)) return k.why;
  }
  return nullptr;
}

std::vector<std::string> corpusDrawings(const char* extension) {
  std::vector<std::string> out;
  if (!fs::exists(QV_CORPUS_DIR)) return out;
  for (const auto& e : fs::recursive_directory_iterator(QV_CORPUS_DIR))
    if (e.is_regular_file() && e.path().extension() == extension)
      out.push_back(fs::relative(e.path(), QV_CORPUS_DIR).string());
  std::sort(out.begin(), out.end());
  return out;
}

class DwgWriteRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }

  // The drawing as our readers give it; null when they refuse it plainly.
  OdDbDatabasePtr read(const fs::path& p) {
    try {
      return services_.readFile(OdString(p.string().c_str()));
    } catch (const OdError&) {
      return OdDbDatabasePtr();
    }
  }

  // The file of the release, and what it was written without (every name must be listed in
  // kLeftOut; the handles are added to `leftOut`).
  static std::vector<std::uint8_t> write(OdDbDatabase* db, OdDb::DwgVersion version,
                                         std::set<std::uint64_t>* leftOut = nullptr) {
    dwg::DwgLeftOut missing;
    std::vector<std::uint8_t> bytes = dwg::writeDwgDatabase(db, version, &missing);
    for (const auto& [name, c] : missing.classes)
      if (!leftOutBecause(name, c.reason)) ADD_FAILURE() << c.count << " " << name << " left out: " << c.reason;
    if (leftOut) leftOut->insert(missing.handles.begin(), missing.handles.end());
    return bytes;
  }

  // The differences between the written drawing and the one read back, at most a few. Links to
  // what the file was written without read back null.
  static std::vector<std::string> differences(const std::string& drawing, OdDbDatabase& written, OdDbDatabase& back,
                                              OdDb::DwgVersion release, const std::set<std::uint64_t>& leftOut) {
    dxf::WriteRelease inRelease;
    inRelease.version = release;
    std::vector<std::string> out;
    drawcmp::Drawing a = drawcmp::drawingOf(written), b = drawcmp::drawingOf(back);
    std::set<std::string> typesLeftOut;
    for (const auto& [h, e] : a.entities)
      if (leftOut.count(h)) typesLeftOut.insert(drawcmp::typeKey(e.get()));
    if (a.layers != b.layers) out.push_back("layers differ");
    if (a.layouts != b.layouts) out.push_back("layouts differ");
    // A proxy of a class the drawing does not name reads back as a proxy record: proxies
    // count together.
    const auto proxies = [&](std::map<std::string, int>& counts) {
      int n = 0;
      for (auto it = counts.begin(); it != counts.end();)
        if (it->first.rfind("proxy ", 0) == 0 && !typesLeftOut.count(it->first)) {
          n += it->second;
          it = counts.erase(it);
        } else {
          ++it;
        }
      return n;
    };
    if (int written = proxies(a.entityCounts), read = proxies(b.entityCounts); written != read)
      out.push_back("proxies: " + std::to_string(written) + " written, " + std::to_string(read) + " read");
    for (const auto& [type, n] : a.entityCounts)
      if (b.entityCounts[type] != n && !typesLeftOut.count(type))
        out.push_back(type + ": " + std::to_string(n) + " written, " + std::to_string(b.entityCounts[type]) + " read");
    // Drawings before R13 mark table records referenced with flag 64; files from R13 on
    // keep that as a bit of its own that they set for every ordinary record (DXF files
    // of theirs leave it out of the flags), so a reader does not give it back as a flag.
    const auto referencedBitOnly = [&](const OdDbObject& o, const std::string& f, const std::string& va,
                                       const std::string& vb) {
      return f == "flags" && dynamic_cast<const OdDbSymbolTableRecord*>(&o) &&
             (std::atoi(va.c_str()) ^ std::atoi(vb.c_str())) == 64;
    };
    const auto linkLeftOut = [&](const std::string& va, const std::string& vb) {
      if (va.size() < 2 || va[0] != '#' || vb != "#0") return false;
      return leftOut.count(OdDbHandle(OdString(va.substr(1).c_str())).value()) != 0;
    };
    auto compare = [&](const auto& mine, const auto& theirs) {
      for (const auto& entry : mine) {
        const auto& obj = entry.second;
        if (leftOut.count(entry.first)) continue;
        auto twin = theirs.find(entry.first);
        std::string where = drawcmp::narrow(obj->isA()->name()) + " " + drawcmp::narrow(obj->handle().ascii());
        if (twin == theirs.end() || twin->second->isA() != obj->isA()) {
          if (!notKept(*obj, "", release)) out.push_back(where + ": not read back as such");
          continue;
        }
        drawcmp::fieldDifferences(
            *obj, *twin->second, 1e-12,
            [&, written = obj](const std::string& f, const std::string& va, const std::string& vb) {
              if (!notKept(*written, f.substr(0, f.find('[')), release) && !linkLeftOut(va, vb) &&
                  !referencedBitOnly(*written, f, va, vb))
                out.push_back(where + " " + f + ": " + va + " written, " + vb + " read");
            },
            [&](const OdDbFieldSpec& f) { return dxf::fieldWrittenIn(f, inRelease); });
      }
    };
    compare(a.entities, b.entities);
    compare(a.records, b.records);
    keptGroupDifferences(drawing, written, back, release, leftOut, out);
    return out;
  }

  // Objects kept as their DXF groups read back as the same kind of object; with the same groups
  // when the file is of the release they were read from (their groups are that release's form:
  // a recipe writes another release's form from them, which reads back as that form).
  static void keptGroupDifferences(const std::string& drawing, OdDbDatabase& written, OdDbDatabase& back,
                                   OdDb::DwgVersion release,
                                   const std::set<std::uint64_t>& leftOut, std::vector<std::string>& out) {
    const bool sameForm = written.originalFileVersion() == release;
    for (const OdDbObjectId& id : written.allObjectIds()) {
      OdDbObjectPtr mine = id.openObject();
      if (mine.isNull() || mine->isErased() ||
          (!oddbKeptAsDxfGroups(mine->isA()) && !dwg::dwgProxyKeptAsGroups(mine.get())) ||
          leftOut.count(id.getHandle().value()))
        continue;
      const std::string name = dwg::dwgReportNameOf(mine.get());
      const std::string where = name + " " + drawcmp::narrow(mine->handle().ascii());
      OdDbObjectPtr theirs = back.getOdDbObjectId(id.getHandle()).openObject();
      if (theirs.isNull() || theirs->isA() != mine->isA() || dwg::dwgReportNameOf(theirs.get()) != name) {
        out.push_back(where + ": not read back as such");
        continue;
      }
      if (!sameForm || groupsBeyondDwg(drawing, mine->dxfName())) continue;
      // Links to what was left out read back null (an object the first read keeps as a proxy
      // may still be written from a DXF file in between, and its links with it).
      OdDbTypedValueArray expected = mine->unhandledDxfGroups();
      for (OdDbTypedValue& g : expected)
        if (dwg::dwgDxfValueOf(g.code) == dwg::DwgDxfValue::Handle && leftOut.count(groupcmp::handleOf(g)) &&
            back.getOdDbObjectId(OdDbHandle(groupcmp::handleOf(g))).openObject().isNull())
          g.value = OdDbHandle();
      std::string diff = groupcmp::firstDifference(expected, theirs->unhandledDxfGroups(), "written", "read", 1e-12);
      if (!diff.empty()) out.push_back(where + ": " + diff);
      // And the values of the DWG record no group carries (read from DWG: a DXF file has none,
      // and the record is written with their defaults).
      if (auto* generic = OdDbGenericObject::cast(mine.get()).get(); generic && !generic->dwgOnlyValues().empty()) {
        diff = groupcmp::firstDwgOnlyDifference(
            generic->dwgOnlyValues(), OdDbGenericObject::cast(theirs.get())->dwgOnlyValues(), "written", "read",
            [&](std::uint64_t h) { return leftOut.count(h) ? 0 : h; }, 1e-12);
        if (!diff.empty()) out.push_back(where + ": " + diff);
      }
    }
  }

  OdStaticRxObject<MyServices> services_;
};

std::string firstOf(const std::vector<std::string>& v) {
  std::ostringstream s;
  for (std::size_t i = 0; i < v.size() && i < 400; ++i) s << "\n  " << v[i];
  return s.str();
}

// One test per release, so that each stays short (and they run side by side). Writing twice
// gives the same bytes: checked for every fifth drawing in each release, each drawing in one.
class DwgWriteEveryRelease : public DwgWriteRoundTrip, public ::testing::WithParamInterface<Release> {};

TEST_P(DwgWriteEveryRelease, EveryCorpusDrawingReadsBack) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  const Release& r = GetParam();
  std::size_t releaseIndex = 0;
  while (releaseIndex + 1 < std::size(kReleases) && kReleases[releaseIndex].version != r.version) ++releaseIndex;
  std::size_t drawings = 0;
  for (const char* ext : {".dwg", ".dxf"})
    for (const std::string& name : corpusDrawings(ext)) {
      OdDbDatabasePtr db = read(fs::path(QV_CORPUS_DIR) / name);
      if (db.isNull()) continue;  // damaged on purpose, or a release the readers refuse
      ++drawings;
      SCOPED_TRACE(name + " as " + r.name);
      std::vector<std::uint8_t> bytes;
      std::set<std::uint64_t> leftOut;
      try {
        bytes = write(db.get(), r.version, &leftOut);
      } catch (const OdError& e) {
        ADD_FAILURE() << "write: " << e.what();
        continue;
      }
      OdDbDatabasePtr back = oddbCreateDatabase(false);
      try {
        dwg::readDwgDatabase(bytes, *back, nullptr);
      } catch (const OdError& e) {
        ADD_FAILURE() << "read back: " << e.what();
        continue;
      }
      std::vector<std::string> diffs = differences(name, *db, *back, r.version, leftOut);
      EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << firstOf(diffs);
      if (drawings % std::size(kReleases) == releaseIndex) {
        EXPECT_EQ(bytes, write(db.get(), r.version)) << "a second write differs";
      }
    }
  EXPECT_GT(drawings, 0u);
}

INSTANTIATE_TEST_SUITE_P(Releases, DwgWriteEveryRelease, ::testing::ValuesIn(kReleases),
                         [](const ::testing::TestParamInfo<Release>& info) { return std::string(info.param.name); });

// R13 and R14 DXF files hold no layout objects: read back, such a file has the layouts a
// reader makes from its two spaces, whatever layouts the drawing had, and what the other
// layouts held lies in plain blocks.
bool layoutsOutsideRelease(const std::string& difference, OdDb::DwgVersion release) {
  return release < OdDb::vAC15 &&
         (difference == "layouts differ" || difference.find(" paperSpace: 1 written, 0 read") != std::string::npos);
}

// A corpus DWG read, written as DXF of its release (2007 for newer ones, R13 for older ones),
// read back and written as DWG of that release, equals the first read.
TEST_F(DwgWriteRoundTrip, ThroughDxfGivesTheDrawingFirstRead) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int drawings = 0;
  for (const std::string& name : corpusDrawings(".dwg")) {
    OdDbDatabasePtr db = read(fs::path(QV_CORPUS_DIR) / name);
    if (db.isNull()) continue;
    OdDb::DwgVersion release = std::clamp(db->originalFileVersion(), OdDb::vAC13, OdDb::vAC21);
    SCOPED_TRACE(name);
    OdMemoryStreamPtr dxfOut = OdMemoryStream::createNew();
    std::vector<std::uint8_t> bytes;
    std::set<std::uint64_t> leftOut;
    OdDbDatabasePtr back = oddbCreateDatabase(false);
    try {
      db->writeFile(dxfOut.get(), OdDb::kDxf, release);
      dxf::ReadRequest request;
      request.data = reinterpret_cast<const char*>(dxfOut->data().data());
      request.size = dxfOut->data().size();
      OdDbDatabasePtr middle = dxf::readDxf(request);
      bytes = write(middle.get(), release, &leftOut);
      dwg::readDwgDatabase(bytes, *back, nullptr);
    } catch (const OdError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ++drawings;
    // What the DWG read holds that no file of the release can: left out again.
    for (std::uint64_t h : dwg::dwgLeftOutOf(db.get(), release).handles) leftOut.insert(h);
    std::vector<std::string> diffs = differences(name, *db, *back, release, leftOut);
    diffs.erase(
        std::remove_if(diffs.begin(), diffs.end(),
                       [&](const std::string& d) {
                         // The DXF file keeps a proxy of a class no recipe writes as a proxy record of
                         // a class it does not name, which a DWG file then keeps; it has no place
                         // for the values of a DWG record that no group carries.
                         return layoutsOutsideRelease(d, release) || d.rfind("proxies: ", 0) == 0 ||
                                d.find(": kept value ") != std::string::npos;
                       }),
        diffs.end());
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << firstOf(diffs);
  }
  EXPECT_GT(drawings, 0);
}

}  // namespace
