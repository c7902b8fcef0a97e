// Complex entities written back: polylines and meshes keep their VERTEX records and inserts
// their ATTRIB records, each sequence closed by SEQEND, in every release the writer makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdWrFileBuf.h"

namespace fs = std::filesystem;

namespace {

// One complex entity as its sub-records give it: the kinds, flags and texts in `label`,
// the positions, bulges and widths in `values`.
struct Complex {
  std::string label;
  std::vector<double> values;
};

void addPoint(Complex& c, const OdGePoint3d& p) {
  c.values.insert(c.values.end(), {p.x, p.y, p.z});
}

void addVertex(Complex& c, const OdDbEntity* v) {
  auto* vertex = OdDbVertex::cast(v).get();
  if (!vertex) return;
  c.label += " " + v->dxfName().toUtf8() + ":" + std::to_string(vertex->vertexFlags());
  if (auto* v2 = OdDb2dVertex::cast(v).get()) {
    addPoint(c, v2->position());
    c.values.insert(c.values.end(), {v2->bulge(), v2->startWidth(), v2->endWidth()});
  } else if (auto* v3 = OdDb3dPolylineVertex::cast(v).get()) {
    addPoint(c, v3->position());
  } else if (auto* vm = OdDbPolygonMeshVertex::cast(v).get()) {
    addPoint(c, vm->position());
  } else if (auto* vf = OdDbPolyFaceMeshVertex::cast(v).get()) {
    addPoint(c, vf->position());
  } else if (auto* face = OdDbFaceRecord::cast(v).get()) {
    for (int i = 0; i < 4; ++i) c.label += "," + std::to_string(face->getVertexAt(i));
  }
}

// Every polyline, mesh and insert with attributes of every block, model and paper space.
std::vector<Complex> complexesOf(OdDbDatabase* db) {
  std::vector<Complex> all;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
    if (block.isNull()) continue;
    for (const OdDbObjectId& id : block->entityIds()) {
      OdDbEntityPtr e = OdDbEntity::cast(id.openObject().get());
      if (e.isNull()) continue;
      Complex c;
      const OdDbObjectIdArray* parts = nullptr;
      if (auto* poly = dynamic_cast<const OdDbPolylineBase*>(e.get())) {
        c.label = e->isA()->name().toUtf8() + " " + std::to_string(poly->polyFlags());
        parts = &poly->vertexIds();
      } else if (auto* ref = OdDbBlockReference::cast(e.get()).get();
                 ref && !ref->attributeIds().isEmpty()) {
        c.label = "INSERT";
        parts = &ref->attributeIds();
      } else {
        continue;
      }
      for (const OdDbObjectId& partId : *parts) {
        OdDbEntityPtr part = OdDbEntity::cast(partId.openObject().get());
        if (part.isNull()) continue;
        if (auto* att = OdDbAttribute::cast(part.get()).get()) {
          c.label += " " + att->tag().toUtf8() + "=" + att->textString().toUtf8();
          addPoint(c, att->position());
        } else {
          addVertex(c, part.get());
        }
      }
      all.push_back(c);
    }
  }
  return all;
}

bool same(const Complex& a, const Complex& b) {
  if (a.label != b.label || a.values.size() != b.values.size()) return false;
  for (std::size_t i = 0; i < a.values.size(); ++i)
    if (std::fabs(a.values[i] - b.values[i]) > 1e-9 * std::max(1.0, std::fabs(a.values[i])))
      return false;
  return true;
}

using Pipe = std::unique_ptr<FILE, int (*)(FILE*)>;

// ezdxf_audit.py started on the file; its output is read with auditOutput.
Pipe startAudit(const std::string& path) {
  std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::string cmd = python + " " + std::string(QV_SOURCE_DIR) +
                    "/tests/dxf_write/ezdxf_audit.py '" + path + "' 2>&1";
  return Pipe(popen(cmd.c_str(), "r"), pclose);
}

std::string auditOutput(Pipe& pipe) {
  std::string out;
  if (!pipe) return out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}

struct Release {
  OdDb::DwgVersion version;
  const char* name;
  OdDb::SaveType type = OdDb::kDxf;
};
// The R12 DWG writer is built on the R12 DXF text, so it is checked with them.
const Release kReleases[] = {{OdDb::vAC12, "R12"},
                             {OdDb::vAC13, "R13"},
                             {OdDb::vAC14, "R14"},
                             {OdDb::vAC15, "2000"},
                             {OdDb::vAC18, "2004"},
                             {OdDb::vAC21, "2007"},
                             {OdDb::vAC12, "R12-dwg", OdDb::kDwg}};

// 2-D and 3-D polylines, a poly-face mesh and inserts with attributes, in model space and
// blocks.
const char* const kDrawings[] = {"r11/entities-2d.dxf", "r11/entities-3d.dxf",
                                 "2000/entities-2d.dxf", "2000/PolyLine3D.dxf", "example_r13.dxf"};

class ComplexEntities : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&svcs_);
    dir_ = ::testing::TempDir() + "qv_complex_" + std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
  }
  void TearDown() override {
    odUninitialize();
    if (!getenv("QV_KEEP")) fs::remove_all(dir_);
  }
  OdStaticRxObject<MyServices> svcs_;
  std::string dir_;
};

TEST_F(ComplexEntities, KeepTheirVerticesAndAttributesInEveryRelease) {
  for (const char* drawing : kDrawings) {
    std::string source = std::string(QV_CORPUS_DIR) + "/" + drawing;
    OdDbDatabasePtr db = svcs_.readFile(OdString(source.c_str()));
    ASSERT_FALSE(db.isNull()) << drawing;
    std::vector<Complex> expected = complexesOf(db.get());
    ASSERT_FALSE(expected.empty()) << drawing;
    // The files of the six releases are audited side by side.
    std::vector<std::string> paths;
    std::vector<Pipe> audits;
    for (const Release& r : kReleases) {
      bool dxf = r.type == OdDb::kDxf;
      std::string path =
          dir_ + fs::path(drawing).stem().string() + "_" + r.name + (dxf ? ".dxf" : ".dwg");
      {
        OdWrFileBuf file(OdString(path.c_str()));
        db->writeFile(&file, r.type, r.version, false, 16);
        file.close();
      }
      paths.push_back(path);
      audits.push_back(dxf ? startAudit(path) : Pipe(nullptr, pclose));
    }
    for (std::size_t k = 0; k < paths.size(); ++k) {
      const Release& r = kReleases[k];
      const std::string& path = paths[k];
      SCOPED_TRACE(std::string(drawing) + " as " + r.name);
      std::string audit = auditOutput(audits[k]);
      if (r.type == OdDb::kDxf && audit.rfind("no-ezdxf", 0) != 0) {
        EXPECT_NE(audit.find("audit 0 "), std::string::npos) << audit.substr(0, 2000);
      }

      OdDbDatabasePtr back = svcs_.readFile(OdString(path.c_str()));
      ASSERT_FALSE(back.isNull());
      // Older releases add polylines of their own (for light-weight polylines, splines,
      // ellipses); each complex entity read first must come back whole.
      std::vector<Complex> actual = complexesOf(back.get());
      std::vector<bool> used(actual.size(), false);
      for (const Complex& want : expected) {
        bool found = false;
        for (std::size_t i = 0; i < actual.size() && !found; ++i)
          if (!used[i] && same(want, actual[i])) found = used[i] = true;
        EXPECT_TRUE(found) << "lost: " << want.label.substr(0, 300);
      }
    }
  }
}

}  // namespace
