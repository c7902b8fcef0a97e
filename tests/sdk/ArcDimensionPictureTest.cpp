// An arc-length dimension without its block (and without proxy graphics) explodes to the
// picture its own points and style give: extension lines, the dimension arc, arrowheads and
// the measured arc length as text.

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "SdkRun.h"
#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"

namespace {

namespace fs = std::filesystem;
constexpr double kPi = std::numbers::pi;

// Keeps the pieces of class T in their order; the cast gives null for other classes, which are
// dropped.
template <class T>
std::vector<OdSmartPtr<T>> piecesOf(const OdRxObjectPtrArray& pieces) {
  std::vector<OdSmartPtr<T>> out;
  for (unsigned i = 0; i < pieces.size(); ++i)
    if (OdSmartPtr<T> p = T::cast(pieces[i].get()); !p.isNull()) out.push_back(p);
  return out;
}

// The point at distance r from c in the direction a, in radians from the X axis, at the height of
// c.
OdGePoint3d polar(const OdGePoint3d& c, double r, double a) {
  return c + OdGeVector3d(std::cos(a), std::sin(a), 0) * r;
}

// The direction of an angle, to compare angles whatever their turn.
double angleGap(double a, double b) { return std::fabs(std::remainder(a - b, 2 * kPi)); }

struct ArcDimensionPicture : SdkRun {};

TEST_F(ArcDimensionPicture, MadeInMemory) {
  const OdGePoint3d c(10, 20, 0);
  const double r = 5, dimRadius = 8;
  // The two points stand at 30 and 120 degrees, so the short way between them is 90 degrees and
  // the long way 270.
  const double a1 = kPi / 6, a2 = 2 * kPi / 3;
  // The arc point picks the side: between the two points the short way, or the long way.
  const struct {
    const char* name;
    // All three are radians. An arcAngle of 1.3, about 74 degrees, lies between the points, so the
    // arc starts at a1. At 4.5, about 258 degrees, it lies outside them, and the arc starts at a2
    // and runs counterclockwise round to a1.
    double arcAngle, start, sweep;
    double lfac;  // DIMLFAC override, 0 for none
    int arcSym;   // DIMARCSYM override, -1 for none
    int lunit;    // DIMLUNIT override, 0 for none
    const char* override;
    const char* text;
  } cases[] = {
      {"short way, symbol before", 1.3, a1, kPi / 2, 0, -1, 0, "", "\u23227.8540"},
      {"long way, symbol above", 4.5, a2, 3 * kPi / 2, 0, 1, 0, "", "23.5619"},
      {"scaled, override", 1.3, a1, kPi / 2, 2, 2, 0, "<> long", "15.7080 long"},
      {"scientific", 1.3, a1, kPi / 2, 0, 2, 1, "", "7.8540E+00"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    OdDbDatabasePtr db = oddbCreateDatabase(true);
    // Extended data is filed under a registered application name, so ACAD has to be known before
    // setXData.
    db->newRegApp("ACAD");
    OdDbArcDimensionPtr d = OdDbArcDimension::createObject();
    d->setDatabaseDefaults(db);
    d->setCenterPoint(c);
    d->setXLine1Point(polar(c, r, a1));
    d->setXLine2Point(polar(c, r, a2));
    // This one point gives both the radius of the dimension arc and the side it runs on.
    d->setArcPoint(polar(c, dimRadius, k.arcAngle));
    // The parameters are the same in every case, including the long way, so the side can only
    // follow from the arc point.
    d->setArcStartParam(a1);
    d->setArcEndParam(a2);
    d->setDimensionText(k.override);
    d->setStoredMeasurement(-1);  // worked out from the points
    // Style overrides travel as a list under ACAD: DSTYLE, an opening brace, pairs of variable
    // number and value, a closing brace. Here 144 carries DIMLFAC, 90 DIMARCSYM and 277 DIMLUNIT.
    // Without an override no list is attached, and the database defaults apply.
    if (k.lfac > 0 || k.arcSym >= 0 || k.lunit > 0) {
      OdResBufPtr head = OdResBuf::newRb(1001, OdString("ACAD"));
      // head holds on to the first link, which setXData needs, while rb moves along to the last
      // one.
      OdResBufPtr rb = head;
      rb = rb->setNext(OdResBuf::newRb(1000, OdString("DSTYLE")).get());
      rb = rb->setNext(OdResBuf::newRb(1002, OdString("{")).get());
      if (k.lfac > 0) {
        rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(144)).get());
        // The factor is a real number and needs group 1040; the two other values are integers and
        // use 1070.
        rb = rb->setNext(OdResBuf::newRb(1040, k.lfac).get());
      }
      if (k.arcSym >= 0) {
        rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(90)).get());
        rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(k.arcSym)).get());
      }
      if (k.lunit > 0) {
        rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(277)).get());
        rb = rb->setNext(OdResBuf::newRb(1070, OdInt16(k.lunit)).get());
      }
      rb = rb->setNext(OdResBuf::newRb(1002, OdString("}")).get());
      d->setXData(head.get());
    }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    space->appendOdDbEntity(d.get());
    // Measured on the arc through the extension points, radius 5, not on the dimension arc of
    // radius 8.
    EXPECT_NEAR(d->getMeasurement(), r * k.sweep * (k.lfac > 0 ? k.lfac : 1), 1e-9);

    OdRxObjectPtrArray pieces;
    ASSERT_EQ(d->explode(pieces), eOk);
    const auto arcs = piecesOf<OdDbArc>(pieces);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_LT(arcs[0]->center().distanceTo(c), 1e-9);
    EXPECT_NEAR(arcs[0]->radius(), dimRadius, 1e-9);
    // It runs between the arrowheads' bases.
    const double turn = db->dimasz() * db->dimscale() / dimRadius;
    EXPECT_LT(angleGap(arcs[0]->startAngle(), k.start + turn), 1e-9);
    EXPECT_LT(angleGap(arcs[0]->endAngle(), k.start + k.sweep - turn), 1e-9);

    // Radial, from DIMEXO off the measured arc to DIMEXE past the dimension arc.
    const double exo = db->dimexo() * db->dimscale(), exe = db->dimexe() * db->dimscale();
    const auto lines = piecesOf<OdDbLine>(pieces);
    ASSERT_EQ(lines.size(), 2u);
    // The pieces may come in either order, so each angle is looked for among both lines. The
    // direction counts here: a line starts at the measured arc and ends beyond the dimension arc.
    for (double a : {a1, a2}) {
      bool found = false;
      for (const auto& l : lines)
        found = found || (l->startPoint().distanceTo(polar(c, r + exo, a)) < 1e-9 &&
                          l->endPoint().distanceTo(polar(c, dimRadius + exe, a)) < 1e-9);
      EXPECT_TRUE(found) << "extension line at " << a;
    }

    const auto solids = piecesOf<OdDbSolid>(pieces);
    ASSERT_EQ(solids.size(), 2u);
    for (const auto& s : solids) {  // tips on the arc ends
      OdGePoint3d tip;
      // The tip is the corner with index 2; its distance from the centre must be the dimension
      // radius.
      s->getPointAt(2, tip);
      EXPECT_NEAR(tip.distanceTo(c), dimRadius, 1e-9);
    }
    const auto texts = piecesOf<OdDbMText>(pieces);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->contents(), OdString(k.text));
    EXPECT_NEAR(texts[0]->location().distanceTo(c), dimRadius, 1e-9) << "at the middle of the arc";
  }
}

TEST_F(ArcDimensionPicture, CorpusWithoutBlockMatchesItsBlock) {
  const fs::path file = fs::path(QV_CORPUS_DIR) / "example_2000.dxf";
  // The sample drawing is optional, so its absence skips the test instead of failing it.
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus";
  MyServices services;
  OdDbDatabasePtr db = services.readFile(file.string().c_str());
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  // Counts the dimensions checked, so that a drawing without any cannot pass unnoticed.
  int compared = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbArcDimensionPtr dim = OdDbArcDimension::cast(it->entity().get());
    if (dim.isNull()) continue;
    OdRxObjectPtrArray fromBlock, drawn;
    ASSERT_EQ(dim->explode(fromBlock), eOk);
    // Works on a copy to leave the drawing's own dimension intact. Both the block and the proxy
    // graphics are taken away, since the picture must come from the points and the style alone.
    OdDbArcDimensionPtr bare = OdDbArcDimension::cast(dim->clone().get());
    bare->setDimBlockId(OdDbObjectId());
    bare->setProxyGraphics(OdBinaryData());
    ASSERT_EQ(bare->explode(drawn), eOk);
    // The tolerance grows with the size of the dimension: a length of 1000 allows 0.001.
    const double eps = 1e-6 * dim->getMeasurement();

    const auto expectedArcs = piecesOf<OdDbArc>(fromBlock), arcs = piecesOf<OdDbArc>(drawn);
    ASSERT_EQ(arcs.size(), 1u);
    bool arcFound = false;
    // The block may hold further arcs, so one match among them is enough. Angles are compared by
    // their gap, which treats 0 and a full turn as equal.
    for (const auto& e : expectedArcs)
      arcFound = arcFound || (e->center().distanceTo(arcs[0]->center()) < eps &&
                              std::fabs(e->radius() - arcs[0]->radius()) < eps &&
                              angleGap(e->startAngle(), arcs[0]->startAngle()) < 1e-6 &&
                              angleGap(e->endAngle(), arcs[0]->endAngle()) < 1e-6);
    EXPECT_TRUE(arcFound) << arcs[0]->radius() << " " << arcs[0]->startAngle() << " "
                          << arcs[0]->endAngle();

    const auto expectedLines = piecesOf<OdDbLine>(fromBlock), lines = piecesOf<OdDbLine>(drawn);
    int extensions = 0;
    // A line matches in either direction, since its ends may be stored the other way round in the
    // block. The break counts a drawn line once even if the block holds it twice, so a result of 2
    // means two drawn lines were found.
    for (const auto& g : lines)
      for (const auto& e : expectedLines)
        if ((g->startPoint().distanceTo(e->startPoint()) < eps &&
             g->endPoint().distanceTo(e->endPoint()) < eps) ||
            (g->startPoint().distanceTo(e->endPoint()) < eps &&
             g->endPoint().distanceTo(e->startPoint()) < eps)) {
          ++extensions;
          break;
        }
    EXPECT_EQ(extensions, 2);
    const auto texts = piecesOf<OdDbMText>(drawn);
    ASSERT_EQ(texts.size(), 1u);
    // A position of 0 or more means the digits occur in the text; what stands around them is left
    // open.
    EXPECT_GE(texts[0]->contents().find(OdString("2675")), 0) << texts[0]->contents().toUtf8();
    ++compared;
  }
  EXPECT_GE(compared, 1);
}

}  // namespace
