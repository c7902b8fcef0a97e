// Every dimension of the corpus drawings' model space becomes one host dimension that
// measures what the drawing's dimension measures, of the host kind its class maps to; a
// jogged radius becomes the pieces of its picture.

#include <filesystem>

#include "ConvertFixture.h"
#include "CorpusEntities.h"

namespace {

namespace fs = std::filesystem;

class CorpusDimensions : public ConvertFixture {};

// The host kind each rebuilt class gives.
uint8_t hostKind(const OdRxClass* cls) {
  if (cls == OdDbRotatedDimension::desc() || cls == OdDbAlignedDimension::desc()) return DIM_LINEAR;
  if (cls == OdDb2LineAngularDimension::desc() || cls == OdDb3PointAngularDimension::desc())
    return DIM_ANGULAR;
  if (cls == OdDbRadialDimension::desc()) return DIM_RADIUS;
  if (cls == OdDbDiametricDimension::desc()) return DIM_DIAMETER;
  if (cls == OdDbOrdinateDimension::desc()) return DIM_ORDINATE;
  return 0;
}

TEST_F(CorpusDimensions, EachDimensionMeasuresWhatTheDrawingMeasures) {
  if (!fs::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int rebuilt = 0;
  bool kindSeen[6] = {};
  forEachCorpusModelSpaceEntity([&](OdDbEntity* e) {
    OdDbDimensionPtr dimension = OdDbDimension::cast(e);
    if (dimension.isNull()) return;
    const uint8_t kind = hostKind(e->isA());
    if (!kind) return;
    db_clear();
    mTableClear();
    ConvertEntity(e, 0);
    const std::vector<ent> dims = stored(ENT_DIMENSION);
    ASSERT_EQ(dims.size(), 1u) << e->isA()->name().toUtf8();
    EXPECT_EQ(stored().size(), 1u) << "nothing else is stored for a rebuilt dimension";
    const dim_geom& d = dims[0].geom.dim;
    EXPECT_EQ(d.dimType, kind);
    // The drawing's measurement carries DIMLFAC on lengths; the host's does not.
    const double factor = dimension->isAngular() ? 1.0 : dimension->dimlfac();
    const double expected = dimension->getMeasurement() / factor;
    EXPECT_NEAR(d.measured, expected, 1e-9 * std::max(1.0, std::fabs(expected)))
        << e->isA()->name().toUtf8();
    EXPECT_NE(d.text[0], '\0');
    kindSeen[kind] = true;
    ++rebuilt;
  });
  EXPECT_GT(rebuilt, 20);
  for (uint8_t k = DIM_LINEAR; k <= DIM_ORDINATE; ++k) EXPECT_TRUE(kindSeen[k]) << int(k);
}

}  // namespace
