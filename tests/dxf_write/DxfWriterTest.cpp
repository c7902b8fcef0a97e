// Writing DXF files in the six releases: a drawing with every kind the export makes is written,
// audited by ezdxf as an independent reader, read back through our own reader and compared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/dxf/DxfWriter.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdWrFileBuf.h"
#include "tests/dxf_write/EzdxfAudit.h"

namespace fs = std::filesystem;

namespace {

// The acadVer text serves twice: it names the output file and is the version looked for in ezdxf's
// report, so it has to match the $ACADVER value that belongs to version.
struct Release {
  OdDb::DwgVersion version;
  const char* acadVer;
};
const Release kReleases[] = {{OdDb::vAC12, "AC1009"}, {OdDb::vAC13, "AC1012"},
                             {OdDb::vAC14, "AC1014"}, {OdDb::vAC15, "AC1015"},
                             {OdDb::vAC18, "AC1018"}, {OdDb::vAC21, "AC1021"}};

// The match is anchored at the start of the line and is case-sensitive, and whatever follows the
// prefix is ignored. A prefix of "entity paper VIEWPORT" therefore counts each such line whatever
// details come after it.
int countLines(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

class DxfWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&svcs_);
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = ::testing::TempDir() + "qv_dxfw_" + std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    odUninitialize();
    // Only the presence of QV_KEEP counts, so even an empty value keeps the written files for a
    // look after the run.
    if (!getenv("QV_KEEP")) fs::remove_all(dir_);
  }

  // Creates an entity and puts it in the block before its geometry is set; callers fill in the
  // rest through the returned pointer. Layer and colour are set after the database defaults, so
  // that the values passed in are the ones that stand. The database in db_ must exist by then.
  template <class T>
  OdSmartPtr<T> append(OdDbBlockTableRecord* block, const char* layer, OdInt16 color) {
    OdSmartPtr<T> e = T::createObject();
    e->setDatabaseDefaults(db_.get());
    e->setLayer(OdString(layer));
    e->setColorIndex(color);
    block->appendOdDbEntity(e.get());
    return e;
  }

  // A drawing with one of everything the export writes.
  void makeDrawing() {
    db_ = svcs_.createDatabase(true, OdDb::kMetric);
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db_->getLayerTableId().openObject().get());
    // The names cover plain ASCII, a space and characters outside ASCII. The arc sits on the last
    // one, and its layer name is compared after reading back.
    for (const char* name : {"Outline", "Level 2", "图层"}) {
      OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::createObject();
      rec->setName(OdString(name));
      rec->setColorIndex(1);
      rec->setLinetypeObjectId(db_->getLinetypeContinuousId());
      layers->add(rec.get());
    }
    OdDbLinetypeTablePtr linetypes =
        OdDbLinetypeTable::cast(db_->getLinetypeTableId().openObject().get());
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName("DASHED");
    dashed->setComments("__ __ __");
    // The count comes before the lengths, which are set by index. A positive length is a dash and
    // a negative one a gap, and the pattern length is the sum of their sizes: 0.375 + 0.125 = 0.5.
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 0.375);
    dashed->setDashLengthAt(1, -0.125);
    dashed->setPatternLength(0.5);
    OdDbObjectId dashedId = linetypes->add(dashed.get());

    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db_->getModelSpaceId().openObject().get());
    auto point = append<OdDbPoint>(model.get(), "Outline", 3);
    point->setPosition(OdGePoint3d(1, 2, 3));
    auto line = append<OdDbLine>(model.get(), "Outline", 1);
    line->setStartPoint(OdGePoint3d(0.1, 0.2, 0));
    // Both coordinates need about 16 significant digits, so a writer that rounds sooner fails the
    // exact comparison later. An x above 10 is also how the test finds this line again among the
    // others.
    line->setEndPoint(OdGePoint3d(10.30000000000001, 1.0 / 3.0, 0));
    line->setLinetype(dashedId);
    line->setLineWeight(OdDb::kLnWt050);
    auto circle = append<OdDbCircle>(model.get(), "Level 2", 5);
    circle->setCenter(OdGePoint3d(5, 5, 0));
    circle->setRadius(2.5);
    auto arc = append<OdDbArc>(model.get(), "图层", 2);
    arc->setCenter(OdGePoint3d(-3, 4, 0));
    arc->setRadius(1.25);
    arc->setStartAngle(0.0);
    // Angles are radians here and degrees in DXF, so 4.0 goes out as about 229.18 and is converted
    // back. That is why this value is later compared with a tolerance and not exactly.
    arc->setEndAngle(4.0);
    auto nurbs = append<OdDbSpline>(model.get(), "Outline", 4);
    OdGePoint3dArray cps;
    for (auto p :
         {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0), OdGePoint3d(3, 2, 0), OdGePoint3d(4, 0, 0)})
      cps.append(p);
    OdGeDoubleArray knots, weights;
    // A degree 3 curve with 4 control points needs 4 + 3 + 1 = 8 knots. The unequal weights make
    // the curve rational, so the weights have to survive the file too.
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
    for (double w : {1.0, 0.5, 0.5, 1.0}) weights.append(w);
    nurbs->setNurbsData(3, true, false, false, cps, knots, weights, 1e-10, 1e-9);
    auto text = append<OdDbText>(model.get(), "Outline", 7);
    text->setPosition(OdGePoint3d(1, 1, 0));
    text->setHeight(0.5);
    text->setTextString(OdString("Left text: 中文 Ω é 50%"));
    auto mtext = append<OdDbMText>(model.get(), "Level 2", 6);
    mtext->setLocation(OdGePoint3d(2, 8, 0));
    mtext->setTextHeight(0.25);
    // The \P code is a paragraph break, which makes this two lines of text where MTEXT has to be
    // split up. The caret is there because DXF text uses it to introduce control characters.
    mtext->setContents(OdString("多行文字 MText\\PSecond line ^ caret"));
    auto leader = append<OdDbLeader>(model.get(), "Outline", 1);
    // Three vertices give two segments, which the R12 LINE count further down relies on.
    for (auto p : {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0), OdGePoint3d(3, 2, 0)})
      leader->appendVertex(p);
    leader->setHasArrowHead(true);
    leader->setDimensionStyle(db_->getDimStyleStandardId());

    // A group kept as a block of its own.
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db_->getBlockTableId().openObject().get());
    OdDbBlockTableRecordPtr group = OdDbBlockTableRecord::createObject();
    // The mixed case matters: the audit check expects this name in capitals from R12 and unchanged
    // from the later releases.
    group->setName(OdString("OdaGroup 1"));
    blocks->add(group.get());
    auto inGroup = append<OdDbLine>(group.get(), "Outline", 1);
    inGroup->setStartPoint(OdGePoint3d(0, 0, 0));
    inGroup->setEndPoint(OdGePoint3d(1, 1, 0));
  }

  std::string writeRelease(const Release& r) {
    std::string path = dir_ + std::string("out_") + r.acadVer + ".dxf";
    OdWrFileBuf file(OdString(path.c_str()));
    db_->writeFile(&file, OdDb::kDxf, r.version, false, 16);
    // The file is closed before its path is handed out, because ezdxf and our reader then open it
    // by name and need all of it on disk.
    file.close();
    return path;
  }

  OdStaticRxObject<MyServices> svcs_;
  OdDbDatabasePtr db_;
  std::string dir_;
};

// Counts the entities directly in one block by DXF name; what lies in other blocks, such as the
// line in the group, is not included. A block that does not open gives an empty map, and looking
// up a missing kind with [] gives 0, so a lost entity shows as a plain count mismatch.
std::map<std::string, int> censusOf(OdDbDatabase* db, const OdDbObjectId& blockId) {
  std::map<std::string, int> counts;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (block.isNull()) return counts;
  for (const OdDbObjectId& id : block->entityIds()) {
    OdDbEntityPtr e = OdDbEntity::cast(id.openObject().get());
    if (!e.isNull()) ++counts[e->dxfName().toUtf8()];
  }
  (void)db;
  return counts;
}

// The same database is written six times, R12 first. If breaking up the spline, MTEXT and leader
// for R12 changed the drawing itself, the counts for the later releases would show it.
TEST_F(DxfWriter, EveryReleaseOpensInEzdxfWithoutAuditErrorsAndReadsBack) {
  makeDrawing();
  for (const Release& r : kReleases) {
    SCOPED_TRACE(r.acadVer);
    std::string path = writeRelease(r);
    std::string audit = ezdxfAudit(path);
    // Without ezdxf only the checks in this block are passed over; reading back through our own
    // reader still runs.
    if (audit.rfind("no-ezdxf", 0) != 0) {
      // ezdxf lifts R13 and R14 to 2000 as it loads them.
      bool lifted = r.version == OdDb::vAC13 || r.version == OdDb::vAC14;
      EXPECT_NE(audit.find(std::string("read ") + (lifted ? "AC1015" : r.acadVer)),
                std::string::npos)
          << audit;
      // Both numbers of the audit line must be zero here, which is stricter than the viewport test
      // below, where only the first one must be.
      EXPECT_NE(audit.find("audit 0 0"), std::string::npos) << audit;
      // The prefix is case-sensitive, so this pair of checks expects 1 and 0 for R12, and 0 and 1
      // for every later release.
      EXPECT_EQ(countLines(audit, "entity block:ODAGROUP 1 LINE"), r.version == OdDb::vAC12 ? 1 : 0)
          << audit;
      EXPECT_EQ(countLines(audit, "entity block:OdaGroup 1 LINE"), r.version == OdDb::vAC12 ? 0 : 1)
          << audit;
    }

    OdDbDatabasePtr back = svcs_.readFile(OdString(path.c_str()));
    ASSERT_FALSE(back.isNull());
    // Our reader reports the release as written, so R13 and R14 are expected unchanged here,
    // unlike in ezdxf's report.
    EXPECT_EQ(back->originalFileVersion(), r.version);
    std::map<std::string, int> census = censusOf(back.get(), back->getModelSpaceId());
    EXPECT_EQ(census["POINT"], 1);
    EXPECT_EQ(census["CIRCLE"], 1);
    EXPECT_EQ(census["ARC"], 1);
    if (r.version == OdDb::vAC12) {
      // R12 has no SPLINE, MTEXT or LEADER: a 3-D polyline, one TEXT per line, lines and a solid.
      EXPECT_EQ(census["POLYLINE"], 1);
      // One from the text entity and two from the MTEXT, split at its paragraph break.
      EXPECT_EQ(census["TEXT"], 3);
      // The line itself plus the two segments of the leader; the arrow head is the SOLID below.
      EXPECT_EQ(census["LINE"], 3);
      EXPECT_EQ(census["SOLID"], 1);
    } else {
      EXPECT_EQ(census["LINE"], 1);
      EXPECT_EQ(census["SPLINE"], 1);
      EXPECT_EQ(census["TEXT"], 1);
      EXPECT_EQ(census["MTEXT"], 1);
      EXPECT_EQ(census["LEADER"], 1);
    }

    // Values come back exactly, texts with every character.
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(back->getModelSpaceId().openObject().get());
    for (const OdDbObjectId& id : model->entityIds()) {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject().get());
      // The raw pointer stays valid because e holds the same object for the whole pass. The
      // condition on x leaves out the R12 lines made from the leader, whose vertices reach only x
      // = 3.
      if (auto* line = OdDbLine::cast(e.get()).get(); line && line->endPoint().x > 10) {
        EXPECT_EQ(line->endPoint().x, 10.30000000000001);
        EXPECT_EQ(line->endPoint().y, 1.0 / 3.0);
        OdDbLinetypeTableRecordPtr lt =
            OdDbLinetypeTableRecord::cast(line->linetypeId().openObject().get());
        ASSERT_FALSE(lt.isNull());
        EXPECT_EQ(lt->getName().iCompare("DASHED"), 0);
        // Line weights entered the format with 2000, so from older files the line comes back with
        // the default, by layer.
        EXPECT_EQ(line->lineWeight(),
                  r.version >= OdDb::vAC15 ? OdDb::kLnWt050 : OdDb::kLnWtByLayer);
      }
      if (auto* arc = OdDbArc::cast(e.get()).get()) {
        EXPECT_NEAR(arc->endAngle(), 4.0, 1e-12);
        OdDbLayerTableRecordPtr layer =
            OdDbLayerTableRecord::cast(arc->layerId().openObject().get());
        EXPECT_EQ(layer->getName(), OdString("图层"));
      }
      // R12 also has TEXT entities made from the MTEXT; the first four characters single out the
      // one written as text.
      if (auto* text = OdDbText::cast(e.get()).get();
          text && text->textString().left(4) == OdString("Left")) {
        EXPECT_EQ(text->textString(), OdString("Left text: 中文 Ω é 50%"));
      }
      if (auto* mtext = OdDbMText::cast(e.get()).get()) {
        EXPECT_EQ(mtext->contents(), OdString("多行文字 MText\\PSecond line ^ caret"));
      }
      if (auto* spline = OdDbSpline::cast(e.get()).get()) {
        EXPECT_TRUE(spline->isRational());
        // This has to stop the test on a wrong count, since the next lines read weight 1 and
        // control point 2 by index.
        ASSERT_EQ(spline->numControlPoints(), 4);
        EXPECT_EQ(spline->weightAt(1), 0.5);
        EXPECT_EQ(spline->controlPointAt(2), OdGePoint3d(3, 2, 0));
      }
    }
  }
}

// Keeps the order of the block, which the caller relies on when it compares viewports position by
// position. The result is empty when paper space does not open.
std::vector<OdDbViewportPtr> paperViewports(OdDbDatabase* db) {
  std::vector<OdDbViewportPtr> all;
  OdDbBlockTableRecordPtr paper =
      OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject().get());
  if (paper.isNull()) return all;
  for (const OdDbObjectId& id : paper->entityIds()) {
    OdDbViewportPtr vp = OdDbViewport::cast(id.openObject().get());
    if (!vp.isNull()) all.push_back(vp);
  }
  return all;
}

// The group codes and values of the first VIEWPORT's extended data, as the file has them.
std::vector<std::pair<int, std::string>> viewportXData(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<int, std::string>> groups;
  std::string code, value;
  bool inViewport = false, inXData = false;
  // DXF is a run of line pairs, a group code and then its value, so both are read together to stay
  // in step. The file is opened as binary, hence the carriage return is taken off the value by
  // hand.
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    int c = std::stoi(code);
    // Group 0 starts the next entity and so ends the extended data. A VIEWPORT without any is
    // passed over and the search goes on, so the result comes from the first one that has some.
    if (c == 0) {
      if (inXData) break;
      inViewport = value == "VIEWPORT";
    } else if (inViewport && c == 1001) {
      inXData = true;
    }
    // Tested after the flag is set, so the 1001 group with the application name is the first pair
    // collected.
    if (inXData) groups.emplace_back(c, value);
  }
  return groups;
}

// R12 keeps a viewport's view only in ACAD "MVIEW" extended data: drawings read from files
// and given a viewport of their own come back from R12 with each view, and open in ezdxf.
TEST_F(DxfWriter, R12ViewportsKeepTheirViewInExtendedData) {
  for (const char* drawing : {"example_r12.dxf", "example_r13.dxf"}) {
    SCOPED_TRACE(drawing);
    std::string source = std::string(QV_CORPUS_DIR) + "/" + drawing;
    db_ = svcs_.readFile(OdString(source.c_str()));
    ASSERT_FALSE(db_.isNull());
    ASSERT_FALSE(paperViewports(db_.get()).empty());
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecord::cast(db_->getPaperSpaceId().openObject().get());
    auto vp = append<OdDbViewport>(paper.get(), "0", 7);
    vp->setCenterPoint(OdGePoint3d(100, 80, 0));
    vp->setWidth(120);
    vp->setHeight(90);
    vp->setStatus(2);
    vp->setNumber(2);
    // The view values differ from the viewport's own centre and size, for instance a view height
    // of 42.125 against a height of 90, so a mix-up of the two would show.
    vp->setViewTarget(OdGePoint3d(10.5, -3.25, 2));
    vp->setViewDirection(OdGeVector3d(1, 1, 1));
    vp->setTwistAngle(0.3);
    vp->setViewHeight(42.125);
    vp->setViewCenter(OdGePoint2d(7.75, 1.0 / 3.0));
    // Taken after the new viewport is added, so it is part of both the count and the comparison.
    std::vector<OdDbViewportPtr> first = paperViewports(db_.get());

    std::string path = writeRelease({OdDb::vAC12, "AC1009"});
    std::string audit = ezdxfAudit(path);
    if (audit.rfind("no-ezdxf", 0) != 0) {
      // The report has a line for each entity, so failure messages show only its first 2000
      // characters.
      EXPECT_NE(audit.find("read AC1009"), std::string::npos) << audit.substr(0, 2000);
      EXPECT_NE(audit.find("audit 0 "), std::string::npos) << audit.substr(0, 2000);
      EXPECT_EQ(countLines(audit, "entity paper VIEWPORT"), static_cast<int>(first.size()))
          << audit.substr(0, 2000);
    }
    OdDbDatabasePtr back = svcs_.readFile(OdString(path.c_str()));
    ASSERT_FALSE(back.isNull());
    std::vector<OdDbViewportPtr> again = paperViewports(back.get());
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(again[i]->viewCenter(), first[i]->viewCenter());
      EXPECT_EQ(again[i]->viewHeight(), first[i]->viewHeight());
      EXPECT_EQ(again[i]->twistAngle(), first[i]->twistAngle());
      EXPECT_EQ(again[i]->viewTarget(), first[i]->viewTarget());
      EXPECT_EQ(again[i]->viewDirection(), first[i]->viewDirection());
    }
    // Only this source is itself R12, so only here can the written groups be held against those of
    // the file read.
    if (std::string(drawing) == "example_r12.dxf") {
      // The extended data is laid out as in the file read, value for value.
      auto want = viewportXData(source), got = viewportXData(path);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << i;
        // Numbers are compared by value, since 1.0 and 1.000000 are the same number in different
        // spellings. Codes below 1010, such as strings and braces, must match as text.
        if (want[i].first >= 1010 && want[i].first <= 1071) {
          EXPECT_EQ(std::stod(got[i].second), std::stod(want[i].second)) << i;
        } else {
          EXPECT_EQ(got[i].second, want[i].second) << i;
        }
      }
    }
  }
}

TEST_F(DxfWriter, ReleasesTheWriterCannotMakeFailCleanly) {
  makeDrawing();
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  try {
    // A try block is used here because the message is checked as well as the throw. FAIL leaves
    // the test by returning, so the handler below does not catch it.
    db_->writeFile(stream.get(), OdDb::kDwg, OdDb::vAC24, false, 16);
    FAIL() << "DWG 2010 is not written";
  } catch (const OdError& e) {
    EXPECT_NE(std::string(e.what()).find("DWG writing not available"), std::string::npos);
  }
  EXPECT_THROW(db_->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24, false, 16), OdError);
  EXPECT_THROW(db_->writeFile(stream.get(), OdDb::kDxb, OdDb::vAC18, false, 16), OdError);
  // All three attempts share this stream, so a length of zero shows that each was refused before a
  // single byte was written.
  EXPECT_EQ(stream->length(), 0u);
}

}  // namespace
