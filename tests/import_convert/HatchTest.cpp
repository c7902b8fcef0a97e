// Hatches: pattern lines laid across every kind of boundary loop and clipped to it, the
// hatch styles with islands, dashes, the cross-hatch that stands for a solid fill, and
// patterns that would make an absurd number of lines.

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "ConvertFixture.h"
#include "sdk/services/MyServices.h"

namespace {

constexpr double kPi = std::numbers::pi;

using Inside = std::function<bool(double x, double y)>;

OdDbHatchLoop polylineLoop(std::initializer_list<OdGePoint2d> points, std::initializer_list<double> bulges = {}) {
  OdDbHatchLoop loop;
  loop.type = 2;
  for (const OdGePoint2d& p : points) loop.vertices.append(p);
  for (double b : bulges) loop.bulges.append(b);
  return loop;
}

OdDbHatchLoop square(double x0, double y0, double side) {
  return polylineLoop({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

OdDbHatchEdge lineEdge(const OdGePoint2d& a, const OdGePoint2d& b) {
  OdDbHatchEdge e;
  e.type = OdDbHatchEdge::kLine;
  e.start = a;
  e.end = b;
  return e;
}

OdDbHatchEdge arcEdge(const OdGePoint2d& c, double r, double a0, double a1, bool ccw) {
  OdDbHatchEdge e;
  e.type = OdDbHatchEdge::kCircArc;
  e.center = c;
  e.radius = r;
  e.startAngle = a0;
  e.endAngle = a1;
  e.ccw = ccw;
  return e;
}

OdDbHatchLoop edgeLoop(std::initializer_list<OdDbHatchEdge> edges) {
  OdDbHatchLoop loop;
  loop.type = 1;
  for (const OdDbHatchEdge& e : edges) loop.edges.push_back(e);
  return loop;
}

bool inSquare(double x, double y, double x0, double y0, double side) {
  return x >= x0 && x <= x0 + side && y >= y0 && y <= y0 + side;
}

struct Boundary {
  const char* kind;
  OdDbHatchLoop outer;
  Inside inside;  // of the outer loop
  double area;    // of the outer loop
};

// One shape per kind of loop, each holding the square island 40..50 x 20..30.
std::vector<Boundary> boundaries() {
  std::vector<Boundary> out;
  // A stadium: two straight sides and two bulged half circles.
  out.push_back({"polyline with bulges", polylineLoop({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {0, 1, 0, 1}),
                 [](double x, double y) {
                   return (x >= 0 && x <= 100 && y >= 0 && y <= 50) || std::hypot(x - 100, y - 25) <= 25 ||
                          std::hypot(x, y - 25) <= 25;
                 },
                 100 * 50 + kPi * 25 * 25});
  out.push_back({"line edges", edgeLoop({lineEdge({0, 0}, {100, 0}), lineEdge({100, 0}, {45, 80}), lineEdge({45, 80}, {0, 0})}),
                 [](double x, double y) { return y >= 0 && y <= 80 * x / 45 && y <= 80 * (100 - x) / 55; },
                 100 * 80 / 2.0});
  // A circle as two half arcs run clockwise, stored as files do with mirrored angles:
  // over the top from the left, then under the bottom from the right.
  out.push_back({"clockwise circular arc edges",
                 edgeLoop({arcEdge({45, 25}, 40, kPi, 2 * kPi, false), arcEdge({45, 25}, 40, 0, kPi, false)}),
                 [](double x, double y) { return std::hypot(x - 45, y - 25) <= 40; }, kPi * 40 * 40});
  out.push_back({"circular arc edge", edgeLoop({arcEdge({45, 25}, 40, 0, 2 * kPi, true)}),
                 [](double x, double y) { return std::hypot(x - 45, y - 25) <= 40; }, kPi * 40 * 40});
  OdDbHatchEdge ellipse;
  ellipse.type = OdDbHatchEdge::kEllArc;
  ellipse.center = {45, 25};
  ellipse.majorAxis = {0, 60};  // upright, 60 by 30
  ellipse.minorToMajor = 0.5;
  ellipse.startAngle = 0;
  ellipse.endAngle = 2 * kPi;
  out.push_back({"elliptic arc edge", edgeLoop({ellipse}),
                 [](double x, double y) { return std::pow((x - 45) / 30, 2) + std::pow((y - 25) / 60, 2) <= 1; },
                 kPi * 60 * 30});
  OdDbHatchEdge spline;  // a degree 1 spline around the rectangle -10..90 x 0..60
  spline.type = OdDbHatchEdge::kSpline;
  spline.degree = 1;
  for (const OdGePoint2d& p : {OdGePoint2d(-10, 0), OdGePoint2d(90, 0), OdGePoint2d(90, 60), OdGePoint2d(-10, 60),
                               OdGePoint2d(-10, 0)})
    spline.controlPoints.append(p);
  for (double k : {0.0, 0.0, 1.0, 2.0, 3.0, 4.0, 4.0}) spline.knots.append(k);
  out.push_back({"spline edge", edgeLoop({spline}),
                 [](double x, double y) { return x >= -10 && x <= 90 && y >= 0 && y <= 60; }, 100 * 60});
  return out;
}

class Hatches : public ConvertFixture {
 protected:
  OdDbHatchPtr hatch(std::initializer_list<OdDbHatchLoop> loops, double angle, double spacing,
                     OdDbHatch::HatchStyle style = OdDbHatch::kNormal) {
    OdDbHatchPtr h = OdDbHatch::createObject();
    for (const OdDbHatchLoop& l : loops) h->appendLoop(l);
    h->setPattern(OdDbHatch::kUserDefined, "_USER");
    h->setPatternAngle(angle);
    h->setPatternSpace(spacing);
    h->setHatchStyle(style);
    return add(h);
  }
  std::vector<ent> hatchLines(OdDbHatch* h) {
    db_clear();
    ConvertEntity(h, 0);
    return stored(ENT_LINE);
  }
};

// Every line runs at the family's angle, on a line of the family (a whole number of
// spacings from the base point), inside the outer loop and outside the island; their
// total length covers the area (each line stands for one spacing of it).
TEST_F(Hatches, PatternLinesLieInsideEveryKindOfBoundaryAndOutsideIslands) {
  const double angle = 0.5, spacing = 1.5;
  const double ux = std::cos(angle), uy = std::sin(angle);
  for (const Boundary& b : boundaries()) {
    SCOPED_TRACE(b.kind);
    const std::vector<ent> lines = hatchLines(hatch({b.outer, square(40, 20, 10)}, angle, spacing).get());
    ASSERT_FALSE(lines.empty());
    double length = 0;
    for (const ent& l : lines) {
      const double* s = l.geom.line.start;
      const double* e = l.geom.line.end;
      const double dx = e[0] - s[0], dy = e[1] - s[1];
      length += std::hypot(dx, dy);
      EXPECT_NEAR(dx * uy - dy * ux, 0.0, 1e-9);                 // along the family
      const double across = (-uy * s[0] + ux * s[1]) / spacing;  // base point (0, 0)
      EXPECT_NEAR(across, std::round(across), 1e-9);
      // Just inside both ends (the ends sit on the boundary) and the middle.
      const double len = std::hypot(dx, dy), inset = std::min(1e-6, len / 4) / len;
      for (double f : {inset, 0.5, 1.0 - inset}) {
        const double x = s[0] + f * dx, y = s[1] + f * dy;
        EXPECT_TRUE(b.inside(x, y)) << x << " " << y;
        EXPECT_FALSE(inSquare(x, y, 40, 20, 10)) << x << " " << y;
      }
    }
    EXPECT_NEAR(length * spacing, b.area - 100, 0.03 * b.area);
  }
}

// Three nested loops: normal fills the outer ring and the innermost square, outer only
// the ring, ignore the whole outer square.
TEST_F(Hatches, StylesFillByNesting) {
  struct Case {
    OdDbHatch::HatchStyle style;
    double area;
  } cases[] = {{OdDbHatch::kNormal, 100 * 100 - 40 * 40 + 10 * 10},
               {OdDbHatch::kOuter, 100 * 100 - 40 * 40},
               {OdDbHatch::kIgnore, 100 * 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const std::vector<ent> lines =
        hatchLines(hatch({square(0, 0, 100), square(30, 30, 40), square(45, 45, 10)}, 0.0, 0.5, c.style).get());
    double length = 0;
    for (const ent& l : lines) length += std::fabs(l.geom.line.end[0] - l.geom.line.start[0]);
    EXPECT_NEAR(length * 0.5, c.area, 0.01 * c.area);
    for (const ent& l : lines) {
      const double x = 0.5 * (l.geom.line.start[0] + l.geom.line.end[0]), y = l.geom.line.start[1];
      if (c.style == OdDbHatch::kOuter) {
        EXPECT_FALSE(inSquare(x, y, 30.001, 30.001, 39.998));
      }
      if (c.style == OdDbHatch::kNormal && inSquare(x, y, 30.001, 30.001, 39.998)) {
        EXPECT_TRUE(inSquare(x, y, 45, 45, 10));
      }
    }
  }
}

// Dashes 4 on, 2 off, anchored at the base point; each next line shifted by the
// offset's component along the lines.
TEST_F(Hatches, DashesAreAnchoredAtTheBasePoint) {
  OdDbHatchPtr h = hatch({square(0, 0, 30)}, 0.0, 1.0);
  h->setPattern(OdDbHatch::kCustomDefined, "DASHES");
  h->clearPatternDefinitions();
  OdDbHatchPatternLine family;
  family.basePoint = {1, 0};
  family.offset = {1, 10};  // lines 10 apart, each shifted by 1
  family.dashes.append(4);
  family.dashes.append(-2);
  h->appendPatternDefinition(family);
  const std::vector<ent> lines = hatchLines(h.get());
  ASSERT_FALSE(lines.empty());
  for (const ent& l : lines) {
    const double y = l.geom.line.start[1];
    const double k = y / 10.0;
    EXPECT_NEAR(k, std::round(k), 1e-9);
    double phase = std::fmod(l.geom.line.start[0] - 1 - std::round(k), 6.0);
    if (phase < 0) phase += 6;
    const bool clippedAtStart = l.geom.line.start[0] == 0.0;
    if (!clippedAtStart) {
      EXPECT_NEAR(phase, 0.0, 1e-9);
    }
    EXPECT_LE(l.geom.line.end[0] - l.geom.line.start[0], 4 + 1e-9);
  }
}

// A solid fill 120 wide and 60 high becomes the doubled pattern at spacing 10, 45
// degrees; a gradient too. A fill without extent or a pattern without spacing gives
// nothing, and one that would give millions of lines is refused at once.
TEST_F(Hatches, SolidFillsBecomeACrossHatch) {
  for (bool gradient : {false, true}) {
    SCOPED_TRACE(gradient);
    OdDbHatchPtr h = OdDbHatch::createObject();
    h->appendLoop(polylineLoop({{10, 5}, {130, 5}, {130, 65}, {10, 65}}));
    h->setPattern(OdDbHatch::kPreDefined, "SOLID");
    if (gradient) h->setHatchObjectType(OdDbHatch::kGradientObject);
    add(h);
    const std::vector<ent> lines = hatchLines(h.get());
    ASSERT_FALSE(lines.empty());
    int rising = 0, falling = 0;
    for (const ent& l : lines) {
      const double* s = l.geom.line.start;
      const double* e = l.geom.line.end;
      const double dx = e[0] - s[0], dy = e[1] - s[1];
      ASSERT_NEAR(std::fabs(dx), std::fabs(dy), 1e-9);
      const double across = dx * dy > 0 ? (s[1] - s[0]) / std::sqrt(2.0) : (s[0] + s[1]) / std::sqrt(2.0);
      EXPECT_NEAR(across / 10.0, std::round(across / 10.0), 1e-9);
      (dx * dy > 0 ? rising : falling)++;
      for (const double* p : {s, e}) {
        EXPECT_GE(p[0], 10 - 1e-9);
        EXPECT_LE(p[0], 130 + 1e-9);
        EXPECT_GE(p[1], 5 - 1e-9);
        EXPECT_LE(p[1], 65 + 1e-9);
      }
    }
    EXPECT_GT(rising, 10);
    EXPECT_GT(falling, 10);
  }
}

TEST_F(Hatches, DegenerateAndAbsurdPatternsGiveNothing) {
  OdDbHatchPtr flat = OdDbHatch::createObject();
  flat->appendLoop(polylineLoop({{0, 0}, {0, 0}, {0, 0}}));
  flat->setPattern(OdDbHatch::kPreDefined, "SOLID");
  add(flat);
  EXPECT_TRUE(hatchLines(flat.get()).empty());
  for (double spacing : {0.0, -0.0, 1e-4, std::nan("")}) {
    SCOPED_TRACE(spacing);
    OdDbHatchPtr h = hatch({square(0, 0, 1e6)}, 0.3, spacing);
    EXPECT_TRUE(hatchLines(h.get()).empty());
    OdRxObjectPtrArray pieces;
    EXPECT_NE(h->explode(pieces), eOk);
  }
  OdDbHatchPtr dots = hatch({square(0, 0, 1e5)}, 0.0, 10.0);
  dots->setPattern(OdDbHatch::kCustomDefined, "DOTS");
  dots->clearPatternDefinitions();
  OdDbHatchPatternLine family;
  family.offset = {0, 10};
  family.dashes.append(0);
  family.dashes.append(-0.001);
  dots->appendPatternDefinition(family);
  EXPECT_TRUE(hatchLines(dots.get()).empty());
  EXPECT_EQ(storedCount(ENT_POINT), 0u);
}

// A hatch's extents reach the turning points of its arcs, not only its vertices.
TEST_F(Hatches, ExtentsFollowArcsAndBulges) {
  OdDbHatchPtr h = hatch({boundaries()[0].outer}, 0, 1);
  OdGeExtents3d e;
  ASSERT_EQ(h->getGeomExtents(e), eOk);
  EXPECT_NEAR(e.minPoint().x, -25, 1e-9);
  EXPECT_NEAR(e.maxPoint().x, 125, 1e-9);
  EXPECT_NEAR(e.minPoint().y, 0, 1e-9);
  EXPECT_NEAR(e.maxPoint().y, 50, 1e-9);
}

// The hatches of the corpus drawings that have them, in model space and in blocks,
// explode into lines inside their extents.
TEST(CorpusHatches, PatternLinesStayInsideTheHatch) {
  if (!std::filesystem::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  int exploded = 0;
  for (const char* name : {"example_2000.dxf", "example_2018.dwg", "2000/TS1.dwg", "2004/HatchG.dwg",
                           "2018/Dynblocks.dwg"}) {
    SCOPED_TRACE(name);
    MyServices reader;
    OdDbDatabasePtr drawing = reader.readFile((std::string(QV_CORPUS_DIR) + "/" + name).c_str());
    OdDbBlockTablePtr blocks = drawing->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
      OdDbBlockTableRecordPtr block = b->getRecordId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbHatchPtr h = OdDbHatch::cast(it->entity().get());
        if (h.isNull() || h->isSolidFill() || !h->isHatch()) continue;  // fills go through a clone
        OdGeExtents3d box;
        ASSERT_EQ(h->getGeomExtents(box), eOk);
        OdRxObjectPtrArray pieces;
        ASSERT_EQ(h->explode(pieces), eOk);
        EXPECT_FALSE(pieces.isEmpty());
        for (unsigned i = 0; i < pieces.size(); ++i) {
          OdDbLinePtr l = OdDbLine::cast(pieces[i].get());
          if (l.isNull()) continue;
          for (const OdGePoint3d& p : {l->startPoint(), l->endPoint()}) {
            const double tol = 1e-6 * (1 + std::fabs(p.x) + std::fabs(p.y));
            EXPECT_GE(p.x, box.minPoint().x - tol);
            EXPECT_LE(p.x, box.maxPoint().x + tol);
            EXPECT_GE(p.y, box.minPoint().y - tol);
            EXPECT_LE(p.y, box.maxPoint().y + tol);
          }
        }
        ++exploded;
      }
    }
  }
  EXPECT_GT(exploded, 3);
  odUninitialize();
}

}  // namespace
