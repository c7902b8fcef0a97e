// Parts of the export on their own: the lineweight table, the target block, the spline and
// NURBS readers, arc matching and segment lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "export/ArcExport.h"
#include "export/Creators.h"
#include "export/ExportState.h"
#include "export/ExportTables.h"
#include "export/SplineExport.h"
#include "host/HostApi.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/ge/NurbsMath.h"
#include "sdk/rx/OdRxSystemServices.h"

namespace {

TEST(ExportParts, LineweightsFromHostWidths) {
  const struct {
    double width;
    int lineweight;
  } cases[] = {{1.0, -3},  {1.5, -3},     {1.5001, 50}, {2.5, 50},          {3.0, 100},
               {4.5, 140}, {4.5001, 200}, {10, 200},    {std::nan(""), 200}};
  for (const auto& c : cases) EXPECT_EQ(LineweightFromWidth(c.width), c.lineweight) << c.width;
}

class ExportTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&services_);
    exportDatabase = oddbCreateDatabase(true, OdDb::kMetric);
    exportLinetypeNames.clear();
    exportBlockId = exportDatabase->getModelSpaceId();
  }
  void TearDown() override {
    exportDatabase = OdDbDatabasePtr();
    exportLinetypeNames.clear();
    odUninitialize();
  }
  OdString targetName() {
    OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::cast(exportBlockId.openObject().get());
    return b.isNull() ? OdString("(none)") : b->getName();
  }
  OdStaticRxObject<OdRxSystemServices> services_;
};

TEST_F(ExportTablesTest, TargetBlocksGoByNameAndOnlyTheLoopsWordsSelectTheSpaces) {
  const struct {
    const char* name;
    const char* target;
  } cases[] = {{"", "*Model_Space"},
               {"MODEL_SPACE", "*Model_Space"},
               {"model_space", "*Model_Space"},
               {"PAPER_SPACE", "*Paper_Space"},
               {"OdaG1", "OdaG1"},
               {"Odamodel_space_parts", "Odamodel_space_parts"},
               {"OdaG1", "OdaG1"}};
  for (const auto& c : cases) {
    SetTargetBlock(c.name);
    EXPECT_EQ(targetName(), OdString(c.target)) << c.name;
  }
  // the second OdaG1 found the first: one block of that name
  int blocks = 0;
  OdDbBlockTablePtr table =
      OdDbBlockTable::cast(exportDatabase->getBlockTableId().openObject().get());
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    if (it->getRecord()->getName() == OdString("OdaG1")) ++blocks;
  EXPECT_EQ(blocks, 1);
}

TEST_F(ExportTablesTest, StandardLinetypesKeepTheirSlotsAndLayersAreTrimmed) {
  AddStandardLinetypes();
  ASSERT_EQ(exportLinetypeNames.size(), 4u);
  EXPECT_EQ(exportLinetypeNames[0], OdString("Continuous2"));
  EXPECT_EQ(exportLinetypeNames[3], OdString("PHANTOM"));
  // made again (a name the table has): the slots stay, with a solid line in the one that failed
  AddStandardLinetypes();
  EXPECT_EQ(exportLinetypeNames.size(), 8u);
  AddLayer(false, "  Parts ");
  AddLayer(true, "Parts");
  EXPECT_TRUE(LayerExists(OdString("Parts")));
  OdDbLayerTablePtr layers =
      OdDbLayerTable::cast(exportDatabase->getLayerTableId().openObject().get());
  OdDbLayerTableRecordPtr parts =
      OdDbLayerTableRecord::cast(layers->getAt(OdString("Parts")).openObject().get());
  EXPECT_TRUE(parts->isOff());
  EXPECT_EQ(parts->colorIndex(), 1);
  // an entity whose line-style index has no slot is written with a solid line
  EXPECT_EQ(ExportLinetypeName(9), OdString("Continuous"));
}

// A host spline of one cubic segment per unit with the given power coefficients per axis.
struct HostSpline {
  ent e{};
  std::vector<double> data;
  HostSpline(int segments, std::vector<double> coefficients) : data(std::move(coefficients)) {
    e.type = ENT_SPLINE;
    e.geom.spline.segmentCount = static_cast<int16_t>(segments);
    e.geom.spline.order = 4;
    e.geom.spline.t1 = 0;
    e.geom.spline.t2 = segments;
    e.geom.spline.data = data.data();
  }
};

TEST(ExportParts, SplineCornersAreTurnsAboveFiveDegrees) {
  // segment 0 ends going along x; segment 1 starts turned by the angle
  auto spline = [](double degrees) {
    double a = degrees * M_PI / 180;
    return HostSpline(
        2, {0, 1,           0, 0, 0, 0,           0, 0, 0, 0, 0, 0,    // x, y, z of segment 0
            1, std::cos(a), 0, 0, 0, std::sin(a), 0, 0, 0, 0, 0, 0});  // segment 1
  };
  HostSpline turned10 = spline(10), turned3 = spline(3), reversed = spline(180);
  EXPECT_TRUE(spline_has_corner(&turned10.e.geom.spline));
  EXPECT_FALSE(spline_has_corner(&turned3.e.geom.spline));
  EXPECT_FALSE(spline_has_corner(&reversed.e.geom.spline));  // reversed: no corner
  HostSpline trimmed = spline(10);
  trimmed.e.geom.spline.t1 = 1.0;  // the node at the start of the used range is not tested
  EXPECT_FALSE(spline_has_corner(&trimmed.e.geom.spline));
}

TEST(ExportParts, NurbsDataIsCheckedAndCutToItsUsedRange) {
  double knots[] = {0, 0, 0, 1, 1, 1};
  double rational[] = {1, 0, 0, 0, 2, 2, 4, 6, 1, 2, 0, 0};  // (w, w·x, w·y, w·z)
  nb_type nb{};
  nb.degree = 2;
  nb.dimension = 4;
  nb.knotCount = 6;
  nb.pointCount = 3;
  nb.knots = knots;
  nb.points = rational;
  nb.t1 = 0;
  nb.t2 = 1;
  NurbsData d;
  ASSERT_TRUE(get_nurbs_data(&nb, d));
  EXPECT_TRUE(d.rational);
  EXPECT_EQ(d.points[3], 1.0);
  EXPECT_EQ(d.points[4], 2.0);
  EXPECT_EQ(d.points[5], 3.0);
  EXPECT_EQ(d.weights[1], 2.0);
  nb.dimension =
      3;  // a rational curve with three numbers a point is not read with the wrong stride
  EXPECT_FALSE(get_nurbs_data(&nb, d));
  nb.dimension = 4;
  rational[4] = 0;  // a zero weight
  EXPECT_FALSE(get_nurbs_data(&nb, d));
  rational[4] = 2;

  // a used range inside the knots: the written curve runs over that part only, exactly
  nb.t1 = 0.25;
  nb.t2 = 0.75;
  ASSERT_TRUE(get_nurbs_data(&nb, d));
  std::vector<OdGePoint3d> cps;
  for (std::size_t i = 0; i < d.points.size(); i += 3)
    cps.emplace_back(d.points[i], d.points[i + 1], d.points[i + 2]);
  EXPECT_EQ(d.knots.front(), 0.25);
  EXPECT_EQ(d.knots.back(), 0.75);
  for (double t : {0.25, 0.5, 0.75}) {
    double host[2][3];
    ASSERT_TRUE(eval_nurbs(&nb, 1, 0, t, host, 0));
    // the cut curve at t: evaluate its rational form by its own knots
    double wsum = 0, p[3] = {0, 0, 0};
    int span = OdGeNurbsMath::findSpan(d.degree, d.knots, static_cast<int>(cps.size()), t);
    std::vector<std::vector<double>> basis;
    OdGeNurbsMath::basisDerivatives(d.degree, d.knots, span, t, 0, basis);
    for (int j = 0; j <= d.degree; ++j) {
      std::size_t k = static_cast<std::size_t>(span - d.degree + j);
      double w = d.weights[k] * basis[0][static_cast<std::size_t>(j)];
      wsum += w;
      p[0] += w * cps[k].x;
      p[1] += w * cps[k].y;
      p[2] += w * cps[k].z;
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i] / wsum, host[0][i], 1e-12) << t;
  }
}

TEST(ExportParts, ArcsGetAPositiveSweepAndSegmentListsTheirPairs) {
  a_3d arc{};
  arc.view = 1;
  arc.radius = 1;
  arc.startAngle = 1.0;
  arc.sweep = -0.5;
  match_arc_view(&arc);
  EXPECT_DOUBLE_EQ(arc.startAngle, 0.5);
  EXPECT_DOUBLE_EQ(arc.sweep, 0.5);

  for (int points : {5, 1, -3}) {
    std::vector<double> data = {2.0, 0, 0, 1, 0, 1, 1, 0, 1, 5, 5};  // z, then x, y pairs
    ent list{};
    list.type = ENT_SEGLIST;
    list.geom.seglist.vertexCount = points;
    list.geom.seglist.view = 1;
    list.geom.seglist.vertexData = data.data();
    db_list_ent_type* stored = nullptr;
    char ok = 0;
    store_ent(&list, &stored, 1, 1, 1, main_attrib, &ok);
    ent seg{};
    seg.type = ENT_SEGLIST;
    seg.geom.seglist.listEptr = stored;
    int n = 0;
    double* pairs = nullptr;
    bool got = get_segment_pairs(&seg, &n, &pairs);
    EXPECT_EQ(got, points == 5) << points;
    if (got) {
      EXPECT_EQ(n, 2);
      EXPECT_EQ(pairs[3], 1.0);  // end of the first segment (1, 0, 2)
      EXPECT_EQ(pairs[5], 2.0);
      std::free(pairs);
    }
    db_clear();
  }
}

}  // namespace
