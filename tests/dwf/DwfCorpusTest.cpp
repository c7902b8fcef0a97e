// Every DWF of the corpus: the sheets it becomes, what each holds, where a few entities
// land (decoded by hand from the files), and the files that hold no 2-D sheet.
#include <cctype>
#include <cmath>

#include "tests/dwf/DwfImportTestSupport.h"

namespace {

using dwftest::DwfRun;
using Kinds = std::map<std::string, int>;

struct Sheet {
  const char* name;
  Kinds kinds;
};

struct CorpusCase {
  const char* file;
  std::string listing;  // the non-empty layouts, sorted, joined by "~"
  std::vector<Sheet> sheets;  // in tab order after "Model"
};

const std::vector<CorpusCase>& corpusCases() {
  static const std::vector<CorpusCase> cases = {
      {"ird_addition.dwf",
       "A-01 MAIN AND SECOND FLOOR PLAN~A-02 ELEVATIONS~A-03 DOORS WINDOWS AND ROOMS~A-04 REFLECTED CEILING "
       "PLANS~A-05 SECTIONS AND DETAILS~AS-01 ARCH SITE PLAN~S-01 FOUNDATION PLAN~S-02 STRUCTURAL SECTIONS AND "
       "DETAILS~S-03 FLOOR FRAMING PLAN AND SECTIONS~S-04 STRUCTURAL SECTIONS~T-01 TITLE SHEET",
       {
           {"T-01 TITLE SHEET", {{"Circle", 1}, {"Line", 1065}, {"Polyline", 885}, {"Solid", 48}, {"Text", 72}}},
           {"AS-01 ARCH SITE PLAN",
            {{"Arc", 841}, {"Circle", 32}, {"Ellipse", 1}, {"Line", 8571}, {"Polyline", 7847}, {"Solid", 199}, {"Text", 50}}},
           {"A-01 MAIN AND SECOND FLOOR PLAN",
            {{"Arc", 235}, {"Circle", 109}, {"Line", 5625}, {"Polyline", 5428}, {"Solid", 564}, {"Text", 69}}},
           {"A-02 ELEVATIONS", {{"Arc", 18}, {"Circle", 12}, {"Line", 1900}, {"Polyline", 2685}, {"Solid", 225}, {"Text", 56}}},
           {"A-03 DOORS WINDOWS AND ROOMS",
            {{"Arc", 29}, {"Circle", 7}, {"Line", 977}, {"Polyline", 2009}, {"Solid", 66}, {"Text", 611}}},
           {"A-04 REFLECTED CEILING PLANS", {{"Arc", 1}, {"Circle", 2}, {"Line", 954}, {"Polyline", 404}, {"Solid", 1}, {"Text", 43}}},
           {"A-05 SECTIONS AND DETAILS",
            {{"Arc", 1040}, {"Circle", 8}, {"Ellipse", 1}, {"Line", 41512}, {"Point", 11}, {"Polyline", 1222}, {"Solid", 89}, {"Text", 61}}},
           {"S-01 FOUNDATION PLAN", {{"Arc", 3}, {"Circle", 112}, {"Line", 1244}, {"Polyline", 2361}, {"Solid", 505}, {"Text", 86}}},
           {"S-02 STRUCTURAL SECTIONS AND DETAILS",
            {{"Arc", 153}, {"Circle", 115}, {"Line", 7951}, {"Polyline", 4715}, {"Solid", 1042}, {"Text", 200}}},
           {"S-03 FLOOR FRAMING PLAN AND SECTIONS",
            {{"Arc", 789}, {"Circle", 125}, {"Line", 31747}, {"Point", 135}, {"Polyline", 3971}, {"Solid", 828}, {"Text", 159}}},
           {"S-04 STRUCTURAL SECTIONS", {{"Arc", 308}, {"Circle", 73}, {"Line", 4739}, {"Polyline", 3120}, {"Solid", 209}, {"Text", 159}}},
       }},
      {"spaceship.dwf", "Shuttle", {{"Shuttle", {{"Arc", 71}, {"Circle", 5}, {"Line", 258}, {"Point", 6}, {"Polyline", 142}}}}},
      {"basic_symbols.dwf", "PushPin~PushPin - Blue", {{"PushPin", {{"Hatch", 1}}}, {"PushPin - Blue", {{"Hatch", 1}}}}},
      {"logo_symbols.dwf", "CityLogo", {{"CityLogo", {{"Polyline", 1}}}}},
      {"ocean_v600.dwf", "Page Title", {{"Page Title", {{"Hatch", 357}, {"Line", 5280}, {"Polyline", 1697}}}}},
      {"ocean_v620.dwf", "Page Title", {{"Page Title", {{"Hatch", 357}, {"Line", 5280}, {"Polyline", 1697}}}}},
      {"ocean_90.w2d", "ocean_90", {{"ocean_90", {{"Hatch", 357}, {"Line", 5280}, {"Polyline", 1697}}}}},
      {"legacy_ascii_v0034.dwf", "legacy_ascii_v0034",
       {{"legacy_ascii_v0034", {{"Hatch", 1}, {"Line", 2}, {"Point", 1}, {"Polyline", 1}, {"Solid", 1}}}}},
      // Packages of 3-D models only: nothing 2-D, the default layouts stay empty.
      {"3dpublish_v601.dwf", "", {{"Layout1", {}}}},
      {"3dpublish_v620.dwf", "", {{"Layout1", {}}}},
      {"arbor_press_3d.dwf", "", {{"Layout1", {}}}},
      {"chronotech_drawing1.dwf", "", {{"Layout1", {}}}},
      {"gatesim_drawing1.dwf", "", {{"Layout1", {}}}},
      {"lathe.dwf", "", {{"Layout1", {}}}},
  };
  return cases;
}

// One test per file, so that the big ones run side by side.
class DwfCorpusFile : public DwfRun, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DwfCorpusFile, BecomesOneLayoutPerSheetInFileOrder) {
  REQUIRE_DWF_CORPUS();
  const CorpusCase& c = corpusCases().at(GetParam());
  SCOPED_TRACE(c.file);
  const dwftest::Imported run = dwftest::importDwf(dwftest::corpus(c.file));
  ASSERT_FALSE(run.threw) << run.error;
  EXPECT_EQ(dwftest::nonEmptyListing(run.db.get()), c.listing);
  const auto all = dwftest::layouts(run.db.get());
  ASSERT_EQ(all.size(), c.sheets.size() + 1);
  EXPECT_TRUE(dwftest::entities(all[0]).empty()) << "model space stays empty";
  for (std::size_t i = 0; i < c.sheets.size(); ++i) {
    EXPECT_EQ(all[i + 1]->getLayoutName().toUtf8(), c.sheets[i].name);
    EXPECT_EQ(dwftest::kinds(all[i + 1]), c.sheets[i].kinds) << c.sheets[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, DwfCorpusFile, ::testing::Range<std::size_t>(0, corpusCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name = corpusCases().at(info.param).file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST_F(DwfRun, ThreeDModelsAreReportedAsNotImported) {
  REQUIRE_DWF_CORPUS();
  const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("lathe.dwf"));
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_EQ(run.warnings[0], "3-D model lathe (in) is not imported: only 2-D sheets are read");
}

// A layout number imports only that one of the non-empty sheets sorted by name.
TEST_F(DwfRun, LayoutNumberImportsTheNthNonEmptySheetByName) {
  REQUIRE_DWF_CORPUS();
  const struct {
    int number;
    const char* sheet;
  } rows[] = {{0, "A-01 MAIN AND SECOND FLOOR PLAN"}, {5, "AS-01 ARCH SITE PLAN"}, {10, "T-01 TITLE SHEET"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("ird_addition.dwf"), row.number);
    ASSERT_FALSE(run.threw) << run.error;
    EXPECT_EQ(dwftest::nonEmptyListing(run.db.get()), row.sheet);
  }
  const dwftest::Imported beyond = dwftest::importDwf(dwftest::corpus("ird_addition.dwf"), 11);
  EXPECT_TRUE(beyond.threw);
  EXPECT_EQ(beyond.error, "DWF: there is no layout 11 among the 11 non-empty layouts");
  EXPECT_EQ(dwftest::nonEmptyListing(beyond.db.get()), "");
}

bool near(const OdGePoint3d& p, double x, double y, double tol = 1e-6) {
  return std::fabs(p.x - x) < tol && std::fabs(p.y - y) < tol && p.z == 0.0;
}

// Entities decoded by hand from the files' bytes, checked in drawing units.
TEST_F(DwfRun, EntitiesLandWhereTheFilePutsThem) {
  REQUIRE_DWF_CORPUS();
  {
    // Sheet A-01, stream byte 1319, first drawable after (0,0): 0C AA 2F 4B 1E 5B EA 00 00,
    // a line from (12202,7755) to (6661,7755); (Units) scale 399.97599543 / 399.94473509,
    // offset (45, 4).
    const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("ird_addition.dwf"), 0);
    const auto sheet = dwftest::layouts(run.db.get()).at(1);
    ASSERT_EQ(sheet->getLayoutName().toUtf8(), "A-01 MAIN AND SECOND FLOOR PLAN");
    bool found = false;
    for (const OdDbEntityPtr& e : dwftest::entities(sheet)) {
      OdDbLinePtr line = OdDbLine::cast(e.get());
      if (line.isNull()) continue;
      found = near(line->startPoint(), (12202 - 45) / 399.97599543, (7755 - 4) / 399.94473509) &&
              near(line->endPoint(), (6661 - 45) / 399.97599543, (7755 - 4) / 399.94473509);
      break;  // the first line of the sheet
    }
    EXPECT_TRUE(found);
  }
  {
    // Sheet T-01, byte 0x487: 78 A3 0F 00 00 1B 1B 00 00 'INTERNATIONAL', a text at (4003,6939).
    const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("ird_addition.dwf"), 10);
    bool found = false;
    for (const OdDbEntityPtr& e : dwftest::entities(dwftest::layouts(run.db.get()).at(1))) {
      OdDbTextPtr text = OdDbText::cast(e.get());
      if (text.isNull() || text->textString() != OdString("INTERNATIONAL")) continue;
      found = near(text->position(), (4003 - 45) / 399.97599543, (6939 - 4) / 399.94473509);
    }
    EXPECT_TRUE(found);
  }
  {
    // ocean: "L 7872,24896 7872,19904", absolute; the descriptor maps logical units to
    // paper inches by 0.00015625 (no Units in the stream).
    const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("ocean_v620.dwf"));
    int found = 0;
    for (const OdDbEntityPtr& e : dwftest::entities(dwftest::layouts(run.db.get()).at(1))) {
      OdDbLinePtr line = OdDbLine::cast(e.get());
      if (!line.isNull() && near(line->startPoint(), 7872 * 0.00015625, 24896 * 0.00015625) &&
          near(line->endPoint(), 7872 * 0.00015625, 19904 * 0.00015625))
        ++found;
    }
    EXPECT_EQ(found, 1);
  }
  {
    // logo: (Image 'RGBA' 0 114,94 0,0 2000000,2000000 ...) on a 1 in sheet mapped by
    // 5e-7 and -0.5: its frame runs from (-0.5,-0.5) to (0.5,0.5).
    const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("logo_symbols.dwf"));
    OdDbPolylinePtr frame = OdDbPolyline::cast(dwftest::entities(dwftest::layouts(run.db.get()).at(1)).at(0).get());
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->isClosed());
    ASSERT_EQ(frame->numVerts(), 4u);
    OdGePoint2d p;
    frame->getPointAt(0, p);
    EXPECT_NEAR(p.x, -0.5, 1e-9);
    EXPECT_NEAR(p.y, -0.5, 1e-9);
    frame->getPointAt(2, p);
    EXPECT_NEAR(p.x, 0.5, 1e-9);
    EXPECT_NEAR(p.y, 0.5, 1e-9);
  }
}

// The hand-written 0.34 stream: its own colour map (black, white, red, green), hidden
// drawables left out, a filled polygon, a triangle strip and a marker, in logical units.
TEST_F(DwfRun, SingleStreamFileKeepsColoursAndHidesWhatIsHidden) {
  REQUIRE_DWF_CORPUS();
  const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("legacy_ascii_v0034.dwf"));
  const auto all = dwftest::entities(dwftest::layouts(run.db.get()).at(1));
  ASSERT_EQ(all.size(), 6u);
  // "C 1" = white, the drawing's colour 7: the first line and the polyline.
  EXPECT_EQ(all[0]->colorIndex(), 7);
  OdDbLinePtr first = OdDbLine::cast(all[0].get());
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(near(first->endPoint(), 100, 0));
  EXPECT_EQ(all[1]->isA(), OdDbPolyline::desc());
  // "C 2" = red (1): the strip 20,20 20,80 80,20 80,80 is one 2-D solid.
  OdDbSolidPtr solid = OdDbSolid::cast(all[2].get());
  ASSERT_FALSE(solid.isNull());
  EXPECT_EQ(solid->colorIndex(), 1);
  OdGePoint3d corner;
  solid->getPointAt(3, corner);
  EXPECT_TRUE(near(corner, 80, 80));
  // "C 3" = green (3) and fill on: the triangle is a solid-filled hatch.
  OdDbHatchPtr fill = OdDbHatch::cast(all[3].get());
  ASSERT_FALSE(fill.isNull());
  EXPECT_TRUE(fill->isSolidFill());
  EXPECT_EQ(fill->colorIndex(), 3);
  ASSERT_EQ(fill->numLoops(), 1);
  EXPECT_EQ(all[4]->isA(), OdDbPoint::desc());
  // The line drawn while visibility was off is not there; the one after "V" is.
  OdDbLinePtr last = OdDbLine::cast(all[5].get());
  ASSERT_FALSE(last.isNull());
  EXPECT_TRUE(near(last->startPoint(), 0, 100));
}

// Layers come from (Layer n name); colour indices of the default map that are drawing
// colours stay indices, and true colours without the option.
TEST_F(DwfRun, LayersAndColourIndices) {
  REQUIRE_DWF_CORPUS();
  const dwftest::Imported run = dwftest::importDwf(dwftest::corpus("spaceship.dwf"));
  std::map<std::string, std::set<int>> colours;
  for (const OdDbEntityPtr& e : dwftest::entities(dwftest::layouts(run.db.get()).at(1))) {
    OdDbLayerTableRecordPtr layer = e->layerId().safeOpenObject();
    colours[layer->getName().toUtf8()].insert(e->colorIndex());
  }
  const std::map<std::string, std::set<int>> expected = {{"YELLOW", {2}}, {"CYAN", {4}},  {"GREEN", {3}},  {"RED", {1}},
                                                         {"BLUE", {5}},   {"WHITE", {7}}, {"MAGENTA", {6}}};
  EXPECT_EQ(colours, expected);

  const dwftest::Imported rgb = dwftest::importDwf(dwftest::corpus("spaceship.dwf"), -1, false);
  for (const OdDbEntityPtr& e : dwftest::entities(dwftest::layouts(rgb.db.get()).at(1))) {
    ASSERT_TRUE(e->color().isByColor());
  }
}

}  // namespace
