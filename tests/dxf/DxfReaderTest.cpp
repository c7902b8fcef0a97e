// Reading DXF drawings into the database: corpus files, values checked against the files' text,
// binary and ASCII twins, damaged files, code pages, old releases and application classes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdRdFileBuf.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

bool haveCorpus() { return fs::is_directory(QV_CORPUS_DIR); }
std::string corpus(const std::string& name) { return std::string(QV_CORPUS_DIR) + "/" + name; }

class DxfReader : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&svcs_);
    dir_ = ::testing::TempDir() + "qv_dxf_" + std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
  }
  void TearDown() override { odUninitialize(); }

  std::string write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  OdDbDatabasePtr recover(const std::string& path, OdDbAuditInfo& audit, bool fix = true) {
    audit.setFixErrors(fix);
    OdRdFileBuf file(path.c_str());
    return svcs_.recoverFile(&file, &audit);
  }
  template <class T>
  OdSmartPtr<T> byHandle(OdDbDatabase* db, OdUInt64 handle) {
    OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(handle));
    return T::cast(id.openObject().get());
  }

  OdStaticRxObject<MyServices> svcs_;
  std::string dir_;
};

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Entity counts by DXF name of a block record.
std::map<std::string, int> census(OdDbDatabase* db, const OdDbObjectId& blockId) {
  std::map<std::string, int> counts;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (!block) return counts;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    if (OdDbEntityPtr e = it->entity()) ++counts[e->dxfName().toUtf8()];
  return counts;
}

// A minimal R2000 drawing around the given entities section text.
std::string drawing2000(const std::string& header, const std::string& tables, const std::string& entities) {
  return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n" + header + "  0\nENDSEC\n" +
         "  0\nSECTION\n  2\nTABLES\n" + tables + "  0\nENDSEC\n" +
         "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

const char* kLayerTable =
    "  0\nTABLE\n  2\nLAYER\n  5\n2\n 70\n1\n"
    "  0\nLAYER\n  5\n10\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\n0\n 70\n0\n 62\n7\n  6\nContinuous\n"
    "  0\nENDTAB\n";

TEST_F(DxfReader, EveryCorpusDrawingOpens) {
  if (!haveCorpus()) GTEST_SKIP() << "no corpus";
  // A file that only bears the extension (a plain value dump of an R1.4 drawing) is
  // refused by the recovery as well: there is no drawing in it to recover.
  const std::vector<std::string> notDxf = {"r1.4/entities.dxf"};
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(QV_CORPUS_DIR)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".dxf" && ext != ".dxfb") continue;
    std::string rel = fs::relative(entry.path(), QV_CORPUS_DIR).string();
    SCOPED_TRACE(rel);
    ++files;
    bool isDamaged = std::find(notDxf.begin(), notDxf.end(), rel) != notDxf.end();
    OdDbDatabasePtr db;
    if (isDamaged) {
      EXPECT_THROW(svcs_.readFile(entry.path().c_str()), OdError);
      OdDbAuditInfo audit;
      EXPECT_THROW(recover(entry.path().string(), audit), OdError);
      continue;
    } else {
      try {
        db = svcs_.readFile(entry.path().c_str());
      } catch (const OdError& e) {
        ADD_FAILURE() << e.description().toUtf8();
        continue;
      }
    }
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->getLayerZeroId().isNull());
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_FALSE(db->getLayoutDictionaryId(false).isNull());
    if (!isDamaged) {
      EXPECT_GT(db->numObjects(), 20u);
    }
  }
  EXPECT_GT(files, 40);
}

TEST_F(DxfReader, ValuesMatchTheFileText) {
  if (!haveCorpus()) GTEST_SKIP() << "no corpus";
  OdDbDatabasePtr db = svcs_.readFile(corpus("example_2000.dxf").c_str());
  EXPECT_EQ(db->originalFileVersion(), OdDb::vAC15);

  OdDbLinePtr line = byHandle<OdDbLine>(db.get(), 0x18B);
  ASSERT_TRUE(line);
  EXPECT_DOUBLE_EQ(line->startPoint().x, 271.5499812899507);
  EXPECT_DOUBLE_EQ(line->startPoint().y, 828.2739297568769);
  EXPECT_DOUBLE_EQ(line->endPoint().x, 398.7234623457189);
  EXPECT_DOUBLE_EQ(line->endPoint().y, 91.25601042459312);
  EXPECT_EQ(line->layer(), OdString("Tavolo 3"));

  OdDbArcPtr arc = byHandle<OdDbArc>(db.get(), 0x3AB);
  ASSERT_TRUE(arc);
  EXPECT_DOUBLE_EQ(arc->radius(), 391.2614390878535);
  EXPECT_NEAR(arc->startAngle(), 237.0717783317949 * kDeg, 1e-12);
  EXPECT_NEAR(arc->endAngle(), 66.39866519327494 * kDeg, 1e-12);
  EXPECT_EQ(arc->colorIndex(), 0);  // by block

  OdDbMTextPtr mtext = byHandle<OdDbMText>(db.get(), 0x179);
  ASSERT_TRUE(mtext);
  EXPECT_EQ(mtext->contents(), OdString("Teksto granda nur por testi.\\PAlia linio.\\PAlia pli."));
  EXPECT_DOUBLE_EQ(mtext->textHeight(), 50.0);
  EXPECT_TRUE(mtext->xData(OdString("ACAD")));  // extended data kept per application

  OdDbBlockReferencePtr insert = byHandle<OdDbBlockReference>(db.get(), 0x756);
  ASSERT_TRUE(insert);
  EXPECT_DOUBLE_EQ(insert->scaleFactors().sx, 3256.517756985835);
  EXPECT_DOUBLE_EQ(insert->scaleFactors().sy, -1843.492018676836);
  EXPECT_NEAR(insert->rotation(), 311.3439199910583 * kDeg, 1e-12);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(insert->blockTableRecord().openObject().get());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->getName(), OdString("bloko"));
  EXPECT_FALSE(insert->attributeIds().isEmpty());  // ATTRIBs follow it up to SEQEND
  EXPECT_FALSE(insert->seqendId().isNull());

  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject().get());
  struct Layer {
    const char* name;
    int color;
  } expected[] = {{"0", 7}, {"Tavolo 2", 2}, {"Tavolo 3", 4}};
  for (const auto& l : expected) {
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::cast(layers->getAt(l.name).openObject().get());
    ASSERT_TRUE(rec) << l.name;
    EXPECT_EQ(rec->colorIndex(), l.color) << l.name;
  }

  // \U+00B0 in a 2004 drawing's MText becomes the degree sign.
  OdDbDatabasePtr db2004 = svcs_.readFile(corpus("example_2004.dxf").c_str());
  OdDbMTextPtr degrees = byHandle<OdDbMText>(db2004.get(), 0x44C);
  ASSERT_TRUE(degrees);
  EXPECT_EQ(degrees->contents(), OdString(u"108\u00B0"));
}

TEST_F(DxfReader, BinaryEqualsItsAsciiTwin) {
  if (!haveCorpus()) GTEST_SKIP() << "no corpus";
  // The 2018 binary file holds part of its ASCII twin's drawing: what it holds must match.
  struct Pair {
    const char* ascii;
    const char* binary;
    bool whole;
  } pairs[] = {{"example_2000.dxf", "example_2000.dxfb", true}, {"example_2018.dxf", "example_2018.dxfb", false}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.binary);
    OdDbDatabasePtr ascii = svcs_.readFile(corpus(p.ascii).c_str());
    OdDbDatabasePtr binary = svcs_.readFile(corpus(p.binary).c_str());
    EXPECT_EQ(ascii->originalFileVersion(), binary->originalFileVersion());
    if (p.whole) {
      EXPECT_EQ(census(ascii.get(), ascii->getModelSpaceId()), census(binary.get(), binary->getModelSpaceId()));
      EXPECT_EQ(census(ascii.get(), ascii->getPaperSpaceId()), census(binary.get(), binary->getPaperSpaceId()));
    }
    // Every line of the binary file, compared by handle.
    int lines = 0;
    for (const OdDbObjectId& id : binary->allObjectIds()) {
      OdDbLinePtr b = OdDbLine::cast(id.openObject().get());
      if (!b) continue;
      OdDbLinePtr a = byHandle<OdDbLine>(ascii.get(), id.getHandle());
      ASSERT_TRUE(a) << id.getHandle().ascii().toUtf8();
      // ASCII files keep 16 significant digits, binary files all of them.
      EXPECT_NEAR(a->startPoint().distanceTo(b->startPoint()), 0.0, 1e-9);
      EXPECT_NEAR(a->endPoint().distanceTo(b->endPoint()), 0.0, 1e-9);
      EXPECT_EQ(a->layer(), b->layer());
      ++lines;
    }
    EXPECT_GT(lines, 10);
  }
}

TEST_F(DxfReader, DamagedFilesThrowWithPlaceAndRecover) {
  if (!haveCorpus()) GTEST_SKIP() << "no corpus";
  std::string text = readText(corpus("example_2000.dxf"));
  OdDbDatabasePtr whole = svcs_.readFile(corpus("example_2000.dxf").c_str());
  auto wholeModel = census(whole.get(), whole->getModelSpaceId());

  // Cut short inside the ENTITIES section.
  std::size_t entities = text.find("ENTITIES");
  std::string truncated = write("truncated.dxf", text.substr(0, entities + (text.size() - entities) / 2));
  EXPECT_THROW(svcs_.readFile(truncated.c_str()), OdError);
  OdDbAuditInfo audit;
  OdDbDatabasePtr cut = recover(truncated, audit);
  ASSERT_TRUE(cut);
  EXPECT_GT(audit.numErrors(), 0);
  auto cutModel = census(cut.get(), cut->getModelSpaceId());
  EXPECT_GT(cutModel["LINE"], 0);
  EXPECT_LE(cutModel["LINE"], wholeModel["LINE"]);

  // A number that is none, and a pointer to an object that does not exist.
  std::string corrupted = text;
  std::size_t at = corrupted.find("271.5499812899507");
  ASSERT_NE(at, std::string::npos);
  corrupted.replace(at, 17, "27x.54998128995#7");
  std::size_t plotStyle = corrupted.find("\n390\r\nF\r\n");
  ASSERT_NE(plotStyle, std::string::npos);
  corrupted.replace(plotStyle, 9, "\n390\r\nFFFFF\r\n");
  std::string bad = write("corrupted.dxf", corrupted);
  try {
    svcs_.readFile(bad.c_str());
    ADD_FAILURE() << "damaged file read without complaint";
  } catch (const OdError& e) {
    std::string d = e.description().toUtf8();
    EXPECT_NE(d.find("line "), std::string::npos) << d;
    EXPECT_NE(d.find("27x.54998128995#7"), std::string::npos) << d;
  }
  for (bool fix : {false, true}) {
    OdDbAuditInfo a;
    OdDbDatabasePtr db = recover(bad, a, fix);
    ASSERT_TRUE(db);
    EXPECT_GE(a.numErrors(), 2);  // the number and the dangling reference
    if (fix) EXPECT_GE(a.numFixes(), 1);
    else EXPECT_EQ(a.numFixes(), 0);
    EXPECT_EQ(census(db.get(), db->getModelSpaceId()), wholeModel);
  }
}

TEST_F(DxfReader, NonsenseIsAnErrorSayingWhere) {
  struct Case {
    std::string name, bytes, where;
  } cases[] = {
      {"text.dxf", "hello\nworld\n", "line 1"},
      {"empty.dxf", "", "the file is empty"},
      {"bad.dxfb",
       std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string("\0\0SECTION\0\x0a\0\x01", 13),
       "offset 32"},
  };
  for (const auto& c : cases) {
    std::string path = write(c.name, c.bytes);
    try {
      svcs_.readFile(path.c_str());
      ADD_FAILURE() << c.name;
    } catch (const OdError& e) {
      EXPECT_NE(e.description().toUtf8().find(c.where), std::string::npos) << e.description().toUtf8();
    }
    // Without a whole section there is no drawing to recover either.
    OdDbAuditInfo audit;
    EXPECT_THROW(recover(path, audit), OdError) << c.name;
  }
  // Any stream recovers, not only files.
  OdMemoryStreamPtr memory = OdMemoryStream::createNew();
  std::string bare = "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n";
  memory->putBytes(bare.data(), static_cast<OdUInt32>(bare.size()));
  OdDbAuditInfo audit;
  OdDbDatabasePtr fromMemory = svcs_.recoverFile(memory.get(), &audit);
  ASSERT_TRUE(fromMemory);
  EXPECT_EQ(census(fromMemory.get(), fromMemory->getModelSpaceId())["POINT"], 1);
  try {
    svcs_.readFile((dir_ + "missing.dxf").c_str());
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eCantOpenFile);
  }
}

TEST_F(DxfReader, CodePagesOfTheDrawing) {
  // A 2000 drawing in code page 1251 names a layer in Cyrillic; a 2007 one is UTF-8.
  std::string cyr = "\xD1\xEB\xEE\xE9";  // "Слой"
  std::string tables1251 = std::string(kLayerTable).replace(std::string(kLayerTable).find("  0\nENDTAB"), 0,
      "  0\nLAYER\n  5\n11\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\n" + cyr + "\n 70\n0\n 62\n3\n");
  std::string d1251 = drawing2000("  9\n$DWGCODEPAGE\n  3\nANSI_1251\n", tables1251,
                                  "  0\nTEXT\n  5\n20\n100\nAcDbEntity\n  8\n" + cyr + "\n100\nAcDbText\n 10\n0\n 20\n0\n 40\n1\n  1\n" + cyr + " \\U+2300\n");
  OdDbDatabasePtr db = svcs_.readFile(write("cp1251.dxf", d1251).c_str());
  EXPECT_EQ(db->getDWGCODEPAGE(), CP_ANSI_1251);
  OdDbTextPtr text = byHandle<OdDbText>(db.get(), 0x20);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textString(), OdString(u"\u0421\u043B\u043E\u0439 \u2300"));
  EXPECT_EQ(text->layer(), OdString(u"\u0421\u043B\u043E\u0439"));

  std::string d2007 = drawing2000("  9\n$DWGCODEPAGE\n  3\nANSI_1252\n", kLayerTable,
                                  "  0\nTEXT\n  5\n20\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0\n 20\n0\n 40\n1\n  1\nSto\xC3\x9F\n");
  d2007.replace(d2007.find("AC1015"), 6, "AC1021");
  OdDbDatabasePtr utf8 = svcs_.readFile(write("utf8.dxf", d2007).c_str());
  text = byHandle<OdDbText>(utf8.get(), 0x20);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textString(), OdString(u"Sto\u00DF"));
}

TEST_F(DxfReader, OldReleasesGetHandlesAndStructure) {
  if (!haveCorpus()) GTEST_SKIP() << "no corpus";
  // Release 2.6: no handles, no block records, entities in model space by default.
  OdDbDatabasePtr db = svcs_.readFile(corpus("r2.6/entities.dxf").c_str());
  auto model = census(db.get(), db->getModelSpaceId());
  EXPECT_GT(model["LINE"], 0);
  std::set<OdUInt64> handles;
  for (const OdDbObjectId& id : db->allObjectIds()) {
    EXPECT_FALSE(id.getHandle().isNull());
    EXPECT_TRUE(handles.insert(id.getHandle()).second) << "handle given twice";
  }
  // R12 polylines keep their vertices, in file order, up to SEQEND.
  OdDbDatabasePtr r12 = svcs_.readFile(corpus("r11/entities-2d.dxf").c_str());
  bool sawPolyline = false;
  for (const OdDbObjectId& id : r12->allObjectIds()) {
    OdDb2dPolylinePtr pl = OdDb2dPolyline::cast(id.openObject().get());
    if (!pl) continue;
    sawPolyline = true;
    EXPECT_FALSE(pl->vertexIds().isEmpty());
    EXPECT_FALSE(pl->seqendId().isNull());
    for (const OdDbObjectId& v : pl->vertexIds()) EXPECT_TRUE(OdDb2dVertex::cast(v.openObject().get()));
  }
  EXPECT_TRUE(sawPolyline);

  // Entities without any header or tables, as small programs write them: release 12, layer 0.
  OdDbDatabasePtr bare = svcs_.readFile(
      write("bare.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nCUT\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n").c_str());
  EXPECT_EQ(bare->originalFileVersion(), OdDb::vAC09);
  EXPECT_EQ(census(bare.get(), bare->getModelSpaceId())["LINE"], 1);
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(bare->getLayerTableId().openObject().get());
  EXPECT_FALSE(layers->getAt("CUT").isNull());  // named by the line, so it exists
}

// An application class below the block reference, as a plug-in registers one.
class AppBlockReference : public OdDbBlockReference {
 public:
  static OdRxClass* s_class;
  static OdRxObjectPtr create() { return OdRxObjectPtr(new AppBlockReference); }
  OdRxClass* isA() const override { return s_class; }
  OdRxObjectPtr queryX(const OdRxClass* c) const override {
    if (c == s_class) return OdRxObjectPtr(this);
    return OdDbBlockReference::queryX(c);
  }
};
OdRxClass* AppBlockReference::s_class = nullptr;

TEST_F(DxfReader, ApplicationClassesAreMadeByTheirConstructor) {
  AppBlockReference::s_class = newOdRxClass("AcIdBlockReference", OdDbBlockReference::desc(), &AppBlockReference::create,
                                            27, 1, 1, "ACIDBLOCKREFERENCE", "AcIdViewObj");
  std::string classes = "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nACIDBLOCKREFERENCE\n  2\nAcIdBlockReference\n"
                        "  3\nAcIdViewObj\n 90\n1\n280\n0\n281\n1\n  0\nENDSEC\n";
  std::string d = drawing2000("", kLayerTable,
                              "  0\nACIDBLOCKREFERENCE\n  5\n30\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n"
                              "  2\n*Model_Space\n 10\n5\n 20\n6\n 30\n0\n 41\n2\n");
  d.insert(d.find("  0\nSECTION\n  2\nTABLES"), classes);
  OdDbDatabasePtr db = svcs_.readFile(write("app.dxf", d).c_str());
  OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(0x30)).openObject();
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->isA(), AppBlockReference::s_class);
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(obj.get());
  ASSERT_TRUE(ref);
  EXPECT_DOUBLE_EQ(ref->position().x, 5.0);
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 2.0);
  deleteOdRxClass(AppBlockReference::s_class);
}

}  // namespace

namespace {

// Entities of the ENTITIES section belong to model space (paper space with group 67 = 1),
// whatever name the file gives the space record that owns them.
TEST_F(DxfReader, EntitiesSectionFillsModelSpaceWhateverItsRecordIsCalled) {
  const std::string blockRecords =
      "  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n 70\n2\n"
      "  0\nBLOCK_RECORD\n  5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*U\n"
      "1001\nACDBDYNAMICBLOCKTRUENAME2\n1000\n*MODEL_SPACE\n"
      "  0\nBLOCK_RECORD\n  5\n55\n330\n1\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n  2\n*PAPER_SPACE\n"
      "  0\nENDTAB\n";
  const std::string line = "100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n";
  OdDbDatabasePtr db = svcs_.readFile(
      write("anonymous_space.dxf",
            drawing2000("", std::string(kLayerTable) + blockRecords,
                        "  0\nLINE\n  5\n30\n330\n1F\n" + line + "  0\nLINE\n  5\n31\n330\n1F\n" + line +
                            "  0\nLINE\n  5\n32\n330\n55\n 67\n1\n" + line))
          .c_str());
  EXPECT_EQ(db->getModelSpaceId().getHandle(), OdDbHandle(0x1F));
  EXPECT_EQ(census(db.get(), db->getModelSpaceId())["LINE"], 2);
  EXPECT_EQ(census(db.get(), db->getPaperSpaceId())["LINE"], 1);
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
  EXPECT_EQ(model->getName(), OdDbBlockTableRecord::modelSpaceStr());
  // One Model layout, on that record.
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(false).openObject().get());
  ASSERT_TRUE(layouts);
  int modelLayouts = 0;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject().get());
    if (layout && layout->getBlockTableRecordId() == db->getModelSpaceId()) ++modelLayouts;
  }
  EXPECT_EQ(modelLayouts, 1);

  // A corpus file written that way: its model space holds what the drawing's model space does.
  if (!haveCorpus()) return;
  OdDbDatabasePtr r14 = svcs_.readFile(corpus("example_r14.dxf").c_str());
  auto counts = census(r14.get(), r14->getModelSpaceId());
  EXPECT_EQ(counts["LINE"], 8);
  EXPECT_EQ(counts["LWPOLYLINE"], 11);
  EXPECT_EQ(counts["DIMENSION"], 9);
}

}  // namespace

namespace {

// A file need not announce its handles with $HANDSEED (or may announce too low a seed): the
// records the reader makes itself (here the block table, model space and the standard records)
// must not take a handle that a later record of the file carries.
TEST_F(DxfReader, FileHandlesAreKeptWithoutAHandseed) {
  const std::string line =
      "100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n";
  std::string entities;
  const std::vector<OdUInt64> lineHandles = {0x20, 0x21, 0x22, 0x23, 0x24, 0x25};
  for (OdUInt64 h : lineHandles)
    entities += "  0\nLINE\n  5\n" + OdDbHandle(h).ascii().toUtf8() + "\n" + line;
  entities += "  0\nLINE\n" + line;  // one without a handle of its own
  const std::vector<std::pair<const char*, std::string>> headers = {
      {"no seed", ""},
      {"seed below the handles used", "  9\n$HANDSEED\n  5\n3\n"},
  };
  for (const auto& [what, header] : headers) {
    SCOPED_TRACE(what);
    OdDbDatabasePtr db = svcs_.readFile(
        write("no_handseed.dxf", drawing2000(header, kLayerTable, entities)).c_str());
    ASSERT_TRUE(db);
    EXPECT_TRUE(byHandle<OdDbLayerTable>(db.get(), 0x2));
    EXPECT_TRUE(byHandle<OdDbLayerTableRecord>(db.get(), 0x10));
    for (OdUInt64 h : lineHandles) EXPECT_TRUE(byHandle<OdDbLine>(db.get(), h)) << std::hex << h;
    EXPECT_EQ(census(db.get(), db->getModelSpaceId())["LINE"], 7);

    // Every object has a handle of its own, and the seed is above them all.
    std::set<OdUInt64> handles;
    OdUInt64 highest = 0;
    for (const OdDbObjectId& id : db->allObjectIds()) {
      OdUInt64 h = id.getHandle().value();
      EXPECT_NE(h, 0u);
      EXPECT_TRUE(handles.insert(h).second) << "handle " << std::hex << h << " twice";
      EXPECT_EQ(db->getOdDbObjectId(id.getHandle()), id);
      highest = std::max(highest, h);
    }
    EXPECT_GT(db->handseed().value(), highest);
    // The records the reader added come after the file's.
    EXPECT_GT(db->getModelSpaceId().getHandle().value(), 0x25u);
    EXPECT_GT(db->getBlockTableId().getHandle().value(), 0x25u);
  }
}

// What a record leaves out or writes in its own way, read as a CAD program reads it.
TEST_F(DxfReader, LeftOutNamesAndRecordSpecifics) {
  const std::string ent = "100\nAcDbEntity\n  8\n0\n";
  const std::string styles =
      "  0\nTABLE\n  2\nSTYLE\n  5\n3\n 70\n1\n"
      "  0\nSTYLE\n  5\n11\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n  2\nStandard\n 70\n0\n"
      " 40\n0\n 41\n1\n 50\n0\n 71\n0\n 42\n2.5\n  3\ntxt\n  4\n\n"
      "  0\nENDTAB\n";
  const std::string entities =
      "  0\nLINE\n  5\n60\n" + ent + "100\nAcDbLine\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n" +
      "  0\nTEXT\n  5\n61\n" + ent + "100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\nA\n100\nAcDbText\n" +
      "  0\nMTEXT\n  5\n62\n" + ent + "100\nAcDbMText\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\nB\n" +
      "  0\nDIMENSION\n  5\n63\n" + ent + "100\nAcDbDimension\n 10\n0\n 20\n0\n 30\n0\n 70\n1\n  1\n \n  3\nStandard\n"
      "100\nAcDbAlignedDimension\n 13\n0\n 23\n0\n 33\n0\n 14\n1\n 24\n0\n 34\n0\n" +
      "  0\nTOLERANCE\n  5\n64\n" + ent + "100\nAcDbFcf\n  3\nStandard\n 10\n0\n 20\n0\n 30\n0\n"
      "  1\n{\\Fgdt;r}%%v1^J2^ x\n 11\n1\n 21\n0\n 31\n0\n" +
      // From 2010 the attribute's own part opens with its version; the lock position follows later.
      "  0\nATTDEF\n  5\n65\n" + ent + "100\nAcDbText\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\n\n100\nAcDbAttributeDefinition\n"
      "280\n0\n  3\nP\n  2\nTAG\n 70\n0\n 74\n2\n280\n1\n" +
      "  0\nEXTRUDEDSURFACE\n  5\n66\n" + ent + "100\nAcDbModelerGeometry\n 70\n1\n100\nAcDbSurface\n 71\n6\n 72\n6\n" +
      "  0\nMLINE\n  5\n68\n" + ent + "100\nAcDbMline\n  2\nSTANDARD\n 40\n1\n 70\n0\n 71\n1\n 72\n2\n 73\n1\n"
      " 10\n0\n 20\n0\n 30\n0\n210\n0\n220\n0\n230\n1\n"
      " 11\n0\n 21\n0\n 31\n0\n 12\n1\n 22\n0\n 32\n0\n 13\n0\n 23\n1\n 33\n0\n 74\n1\n 41\n0.5\n 75\n0\n"
      " 11\n4\n 21\n0\n 31\n0\n 12\n1\n 22\n0\n 32\n0\n 13\n0\n 23\n1\n 33\n0\n 74\n1\n 41\n0.25\n 75\n0\n" +
      "  0\nSHINYTHING\n  5\n67\n" + ent + "100\nAcDbShiny\n 90\n7\n 91\n8\n 10\n1\n 20\n2\n 30\n3\n";
  std::string d = drawing2000("  9\n$HANDSEED\n  5\n100\n", std::string(kLayerTable) + styles, entities);
  d.insert(d.find("  0\nSECTION\n  2\nTABLES"),
           "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nSHINYTHING\n  2\nAcDbShiny\n  3\nShinyApp\n 90\n1\n"
           "280\n0\n281\n1\n  0\nENDSEC\n");
  OdDbDatabasePtr db = svcs_.readFile(write("leftout.dxf", d).c_str());

  // No linetype: BYLAYER (the file has no LTYPE table; the standard records stand in).
  auto line = byHandle<OdDbLine>(db.get(), 0x60);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->linetypeId(), db->getLinetypeByLayerId());
  EXPECT_FALSE(line->linetypeId().isNull());
  // No style: Standard.
  OdDbObjectId standard = db->getTextStyleStandardId();
  EXPECT_EQ(standard.getHandle(), OdDbHandle(0x11));
  EXPECT_EQ(byHandle<OdDbText>(db.get(), 0x61)->textStyle(), standard);
  EXPECT_EQ(byHandle<OdDbMText>(db.get(), 0x62)->textStyle(), standard);
  // A single space suppresses the measurement: it is kept.
  EXPECT_EQ(byHandle<OdDbDimension>(db.get(), 0x63)->dimensionText(), OdString(" "));
  // Frames of a tolerance are separated by line feeds; "^ " is a caret.
  EXPECT_EQ(byHandle<OdDbFcf>(db.get(), 0x64)->text(), OdString("{\\Fgdt;r}%%v1\n2^x"));
  auto attdef = byHandle<OdDbAttributeDefinition>(db.get(), 0x65);
  ASSERT_TRUE(attdef);
  EXPECT_TRUE(attdef->lockPositionInBlock());
  EXPECT_EQ(attdef->tag(), OdString("TAG"));
  // A surface keeps its record's kind.
  auto surface = byHandle<OdDbSurface>(db.get(), 0x66);
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->dxfName(), OdString("EXTRUDEDSURFACE"));
  // A multiline's vertices with their directions and element parameters.
  auto mline = byHandle<OdDbMline>(db.get(), 0x68);
  ASSERT_TRUE(mline);
  ASSERT_EQ(mline->numVertices(), 2);
  EXPECT_DOUBLE_EQ(mline->vertexAt(1).x, 4.0);
  EXPECT_DOUBLE_EQ(mline->axisAt(0).x, 1.0);
  EXPECT_DOUBLE_EQ(mline->miterAt(1).y, 1.0);
  EXPECT_EQ(mline->elementParameters().size(), 6u);
  EXPECT_DOUBLE_EQ(mline->elementParameters()[5], 0.0);
  EXPECT_DOUBLE_EQ(mline->elementParameters()[4], 0.25);
  // An entity of a class nobody knows is a proxy of that class, its groups kept as read.
  auto proxy = byHandle<OdDbProxyEntity>(db.get(), 0x67);
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->originalDxfName(), OdString("SHINYTHING"));
  EXPECT_EQ(proxy->originalClassName(), OdString("AcDbShiny"));
  EXPECT_EQ(proxy->applicationDescription(), OdString("ShinyApp"));
  EXPECT_EQ(proxy->proxyClassId(), 500);
  EXPECT_EQ(proxy->layerId(), db->getLayerZeroId());
  EXPECT_TRUE(proxy->data().isEmpty());
  EXPECT_FALSE(proxy->unhandledDxfGroups().isEmpty());
}

}  // namespace

namespace {

// Numbers of enumerated fields outside their enumeration (a damaged or odd file) leave the
// field's default: a plain read goes on, a recovery counts each.
TEST_F(DxfReader, EnumeratedFieldsOutOfRangeKeepTheirDefault) {
  const std::string text =
      "  0\nSECTION\n  2\nHEADER\n  9\n$CELWEIGHT\n370\n17\n  9\n$DIMLWD\n 70\n-9\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 60\n7\n370\n17\n 10\n1\n 20\n2\n 40\n1\n"
      "  1\nabc\n 72\n9\n 73\n-4\n 11\n1\n 21\n2\n  0\nENDSEC\n  0\nEOF\n";
  const std::string path = write("enum_range.dxf", text);
  auto firstText = [&](OdDbDatabase* db) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    OdDbObjectIteratorPtr it = model->newIterator();
    return OdDbText::cast(it->entity().get());
  };
  OdDbDatabasePtr db = svcs_.readFile(path.c_str());
  OdDbTextPtr t = firstText(db.get());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->horizontalMode(), OdDb::kTextLeft);
  EXPECT_EQ(t->verticalMode(), OdDb::kTextBase);
  EXPECT_EQ(t->visibility(), OdDb::kVisible);
  EXPECT_EQ(t->lineWeight(), OdDb::kLnWtByLayer);
  EXPECT_EQ(t->textString(), OdString("abc"));
  EXPECT_EQ(db->getCELWEIGHT(), OdDb::kLnWtByLayer);
  EXPECT_EQ(db->dimlwd(), OdDb::kLnWtByBlock);

  OdDbAuditInfo audit;
  OdDbDatabasePtr recovered = recover(path, audit);
  EXPECT_GE(audit.numErrors(), 6);
}

}  // namespace

namespace {

// Every text value takes the caret form of control characters, not only a tolerance's.
TEST_F(DxfReader, CaretFormIsAControlCharacterInEveryText) {
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n1\n 20\n2\n 40\n1\n  1\nA^IB^ C^\n"
      "  0\nMTEXT\n  8\n0\n 10\n1\n 20\n2\n 40\n1\n  1\none^Jtwo\n  0\nENDSEC\n  0\nEOF\n";
  OdDbDatabasePtr db = svcs_.readFile(write("carets.dxf", text).c_str());
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
  OdDbObjectIteratorPtr it = model->newIterator();
  OdDbTextPtr t = OdDbText::cast(it->entity().get());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->textString(), OdString(u"A\tB^ C^"));
  it->step();
  OdDbMTextPtr m = OdDbMText::cast(it->entity().get());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->contents(), OdString(u"one\ntwo"));
}

}  // namespace

namespace {

// An R12 file written by a newer program gives its layout blocks as $MODEL_SPACE and
// $PAPER_SPACE: they are the spaces, not blocks of their own.
TEST_F(DxfReader, R12DollarSpaceBlocksAreTheLayoutBlocks) {
  const std::string text =
      "  0\nSECTION\n  2\nBLOCKS\n"
      "  0\nBLOCK\n  8\n0\n  2\n$MODEL_SPACE\n 70\n0\n 10\n0\n 20\n0\n  3\n$MODEL_SPACE\n  "
      "0\nENDBLK\n  8\n0\n"
      "  0\nBLOCK\n  8\n0\n  2\n$PAPER_SPACE\n 70\n0\n 10\n0\n 20\n0\n  3\n$PAPER_SPACE\n"
      "  0\nLINE\n  8\n0\n 67\n1\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n  8\n0\n"
      "  0\nBLOCK\n  8\n0\n  2\nBOLT\n 70\n0\n 10\n0\n 20\n0\n  0\nENDBLK\n  8\n0\n"
      "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
  OdDbDatabasePtr db = svcs_.readFile(write("r12_spaces.dxf", text).c_str());
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
  ASSERT_TRUE(blocks);
  EXPECT_TRUE(blocks->getAt(OdString("$MODEL_SPACE")).isNull());
  EXPECT_TRUE(blocks->getAt(OdString("$PAPER_SPACE")).isNull());
  EXPECT_FALSE(blocks->getAt(OdString("BOLT")).isNull());
  EXPECT_EQ(census(db.get(), db->getModelSpaceId())["LINE"], 1);
  EXPECT_EQ(census(db.get(), db->getPaperSpaceId())["LINE"], 1);
}

}  // namespace

namespace {

// From 2018 an MText and a multi-line attribute carry embedded object data after group 101:
// its points are not the entity's, and a multi-line attribute's text is there in full.
TEST_F(DxfReader, EmbeddedObjectDataAfterGroup101) {
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nMTEXT\n  8\n0\n100\nAcDbEntity\n100\nAcDbMText\n 10\n5\n 20\n6\n 30\n0\n 40\n2\n  "
      "1\nhello\n"
      " 11\n1\n 21\n0\n 31\n0\n101\nEmbedded Object\n 70\n1\n 10\n1\n 20\n0\n 30\n0\n 11\n5\n "
      "21\n6\n 31\n0\n"
      " 40\n0\n 41\n0\n 42\n0\n 43\n0\n 71\n0\n 72\n0\n"
      "  0\nATTDEF\n  8\n0\n100\nAcDbEntity\n100\nAcDbText\n 10\n0\n 20\n0\n 40\n1\n  1\nfirst "
      "line\n"
      "100\nAcDbAttributeDefinition\n  3\nPrompt\n  2\nNOTE\n 70\n0\n"
      "101\nEmbedded Object\n 10\n0\n 20\n0\n 40\n1\n  3\nfirst line\\Psecond \n  1\nline\n"
      "  0\nENDSEC\n  0\nEOF\n";
  OdDbDatabasePtr db = svcs_.readFile(write("embedded.dxf", text).c_str());
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
  OdDbObjectIteratorPtr it = model->newIterator();
  OdDbMTextPtr m = OdDbMText::cast(it->entity().get());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->location(), OdGePoint3d(5, 6, 0));
  EXPECT_EQ(m->direction(), OdGeVector3d(1, 0, 0));
  it->step();
  OdDbAttributeDefinitionPtr a = OdDbAttributeDefinition::cast(it->entity().get());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->tag(), OdString("NOTE"));
  EXPECT_EQ(a->textString(), OdString("first line\\Psecond line"));
}

}  // namespace
