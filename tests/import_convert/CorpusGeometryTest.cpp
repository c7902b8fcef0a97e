// Every line, arc, circle, ellipse and spline of the corpus drawings' model space, as
// the host stores it: one host line per line, one arc per arc or circle, NURBS curves
// for ellipses and splines, each starting and ending where the drawing's does.

#include <filesystem>
#include <string>

#include "ConvertFixture.h"
#include "CorpusEntities.h"
#include "host/Curves.h"

namespace {

namespace fs = std::filesystem;

class CorpusGeometry : public ConvertFixture {};

double tolerance(const OdGePoint3d& p) {
  return 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

void expectEnds(const ent& e, const OdDbCurve* curve) {
  OdGePoint3d s, f;
  if (curve->getStartPoint(s) != eOk || curve->getEndPoint(f) != eOk) return;
  double hs[3], hf[3];
  ASSERT_TRUE(curve_endpoints(&e, hs, hf));
  EXPECT_LE(dist3(hs, s), tolerance(s));
  EXPECT_LE(dist3(hf, f), tolerance(f));
}

TEST_F(CorpusGeometry, SimpleCurvesOfModelSpace) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int checked = 0;
  forEachCorpusModelSpaceEntity([&](OdDbEntity* e) {
    const OdRxClass* cls = e->isA();
    const bool arcLike = cls == OdDbArc::desc() || cls == OdDbCircle::desc();
    const bool nurbsLike = cls == OdDbEllipse::desc() || cls == OdDbSpline::desc();
    if (cls != OdDbLine::desc() && !arcLike && !nurbsLike) return;
    db_clear();
    ConvertEntity(e, 0);
    const OdDbCurve* curve = static_cast<const OdDbCurve*>(e);
    if (cls == OdDbLine::desc()) {
      const OdDbLine* line = static_cast<const OdDbLine*>(curve);
      if (line->startPoint().distanceTo(line->endPoint()) <= 1e-6) return;
      const std::vector<ent> lines = stored(ENT_LINE);
      ASSERT_EQ(lines.size(), 1u);
      expectEnds(lines[0], curve);
    } else if (arcLike) {
      const std::vector<ent> arcs = stored(ENT_ARC);
      ASSERT_EQ(arcs.size(), 1u);
      expectEnds(arcs[0], curve);
    } else {
      const std::vector<ent> nurbs = stored(ENT_NURBS);
      if (cls == OdDbSpline::desc() &&
          static_cast<const OdDbSpline*>(curve)->numControlPoints() == 0)
        return;
      ASSERT_GE(nurbs.size(), 1u);
      if (nurbs.size() == 1) expectEnds(nurbs[0], curve);
    }
    ++checked;
  });
  EXPECT_GT(checked, 0);
}

}  // namespace
