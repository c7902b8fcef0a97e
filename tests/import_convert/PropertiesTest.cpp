// Host colour, level, line style and width of drawing entities.

#include "ConvertFixture.h"
#include "import/EntityProps.h"
#include "import/PropertyMapping.h"
#include "import/host/HostColors.h"

namespace {

// Builds layers, linetypes and unit lines in the fixture's drawing and checks the host properties
// derived from them. The tests call the mapping functions directly on a weight or a line, then run
// a whole model space conversion and read the stored entities back. Linetypes must be added before
// the layers that refer to them, because a layer takes the linetype's object id.
class Properties : public ConvertFixture {
 protected:
  OdDbObjectId addLinetype(const char* name) {
    OdDbLinetypeTablePtr table = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::createObject();
    lt->setName(name);
    return table->add(lt.get());
  }
  // A null linetype id gives a layer without a linetype, which the by-layer lookup has to cope
  // with.
  OdDbObjectId addLayer(const char* name, const OdCmColor& color, const OdDbObjectId& linetype) {
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layer->setColor(color);
    layer->setLinetypeObjectId(linetype);
    const OdDbObjectId id = table->add(layer.get());
    // The same name goes to the host side too, since StoredWithTheEntity compares a stored level
    // with layer_to_level of that name.
    import_layer(name, 1, 1, 0);
    return id;
  }
  static OdCmColor aci(int index) {
    OdCmColor c;
    c.setColorIndex(static_cast<OdInt16>(index));
    return c;
  }
  OdDbLinePtr line() {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(1, 0, 0));
    return add(l);
  }
};

TEST_F(Properties, LineweightsToWidths) {
  // Values on both sides of each step pin the bands: up to 25 gives 1, 26 to 50 gives 2, 51 to 100
  // gives 3, 101 to 140 gives 4, and 141 upwards gives 5. The three symbolic weights fall back to
  // 1.
  const std::pair<int, double> cases[] = {{OdDb::kLnWtByLayer, 1.0},
                                          {OdDb::kLnWtByBlock, 1.0},
                                          {OdDb::kLnWtByLwDefault, 1.0},
                                          {0, 1.0},
                                          {25, 1.0},
                                          {26, 2.0},
                                          {30, 2.0},
                                          {50, 2.0},
                                          {51, 3.0},
                                          {53, 3.0},
                                          {100, 3.0},
                                          {101, 4.0},
                                          {106, 4.0},
                                          {140, 4.0},
                                          {141, 5.0},
                                          {158, 5.0},
                                          {211, 5.0}};
  for (auto [weight, width] : cases) EXPECT_EQ(MapLineWeight(weight), width) << weight;
}

// Colours and linetypes by layer are taken from the layer; by block gives none (the
// host keeps its current one); a true colour goes by RGB distance even when it equals a
// palette colour.
TEST_F(Properties, ColoursAndLinetypesThroughLayers) {
  const OdDbObjectId dashed = addLinetype("DASHED");
  const OdDbObjectId center = addLinetype("CENTER");
  const OdDbObjectId redLayer = addLayer("RED", aci(1), dashed);
  const OdDbObjectId bare = addLayer("BARE", aci(5), OdDbObjectId());
  OdCmColor trueColor;
  trueColor.setRGB(10, 200, 30);
  // Must repeat the components of trueColor, as the last case derives its expected colour from
  // them.
  const double rgb[3] = {10, 200, 30};

  struct Case {
    OdDbObjectId layer;
    OdCmColor color;
    OdDbObjectId linetype;
    short wantColor;
    short wantStyle;
  };
  // In order: both values from the layer, both from the entity over the layer's, both by block,
  // and a true colour on a layer without a linetype. -1 means nothing was found.
  const Case cases[] = {
      {redLayer, OdCmColor(OdCmEntityColor::kByLayer), db->getLinetypeByLayerId(),
       aci_to_host_color(1), linetype_to_line_style("DASHED")},
      {redLayer, aci(3), center, aci_to_host_color(3), linetype_to_line_style("CENTER")},
      {redLayer, OdCmColor(OdCmEntityColor::kByBlock), db->getLinetypeByBlockId(), -1, -1},
      {bare, trueColor, db->getLinetypeByLayerId(), nearest_host_color(rgb), -1},
  };
  for (const Case& c : cases) {
    OdDbLinePtr l = line();
    l->setLayer(c.layer);
    l->setColor(c.color);
    l->setLinetype(c.linetype);
    EXPECT_EQ(MapEntityColor(l.get()), c.wantColor);
    EXPECT_EQ(MapLinetype(l.get()), c.wantStyle);
  }
}

// What GetEntityProps finds reaches the stored entity; what it cannot find (a layer
// that cannot be opened) leaves the import defaults.
TEST_F(Properties, StoredWithTheEntity) {
  const OdDbObjectId layer = addLayer("WIDE", aci(1), db->getLinetypeContinuousId());
  OdDbLinePtr l = line();
  l->setLayer(layer);
  l->setLineWeight(OdDb::kLnWt106);
  // Differs from the layer's colour 1, so a result taken from the layer would fail.
  l->setColorIndex(2);
  OdDbLinePtr orphan = line();
  orphan->setLayer(OdDbObjectId());
  convertModelSpace();
  const std::vector<ent> lines = stored(ENT_LINE);
  // Stops the test here on a wrong count, before lines[0] and lines[1] are indexed.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].color, aci_to_host_color(2));
  EXPECT_EQ(lines[0].level, layer_to_level("WIDE"));
  // Weight 106 lies in the 101 to 140 band, hence width 4.
  EXPECT_EQ(lines[0].attribs.width, 4.0);
  EXPECT_EQ(lines[1].color, importColor);
  EXPECT_EQ(lines[1].level, importLevel);
}

}  // namespace
