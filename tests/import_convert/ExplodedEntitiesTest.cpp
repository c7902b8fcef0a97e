// Entities that arrive as the simple entities they break into: proxies through their
// graphics, tables and arc dimensions through their blocks, attribute definitions as
// texts.

#include <cstring>
#include <filesystem>
#include <numbers>

#include "ConvertFixture.h"
#include "import/host/HostColors.h"
#include "sdk/db/OdDbProxyGraphics.h"
#include "sdk/services/MyServices.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A proxy-graphics stream written command by command.
class Stream {
 public:
  Stream& begin(std::uint32_t type) {
    m_start = m_bytes.size();
    rl(0);
    rl(type);
    return *this;
  }
  Stream& end() {
    const std::uint32_t size = static_cast<std::uint32_t>(m_bytes.size() - m_start);
    std::memcpy(&m_bytes[m_start], &size, 4);
    ++m_count;
    return *this;
  }
  Stream& rl(std::uint32_t v) { return raw(&v, 4); }
  Stream& rd(double v) { return raw(&v, 8); }
  Stream& pt(double x, double y, double z) { return rd(x).rd(y).rd(z); }
  Stream& wide(const char* ascii) {  // UTF-16 with a zero, padded to 4 bytes
    const std::size_t from = m_bytes.size();
    for (const char* c = ascii;; ++c) {
      const char16_t u = static_cast<char16_t>(*c);
      raw(&u, 2);
      if (!*c) break;
    }
    while ((m_bytes.size() - from) % 4) m_bytes.push_back(0xEE);  // filler is not always zero
    return *this;
  }
  OdBinaryData data() const {
    OdBinaryData out;
    const std::uint32_t total = static_cast<std::uint32_t>(m_bytes.size() + 8);
    for (std::uint32_t v : {total, m_count})
      for (int k = 0; k < 4; ++k) out.append(static_cast<OdUInt8>(v >> (8 * k)));
    for (OdUInt8 b : m_bytes) out.append(b);
    return out;
  }

 private:
  Stream& raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const OdUInt8*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
  }
  std::vector<OdUInt8> m_bytes;
  std::size_t m_start = 0;
  std::uint32_t m_count = 0;
};

// Every kind of command the corpus uses, decoded here by hand: red on the second layer,
// a polyline of three points, a closed polygon, a circle, a quarter arc, then under a
// pushed translation by (100, 0, 0) a text and a shell of two triangles, and after the
// pop a line and an elliptic arc. Markers, fill and an unknown command draw nothing.
OdBinaryData sampleStream() {
  Stream s;
  s.begin(22).rl(0xC3000001).end();
  s.begin(16).rl(1).end();
  s.begin(19).rl(5001).end();
  s.begin(6).rl(3).pt(0, 0, 0).pt(10, 0, 0).pt(10, 5, 0).end();
  s.begin(20).rl(1).end();
  s.begin(7).rl(3).pt(20, 0, 0).pt(22, 1, 0).pt(20, 2, 0).end();
  s.begin(2).pt(50, 50, 0).rd(3).pt(0, 0, 1).end();
  s.begin(4).pt(0, 0, 0).rd(5).pt(0, 0, 1).pt(0, 5, 0).rd(kPi / 2).rl(0).end();
  s.begin(29);
  for (double v : {1., 0., 0., 100., 0., 1., 0., 0., 0., 0., 1., 0., 0., 0., 0., 1.}) s.rd(v);
  s.end();
  s.begin(38).pt(1, 2, 0).pt(0, 0, 1).pt(0, 1, 0).wide("Hi").rl(2).rl(1).rd(2.5).rd(0.8).rd(0).rd(1);
  for (int k = 0; k < 9; ++k) s.rl(0);
  s.wide("Arial").wide("").wide("").end();
  s.begin(9).rl(4).pt(0, 0, 0).pt(1, 0, 0).pt(1, 1, 0).pt(0, 1, 0).rl(8).rl(3).rl(0).rl(1).rl(2).rl(3).rl(0).rl(2).rl(3);
  s.rl(0).rl(0).rl(0).end();  // edge, face and vertex traits: none
  s.begin(31).end();
  s.begin(51).rl(0).end();
  s.begin(32).rl(2).pt(0, 0, 0).pt(0, 7, 0).pt(0, 0, 1).end();
  s.begin(44).pt(5, 5, 0).pt(0, 0, 1).rd(4).rd(2).rd(0).rd(kPi).rd(kPi / 2).rl(0).end();
  return s.data();
}

class Exploded : public ConvertFixture {
 protected:
  OdDbObjectId layer(const char* name) {
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::createObject();
    rec->setName(name);
    return table->add(rec.get());
  }
};

TEST_F(Exploded, ProxyGraphicsGiveTheEntitiesOfTheirCommands) {
  const OdDbObjectId second = layer("SECOND");  // "0" is the first
  OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
  proxy->setOriginalClassName("AcDbSomething");
  proxy->setProxyGraphics(sampleStream());
  add(proxy);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(proxy->explode(pieces), eOk);

  std::vector<OdDbLinePtr> lines;
  std::vector<OdDbCirclePtr> circles;
  std::vector<OdDbArcPtr> arcs;
  std::vector<OdDbTextPtr> texts;
  std::vector<OdDbFacePtr> faces;
  std::vector<OdDbEllipsePtr> ellipses;
  for (unsigned i = 0; i < pieces.size(); ++i) {
    OdDbEntity* e = OdDbEntity::cast(pieces[i].get()).get();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->layerId(), second);
    EXPECT_EQ(e->colorIndex(), 1);
    if (auto l = OdDbLine::cast(e); !l.isNull()) lines.push_back(l);
    if (auto c = OdDbCircle::cast(e); !c.isNull()) circles.push_back(c);
    if (auto a = OdDbArc::cast(e); !a.isNull()) arcs.push_back(a);
    if (auto t = OdDbText::cast(e); !t.isNull()) texts.push_back(t);
    if (auto f = OdDbFace::cast(e); !f.isNull()) faces.push_back(f);
    if (auto el = OdDbEllipse::cast(e); !el.isNull()) ellipses.push_back(el);
  }
  ASSERT_EQ(lines.size(), 2u + 3u + 1u);  // polyline, polygon, line after the pop
  EXPECT_EQ(lines[1]->endPoint(), OdGePoint3d(10, 5, 0));
  EXPECT_EQ(lines[4]->endPoint(), OdGePoint3d(20, 0, 0));  // the polygon closes
  EXPECT_EQ(lines[5]->endPoint(), OdGePoint3d(0, 7, 0));   // the transform is gone
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->center(), OdGePoint3d(50, 50, 0));
  EXPECT_DOUBLE_EQ(circles[0]->radius(), 3);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0]->startAngle(), kPi / 2, 1e-12);
  EXPECT_NEAR(arcs[0]->endAngle(), kPi, 1e-12);
  EXPECT_DOUBLE_EQ(arcs[0]->radius(), 5);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->textString(), OdString("Hi"));
  EXPECT_EQ(texts[0]->position(), OdGePoint3d(101, 2, 0));
  EXPECT_DOUBLE_EQ(texts[0]->height(), 2.5);
  EXPECT_DOUBLE_EQ(texts[0]->widthFactor(), 0.8);
  EXPECT_NEAR(texts[0]->rotation(), kPi / 2, 1e-12);
  ASSERT_EQ(faces.size(), 2u);
  OdGePoint3d corner;
  faces[1]->getVertexAt(2, corner);
  EXPECT_EQ(corner, OdGePoint3d(100, 1, 0));
  ASSERT_EQ(ellipses.size(), 1u);
  EXPECT_NEAR(ellipses[0]->majorAxis().y, 4, 1e-12);
  EXPECT_NEAR(ellipses[0]->radiusRatio(), 0.5, 1e-12);

  // Through the converter: the proxy's pieces become host entities.
  ConvertEntity(proxy.get(), 0);
  EXPECT_EQ(storedCount(ENT_ARC), 2u);  // the circle and the arc
  EXPECT_GE(storedCount(ENT_LINE), 6u);
  EXPECT_EQ(storedCount(ENT_NOTE), 1u);
}

// A stream that lies about its sizes ends at the last whole command; one too short for
// its header gives nothing.
TEST_F(Exploded, DamagedProxyGraphicsStopCleanly) {
  OdDbProxyEntityPtr proxy = add(OdDbProxyEntity::createObject());
  const OdBinaryData good = sampleStream();
  for (std::size_t cut : {4u, 9u, 40u, 100u, 300u}) {
    SCOPED_TRACE(cut);
    OdBinaryData bad;
    for (std::size_t i = 0; i < std::min<std::size_t>(cut, good.size()); ++i) bad.append(good[static_cast<unsigned>(i)]);
    OdRxObjectPtrArray pieces;
    oddbExplodeProxyGraphics(proxy.get(), bad, pieces);
    EXPECT_LT(pieces.size(), 15u);
  }
  OdBinaryData huge = good;
  huge[10] = 0xFF;  // the first command claims more than there is
  huge[11] = 0x7F;
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(oddbExplodeProxyGraphics(proxy.get(), huge, pieces), eOk);
  EXPECT_TRUE(pieces.isEmpty());
}

// A part proxy goes to the bodies; a name that differs in case is exploded.
TEST_F(Exploded, OnlyTheExactPartNameIsKeptForBodies) {
  for (const char* name : {"AcAdPart", "ACADPART"}) {
    SCOPED_TRACE(name);
    db_clear();
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    proxy->setOriginalClassName(name);
    proxy->setProxyGraphics(sampleStream());
    add(proxy);
    ConvertEntity(proxy.get(), 0);
    EXPECT_EQ(storedCount(ENT_ARC) > 0, std::strcmp(name, "AcAdPart") != 0);
  }
}

TEST_F(Exploded, VisibleAttributeDefinitionsShowTheirTag) {
  for (bool invisible : {false, true}) {
    db_clear();
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag("PART_NO");
    def->setPosition(OdGePoint3d(3, 4, 0));
    def->setHeight(2.5);
    def->setInvisible(invisible);
    add(def);
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(def->explode(pieces), eOk);
    OdDbTextPtr text = OdDbText::cast(pieces[0].get());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->textString(), OdString("PART_NO"));
    EXPECT_EQ(text->position(), OdGePoint3d(3, 4, 0));
    EXPECT_EQ(text->isA(), OdDbText::desc());
    ConvertEntity(def.get(), 0);
    EXPECT_EQ(storedCount(ENT_NOTE), invisible ? 0u : 1u);
  }
}

// A table without its block: the grid of its rows and columns and its cell texts.
TEST_F(Exploded, TableWithoutBlockDrawsItsGrid) {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setPosition(OdGePoint3d(10, 20, 0));
  table->setSize(2, 3);
  for (OdUInt32 c = 0; c < 3; ++c) table->setColumnWidth(c, 5);
  for (OdUInt32 r = 0; r < 2; ++r) table->setRowHeight(r, 2);
  table->setTextString(0, 0, "A");
  table->setTextString(1, 2, "B");
  add(table);
  ConvertEntity(table.get(), 0);
  const std::vector<ent> lines = stored(ENT_LINE);
  EXPECT_EQ(lines.size(), 3u + 4u);
  for (const ent& l : lines)
    for (const double* p : {l.geom.line.start, l.geom.line.end}) {
      EXPECT_GE(p[0], 10 - 1e-9);
      EXPECT_LE(p[0], 25 + 1e-9);
      EXPECT_GE(p[1], 16 - 1e-9);
      EXPECT_LE(p[1], 20 + 1e-9);
    }
  EXPECT_EQ(storedCount(ENT_NOTE), 2u);
}

// The corpus table and arc dimension give the entities of their blocks, placed.
TEST_F(Exploded, CorpusTableAndArcDimensionGiveTheirBlocks) {
  const std::filesystem::path file = std::filesystem::path(QV_CORPUS_DIR) / "example_2000.dxf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no corpus";
  MyServices services;
  OdDbDatabasePtr drawing = services.readFile(file.string().c_str());
  OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
  int seen = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    OdDbObjectId blockId;
    OdGeMatrix3d placement;
    if (OdDbTablePtr t = OdDbTable::cast(e.get()); !t.isNull()) {
      blockId = t->blockTableRecord();
      placement = t->blockTransform();
    } else if (OdDbArcDimensionPtr d = OdDbArcDimension::cast(e.get()); !d.isNull()) {
      blockId = d->dimBlockId();
    } else {
      continue;
    }
    SCOPED_TRACE(e->isA()->name().toUtf8());
    ++seen;
    db_clear();
    ConvertEntity(e.get(), 0);
    const std::vector<ent> lines = stored(ENT_LINE);
    OdDbBlockTableRecordPtr block = blockId.safeOpenObject();
    int blockLines = 0;
    for (OdDbObjectIteratorPtr b = block->newIterator(); !b->done(); b->step()) {
      OdDbLinePtr l = OdDbLine::cast(b->entity().get());
      if (l.isNull() || l->startPoint() == l->endPoint()) continue;  // the host keeps no dots
      ++blockLines;
      const OdGePoint3d s = OdGePoint3d(l->startPoint()).transformBy(placement);
      bool found = false;
      for (const ent& h : lines) found = found || dist3(h.geom.line.start, s) < 1e-6;
      EXPECT_TRUE(found) << s.x << " " << s.y;
    }
    EXPECT_GT(blockLines, 0);
    EXPECT_GE(static_cast<int>(lines.size()), blockLines);
  }
  EXPECT_EQ(seen, 2);
}

// Every proxy graphics stream of the corpus, on whatever entity carries it, decodes.
TEST_F(Exploded, CorpusProxyGraphicsDecode) {
  if (!std::filesystem::exists(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  int streams = 0;
  for (const char* name : {"example_r14.dxf", "example_2000.dxf", "example_r13.dwg", "example_2018.dwg"}) {
    SCOPED_TRACE(name);
    MyServices services;
    OdDbDatabasePtr drawing = services.readFile((std::string(QV_CORPUS_DIR) + "/" + name).c_str());
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr e = it->entity();
      if (e.isNull() || e->proxyGraphics().size() <= 8) continue;
      OdRxObjectPtrArray pieces;
      EXPECT_EQ(oddbExplodeProxyGraphics(e.get(), e->proxyGraphics(), pieces), eOk);
      EXPECT_FALSE(pieces.isEmpty()) << e->isA()->name().toUtf8();
      ++streams;
    }
  }
  EXPECT_GT(streams, 4);
}

}  // namespace
