/*
 * Writes a synthetic DXF drawing group by group, in a single pass from HEADER to EOF, and returns
 * the entity count and file size. One DxfOut carries the open file and the handle counter through
 * the whole run, so the order of calls is the order of the file. Tables, blocks and layouts refer
 * to each other through fixed handles chosen up front, which lets a record point at one written
 * later. Entities get counted handles and pseudo-random coordinates from a fixed seed, so the same
 * count repeats the same drawing.
 */
#include "bench/BenchDrawing.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Buffered writer of DXF groups; handles are numbered from 0x100 upwards.
class DxfOut {
 public:
  // Binary mode keeps line ends as written, so the size that finish() reports matches the file.
  // The deleter closes the file on every way out, exceptions included.
  explicit DxfOut(const std::string& path) : file_(std::fopen(path.c_str(), "wb"), &std::fclose) {
    if (!file_) throw std::runtime_error("cannot write " + path);
    // The 1 MiB buffer has to be set before the first write to the stream.
    std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 20);
  }
  void str(int code, const char* value) { std::fprintf(file_.get(), "%3d\n%s\n", code, value); }
  void str(int code, const std::string& value) { str(code, value.c_str()); }
  // Full precision, as CAD programs write their reals.
  void num(int code, double value) { std::fprintf(file_.get(), "%3d\n%.16g\n", code, value); }
  void integer(int code, long value) { std::fprintf(file_.get(), "%3d\n%6ld\n", code, value); }
  // The three axes of a point lie ten codes apart: code 11 gives groups 11, 21 and 31, and 210
  // gives 210, 220 and 230.
  void point(int code, double x, double y, double z) {
    num(code, x);
    num(code + 10, y);
    num(code + 20, z);
  }
  // Handles are upper-case hexadecimal without a prefix: the first is "100", the eleventh "10A".
  std::string newHandle() {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lX", next_++);
    return buf;
  }
  void handle(const std::string& h) { str(5, h); }
  // Must be the last call, since it ends the file with EOF. The position from ftell also counts
  // bytes still in the buffer, and the flush then brings out a late write error such as a full
  // disk.
  std::size_t finish() {
    str(0, "EOF");
    long size = std::ftell(file_.get());
    if (std::fflush(file_.get()) != 0 || size < 0) throw std::runtime_error("write failed");
    return static_cast<std::size_t>(size);
  }
  unsigned long handseed() const { return next_; }

 private:
  std::unique_ptr<FILE, int (*)(FILE*)> file_;
  // Starts above the fixed handles in writeBenchDrawing, the highest of which is FE, so a counted
  // handle cannot repeat one of them.
  unsigned long next_ = 0x100;
};

// A small deterministic generator so that every run reads the same drawing.
struct Lcg {
  unsigned long long s = 12345;
  // The multiplication wraps modulo 2^64 by design. The upper 53 bits fit a double exactly, so the
  // result lies in [0, 1) and never reaches 1.
  double next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s >> 11) / static_cast<double>(1ULL << 53);
  }
};

// Writes the groups that entities share, up to the first subclass marker; the caller must go on
// with the fields of that subclass. ARC and TEXT need a second marker, which their cases add
// themselves.
void entityHead(DxfOut& o, const char* type, const std::string& owner, const std::string& layer,
                const char* subclass) {
  o.str(0, type);
  o.handle(o.newHandle());
  o.str(330, owner);
  o.str(100, "AcDbEntity");
  o.str(8, layer);
  o.str(100, subclass);
}

}  // namespace

BenchDrawingStats writeBenchDrawing(const std::string& path, std::size_t entityCount) {
  DxfOut o(path);
  BenchDrawingStats stats;
  const int layerCount = 16;
  // Handles of the fixed objects come first so the header can name the seed at the end.
  std::string blockTable = "1", layerTable = "2", ltypeTable = "5", styleTable = "3",
              appidTable = "9", dimstyleTable = "A", rootDict = "C", layoutDict = "1A",
              msRecord = "1F", psRecord = "1B", boltRecord = "1E", modelLayout = "22",
              paperLayout = "FE";

  o.str(0, "SECTION");
  o.str(2, "HEADER");
  o.str(9, "$ACADVER");
  o.str(1, "AC1015");
  o.str(9, "$DWGCODEPAGE");
  o.str(3, "ANSI_1252");
  o.str(9, "$MEASUREMENT");
  o.integer(70, 1);
  o.str(9, "$CLAYER");
  o.str(8, "0");
  o.str(0, "ENDSEC");

  o.str(0, "SECTION");
  o.str(2, "TABLES");
  // Opens a table under a fixed handle, because its records name it as owner. The caller writes
  // the records and the closing ENDTAB, and count should equal the number of records that follow.
  auto tableStart = [&](const char* name, const std::string& h, int count) {
    o.str(0, "TABLE");
    o.str(2, name);
    o.handle(h);
    o.str(330, "0");
    o.str(100, "AcDbSymbolTable");
    o.integer(70, count);
  };
  auto recordHead = [&](const char* type, const std::string& owner, const char* subclass) {
    o.str(0, type);
    o.handle(o.newHandle());
    o.str(330, owner);
    o.str(100, "AcDbSymbolTableRecord");
    o.str(100, subclass);
  };
  tableStart("LTYPE", ltypeTable, 3);
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    recordHead("LTYPE", ltypeTable, "AcDbLinetypeTableRecord");
    o.str(2, name);
    o.integer(70, 0);
    o.str(3, name[0] == 'C' ? "Solid line" : "");
    o.integer(72, 65);
    o.integer(73, 0);
    o.num(40, 0.0);
  }
  o.str(0, "ENDTAB");
  tableStart("LAYER", layerTable, layerCount);
  for (int i = 0; i < layerCount; ++i) {
    recordHead("LAYER", layerTable, "AcDbLayerTableRecord");
    o.str(2, i == 0 ? std::string("0") : "Layer" + std::to_string(i));
    o.integer(70, 0);
    // Colours cycle through 1 to 7: layer 6 gets 7, and layer 7 starts again at 1.
    o.integer(62, 1 + i % 7);
    o.str(6, "Continuous");
  }
  o.str(0, "ENDTAB");
  tableStart("STYLE", styleTable, 1);
  recordHead("STYLE", styleTable, "AcDbTextStyleTableRecord");
  o.str(2, "Standard");
  o.integer(70, 0);
  o.num(40, 0.0);
  o.num(41, 1.0);
  o.num(50, 0.0);
  o.integer(71, 0);
  o.num(42, 2.5);
  o.str(3, "txt");
  o.str(4, "");
  o.str(0, "ENDTAB");
  tableStart("APPID", appidTable, 1);
  recordHead("APPID", appidTable, "AcDbRegAppTableRecord");
  o.str(2, "ACAD");
  o.integer(70, 0);
  o.str(0, "ENDTAB");
  tableStart("DIMSTYLE", dimstyleTable, 1);
  o.str(100, "AcDbDimStyleTable");
  o.str(0, "DIMSTYLE");
  // A DIMSTYLE record carries its handle in group 105 instead of 5, so recordHead cannot be used
  // here.
  o.str(105, o.newHandle());
  o.str(330, dimstyleTable);
  o.str(100, "AcDbSymbolTableRecord");
  o.str(100, "AcDbDimStyleTableRecord");
  o.str(2, "Standard");
  o.integer(70, 0);
  o.str(0, "ENDTAB");
  tableStart("BLOCK_RECORD", blockTable, 3);
  // These records take fixed handles instead of recordHead's counted ones, as blocks, entities and
  // layouts name them as owner or target.
  for (auto [name, h] : {std::pair{"*Model_Space", msRecord}, std::pair{"*Paper_Space", psRecord},
                         std::pair{"BOLT", boltRecord}}) {
    o.str(0, "BLOCK_RECORD");
    o.handle(h);
    o.str(330, blockTable);
    o.str(100, "AcDbSymbolTableRecord");
    o.str(100, "AcDbBlockTableRecord");
    o.str(2, name);
    // Points ahead to the LAYOUT object written in OBJECTS, which points back with its last group
    // 330. BOLT belongs to no layout and gets no such group.
    if (h == msRecord) o.str(340, modelLayout);
    if (h == psRecord) o.str(340, paperLayout);
  }
  o.str(0, "ENDTAB");
  o.str(0, "ENDSEC");

  o.str(0, "SECTION");
  o.str(2, "BLOCKS");
  // Writes a BLOCK and ENDBLK pair owned by its block record. The two space blocks stay empty here
  // because model space entities go into the ENTITIES section; only BOLT has content of its own.
  auto block = [&](const char* name, const std::string& owner, bool withContent) {
    o.str(0, "BLOCK");
    o.handle(o.newHandle());
    o.str(330, owner);
    o.str(100, "AcDbEntity");
    o.str(8, "0");
    o.str(100, "AcDbBlockBegin");
    o.str(2, name);
    o.integer(70, 0);
    o.point(10, 0, 0, 0);
    o.str(3, name);
    o.str(1, "");
    if (withContent) {
      entityHead(o, "CIRCLE", owner, "0", "AcDbCircle");
      o.point(10, 0, 0, 0);
      o.num(40, 2.0);
      entityHead(o, "LINE", owner, "0", "AcDbLine");
      o.point(10, -3, 0, 0);
      o.point(11, 3, 0, 0);
    }
    o.str(0, "ENDBLK");
    o.handle(o.newHandle());
    o.str(330, owner);
    o.str(100, "AcDbEntity");
    o.str(8, "0");
    o.str(100, "AcDbBlockEnd");
  };
  block("*Model_Space", msRecord, false);
  block("*Paper_Space", psRecord, false);
  block("BOLT", boltRecord, true);
  o.str(0, "ENDSEC");

  o.str(0, "SECTION");
  o.str(2, "ENTITIES");
  Lcg rnd;
  auto coord = [&] { return rnd.next() * 1000.0; };
  for (std::size_t i = 0; i < entityCount; ++i) {
    // Cycles through Layer1 to Layer15: i = 14 gives Layer15 and i = 15 gives Layer1 again. Layer
    // 0 is left to the block content.
    std::string layer = "Layer" + std::to_string(1 + i % (layerCount - 1));
    // Each run of 20 entities has the same mix: 6 lines, 2 circles, 2 arcs, 3 polylines, 2 texts,
    // 1 mtext, 1 insert, 2 points and 1 ellipse. With 300,000 entities that makes 90,000 lines.
    switch (i % 20) {
      case 0: case 1: case 2: case 3: case 4: case 5:
        entityHead(o, "LINE", msRecord, layer, "AcDbLine");
        o.point(10, coord(), coord(), 0);
        o.point(11, coord(), coord(), 0);
        break;
      case 6: case 7:
        entityHead(o, "CIRCLE", msRecord, layer, "AcDbCircle");
        o.point(10, coord(), coord(), 0);
        o.num(40, 1 + rnd.next() * 50);
        break;
      case 8: case 9:
        entityHead(o, "ARC", msRecord, layer, "AcDbCircle");
        o.point(10, coord(), coord(), 0);
        o.num(40, 1 + rnd.next() * 50);
        // Centre and radius belong to the circle part of an arc, the angles in degrees to this
        // second part. An end below the start is valid: the arc then passes through 0.
        o.str(100, "AcDbArc");
        o.num(50, rnd.next() * 360);
        o.num(51, rnd.next() * 360);
        break;
      case 10: case 11: case 12: {
        entityHead(o, "LWPOLYLINE", msRecord, layer, "AcDbPolyline");
        int n = 6;
        o.integer(90, n);
        // Bit 1 closes the polyline; of the remainders 10, 11 and 12 only 11 is odd, so one in
        // three is closed.
        o.integer(70, i % 2);
        for (int k = 0; k < n; ++k) {
          o.num(10, coord());
          o.num(20, coord());
          // A bulge follows the vertex whose segment it bends. Vertices 1 and 4 get one, so arcs
          // and straight segments are mixed.
          if (k % 3 == 1) o.num(42, 0.25);
        }
        break;
      }
      case 13: case 14:
        entityHead(o, "TEXT", msRecord, layer, "AcDbText");
        o.point(10, coord(), coord(), 0);
        o.num(40, 2.5);
        o.str(1, "Part " + std::to_string(i));
        o.str(7, "Standard");
        o.str(100, "AcDbText");
        break;
      case 15:
        entityHead(o, "MTEXT", msRecord, layer, "AcDbMText");
        o.point(10, coord(), coord(), 0);
        o.num(40, 3.5);
        o.num(41, 80.0);
        o.integer(71, 1);
        // Carries inline formatting for the reader to parse: a bold font, a Unicode escape for the
        // diameter-like letter and a paragraph break. Entity 35 reads "Drill", that letter and 5,
        // then "Depth 12" below.
        o.str(1, "{\\fArial|b1;Drill \\U+00D8" + std::to_string(i % 30) + "}\\PDepth 12");
        o.str(7, "Standard");
        break;
      case 16:
        entityHead(o, "INSERT", msRecord, layer, "AcDbBlockReference");
        o.str(2, "BOLT");
        o.point(10, coord(), coord(), 0);
        o.num(41, 1.5);
        o.num(42, 1.5);
        o.num(43, 1.0);
        o.num(50, rnd.next() * 360);
        break;
      case 17: case 18:
        entityHead(o, "POINT", msRecord, layer, "AcDbPoint");
        o.point(10, coord(), coord(), 0);
        break;
      // Reached only for remainder 19. Group 11 is the major axis relative to the centre, and the
      // parameters from 0 to two pi make a full ellipse.
      default:
        entityHead(o, "ELLIPSE", msRecord, layer, "AcDbEllipse");
        o.point(10, coord(), coord(), 0);
        o.point(11, 20, 5, 0);
        o.point(210, 0, 0, 1);
        o.num(40, 0.5);
        o.num(41, 0.0);
        o.num(42, 6.283185307179586);
        break;
    }
    ++stats.entities;
  }
  o.str(0, "ENDSEC");

  o.str(0, "SECTION");
  o.str(2, "OBJECTS");
  // The root dictionary leads to the layout dictionary, and that to the two layouts, so a reader
  // can find them by name.
  o.str(0, "DICTIONARY");
  o.handle(rootDict);
  o.str(330, "0");
  o.str(100, "AcDbDictionary");
  o.str(3, "ACAD_LAYOUT");
  o.str(350, layoutDict);
  o.str(0, "DICTIONARY");
  o.handle(layoutDict);
  o.str(330, rootDict);
  o.str(100, "AcDbDictionary");
  o.str(3, "Layout1");
  o.str(350, paperLayout);
  o.str(3, "Model");
  o.str(350, modelLayout);
  for (auto [name, h, rec, order] : {std::tuple{"Model", modelLayout, msRecord, 0},
                                     std::tuple{"Layout1", paperLayout, psRecord, 1}}) {
    o.str(0, "LAYOUT");
    o.handle(h);
    o.str(330, layoutDict);
    o.str(100, "AcDbPlotSettings");
    o.str(1, "");
    o.integer(70, 0);
    o.str(100, "AcDbLayout");
    o.str(1, name);
    o.integer(70, 1);
    o.integer(71, order);
    o.str(330, rec);
  }
  o.str(0, "ENDSEC");
  stats.bytes = o.finish();
  return stats;
}
