// Every corpus drawing our readers open, written as DWG of each release the writer makes and
// read back plainly (a plain read checks every CRC and checksum and recovers nothing): the
// same census and, by handle, the same described fields as the database that was written.
// Writing twice gives the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/dxf/DxfOutFiler.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/rx/OdStreamBuf.h"
#include "sdk/services/MyServices.h"
#include "tests/support/DrawingCompare.h"

namespace fs = std::filesystem;

namespace {

struct Release {
  OdDb::DwgVersion version;
  const char* name;
};
const Release kReleases[] = {{OdDb::vAC13, "R13"}, {OdDb::vAC14, "R14"}, {OdDb::vAC15, "2000"},
                             {OdDb::vAC18, "2004"}, {OdDb::vAC21, "2007"}};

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
    {"OdDbText.alignmentPoint", kAll, "one elevation serves the insertion and alignment points"},
    {"OdDbOle2Frame", kAll, "DWG keeps the OLE frame's user type and corners inside the OLE data"},
    {"OdDbSpline.knotTolerance", kAll, "a fit-point spline holds its fit data and fit tolerance only"},
    {"OdDbSpline.knots", kAll, "a fit-point spline's knots are derived from its fit points, not stored"},
    {"OdDbSpline.controlPoints", kAll, "a fit-point spline's control points are derived from its fit points"},
    {"OdDbDimStyleTableRecord.dimdsep", OdDb::vAC15, "DIMDSEP is stored from 2000"},
    {"OdDbDimension.measurement", OdDb::vAC15, "dimensions store their measurement from 2000"},
    {"OdDbText.lockPosition", OdDb::vAC21, "attributes store the lock-position bit from 2007"},
    {"OdDbBlockTableRecord.insertUnits", OdDb::vAC21, "block records store insert units from 2007"},
    {"OdDb3dSolid.history", OdDb::vAC21, "solids store their history handle from 2007"},
    {"OdDbLeader.annotationOffset", OdDb::vAC14, "leaders store the annotation offset from R14"},
    {"OdDbViewport.statusFlags", OdDb::vAC15, "R13 and R14 keep only the view-mode bits (in MVIEW extended data)"},
    {"OdDbViewport.renderMode", OdDb::vAC15, "viewports store their render mode from 2000"},
    {"OdDbViewport.number", OdDb::vAC15, "R13 and R14 number only the viewports of their one paper space"},
};

// Where the writer does not yet give back what it was given (in the releases before `before`):
// each entry goes when it is mended.
const NotKept kToMend[] = {
    {"OdDbSymbolTableRecord.flags", kAll,
     "the 'referenced' bit (64) that drawings before R13 give table records is lost (from R13 it is a bit apart)"},
    {"OdDbViewport.paperSpace", kAll, "DXF leaves viewports of other layouts out of paper space; DWG puts them in"},
    {"OdDbViewport.status", kAll, "viewports are numbered anew in drawing order"},
    {"OdDbProxyEntity", kAll,
     "proxies whose class the drawing does not name (and R2 REPEAT/ENDREP, SECTIONOBJECT) are not written"},
};

// Objects the writer has no DWG form for yet: a drawing holding one is not written.
const char* const kClassesToMend[] = {"TABLESTYLE", "MULTILEADER", "WIPEOUTVARIABLES", "MATERIAL", "GEODATA"};

bool writerLacksClass(const std::string& message) {
  for (const char* name : kClassesToMend)
    if (message == std::string("no DWG writing for ") + name) return true;
  return false;
}

const char* notKept(const OdDbObject& o, const std::string& field, OdDb::DwgVersion release) {
  for (const OdRxClass* c = o.isA(); c; c = c->parent()) {
    std::string cls = drawcmp::narrow(c->name());
    auto listed = [&](const NotKept& k) {
      return release < k.before && (k.what == cls || k.what == cls + "." + field);
    };
    for (const NotKept& k : kToMend)
      if (listed(k)) return k.why;
    for (const NotKept& k : kNotKept)
      if (listed(k)) return k.why;
  }
  return nullptr;
}

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

  static std::vector<std::uint8_t> write(OdDbDatabase* db, OdDb::DwgVersion version) {
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    db->writeFile(out.get(), OdDb::kDwg, version);
    return out->data();
  }

  // The differences between the written drawing and the one read back, at most a few.
  static std::vector<std::string> differences(OdDbDatabase& written, OdDbDatabase& back, OdDb::DwgVersion release) {
    dxf::WriteRelease inRelease;
    inRelease.version = release;
    std::vector<std::string> out;
    drawcmp::Drawing a = drawcmp::drawingOf(written), b = drawcmp::drawingOf(back);
    if (a.layers != b.layers) out.push_back("layers differ");
    if (a.layouts != b.layouts) out.push_back("layouts differ");
    for (const auto& [type, n] : a.entityCounts)
      if (b.entityCounts[type] != n && type.rfind("proxy", 0) != 0)  // proxies: see kToMend
        out.push_back(type + ": " + std::to_string(n) + " written, " + std::to_string(b.entityCounts[type]) + " read");
    auto compare = [&](const auto& mine, const auto& theirs) {
      for (const auto& entry : mine) {
        const auto& obj = entry.second;
        auto twin = theirs.find(entry.first);
        std::string where = drawcmp::narrow(obj->isA()->name()) + " " + drawcmp::narrow(obj->handle().ascii());
        if (twin == theirs.end() || twin->second->isA() != obj->isA()) {
          if (!notKept(*obj, "", release)) out.push_back(where + ": not read back as such");
          continue;
        }
        drawcmp::fieldDifferences(
            *obj, *twin->second, 1e-12,
            [&, written = obj](const std::string& f, const std::string& va, const std::string& vb) {
              if (!notKept(*written, f.substr(0, f.find('[')), release))
                out.push_back(where + " " + f + ": " + va + " written, " + vb + " read");
            },
            [&](const OdDbFieldSpec& f) { return dxf::fieldWrittenIn(f, inRelease); });
      }
    };
    compare(a.entities, b.entities);
    compare(a.records, b.records);
    return out;
  }

  OdStaticRxObject<MyServices> services_;
};

std::string firstOf(const std::vector<std::string>& v) {
  std::ostringstream s;
  for (std::size_t i = 0; i < v.size() && i < 400; ++i) s << "\n  " << v[i];
  return s.str();
}

TEST_F(DwgWriteRoundTrip, EveryCorpusDrawingReadsBackInEveryRelease) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int drawings = 0;
  for (const char* ext : {".dwg", ".dxf"})
    for (const std::string& name : corpusDrawings(ext)) {
      OdDbDatabasePtr db = read(fs::path(QV_CORPUS_DIR) / name);
      if (db.isNull()) continue;  // damaged on purpose, or a release the readers refuse
      ++drawings;
      for (const Release& r : kReleases) {
        SCOPED_TRACE(name + " as " + r.name);
        std::vector<std::uint8_t> bytes;
        try {
          bytes = write(db.get(), r.version);
        } catch (const OdError& e) {
          if (!writerLacksClass(e.description().toUtf8())) ADD_FAILURE() << "write: " << e.what();
          continue;
        }
        OdDbDatabasePtr back = oddbCreateDatabase(false);
        try {
          dwg::readDwgDatabase(bytes, *back, nullptr);
        } catch (const OdError& e) {
          ADD_FAILURE() << "read back: " << e.what();
          continue;
        }
        std::vector<std::string> diffs = differences(*db, *back, r.version);
        EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << firstOf(diffs);
        EXPECT_EQ(bytes, write(db.get(), r.version)) << "a second write differs";
      }
    }
  EXPECT_GT(drawings, 0);
}

// R13 and R14 DXF files hold no layout objects: read back, such a file has the layouts a
// reader makes from its two spaces, whatever layouts the drawing had.
bool layoutsOutsideRelease(const std::string& difference, OdDb::DwgVersion release) {
  return release < OdDb::vAC15 && difference == "layouts differ";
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
    OdDbDatabasePtr back = oddbCreateDatabase(false);
    try {
      db->writeFile(dxfOut.get(), OdDb::kDxf, release);
      dxf::ReadRequest request;
      request.data = reinterpret_cast<const char*>(dxfOut->data().data());
      request.size = dxfOut->data().size();
      OdDbDatabasePtr middle = dxf::readDxf(request);
      bytes = write(middle.get(), release);
      dwg::readDwgDatabase(bytes, *back, nullptr);
    } catch (const OdError& e) {
      const std::string message = e.description().toUtf8();
      if (!writerLacksClass(message)) ADD_FAILURE() << e.what();
      continue;
    }
    ++drawings;
    std::vector<std::string> diffs = differences(*db, *back, release);
    diffs.erase(
        std::remove_if(diffs.begin(), diffs.end(),
                       [&](const std::string& d) { return layoutsOutsideRelease(d, release); }),
        diffs.end());
    EXPECT_TRUE(diffs.empty()) << diffs.size() << " differences:" << firstOf(diffs);
  }
  EXPECT_GT(drawings, 0);
}

}  // namespace
