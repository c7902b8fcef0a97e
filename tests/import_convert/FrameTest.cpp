// The conversion frame: what is converted, counted or passed over.

#include "ConvertFixture.h"
#include "import/host/ViewMatrices.h"

namespace {

// Checks which drawing entities the converter turns into stored host entities, which it only
// counts, and which it skips. Each test builds entities in the drawing, sets global switches such
// as the type mask, scan_only or esc_flag, and then converts one entity directly or the whole
// model space. The second argument of ConvertEntity is 0 for a top-level entity and 1 for a nested
// one. Results are read back from the stored entities and the per-type counts.
constexpr int kLineRow = 1;
constexpr int kSplineRow = 5;
constexpr int kHelixRow = 38;

// The mask packs one bit per type row, lowest bit first: row 38 is bit 6 of byte 4. The casts
// narrow the result, which integer promotion has widened, back to a byte.
void setMaskBit(int row, bool on) {
  if (on)
    dwg_ent_mask[row / 8] = static_cast<uint8_t>(dwg_ent_mask[row / 8] | (1u << (row % 8)));
  else
    dwg_ent_mask[row / 8] = static_cast<uint8_t>(dwg_ent_mask[row / 8] & ~(1u << (row % 8)));
}

class Frame : public ConvertFixture {
 protected:
  OdDbLinePtr line(double x) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x, 0, 0));
    l->setEndPoint(OdGePoint3d(x, 10, 0));
    return add(l);
  }
  // Takes the base pointer so that a helix, which is also a spline, gets the same curve.
  OdDbSplinePtr spline(OdSmartPtr<OdDbSpline> s) {
    OdGePoint3dArray pts;
    pts.append(OdGePoint3d(0, 0, 0));
    pts.append(OdGePoint3d(1, 2, 0));
    pts.append(OdGePoint3d(3, 2, 0));
    pts.append(OdGePoint3d(4, 0, 0));
    OdGeDoubleArray knots;
    // A cubic with four control points needs 4 + 3 + 1 = 8 knots; the fourfold end knots make the
    // curve start and end on its outer control points. The weights stay empty because the curve is
    // not rational.
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
    s->setNurbsData(3, false, false, false, pts, knots, OdGeDoubleArray());
    return add(s);
  }
};

TEST_F(Frame, InvisibleEntitiesGiveNothingAndAreNotCounted) {
  OdDbLinePtr hidden = line(0);
  hidden->setVisibility(OdDb::kInvisible);
  ConvertEntity(hidden.get(), 0);
  ConvertEntity(hidden.get(), 1);
  scan_only = 1;
  ConvertEntity(hidden.get(), 0);
  EXPECT_EQ(storedCount(ENT_LINE), 0u);
  EXPECT_EQ(ent_type_table[kLineRow].count, 0);
}

// The mask filters only top-level entities; what a block or an explode piece holds is
// converted whatever its own bit says.
TEST_F(Frame, MaskAppliesToTopLevelOnly) {
  OdDbLinePtr l = line(0);
  setMaskBit(kLineRow, false);
  ConvertEntity(l.get(), 0);
  EXPECT_EQ(storedCount(ENT_LINE), 0u);
  ConvertEntity(l.get(), 1);
  EXPECT_EQ(storedCount(ENT_LINE), 1u);
}

TEST_F(Frame, HelixIgnoresTheMaskSplineDoesNot) {
  spline(OdDbSpline::createObject());
  spline(OdDbHelix::createObject());
  setMaskBit(kSplineRow, false);
  setMaskBit(kHelixRow, false);
  convertModelSpace();
  EXPECT_EQ(storedCount(ENT_NURBS), 1u);  // the helix
}

TEST_F(Frame, CountOnlyCountsTopLevelAndConvertsNothing) {
  OdDbLinePtr a = line(0);
  OdDbLinePtr b = line(1);
  OdDbLinePtr nested = line(2);
  scan_only = 1;
  ConvertEntity(a.get(), 0);
  ConvertEntity(b.get(), 0);
  ConvertEntity(nested.get(), 1);
  EXPECT_EQ(ent_type_table[kLineRow].count, 2);
  EXPECT_EQ(storedCount(ENT_LINE), 0u);
}

TEST_F(Frame, AfterEscapeNothingIsConvertedOrCounted) {
  line(0);
  line(1);
  esc_flag = 1;
  convertModelSpace();
  // The second pass covers the counting path, which must also stop.
  scan_only = 1;
  convertModelSpace();
  EXPECT_EQ(storedCount(ENT_LINE), 0u);
  EXPECT_EQ(ent_type_table[kLineRow].count, 0);
}

// Through a viewport with paper space hidden, nested entities are stored blanked and the
// buffer's blank flag is what it was afterwards.
TEST_F(Frame, ViewportBlankIsRestoredAfterNestedEntity) {
  OdDbLinePtr l = line(0);
  blank_paper_space = 1;
  set_viewport_xform(AddViewMatrix(OdGeMatrix3d()), 1, 1, 1, 0);
  ConvertEntity(l.get(), 1);
  clear_viewport_xform();
  EXPECT_EQ(is_import_blanked(), 0);
  const std::vector<ent> lines = stored(ENT_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].flags & ENT_FLAG_BLANKED);
}

TEST_F(Frame, ClassWithoutConversionGivesNothing) {
  OdDbRayPtr ray = OdDbRay::createObject();
  add(ray);
  OdDbXlinePtr xline = OdDbXline::createObject();
  add(xline);
  convertModelSpace();
  EXPECT_EQ(stored().size(), 0u);
}

}  // namespace
