// R1.4 drawings: the corpus drawing's twin is a plain dump of its values (a keyword
// line "NAME,1", then the values, comma-separated); every entity read from the DWG is
// compared with it in drawing order.

#include <cmath>
#include <set>
#include <sstream>

#include "tests/dwg_prer13/PreR13Support.h"

namespace {

using namespace prer13test;

// Numbers and texts are kept in separate lists, each in file order, so a number's index does not
// depend on where a text stands among the values.
struct DumpRecord {
  std::string kind;
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

// A file that can't be opened gives no lines and so an empty list, which the caller's check of the
// record count catches.
std::vector<DumpRecord> readDump(const std::filesystem::path& p) {
  static const std::set<std::string> kKinds = {"POINT",  "LINE",   "ARC",    "CIRCLE", "TEXT",
                                               "TRACE",  "REPEAT", "ENDREP", "BLOCK",  "ENDBLK",
                                               "INSERT", "LOAD",   "SHAPE",  "SOLID"};
  std::vector<DumpRecord> out;
  std::ifstream in(p);
  std::string line;
  bool inEntity = false;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::size_t comma = line.find(',');
    // A keyword line needs a capital first letter and exactly ",1" after its first comma. "LINE,1"
    // is one; "1,1" starts with a digit and is read as values.
    if (comma != std::string::npos && line.substr(comma) == ",1" && line[0] >= 'A' &&
        line[0] <= 'Z') {
      // A keyword that isn't in kKinds ends the current entity, so the values after it are
      // skipped. inEntity is true only after a push, which keeps out.back() valid below.
      inEntity = kKinds.count(line.substr(0, comma)) > 0;
      if (inEntity) out.push_back({line.substr(0, comma), {}, {}});
      continue;
    }
    if (!inEntity) continue;
    std::stringstream s(line);
    std::string item;
    while (std::getline(s, item, ',')) {
      if (item.empty()) continue;
      char* end = nullptr;
      double v = std::strtod(item.c_str(), &end);
      // An item is a number only if strtod used all of it: "2.5" goes to the numbers, "2.5X" whole
      // to the texts.
      if (end && *end == 0)
        out.back().numbers.push_back(v);
      else
        out.back().texts.push_back(item);
    }
  }
  return out;
}

// The dump gives angles in degrees, the entities in radians: 90 in the dump is compared as 1.5708.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

TEST_F(PreR13Test, Release14DrawingEqualsItsValueDump) {
  REQUIRE_CORPUS();
  OdDbDatabasePtr db = readDwg(readBytes(corpus("r1.4/entities.dwg")));
  std::vector<DumpRecord> dump = readDump(corpus("r1.4/entities.dxf"));
  ASSERT_EQ(dump.size(), 16u);
  std::vector<Space> spaces = spacesOf(*db);
  std::map<std::string, const Space*> byName;
  for (const Space& s : spaces) byName[s.name] = &s;
  // Must stop the test if either is absent, because operator[] below would insert a null pointer
  // and it would be dereferenced.
  ASSERT_TRUE(byName.count("*MODEL_SPACE") && byName.count("BLOCK1"));
  const std::vector<OdDbEntityPtr>& model = byName["*MODEL_SPACE"]->entities;
  const std::vector<OdDbEntityPtr>& block = byName["BLOCK1"]->entities;
  EXPECT_EQ(layerNames(*db), (std::vector<std::string>{"0", "1"}));

  // m and b count the entities already taken from the model space and from the block.
  std::size_t m = 0, b = 0;
  bool inBlock = false;
  auto near = [](double a, double e) { return std::fabs(a - e) < 1e-6; };
  for (const DumpRecord& d : dump) {
    SCOPED_TRACE(d.kind);
    if (d.kind == "LOAD") continue;  // loads a shape file: no entity
    if (d.kind == "BLOCK" || d.kind == "ENDBLK") {
      inBlock = d.kind == "BLOCK";
      continue;
    }
    const std::vector<OdDbEntityPtr>& list = inBlock ? block : model;
    // A reference, so that the increment below advances the counter of the list in use. After
    // ENDBLK the model space goes on where it stopped at BLOCK.
    std::size_t& i = inBlock ? b : m;
    ASSERT_LT(i, list.size());
    OdDbEntity* e = list[i++].get();
    const std::vector<double>& v = d.numbers;
    EXPECT_EQ(nameOf(e->layerId()), "1");
    // Compares x and y only, with the values at `at` and `at + 1`. v.at() throws when a record has
    // too few values, so a short one fails the test instead of being read past its end.
    auto point = [&](const OdGePoint3d& p, std::size_t at) {
      EXPECT_TRUE(near(p.x, v.at(at)) && near(p.y, v.at(at + 1))) << p.x << "," << p.y;
    };
    if (d.kind == "LINE") {
      auto* l = dynamic_cast<OdDbLine*>(e);
      ASSERT_TRUE(l);
      point(l->startPoint(), 0), point(l->endPoint(), 2);
    } else if (d.kind == "POINT") {
      ASSERT_TRUE(dynamic_cast<OdDbPoint*>(e));
      point(dynamic_cast<OdDbPoint*>(e)->position(), 0);
    } else if (d.kind == "CIRCLE") {
      auto* c = dynamic_cast<OdDbCircle*>(e);
      ASSERT_TRUE(c);
      point(c->center(), 0);
      EXPECT_TRUE(near(c->radius(), v.at(2)));
    } else if (d.kind == "ARC") {
      auto* a = dynamic_cast<OdDbArc*>(e);
      ASSERT_TRUE(a);
      point(a->center(), 0);
      EXPECT_TRUE(near(a->radius(), v.at(2)));
      EXPECT_TRUE(near(a->startAngle(), v.at(3) * kDegree)) << a->startAngle();
      EXPECT_TRUE(near(a->endAngle(), v.at(4) * kDegree)) << a->endAngle();
    } else if (d.kind == "TEXT") {
      auto* t = dynamic_cast<OdDbText*>(e);
      ASSERT_TRUE(t);
      point(t->position(), 0);
      EXPECT_TRUE(near(t->height(), v.at(2)));
      EXPECT_TRUE(near(t->rotation(), v.at(3) * kDegree));
      EXPECT_EQ(t->textString().toUtf8(), d.texts.at(0));
    } else if (d.kind == "INSERT") {
      auto* r = dynamic_cast<OdDbBlockReference*>(e);
      ASSERT_TRUE(r);
      point(r->position(), 0);
      // Numbers 0 and 1 are the position, 2 and 3 the scales and 4 the rotation; the block's name
      // is the first text.
      EXPECT_TRUE(near(r->scaleFactors().sx, v.at(2)) && near(r->scaleFactors().sy, v.at(3)));
      EXPECT_TRUE(near(r->rotation(), v.at(4) * kDegree));
      EXPECT_EQ(nameOf(r->blockTableRecord()), d.texts.at(0));
    } else if (d.kind == "SHAPE") {
      auto* s = dynamic_cast<OdDbShape*>(e);
      ASSERT_TRUE(s);
      point(s->position(), 0);
      EXPECT_TRUE(near(s->size(), v.at(2)));
      EXPECT_TRUE(near(s->rotation(), v.at(3) * kDegree));
    } else if (d.kind == "SOLID" || d.kind == "TRACE") {
      OdGePoint3d corners[4];
      if (auto* s = dynamic_cast<OdDbSolid*>(e))
        for (int k = 0; k < 4; ++k) s->getPointAt(k, corners[k]);
      else if (auto* t = dynamic_cast<OdDbTrace*>(e))
        for (int k = 0; k < 4; ++k) t->getPointAt(k, corners[k]);
      else
        FAIL() << "not a " << d.kind;
      // Corner k takes values 2k and 2k + 1, so the last corner reads values 6 and 7.
      for (std::size_t k = 0; k < 4; ++k) point(corners[k], 2 * k);
    } else {
      // These keywords also take a place in the entity list, as proxies. Skipping them as LOAD is
      // skipped would shift the later pairs.
      EXPECT_EQ(OdString(e->isA()->name()).toUtf8(), "OdDbProxyEntity")
          << d.kind;  // REPEAT, ENDREP
    }
  }
  // The loop only shows that each dump record has its entity; equal counts show that the drawing
  // holds no further ones.
  EXPECT_EQ(m, model.size());
  EXPECT_EQ(b, block.size());
}

}  // namespace
