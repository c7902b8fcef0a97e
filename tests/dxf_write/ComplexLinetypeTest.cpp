// Linetypes whose dashes hold shapes and texts keep them in the DXF files the writer makes,
// in every release that has them: read back by our reader and by ezdxf, each dash has the
// flags, shape number, style, scale, rotation, offset and text it was written with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/db/OdDbAll.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdWrFileBuf.h"
#include "tests/dxf_write/EzdxfAudit.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One element of the pattern. By DXF custom a positive length is drawn, a negative one is a gap
// and zero is a dot. The rotation is in radians here and turned into degrees for comparison.
struct Dash {
  double length;
  OdInt16 flags;  // 1 rotation absolute, 2 a text, 4 a shape
  OdUInt16 shape;
  bool shapeStyle;  // the shape file's style, else the standard style
  double scale, rotation;
  OdGeVector2d offset;
  const char* text;
};

struct Linetype {
  const char* name;
  std::vector<Dash> dashes;
};

// In SHAPES the shape sits on a dash of length zero; in TEXTS the text sits on a gap, with flags 3
// (1 + 2) for a text at an absolute rotation of 30 degrees. The plain dashes around them show that
// neighbours stay free of shape data.
const Linetype kLinetypes[] = {
    {"SHAPES",
     {{0.5, 0, 0, false, 1.0, 0.0, {}, ""},
      {0.0, 4, 132, true, 0.1, 0.0, {-0.1, 0.05}, ""},
      {-0.25, 0, 0, false, 1.0, 0.0, {}, ""}}},
    {"TEXTS",
     {{0.5, 0, 0, false, 1.0, 0.0, {}, ""},
      {-0.2, 3, 0, false, 0.1, kPi / 6, {-0.1, -0.05}, "GAS"},
      {-0.25, 0, 0, false, 1.0, 0.0, {}, ""}}},
};

// Each dash as one line: what a reader took of it.
std::string describe(double length, int flags, int shape, const std::string& style, double scale,
                     double rotationDegrees, double x, double y, const std::string& text) {
  // The stream prints six significant digits while the Python script prints fifteen, so the two
  // texts agree only for short values such as 0.05. Rounding the rotation to six decimals removes
  // the noise of converting from radians: pi/6 becomes 30. A dash with flags 0 stops after its
  // flags, so its style, scale and offset are not compared.
  std::ostringstream s;
  s << length << " " << flags;
  if (flags != 0)
    s << " shape " << shape << " style " << style << " scale " << scale << " rotation "
      << std::round(rotationDegrees * 1e6) / 1e6 << " offset " << x << "," << y << " text '" << text << "'";
  return s.str();
}

// Shape number and text count only under their flags, 4 and 2; otherwise 0 and an empty text are
// expected. Styles are given as handles, the form in which both readers report them.
std::string expected(const Linetype& lt, const std::string& shapeStyle, const std::string& standard) {
  std::string out;
  for (const Dash& d : lt.dashes)
    out += describe(d.length, d.flags, (d.flags & 4) ? d.shape : 0, d.shapeStyle ? shapeStyle : standard, d.scale,
                    d.rotation * 180 / kPi, d.offset.x, d.offset.y, d.flags & 2 ? d.text : "") +
           "\n";
  return out;
}

std::string dashesOf(OdDbDatabase& db, const char* name) {
  OdDbLinetypeTablePtr table = OdDbLinetypeTable::cast(db.getLinetypeTableId().openObject().get());
  OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::cast(table->getAt(name).openObject().get());
  // Returned as text, so a lost linetype appears as a readable difference in the comparison.
  if (lt.isNull()) return "no linetype";
  std::string out;
  for (int i = 0; i < lt->numDashes(); ++i)
    out += describe(lt->dashLengthAt(i), lt->dashFlagsAt(i), lt->shapeNumberAt(i),
                    lt->shapeStyleAt(i).getHandle().ascii().toUtf8(), lt->shapeScaleAt(i),
                    lt->shapeRotationAt(i) * 180 / kPi, lt->shapeOffsetAt(i).x, lt->shapeOffsetAt(i).y,
                    lt->textAt(i).toUtf8()) +
           "\n";
  return out;
}

// The dashes ezdxf reads from the file's linetype (its pattern groups), as `describe` gives them.
const char* kEzdxfDashes = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
tags = doc.linetypes.get(sys.argv[2]).pattern_tags.tags
dashes = []
for t in tags:
    if t.code == 49:
        dashes.append({'length': t.value})
    elif dashes:
        dashes[-1][t.code] = t.value
def num(v):
    return ('%.15g' % v)
for d in dashes:
    flags = d.get(74, 0)
    line = num(d['length']) + ' ' + str(flags)
    if flags:
        line += ' shape %d style %s scale %s rotation %s offset %s,%s text \'%s\'' % (
            d.get(75, 0), d.get(340, ''), num(d.get(46, 1.0)), num(round(d.get(50, 0.0) * 1e6) / 1e6),
            num(d.get(44, 0.0)), num(d.get(45, 0.0)), d.get(9, ''))
    print(line)
)";

// Runs the script through the shell. In the script a group 49 opens a new dash, and the groups
// after it belong to that dash until the next 49. Error output is merged in, so a Python traceback
// ends up in the compared text and explains the failure.
std::string ezdxfDashes(const std::string& path, const char* name, const std::string& script) {
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen((python + " '" + script + "' '" + path + "' " + name + " 2>&1").c_str(), "r"), pclose);
  return pipe ? readAll(pipe.get()) : std::string();
}

class ComplexLinetype : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&services_);
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qv-ltype-XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    odUninitialize();
  }
  OdStaticRxObject<MyServices> services_;
  fs::path dir_;
};

// Builds the linetypes once in a new drawing, saves that drawing in five releases and compares
// each file with the same table of dashes, first through the SDK's reader and then, where it is
// installed, through ezdxf.
TEST_F(ComplexLinetype, ShapesAndTextsOfDashesComeBackFromDxf) {
  OdDbDatabasePtr db = services_.createDatabase(true);
  OdDbTextStyleTablePtr styles = OdDbTextStyleTable::cast(db->getTextStyleTableId().openObject(OdDb::kForWrite).get());
  OdDbTextStyleTableRecordPtr shapes = OdDbTextStyleTableRecord::createObject();
  shapes->setName("LTSHAPES");
  shapes->setIsShapeFile(true);
  shapes->setFileName("ltypeshp.shx");
  // The id is needed twice: for the dashes that use the shape file, and for the handle expected in
  // the files.
  const OdDbObjectId shapeStyle = styles->add(shapes.get());
  const OdDbObjectId standard = db->getTextStyleStandardId();
  OdDbLinetypeTablePtr table = OdDbLinetypeTable::cast(db->getLinetypeTableId().openObject(OdDb::kForWrite).get());
  for (const Linetype& def : kLinetypes) {
    OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::createObject();
    lt->setName(def.name);
    // The count comes first, because the setters below address dashes by index.
    lt->setNumDashes(static_cast<int>(def.dashes.size()));
    double length = 0;
    for (int i = 0; i < lt->numDashes(); ++i) {
      const Dash& d = def.dashes[static_cast<std::size_t>(i)];
      lt->setDashLengthAt(i, d.length);
      lt->setDashFlagsAt(i, d.flags);
      lt->setShapeNumberAt(i, d.shape);
      // Plain dashes get no style; expected may still pass one for them, since describe leaves it
      // out when the flags are 0.
      if (d.flags) lt->setShapeStyleAt(i, d.shapeStyle ? shapeStyle : standard);
      lt->setShapeScaleAt(i, d.scale);
      lt->setShapeRotationAt(i, d.rotation);
      lt->setShapeOffsetAt(i, d.offset);
      if (d.flags & 2) lt->setTextAt(i, d.text);
      // Gaps count with their absolute length: TEXTS gives 0.5 + 0.2 + 0.25 = 0.95.
      length += std::fabs(d.length);
    }
    lt->setPatternLength(length);
    table->add(lt.get());
  }
  // These handles come from the source drawing, so the comparison also requires that saving and
  // reading keep the handles of both styles.
  const std::string shapeHandle = shapeStyle.getHandle().ascii().toUtf8();
  const std::string standardHandle = standard.getHandle().ascii().toUtf8();

  const fs::path script = dir_ / "dashes.py";
  {
    // The file is closed at the end of this scope, which flushes the script to disk before Python
    // runs it.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(script.c_str(), "w"), std::fclose);
    ASSERT_TRUE(f);
    std::fputs(kEzdxfDashes, f.get());
  }
  // The path does not matter here: an answer beginning with "no-ezdxf" means the package is
  // missing, and then only the SDK's reader is checked.
  const bool haveEzdxf = ezdxfAudit("/nonexistent").rfind("no-ezdxf", 0) != 0;
  for (OdDb::DwgVersion version : {OdDb::vAC13, OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21}) {
    SCOPED_TRACE(version);
    const std::string path = (dir_ / ("ltypes_" + std::to_string(version) + ".dxf")).string();
    {
      // The scope ends the stream before the file is read back.
      OdWrFileBuf file(OdString(path.c_str()));
      db->writeFile(&file, OdDb::kDxf, version, false, 16);
    }
    OdDbDatabasePtr back = services_.readFile(OdString(path.c_str()));
    ASSERT_FALSE(back.isNull());
    for (const Linetype& def : kLinetypes) {
      SCOPED_TRACE(def.name);
      // One expected text serves both readers, so they are also held to agree with each other.
      const std::string want = expected(def, shapeHandle, standardHandle);
      EXPECT_EQ(dashesOf(*back, def.name), want);
      if (haveEzdxf) {
        EXPECT_EQ(ezdxfDashes(path, def.name, script.string()), want);
      }
    }
  }
}

}  // namespace
