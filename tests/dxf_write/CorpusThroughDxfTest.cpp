// Corpus drawings written as DXF and read back through our reader: every entity comes back
// field by field, modeler bodies record by record, and the files open in ezdxf.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
#include "sdk/dxf/DxfReader.h"
#include "sdk/dxf/DxfWriter.h"
#include "sdk/modeler/SatFile.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"
#include "tests/dxf_write/EzdxfAudit.h"
#include "tests/support/DrawingCompare.h"

namespace fs = std::filesystem;

// Under the address sanitizer the sweep below takes each drawing in one release (in turn),
// so that every drawing and every release are still seen and the test stays quick.
#if defined(__SANITIZE_ADDRESS__)
#define QV_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_UNDER_ASAN 1
#endif
#endif
#ifdef QV_UNDER_ASAN
constexpr bool kEveryDrawingInEveryRelease = false;
#else
constexpr bool kEveryDrawingInEveryRelease = true;
#endif

namespace {

OdDbDatabasePtr readDxfText(const std::string& text) {
  dxf::ReadRequest request;
  request.data = text.data();
  request.size = text.size();
  return dxf::readDxf(request);
}

// The records of a body as the modeler reads it: their types, in order.
std::vector<std::string> bodyRecords(const OdDbModelerData& body) {
  sat::File file;
  std::vector<std::string> types;
  if (body.isNull() || !sat::parseModelerData(body.satData(), file)) return types;
  for (const sat::Record& r : file.records) types.push_back(r.type);
  return types;
}

// No value line of the file holds a character a line break could be made of.
bool valueLinesClean(const std::string& dxf) {
  for (std::size_t i = 0; i < dxf.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(dxf[i]);
    if (c == 0) return false;
    if (c == '\r' && (i + 1 >= dxf.size() || dxf[i + 1] != '\n')) return false;
    if (c == '\n' && (i == 0 || dxf[i - 1] != '\r')) return false;
  }
  return true;
}

class CorpusThroughDxf : public ::testing::Test {
 protected:
  void SetUp() override { odInitialize(&services_); }
  void TearDown() override { odUninitialize(); }

  // A corpus drawing and the DXF release it is written in (R13 for older ones, 2007 for newer).
  // Null when this corpus does not hold it.
  OdDbDatabasePtr readCorpus(const char* name, OdDb::DwgVersion& release) {
    const fs::path path = fs::path(QV_CORPUS_DIR) / name;
    if (!fs::exists(path)) return OdDbDatabasePtr();
    OdDbDatabasePtr db = services_.readFile(OdString(path.string().c_str()));
    EXPECT_FALSE(db.isNull()) << name;
    if (!db.isNull()) release = std::clamp(db->originalFileVersion(), OdDb::vAC13, OdDb::vAC21);
    return db;
  }
  OdStaticRxObject<MyServices> services_;
};

// Drawings with bodies in SAB and in SAT text of several versions, hatches, texts and
// light-weight polylines, some of them beyond the DWG round trip (classes the DWG writer lacks).
const char* const kDrawings[] = {"example_2004.dwg",  "example_2007.dwg",  "example_2010.dwg",
                                 "example_2013.dwg",  "2004/Polyline.dwg", "2018/Polyline.dwg",
                                 "2004/HatchG.dwg",   "2004/Text.dwg",     "example_r14.dwg",
                                 "2004/Multiline.dwg"};

TEST_F(CorpusThroughDxf, GivesBackEveryEntityField) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  for (const char* name : kDrawings) {
    SCOPED_TRACE(name);
    OdDb::DwgVersion release = OdDb::vAC21;
    OdDbDatabasePtr db = readCorpus(name, release);
    if (db.isNull()) continue;
    std::string text;
    ASSERT_NO_THROW(text = dxf::writeDxf(db.get(), release));
    EXPECT_TRUE(valueLinesClean(text));
    OdDbDatabasePtr back;
    ASSERT_NO_THROW(back = readDxfText(text));
    ASSERT_FALSE(back.isNull());

    drawcmp::Drawing a = drawcmp::drawingOf(*db), b = drawcmp::drawingOf(*back);
    int bodies = 0;
    for (const auto& [handle, entity] : a.entities) {
      const auto* hatch = dynamic_cast<const OdDbHatch*>(entity.get());
      const auto* body = dynamic_cast<const OdDbModelerData*>(entity.get());
      auto twin = b.entities.find(handle);
      const std::string where =
          drawcmp::narrow(entity->isA()->name()) + " " + drawcmp::narrow(entity->handle().ascii());
      if (twin == b.entities.end() || twin->second->isA() != entity->isA()) {
        ADD_FAILURE() << where << ": not read back as such";
        continue;
      }
      drawcmp::fieldDifferences(
          *entity, *twin->second, 1e-12,
          [&](const std::string& f, const std::string& va, const std::string& vb) {
            ADD_FAILURE() << where << " " << f << ": " << va << " written, " << vb << " read";
          },
          // A field newer than the release written has no place in the file.
          [&](const OdDbFieldSpec& f) { return f.filedIn(release); });
      if (hatch) {
        const auto* other = static_cast<const OdDbHatch*>(twin->second.get());
        EXPECT_EQ(hatch->isGradient(), other->isGradient()) << where;
        EXPECT_EQ(hatch->gradientName(), other->gradientName()) << where;
        EXPECT_EQ(hatch->gradientColors().size(), other->gradientColors().size()) << where;
        for (unsigned i = 0;
             i < hatch->gradientColors().size() && i < other->gradientColors().size(); ++i)
          EXPECT_EQ(hatch->gradientColors()[i].rgb(), other->gradientColors()[i].rgb()) << where;
        EXPECT_EQ(hatch->seedPoints().size(), other->seedPoints().size()) << where;
        EXPECT_EQ(hatch->numPatternDefinitions(), other->numPatternDefinitions()) << where;
      }
      if (body && !body->isNull()) {
        ++bodies;
        const auto* other = dynamic_cast<const OdDbModelerData*>(twin->second.get());
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->isBinary()) << where;
        EXPECT_EQ(bodyRecords(*body), bodyRecords(*other)) << where;
      }
    }
    if (std::string(name).rfind("example_20", 0) == 0) {
      EXPECT_GT(bodies, 0);
    }
  }
}

// What a surface was made from and how (its kind's own part: the profile, path or cross
// sections, placements, drafts and options) is written in every release that has surfaces,
// whether the drawing came from DWG or DXF, and reads back the same.
TEST_F(CorpusThroughDxf, SurfacesKeepHowTheyWereMadeInEveryRelease) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  for (const char* name : {"2004/Surface.dwg", "2004/Surface.dxf"}) {
    OdDb::DwgVersion ignored;
    OdDbDatabasePtr db = readCorpus(name, ignored);
    if (db.isNull()) continue;
    drawcmp::Drawing a = drawcmp::drawingOf(*db);
    int surfacesMadeFrom = 0;
    for (const auto& [handle, entity] : a.entities)
      if (auto* s = dynamic_cast<const OdDbSurface*>(entity.get()); s && !s->creationEntities().empty())
        ++surfacesMadeFrom;
    EXPECT_EQ(surfacesMadeFrom, 4) << name << ": extruded, lofted, revolved and swept";
    for (OdDb::DwgVersion release : {OdDb::vAC13, OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
      SCOPED_TRACE(std::string(name) + " as " + std::to_string(static_cast<int>(release)));
      std::string text;
      ASSERT_NO_THROW(text = dxf::writeDxf(db.get(), release));
      for (const char* part : {"AcDbExtrudedSurface", "AcDbLoftedSurface", "AcDbRevolvedSurface", "AcDbSweptSurface"})
        EXPECT_NE(text.find(std::string("\n") + part + "\r\n"), std::string::npos) << part;
      OdDbDatabasePtr back;
      ASSERT_NO_THROW(back = readDxfText(text));
      ASSERT_FALSE(back.isNull());
      drawcmp::Drawing b = drawcmp::drawingOf(*back);
      for (const auto& [handle, entity] : a.entities) {
        if (!dynamic_cast<const OdDbSurface*>(entity.get())) continue;
        auto twin = b.entities.find(handle);
        ASSERT_NE(twin, b.entities.end());
        const std::string where = drawcmp::narrow(entity->handle().ascii());
        drawcmp::fieldDifferences(
            *entity, *twin->second, 1e-12,
            [&](const std::string& f, const std::string& va, const std::string& vb) {
              ADD_FAILURE() << where << " " << f << ": " << va << " written, " << vb << " read";
            },
            [&](const OdDbFieldSpec& f) { return f.filedIn(release); });
      }
    }
  }
}

// Every corpus drawing our readers open, written in every release, loads in ezdxf, which
// neither complains while loading it nor finds anything to fix or in error in its audit,
// but for what the table below says.
TEST_F(CorpusThroughDxf, EveryDrawingOpensInEzdxfInEveryRelease) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  struct Release {
    OdDb::DwgVersion version;
    const char* tag;
  };
  static const Release kReleases[] = {{OdDb::vAC12, "R12"}, {OdDb::vAC13, "R13"},
                                      {OdDb::vAC14, "R14"}, {OdDb::vAC15, "2000"},
                                      {OdDb::vAC18, "2004"}, {OdDb::vAC21, "2007"}};
  // What ezdxf may say of a file, and why it is not a fault of ours. Empty drawing: any;
  // empty releases: all.
  struct Tolerated {
    const char* drawing;
    const char* releases;
    const char* starts;
    const char* contains;
  };
  static const Tolerated kTolerated[] = {
      // The drawing keeps a record of an entity class in a dictionary, as its DXF twin does
      // (LAYOUTPRINTCONFIG there, which ezdxf removes from that file too); from the DWG it
      // is an entity proxy.
      {"2000/PolyLine2D.dwg", "", "logged Invalid entity ACAD_PROXY_ENTITY", ""},
      {"2000/PolyLine2D.dwg", "", "fix ", "Removed invalid DXF entity ACAD_PROXY_ENTITY"},
      {"2000/PolyLine2D.dxf", "", "fix ", "Removed invalid DXF entity LAYOUTPRINTCONFIG"},
      // ezdxf leaves some SEQENDs of R12 files without an owner, those of the corpus's own
      // example_r12.dxf too.
      {"", "R12", "fix ", "Deleted SEQEND"},
      // R13 and R14 have one paper space: the blocks of further layouts are kept as blocks,
      // which ezdxf, making layouts of them, drops.
      {"", "R13 R14", "fix ", "Removed orphaned layout BLOCK_RECORD"},
      // Constraint dimensions, which have no block in the drawing itself.
      {"2018/Dynblocks.dwg", "", "fix ", "without valid geometry block"},
  };
  auto tolerated = [&](const std::string& drawing, const std::string& release,
                       const std::string& line) {
    for (const Tolerated& t : kTolerated) {
      const std::string releases = t.releases;
      if ((*t.drawing && drawing != t.drawing) ||
          (!releases.empty() && (" " + releases + " ").find(" " + release + " ") == std::string::npos))
        continue;
      if (line.rfind(t.starts, 0) == 0 && line.find(t.contains) != std::string::npos) return true;
    }
    return false;
  };

  std::vector<std::string> drawings;
  for (const auto& entry : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".dwg" || ext == ".dxf" || ext == ".dxfb"))
      drawings.push_back(fs::relative(entry.path(), QV_CORPUS_DIR).generic_string());
  }
  std::sort(drawings.begin(), drawings.end());

  const fs::path dir = fs::temp_directory_path() / ("qv_ezdxf_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // One ezdxf process a release, each auditing while the next files are written.
  std::vector<std::unique_ptr<EzdxfAuditor>> auditors;
  for (const Release& release : kReleases)
    auditors.push_back(std::make_unique<EzdxfAuditor>(dir / (std::string(release.tag) + ".out")));
  std::size_t written = 0;
  std::map<std::string, std::pair<std::string, std::string>> drawingOfFile;  // and release
  for (std::size_t index = 0; index < drawings.size(); ++index) {
    const std::string& name = drawings[index];
    OdDbDatabasePtr db;
    try {
      db = services_.readFile(OdString((fs::path(QV_CORPUS_DIR) / name).string().c_str()));
    } catch (const OdError&) {
    }
    if (db.isNull()) continue;  // a drawing our readers do not open
    std::string flat = name;
    std::replace(flat.begin(), flat.end(), '/', '_');
    for (std::size_t r = 0; r < std::size(kReleases); ++r) {
      if (!kEveryDrawingInEveryRelease && r != index % std::size(kReleases)) continue;
      const std::string path = (dir / (flat + "." + kReleases[r].tag + ".dxf")).string();
      std::string text;
      try {
        text = dxf::writeDxf(db.get(), kReleases[r].version);
      } catch (const OdError& e) {
        ADD_FAILURE() << name << " " << kReleases[r].tag << ": not written: "
                      << drawcmp::narrow(e.description());
        continue;
      }
      std::ofstream(path, std::ios::binary) << text;
      drawingOfFile[path] = {name, kReleases[r].tag};
      auditors[r]->audit(path);
      ++written;
    }
  }

  std::vector<std::string> outputs;
  for (auto& auditor : auditors) outputs.push_back(auditor->done());
  fs::remove_all(dir);
  int checked = 0;
  for (const std::string& output : outputs) {
    if (output.rfind("no-ezdxf", 0) == 0) GTEST_SKIP() << "no ezdxf";
    std::istringstream lines(output);
    std::string line, file;
    bool loaded = false;
    auto finish = [&] {
      if (file.empty()) return;
      ++checked;
      if (!loaded) ADD_FAILURE() << file << ": ezdxf wrote nothing on it";
    };
    for (; std::getline(lines, line);) {
      if (line.rfind("file ", 0) == 0) {
        finish();
        file = line.substr(5);
        loaded = false;
        continue;
      }
      const auto [name, release] = drawingOfFile[file];
      const std::string where = fs::path(file).filename().string();
      if (line.rfind("read ", 0) == 0 || line.rfind("failed ", 0) == 0) loaded = true;
      if (line.rfind("read ", 0) == 0 || line.empty() || tolerated(name, release, line)) continue;
      if (line.rfind("audit ", 0) == 0)
        EXPECT_EQ(line.rfind("audit 0 ", 0), 0u) << where << ": " << line;
      else
        ADD_FAILURE() << where << ": " << line;
    }
    finish();
  }
  EXPECT_EQ(static_cast<std::size_t>(checked), written) << "ezdxf did not get through every file";
}

// The CLASS entries of a DXF text (DXF name to class name), and the names of its records
// outside HEADER, CLASSES and TABLES.
struct ClassesAndRecords {
  bool hasClasses = false;
  std::map<std::string, std::string> classes;
  std::set<std::string> records;
};

ClassesAndRecords classesAndRecords(const std::string& text) {
  ClassesAndRecords out;
  std::istringstream in(text);
  std::string code, value, section, dxfName;
  auto trim = [](std::string v) {
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
    return v;
  };
  bool sectionName = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int group = std::atoi(code.c_str());
    value = trim(value);
    if (group == 0 && value == "SECTION") {
      sectionName = true;
      continue;
    }
    if (sectionName && group == 2) {
      section = value;
      sectionName = false;
      out.hasClasses = out.hasClasses || section == "CLASSES";
      continue;
    }
    if (section == "CLASSES") {
      if (group == 1) dxfName = value;
      if (group == 2) out.classes[dxfName] = value;
    } else if (group == 0 && section != "HEADER" && section != "TABLES" && value != "ENDSEC") {
      out.records.insert(value);
    }
  }
  return out;
}

// R13 and R14 files list the classes of their records in CLASSES as 2000 and later do: each
// record type the drawing's own DXF file declares is declared, with the same class name (a
// proxy's class name never stands as its DXF name), and the file reads back.
TEST_F(CorpusThroughDxf, ClassesOfRecordsAreDeclaredFromR13On) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  struct Case {
    const char* drawing;
    const char* ownDxf;  // the DXF file of the same drawing, whose CLASSES are the reference
  };
  static const Case kCases[] = {{"example_r13.dxf", "example_r13.dxf"},
                                {"example_r14.dxf", "example_r14.dxf"},
                                {"example_r14.dwg", "example_r14.dxf"},
                                {"r14/Leader.dwg", "r14/Leader.dxf"},
                                {"2000/PolyLine2D.dwg", "2000/PolyLine2D.dxf"}};
  for (const Case& c : kCases) {
    OdDb::DwgVersion ignored;
    OdDbDatabasePtr db = readCorpus(c.drawing, ignored);
    std::ifstream ownFile(fs::path(QV_CORPUS_DIR) / c.ownDxf, std::ios::binary);
    if (db.isNull() || !ownFile) continue;
    const std::string ownText((std::istreambuf_iterator<char>(ownFile)), std::istreambuf_iterator<char>());
    const ClassesAndRecords own = classesAndRecords(ownText);
    for (OdDb::DwgVersion release : {OdDb::vAC13, OdDb::vAC14, OdDb::vAC15}) {
      SCOPED_TRACE(std::string(c.drawing) + " " + std::to_string(static_cast<int>(release)));
      const std::string text = dxf::writeDxf(db.get(), release);
      const ClassesAndRecords written = classesAndRecords(text);
      EXPECT_TRUE(written.hasClasses);
      for (const std::string& record : written.records) {
        auto declared = own.classes.find(record);
        if (declared == own.classes.end()) continue;
        auto ours = written.classes.find(record);
        if (ours == written.classes.end())
          ADD_FAILURE() << record << " not declared";
        else
          EXPECT_EQ(ours->second, declared->second) << record;
      }
      for (const auto& [name, className] : written.classes)
        EXPECT_TRUE(name == className || own.classes.count(className) == 0 ||
                    own.classes.at(className) == className)
            << name << " " << className;
      OdDbDatabasePtr back;
      EXPECT_NO_THROW(back = readDxfText(text));
      EXPECT_FALSE(back.isNull());
    }
  }
}

// A body that has no coded form (a character that codes to a line break) is left out; the
// file still reads, and the entity comes back with an empty body.
TEST_F(CorpusThroughDxf, BodyWithoutACodedFormIsLeftOut) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  solid->setSatData(std::string("700 0 1 0\n@3 abc \x95 #\n"));
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
  model->appendOdDbEntity(solid.get());
  for (OdDb::DwgVersion release : {OdDb::vAC13, OdDb::vAC18, OdDb::vAC21}) {
    std::string text = dxf::writeDxf(db.get(), release);
    EXPECT_TRUE(valueLinesClean(text));
    OdDbDatabasePtr back;
    ASSERT_NO_THROW(back = readDxfText(text));
    drawcmp::Drawing b = drawcmp::drawingOf(*back);
    auto twin = b.entities.find(solid->handle().value());
    ASSERT_NE(twin, b.entities.end());
    const auto* body = dynamic_cast<const OdDbModelerData*>(twin->second.get());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isNull());
  }
}

// An XRECORD keeps every entry, each in the form of its group code.
TEST_F(CorpusThroughDxf, XrecordDataComesBack) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdBinaryData bytes;
  for (int i = 0; i < 127; ++i) bytes.append(static_cast<OdUInt8>(i * 2));  // one chunk
  OdResBufPtr head = OdResBuf::newRb(1, OdString("text ^ with a caret"));
  head->setNext(OdResBuf::newRb(10, OdGePoint3d(1.5, -2, 3)).get())
      ->setNext(OdResBuf::newRb(40, 0.1).get())
      ->setNext(OdResBuf::newRb(70, static_cast<OdInt64>(-7)).get())
      ->setNext(OdResBuf::newRb(90, static_cast<OdInt64>(123456)).get())
      ->setNext(OdResBuf::newRb(290, true).get())
      ->setNext(OdResBuf::newRb(310, bytes).get())
      ->setNext(OdResBuf::newRb(330, db->getLayerZeroId()).get());
  OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
  xrecord->setFromRbChain(head.get());
  OdDbDictionaryPtr root =
      OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite).get());
  root->setAt(OdString("QV_TEST_DATA"), xrecord.get());
  for (OdDb::DwgVersion release : {OdDb::vAC14, OdDb::vAC15, OdDb::vAC21}) {
    SCOPED_TRACE(static_cast<int>(release));
    OdDbDatabasePtr back = readDxfText(dxf::writeDxf(db.get(), release));
    OdDbDictionaryPtr backRoot =
        OdDbDictionary::cast(back->getNamedObjectsDictionaryId().openObject().get());
    ASSERT_FALSE(backRoot.isNull());
    OdDbXrecordPtr twin =
        OdDbXrecord::cast(backRoot->getAt(OdString("QV_TEST_DATA"), OdDb::kForRead).get());
    ASSERT_FALSE(twin.isNull());
    OdResBufPtr a = xrecord->rbChain(), b = twin->rbChain();
    for (; a && b; a = a->next(), b = b->next()) {
      EXPECT_EQ(a->restype(), b->restype());
      if (a->restype() == 330)
        EXPECT_EQ(a->getObjectId().getHandle().value(), b->getObjectId().getHandle().value());
      else
        EXPECT_TRUE(drawcmp::sameValue(a->value(), b->value(), 1e-15))
            << a->restype() << ": " << drawcmp::show(a->value()) << " / "
            << drawcmp::show(b->value());
    }
    EXPECT_TRUE(!a && !b) << "entries differ in number";
  }
}

// An entity's extension dictionary, and what it owns, is written with the entity's link to it.
TEST_F(CorpusThroughDxf, ExtensionDictionaryOfAnEntityComesBack) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
  model->appendOdDbEntity(line.get());
  ASSERT_TRUE(line->createExtensionDictionary());
  OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
  xrecord->setFromRbChain(OdResBuf::newRb(1, OdString("kept with the line")).get());
  OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(line->extensionDictionary().openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(xdict.isNull());
  xdict->setAt(OdString("QV_LINE_DATA"), xrecord.get());
  for (OdDb::DwgVersion release : {OdDb::vAC15, OdDb::vAC21}) {
    SCOPED_TRACE(static_cast<int>(release));
    OdDbDatabasePtr back = readDxfText(dxf::writeDxf(db.get(), release));
    OdDbObjectPtr twin = back->getOdDbObjectId(line->handle()).openObject();
    ASSERT_FALSE(twin.isNull());
    OdDbDictionaryPtr backDict = OdDbDictionary::cast(twin->extensionDictionary().openObject().get());
    ASSERT_FALSE(backDict.isNull());
    OdDbXrecordPtr backRecord =
        OdDbXrecord::cast(backDict->getAt(OdString("QV_LINE_DATA"), OdDb::kForRead).get());
    ASSERT_FALSE(backRecord.isNull());
    EXPECT_EQ(odFieldAsString(backRecord->rbChain()->value()), OdString("kept with the line"));
  }
}

}  // namespace
