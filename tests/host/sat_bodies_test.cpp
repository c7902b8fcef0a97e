// The host's SAT read: solids and surfaces with their bodies and exact boxes, units,
// damaged files; the silent transforms move the body; pictures and JSON show the edges
// and the counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../modeler/ModelerTestBodies.h"
#include "host/EntityDb.h"
#include "host/Files.h"
#include "host/Globals.h"
#include "host/SatBodies.h"
#include "host/Transforms.h"
#include "host/Views.h"
#include "host/qvhost/DatabaseReport.h"
#include "host/qvhost/EntityShapes.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty database, default globals and views, and a folder named after the
// process id, so that test programs running side by side do not share files. TearDown sets the
// metric flag back to 1 because one test leaves it at 0.
class SatRead : public ::testing::Test {
 protected:
  void SetUp() override {
    host_reset_globals();
    db_clear();
    views_reset();
    dir_ = fs::path(::testing::TempDir()) / ("qv_sat_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    db_clear();
    fs::remove_all(dir_);
    SetMetric(1);
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Walks the database from db_start; get_raw_ent moves the cursor on, and ok left at 0 ends the
  // loop. The entities are copies, so call this again after a transform to see its effect. The
  // pointer paired with each one is the handle the transforms take.
  static std::vector<std::pair<ent, db_list_ent_type*>> entities() {
    std::vector<std::pair<ent, db_list_ent_type*>> out;
    db_list_ent_type* cursor = db_start;
    for (;;) {
      ent e{};
      db_list_ent_type* eptr = nullptr;
      char ok = 0;
      get_raw_ent(0, &cursor, &eptr, &e, 1, 0x1F1FFF, &ok);
      if (!ok) break;
      out.emplace_back(e, eptr);
    }
    return out;
  }
  // Anything that is not ENT_SOLID is read as a surface, so pass only these two kinds.
  static void expectBox(const ent& e, const sat::Vec3& lo, const sat::Vec3& hi) {
    const double* mn = e.type == ENT_SOLID ? e.geom.solid.boxMin : e.geom.surface.boxMin;
    const double* mx = e.type == ENT_SOLID ? e.geom.solid.boxMax : e.geom.surface.boxMax;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(mn[k], lo[k], 1e-9) << "min " << k;
      EXPECT_NEAR(mx[k], hi[k], 1e-9) << "max " << k;
    }
  }
  fs::path dir_;
};

TEST_F(SatRead, ClosedBodiesAreSolidsSheetsAreSurfacesInTheCurrentColourAndLevel) {
  main_color = 4;
  main_level = 7;
  ASSERT_EQ(DoFileOpen(write("sphere.sat", modelertest::sphereSat()).c_str(), 1, 0, 2, 1, nullptr),
            1);
  // A region: one double-sided face.
  std::string region = modelertest::boxSat(0, 0, 0, 1, 1, 1);
  // Only the first match is replaced, 14 being the length of "forward single". One double-sided
  // face is enough to make the whole body a surface.
  std::size_t at = region.find("forward single");
  region.replace(at, 14, "forward double out");
  ASSERT_EQ(DoFileOpen(write("region.sat", region).c_str(), 1, 0, 2, 1, nullptr), 1);
  auto all = entities();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].first.type, ENT_SOLID);
  EXPECT_EQ(all[0].first.color, 4);
  EXPECT_EQ(all[0].first.level, 7);
  // The sphere has its centre at (1, 2, 3) and radius 5, so x runs from -4 to 6.
  expectBox(all[0].first, {-4, -3, -2}, {6, 7, 8});
  EXPECT_EQ(all[1].first.type, ENT_SURFACE);
  EXPECT_EQ(all[1].first.geom.surface.surfaceKind, 10);
  EXPECT_GT(all[0].first.geom.solid.solidBody, 0);
  // Two reads must give two separate bodies, even when one is a solid and the other a surface.
  EXPECT_NE(all[0].first.geom.solid.solidBody, all[1].first.geom.surface.surfaceBody);
}

TEST_F(SatRead, AnInchFileGrowsInAMillimetreHostAndTheFileUnitIsKeptOtherwise) {
  std::string inch = modelertest::cylinderSat();
  // Swaps the header's unit scale of 1 for 25.4 millimetres per unit; the two characters replaced
  // are the line break and the 1.
  inch.replace(inch.find("\n1 9.99"), 2, "\n25.4");
  SetMetric(1);
  DoFileOpen(write("inch.sat", inch).c_str(), 1, 0, 2, 1, nullptr);
  SetMetric(0);
  DoFileOpen(write("inch.sat", inch).c_str(), 1, 0, 2, 1, nullptr);
  auto all = entities();
  ASSERT_EQ(all.size(), 2u);
  // The millimetre host scales the radius 2 to 50.8 and the height 5 to 127; the inch host below
  // keeps 2 and 5.
  expectBox(all[0].first, {-50.8, -50.8, 0}, {50.8, 50.8, 127});
  expectBox(all[1].first, {-2, -2, 0}, {2, 2, 5});
}

TEST_F(SatRead, FilesThatAreNotSatAddNothing) {
  EXPECT_EQ(DoFileOpen((dir_ / "missing.sat").string().c_str(), 1, 0, 2, 1, nullptr), 0);
  EXPECT_EQ(DoFileOpen(write("junk.sat", "PK\x03\x04 not a body").c_str(), 1, 0, 2, 1, nullptr), 0);
  // A file that breaks off halfway must leave no partial entity behind; the count at the end
  // covers all the failed reads together.
  std::string cut = modelertest::cylinderSat();
  EXPECT_EQ(
      DoFileOpen(write("cut.sat", cut.substr(0, cut.size() / 2)).c_str(), 1, 0, 2, 1, nullptr), 0);
  EXPECT_EQ(DoFileOpen(nullptr, 1, 0, 2, 1, nullptr), 0);
  EXPECT_EQ(db_entity_count(), 0);
}

// The box after a move is the box of the moved body, not the moved box: a cylinder
// turned 45 degrees about Y is as wide as its circles make it.
TEST_F(SatRead, SilentTransformsMoveTheBodyAndItsEdges) {
  DoFileOpen(write("cyl.sat", modelertest::cylinderSat()).c_str(), 1, 0, 2, 1, nullptr);
  db_list_ent_type* h = entities().at(0).second;
  const double zero[3] = {0, 0, 0}, to[3] = {1, 2, 3};
  char ok = 0;
  // The move is to minus zero, (1, 2, 3), which takes the box from (-2, -2, 0)..(2, 2, 5) to (-1,
  // 0, 3)..(3, 4, 8).
  translate_silent(h, zero, 1, to, 1, 1, 0, &ok);
  EXPECT_EQ(ok, 1);
  expectBox(entities()[0].first, {-1, 0, 3}, {3, 4, 8});
  // Scaling is about the point (1, 2, 3): x goes from 1 ± 2 to 1 ± 4, y stays, and the height
  // above z = 3 shrinks from 5 to 2.5.
  scale_silent_non_uniform(h, to, 2, 1, 0.5, 1, 0, &ok);
  expectBox(entities()[0].first, {-3, 0, 3}, {5, 4, 5.5});
  // About the front view's Z axis (world -Y): a quarter turn lays the cylinder down.
  rotate_silent(h, to, 90, 2, 1, 0, &ok);
  EXPECT_EQ(ok, 1);
  ent e = entities()[0].first;
  // The quarter turn swaps the extents about (1, 2, 3): the height 2.5 now runs towards -x, and
  // the half width 4 becomes z = 3 ± 4.
  expectBox(e, {1 - 2.5, 0, 3 - 4}, {1, 4, 3 + 4});
  qvhost::Shape s = qvhost::entity_shape(e);
  ASSERT_EQ(s.polylines.size(), 2u);  // the two circles
  for (const auto& pl : s.polylines)
    for (const auto& p : pl) {
      // The drawn edges have to lie within the turned body, which shows that they moved along with
      // the box.
      EXPECT_GE(p[0], 1 - 2.5 - 1e-9);
      EXPECT_LE(p[0], 1 + 1e-9);
    }
  // The body written out reads back where it now is.
  std::string out = (dir_ / "out.sat").string();
  ASSERT_TRUE(host_write_body_sat(e.geom.solid.solidBody, out.c_str()));
  // Clearing first makes sure that the entity read next comes from the written file.
  db_clear();
  DoFileOpen(out.c_str(), 1, 0, 2, 1, nullptr);
  expectBox(entities().at(0).first, {1 - 2.5, 0, 3 - 4}, {1, 4, 3 + 4});
}

TEST_F(SatRead, JsonGivesTheFacesAndEdgesOfEachBody) {
  DoFileOpen(write("box.sat", modelertest::boxSat(0, 0, 0, 1, 2, 3)).c_str(), 1, 0, 2, 1, nullptr);
  std::ostringstream json;
  qvhost::write_database_json(json);
  EXPECT_NE(json.str().find("\"faces\":6"), std::string::npos) << json.str();
  EXPECT_NE(json.str().find("\"edges\":12"), std::string::npos);
  std::ostringstream svg;
  qvhost::write_database_svg(svg);
  std::size_t lines = 0;
  for (std::size_t at = svg.str().find("<polyline"); at != std::string::npos;
       at = svg.str().find("<polyline", at + 1))
    ++lines;
  // Each edge is drawn once: a box has 12 edges, each shared by two faces, so drawing face by face
  // would give 24.
  EXPECT_EQ(lines, 12u);
}

}  // namespace
