#include "sdk/dwg/preR13/PreR13Header.h"

#include <cstring>

#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/preR13/PreR13Sentinels.h"
#include "sdk/rx/OdCodePage.h"

namespace dwg::preR13 {

namespace {

// How a variable is stored and how its DXF group carries it.
enum class Kind {
  Point3,      // 3RD -> code, +10, +20
  Point3As2,   // 3RD, DXF keeps x and y
  Point2,      // 2RD
  Real,        // RD
  Angle,       // RD radians -> degrees
  Short,       // RS
  Char,        // RC
  Text,        // TF n
  LayerIndex,  // RS index -> name
  StyleIndex,
  UcsIndex,
  DimStyleIndex,
  LtypeIndex,  // RS index, or the BYLAYER / BYBLOCK codes
  Color,       // RS: 256 BYLAYER, 0 BYBLOCK
  Date,        // RL day, RL milliseconds -> day + fraction
  HandleBE,    // 8 bytes big-endian -> hex
  CodePage,    // RS drawing code page number
  Descriptor,  // a table descriptor (10 bytes)
  Skip,        // bytes of unknown meaning
  Since1006,   // RS that names a variable only from AC1006 on
};

struct Var {
  int above;         // present when the file's variable count is above this
  const char* name;  // DXF name, or null for bytes kept nowhere
  Kind kind;
  int code;  // DXF group code, or the byte count (Text, Skip), or the table (Descriptor)
};

constexpr int T(TableKind t) { return static_cast<int>(t); }

// In file order from 0x5E; every group has a fixed size, so the offsets are the same in
// every release that has the group.
constexpr Var kVars[] = {
    {0, "$INSBASE", Kind::Point3, 10},
    {0, "$PLINEGEN", Kind::Since1006, 70},  // before R10: a count of entity records
    {0, "$EXTMIN", Kind::Point3, 10},
    {0, "$EXTMAX", Kind::Point3, 10},
    {0, "$LIMMIN", Kind::Point2, 10},
    {0, "$LIMMAX", Kind::Point2, 10},
    {0, "$VIEWCTR", Kind::Point3As2, 10},
    {0, "$VIEWSIZE", Kind::Real, 40},
    {0, "$SNAPMODE", Kind::Short, 70},
    {0, "$SNAPUNIT", Kind::Point2, 10},
    {0, "$SNAPBASE", Kind::Point2, 10},
    {0, "$SNAPANG", Kind::Angle, 50},
    {0, "$SNAPSTYLE", Kind::Short, 70},
    {0, "$SNAPISOPAIR", Kind::Short, 70},
    {0, "$GRIDMODE", Kind::Short, 70},
    {0, "$GRIDUNIT", Kind::Point2, 10},
    {0, "$ORTHOMODE", Kind::Short, 70},
    {0, "$REGENMODE", Kind::Short, 70},
    {0, "$FILLMODE", Kind::Short, 70},
    {0, "$QTEXTMODE", Kind::Short, 70},
    {0, "$DRAGMODE", Kind::Short, 70},
    {0, "$LTSCALE", Kind::Real, 40},
    {0, "$TEXTSIZE", Kind::Real, 40},
    {0, "$TRACEWID", Kind::Real, 40},
    {0, "$CLAYER", Kind::LayerIndex, 8},
    {0, nullptr, Kind::Skip, 10},
    {0, "$PSLTSCALE", Kind::Since1006, 70},
    {0, "$TREEDEPTH", Kind::Since1006, 70},
    {0, nullptr, Kind::Skip, 10},  // an unknown word and the display aspect ratio
    {0, "$LUNITS", Kind::Short, 70},
    {0, "$LUPREC", Kind::Short, 70},
    {0, "$AXISMODE", Kind::Short, 70},
    {0, "$AXISUNIT", Kind::Point2, 10},
    {0, "$SKETCHINC", Kind::Real, 40},
    {0, "$FILLETRAD", Kind::Real, 40},
    {0, "$AUNITS", Kind::Short, 70},
    {0, "$AUPREC", Kind::Short, 70},
    {0, "$TEXTSTYLE", Kind::StyleIndex, 7},
    {0, "$OSMODE", Kind::Short, 70},
    {0, "$ATTMODE", Kind::Short, 70},
    {0, "$MENU", Kind::Text, 15},
    {0, "$DIMSCALE", Kind::Real, 40},
    {0, "$DIMASZ", Kind::Real, 40},
    {0, "$DIMEXO", Kind::Real, 40},
    {0, "$DIMDLI", Kind::Real, 40},
    {0, "$DIMEXE", Kind::Real, 40},
    {0, "$DIMTP", Kind::Real, 40},
    {0, "$DIMTM", Kind::Real, 40},
    {0, "$DIMTXT", Kind::Real, 40},
    {0, "$DIMCEN", Kind::Real, 40},
    {0, "$DIMTSZ", Kind::Real, 40},
    {0, "$DIMTOL", Kind::Char, 70},
    {0, "$DIMLIM", Kind::Char, 70},
    {0, "$DIMTIH", Kind::Char, 70},
    {0, "$DIMTOH", Kind::Char, 70},
    {0, "$DIMSE1", Kind::Char, 70},
    {0, "$DIMSE2", Kind::Char, 70},
    {0, "$DIMTAD", Kind::Char, 70},
    {74, "$LIMCHECK", Kind::Char, 70},
    {74, nullptr, Kind::Skip, 46},
    {74, "$ELEVATION", Kind::Real, 40},
    {74, "$THICKNESS", Kind::Real, 40},
    {74, nullptr, Kind::Skip, 24 + 6 * 24 + 2},  // view direction, old view axes, a word
    {74, "$BLIPMODE", Kind::Short, 70},
    {83, "$DIMZIN", Kind::Char, 70},
    {83, "$DIMRND", Kind::Real, 40},
    {83, "$DIMDLE", Kind::Real, 40},
    {83, "$DIMBLK", Kind::Text, 33},
    {83, nullptr, Kind::Skip, 2},  // circle zoom percent
    {83, "$COORDS", Kind::Short, 70},
    {83, "$CECOLOR", Kind::Color, 62},
    {83, "$CELTYPE", Kind::LtypeIndex, 6},
    {83, "$TDCREATE", Kind::Date, 40},
    {83, "$TDUPDATE", Kind::Date, 40},
    {83, "$TDINDWG", Kind::Date, 40},
    {83, "$TDUSRTIMER", Kind::Date, 40},
    {83, "$USRTIMER", Kind::Short, 70},
    {83, "$FASTZOOM", Kind::Short, 70},
    {83, "$SKPOLY", Kind::Short, 70},
    {83, nullptr, Kind::Skip, 14},
    {83, "$ANGBASE", Kind::Angle, 50},
    {83, "$ANGDIR", Kind::Short, 70},
    {101, "$PDMODE", Kind::Short, 70},
    {101, "$PDSIZE", Kind::Real, 40},
    {101, "$PLINEWID", Kind::Real, 40},
    {104, "$USERI1", Kind::Short, 70},
    {104, "$USERI2", Kind::Short, 70},
    {104, "$USERI3", Kind::Short, 70},
    {104, "$USERI4", Kind::Short, 70},
    {104, "$USERI5", Kind::Short, 70},
    {104, "$USERR1", Kind::Real, 40},
    {104, "$USERR2", Kind::Real, 40},
    {104, "$USERR3", Kind::Real, 40},
    {104, "$USERR4", Kind::Real, 40},
    {104, "$USERR5", Kind::Real, 40},
    {114, "$DIMALT", Kind::Char, 70},
    {114, "$DIMALTD", Kind::Char, 70},
    {114, "$DIMASO", Kind::Char, 70},
    {114, "$DIMSHO", Kind::Char, 70},
    {114, "$DIMPOST", Kind::Text, 16},
    {114, "$DIMAPOST", Kind::Text, 16},
    {120, "$DIMALTF", Kind::Real, 40},
    {120, "$DIMLFAC", Kind::Real, 40},
    {122, "$SPLINESEGS", Kind::Short, 70},
    {122, "$SPLFRAME", Kind::Short, 70},
    {122, "$ATTREQ", Kind::Short, 70},
    {122, "$ATTDIA", Kind::Short, 70},
    {122, "$CHAMFERA", Kind::Real, 40},
    {122, "$CHAMFERB", Kind::Real, 40},
    {122, "$MIRRTEXT", Kind::Short, 70},
    {129, nullptr, Kind::Descriptor, T(TableKind::Ucs)},
    {129, "$DWGCODEPAGE", Kind::CodePage, 3},
    {129, "$UCSORG", Kind::Point3, 10},
    {129, "$UCSXDIR", Kind::Point3, 10},
    {129, "$UCSYDIR", Kind::Point3, 10},
    {129, nullptr, Kind::Skip, 24 + 4 * 8 + 2},  // the view: target, lens, twist, clips, mode
    {129, "$DIMTOFL", Kind::Char, 70},
    {129, "$DIMBLK1", Kind::Text, 33},
    {129, "$DIMBLK2", Kind::Text, 33},
    {129, "$DIMSAH", Kind::Char, 70},
    {129, "$DIMTIX", Kind::Char, 70},
    {129, "$DIMSOXD", Kind::Char, 70},
    {129, "$DIMTVP", Kind::Real, 40},
    {129, nullptr, Kind::Skip, 33},
    {129, "$HANDLING", Kind::Short, 70},
    {129, "$HANDSEED", Kind::HandleBE, 5},
    {129, "$SURFU", Kind::Short, 70},
    {129, "$SURFV", Kind::Short, 70},
    {129, "$SURFTYPE", Kind::Short, 70},
    {129, "$SURFTAB1", Kind::Short, 70},
    {129, "$SURFTAB2", Kind::Short, 70},
    {129, nullptr, Kind::Descriptor, T(TableKind::Vport)},
    {129, "$FLATLAND", Kind::Short, 70},
    {129, "$SPLINETYPE", Kind::Short, 70},
    {129, "$UCSICON", Kind::Short, 70},
    {129, "$UCSNAME", Kind::UcsIndex, 2},
    {158, nullptr, Kind::Descriptor, T(TableKind::Appid)},
    {158, "$WORLDVIEW", Kind::Short, 70},
    {160, nullptr, Kind::Skip, 4},
    {160, nullptr, Kind::Descriptor, T(TableKind::DimStyle)},
    {160, "$DIMSTYLE", Kind::DimStyleIndex, 2},
    {160, nullptr, Kind::Skip, 3},
    {160, "$DIMCLRD", Kind::Short, 70},
    {160, "$DIMCLRE", Kind::Short, 70},
    {160, "$DIMCLRT", Kind::Short, 70},
    {160, "$SHADEDGE", Kind::Short, 70},
    {160, "$SHADEDIF", Kind::Short, 70},
    {160, nullptr, Kind::Skip, 2},
    {160, "$UNITMODE", Kind::Short, 70},
    {160, nullptr, Kind::Skip, 4 * 8 + 4 * 32},  // unit conversion data
    {160, "$DIMTFAC", Kind::Real, 40},
    {160, "$PUCSORG", Kind::Point3, 10},
    {160, "$PUCSXDIR", Kind::Point3, 10},
    {160, "$PUCSYDIR", Kind::Point3, 10},
    {160, "$PUCSNAME", Kind::UcsIndex, 2},
    {160, "$TILEMODE", Kind::Short, 70},
    {160, "$PLIMCHECK", Kind::Short, 70},
    {160, nullptr, Kind::Skip, 2},
    {160, "$PEXTMIN", Kind::Point3, 10},
    {160, "$PEXTMAX", Kind::Point3, 10},
    {160, "$PLIMMIN", Kind::Point2, 10},
    {160, "$PLIMMAX", Kind::Point2, 10},
    {160, "$PINSBASE", Kind::Point3, 10},
    {160, nullptr, Kind::Descriptor, T(TableKind::Vx)},
    {160, "$MAXACTVP", Kind::Short, 70},
    {160, "$DIMGAP", Kind::Real, 40},
    {160, "$PELEVATION", Kind::Real, 40},
    {204, "$VISRETAIN", Kind::Short, 70},
};

TableDescriptor readDescriptor(Bytes& b) {
  TableDescriptor d;
  d.itemSize = b.rsu();
  d.count = b.rsu();
  b.rsu();  // flags of unknown meaning
  d.address = b.rl();
  d.present = !b.failed();
  return d;
}

// A table index the header names, as the entry's name; left out when it names nothing.
void indexedName(Reading& r, TableKind t, const Var& v, int index) {
  if (index == -1) return;
  const TableEntry* e = r.entry(t, index);
  if (!e) {
    r.quietFix("header variable " + std::string(v.name),
               "names table entry " + std::to_string(index) + ", which does not exist",
               "standard entry");
    return;
  }
  r.header.text(9, v.name);
  r.header.text(v.code, e->name);
}

// Walks the variables; with `emit` they are written as DXF groups, else only the layout
// values they hold (embedded descriptors, TILEMODE, HANDLING) are taken.
void walkVariables(Reading& r, Bytes& b, bool emit) {
  DxfGroupStream& out = r.header;
  for (const Var& v : kVars) {
    if (r.layout.headerVarCount <= v.above) break;
    auto head = [&] { out.text(9, v.name); };
    switch (v.kind) {
      case Kind::Point3:
      case Kind::Point3As2: {
        Point3 p = b.rd3();
        if (emit) head(), out.point(v.code, p, v.kind == Kind::Point3);
        break;
      }
      case Kind::Point2: {
        Point3 p = b.rd2();
        if (emit) head(), out.point(v.code, p, false);
        break;
      }
      case Kind::Real: {
        double d = b.rd();
        if (emit) head(), out.real(v.code, d);
        break;
      }
      case Kind::Angle: {
        double d = b.rd();
        if (emit) head(), out.angle(v.code, d);
        break;
      }
      case Kind::Short:
      case Kind::Since1006: {
        int s = b.rs();
        if (v.kind == Kind::Since1006 && r.before(Release::AC1006)) break;
        if (std::strcmp(v.name, "$TILEMODE") == 0) r.layout.tileMode = s != 0;
        if (std::strcmp(v.name, "$HANDLING") == 0) r.layout.handles = s != 0;
        if (emit) head(), out.integer(v.code, s);
        break;
      }
      case Kind::Char: {
        int c = b.rc();
        if (emit) head(), out.integer(v.code, c);
        break;
      }
      case Kind::Text: {
        std::string s = b.tf(static_cast<std::size_t>(v.code));
        if (emit) head(), out.text(1, s);
        break;
      }
      case Kind::LayerIndex:
      case Kind::StyleIndex:
      case Kind::UcsIndex:
      case Kind::DimStyleIndex: {
        int i = b.rs();
        if (!emit) break;
        TableKind t = v.kind == Kind::LayerIndex   ? TableKind::Layer
                      : v.kind == Kind::StyleIndex ? TableKind::Style
                      : v.kind == Kind::UcsIndex   ? TableKind::Ucs
                                                   : TableKind::DimStyle;
        indexedName(r, t, v, i);
        break;
      }
      case Kind::LtypeIndex: {
        int i = b.rs();
        if (!emit) break;
        bool byLayer = r.since(Release::AC1009) ? i == 0x7FFF : i == 256;
        bool byBlock = r.since(Release::AC1009) ? i == 0x7FFE : i == 255;
        // BYLAYER is what a drawing without the variable gets.
        if (byBlock) {
          head();
          out.text(v.code, "BYBLOCK");
        } else if (!byLayer) {
          indexedName(r, TableKind::Ltype, v, i);
        }
        break;
      }
      case Kind::Color: {
        int c = b.rs();
        if (emit) head(), out.integer(v.code, c);
        break;
      }
      case Kind::Date: {
        double day = static_cast<double>(b.rl());
        double ms = static_cast<double>(b.rl());
        if (emit) head(), out.real(v.code, day + ms / 86400000.0);
        break;
      }
      case Kind::HandleBE: {
        std::uint64_t h = b.handleBE(8);
        if (emit && r.layout.handles) head(), out.hexHandle(v.code, h);
        break;
      }
      case Kind::CodePage: {
        int n = b.rs();
        if (!emit || n == 0) break;
        OdCodePageId cp = odCodePageFromDwgNumber(n);
        if (const char* name = cp != CP_UNDEFINED ? odCodePageName(cp) : nullptr)
          head(), out.text(v.code, name);
        break;
      }
      case Kind::Descriptor: {
        TableDescriptor d = readDescriptor(b);
        if (!emit) r.layout.tables[static_cast<std::size_t>(v.code)] = d;
        break;
      }
      case Kind::Skip:
        b.skip(static_cast<std::size_t>(v.code));
        break;
    }
  }
}

constexpr std::size_t kVarsStart = 0x5E;

}  // namespace

bool readFileLayout(Reading& r) {
  FileLayout& l = r.layout;
  if (r.size < kVarsStart) {
    r.damage("file header",
             "the file ends inside its header (" + std::to_string(r.size) + " bytes)",
             "nothing read");
    return false;
  }
  Bytes b(r.data, r.size);
  b.seek(0x11);
  l.headerVarCount = b.rsu();
  b.seek(0x14);
  l.entitiesStart = b.rl();
  l.entitiesEnd = b.rl();
  l.blocksStart = b.rl();
  l.blocksSize = b.rl() & 0x00FFFFFF;
  l.extrasStart = b.rl();
  l.extrasSize = b.rl() & 0x00FFFFFF;
  for (TableKind t :
       {TableKind::Block, TableKind::Layer, TableKind::Style, TableKind::Ltype, TableKind::View})
    l.tables[static_cast<std::size_t>(t)] = readDescriptor(b);

  b.seek(kVarsStart);
  walkVariables(r, b, false);
  l.varsEnd = b.pos();
  if (b.failed()) {
    r.damage("header variables", "the file ends inside them", "header defaults");
    return false;
  }
  // Without a place for the entities there is no drawing to recover.
  if (l.entitiesStart < l.varsEnd || l.entitiesStart > r.size) {
    r.damage("file header",
             "entities start at " + hexOffset(l.entitiesStart) + ", outside the file",
             "nothing read");
    return false;
  }
  if (r.since(Release::AC1009)) {
    Bytes crc(r.data, r.size);
    crc.seek(l.varsEnd);
    std::uint16_t stored = crc.rsu();
    if (crc.failed() || stored != dwgCrc16(kDwgCrc16Seed, r.data, l.varsEnd))
      r.damage("file header", "CRC mismatch", "header read as stored");
    if (!sentinelAt(r, l.varsEnd + 2, Sentinel::EntitiesBegin))
      r.damage("entities section", "begin sentinel missing at " + hexOffset(l.varsEnd + 2),
               "section read by its address");
  }
  return true;
}

void writeHeaderVariables(Reading& r) {
  DxfGroupStream& out = r.header;
  out.text(0, "SECTION");
  out.text(2, "HEADER");
  out.text(9, "$ACADVER");
  out.text(1, magicOf(r.layout.release));
  Bytes b(r.data, r.size);
  b.seek(kVarsStart);
  walkVariables(r, b, true);
  out.text(0, "ENDSEC");
}

}  // namespace dwg::preR13
