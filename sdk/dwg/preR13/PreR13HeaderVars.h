#pragma once
// The header variables of the releases R2.0 to R12 in file order, each with how it is
// stored and the DXF group that carries it; the reader and the R12 writer both walk it.

#include "sdk/dwg/preR13/PreR13Context.h"

namespace dwg::preR13 {

// How a variable is stored and how its DXF group carries it.
enum class HeaderVarKind {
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

struct HeaderVar {
  int above;         // present when the file's variable count is above this
  const char* name;  // DXF name, or null for bytes kept nowhere
  HeaderVarKind kind;
  int code;  // DXF group code, or the byte count (Text, Skip), or the table (Descriptor)
};

constexpr int tableCode(TableKind t) { return static_cast<int>(t); }

// In file order from 0x5E; every group has a fixed size, so the offsets are the same in
// every release that has the group.
inline constexpr HeaderVar kHeaderVars[] = {
    {0, "$INSBASE", HeaderVarKind::Point3, 10},
    {0, "$PLINEGEN", HeaderVarKind::Since1006, 70},  // before R10: a count of entity records
    {0, "$EXTMIN", HeaderVarKind::Point3, 10},
    {0, "$EXTMAX", HeaderVarKind::Point3, 10},
    {0, "$LIMMIN", HeaderVarKind::Point2, 10},
    {0, "$LIMMAX", HeaderVarKind::Point2, 10},
    {0, "$VIEWCTR", HeaderVarKind::Point3As2, 10},
    {0, "$VIEWSIZE", HeaderVarKind::Real, 40},
    {0, "$SNAPMODE", HeaderVarKind::Short, 70},
    {0, "$SNAPUNIT", HeaderVarKind::Point2, 10},
    {0, "$SNAPBASE", HeaderVarKind::Point2, 10},
    {0, "$SNAPANG", HeaderVarKind::Angle, 50},
    {0, "$SNAPSTYLE", HeaderVarKind::Short, 70},
    {0, "$SNAPISOPAIR", HeaderVarKind::Short, 70},
    {0, "$GRIDMODE", HeaderVarKind::Short, 70},
    {0, "$GRIDUNIT", HeaderVarKind::Point2, 10},
    {0, "$ORTHOMODE", HeaderVarKind::Short, 70},
    {0, "$REGENMODE", HeaderVarKind::Short, 70},
    {0, "$FILLMODE", HeaderVarKind::Short, 70},
    {0, "$QTEXTMODE", HeaderVarKind::Short, 70},
    {0, "$DRAGMODE", HeaderVarKind::Short, 70},
    {0, "$LTSCALE", HeaderVarKind::Real, 40},
    {0, "$TEXTSIZE", HeaderVarKind::Real, 40},
    {0, "$TRACEWID", HeaderVarKind::Real, 40},
    {0, "$CLAYER", HeaderVarKind::LayerIndex, 8},
    {0, nullptr, HeaderVarKind::Skip, 10},
    {0, "$PSLTSCALE", HeaderVarKind::Since1006, 70},
    {0, "$TREEDEPTH", HeaderVarKind::Since1006, 70},
    {0, nullptr, HeaderVarKind::Skip, 10},  // an unknown word and the display aspect ratio
    {0, "$LUNITS", HeaderVarKind::Short, 70},
    {0, "$LUPREC", HeaderVarKind::Short, 70},
    {0, "$AXISMODE", HeaderVarKind::Short, 70},
    {0, "$AXISUNIT", HeaderVarKind::Point2, 10},
    {0, "$SKETCHINC", HeaderVarKind::Real, 40},
    {0, "$FILLETRAD", HeaderVarKind::Real, 40},
    {0, "$AUNITS", HeaderVarKind::Short, 70},
    {0, "$AUPREC", HeaderVarKind::Short, 70},
    {0, "$TEXTSTYLE", HeaderVarKind::StyleIndex, 7},
    {0, "$OSMODE", HeaderVarKind::Short, 70},
    {0, "$ATTMODE", HeaderVarKind::Short, 70},
    {0, "$MENU", HeaderVarKind::Text, 15},
    {0, "$DIMSCALE", HeaderVarKind::Real, 40},
    {0, "$DIMASZ", HeaderVarKind::Real, 40},
    {0, "$DIMEXO", HeaderVarKind::Real, 40},
    {0, "$DIMDLI", HeaderVarKind::Real, 40},
    {0, "$DIMEXE", HeaderVarKind::Real, 40},
    {0, "$DIMTP", HeaderVarKind::Real, 40},
    {0, "$DIMTM", HeaderVarKind::Real, 40},
    {0, "$DIMTXT", HeaderVarKind::Real, 40},
    {0, "$DIMCEN", HeaderVarKind::Real, 40},
    {0, "$DIMTSZ", HeaderVarKind::Real, 40},
    {0, "$DIMTOL", HeaderVarKind::Char, 70},
    {0, "$DIMLIM", HeaderVarKind::Char, 70},
    {0, "$DIMTIH", HeaderVarKind::Char, 70},
    {0, "$DIMTOH", HeaderVarKind::Char, 70},
    {0, "$DIMSE1", HeaderVarKind::Char, 70},
    {0, "$DIMSE2", HeaderVarKind::Char, 70},
    {0, "$DIMTAD", HeaderVarKind::Char, 70},
    {74, "$LIMCHECK", HeaderVarKind::Char, 70},
    {74, nullptr, HeaderVarKind::Skip, 46},
    {74, "$ELEVATION", HeaderVarKind::Real, 40},
    {74, "$THICKNESS", HeaderVarKind::Real, 40},
    {74, nullptr, HeaderVarKind::Skip, 24 + 6 * 24 + 2},  // view direction, old view axes, a word
    {74, "$BLIPMODE", HeaderVarKind::Short, 70},
    {83, "$DIMZIN", HeaderVarKind::Char, 70},
    {83, "$DIMRND", HeaderVarKind::Real, 40},
    {83, "$DIMDLE", HeaderVarKind::Real, 40},
    {83, "$DIMBLK", HeaderVarKind::Text, 33},
    {83, nullptr, HeaderVarKind::Skip, 2},  // circle zoom percent
    {83, "$COORDS", HeaderVarKind::Short, 70},
    {83, "$CECOLOR", HeaderVarKind::Color, 62},
    {83, "$CELTYPE", HeaderVarKind::LtypeIndex, 6},
    {83, "$TDCREATE", HeaderVarKind::Date, 40},
    {83, "$TDUPDATE", HeaderVarKind::Date, 40},
    {83, "$TDINDWG", HeaderVarKind::Date, 40},
    {83, "$TDUSRTIMER", HeaderVarKind::Date, 40},
    {83, "$USRTIMER", HeaderVarKind::Short, 70},
    {83, "$FASTZOOM", HeaderVarKind::Short, 70},
    {83, "$SKPOLY", HeaderVarKind::Short, 70},
    {83, nullptr, HeaderVarKind::Skip, 14},
    {83, "$ANGBASE", HeaderVarKind::Angle, 50},
    {83, "$ANGDIR", HeaderVarKind::Short, 70},
    {101, "$PDMODE", HeaderVarKind::Short, 70},
    {101, "$PDSIZE", HeaderVarKind::Real, 40},
    {101, "$PLINEWID", HeaderVarKind::Real, 40},
    {104, "$USERI1", HeaderVarKind::Short, 70},
    {104, "$USERI2", HeaderVarKind::Short, 70},
    {104, "$USERI3", HeaderVarKind::Short, 70},
    {104, "$USERI4", HeaderVarKind::Short, 70},
    {104, "$USERI5", HeaderVarKind::Short, 70},
    {104, "$USERR1", HeaderVarKind::Real, 40},
    {104, "$USERR2", HeaderVarKind::Real, 40},
    {104, "$USERR3", HeaderVarKind::Real, 40},
    {104, "$USERR4", HeaderVarKind::Real, 40},
    {104, "$USERR5", HeaderVarKind::Real, 40},
    {114, "$DIMALT", HeaderVarKind::Char, 70},
    {114, "$DIMALTD", HeaderVarKind::Char, 70},
    {114, "$DIMASO", HeaderVarKind::Char, 70},
    {114, "$DIMSHO", HeaderVarKind::Char, 70},
    {114, "$DIMPOST", HeaderVarKind::Text, 16},
    {114, "$DIMAPOST", HeaderVarKind::Text, 16},
    {120, "$DIMALTF", HeaderVarKind::Real, 40},
    {120, "$DIMLFAC", HeaderVarKind::Real, 40},
    {122, "$SPLINESEGS", HeaderVarKind::Short, 70},
    {122, "$SPLFRAME", HeaderVarKind::Short, 70},
    {122, "$ATTREQ", HeaderVarKind::Short, 70},
    {122, "$ATTDIA", HeaderVarKind::Short, 70},
    {122, "$CHAMFERA", HeaderVarKind::Real, 40},
    {122, "$CHAMFERB", HeaderVarKind::Real, 40},
    {122, "$MIRRTEXT", HeaderVarKind::Short, 70},
    {129, nullptr, HeaderVarKind::Descriptor, tableCode(TableKind::Ucs)},
    {129, "$DWGCODEPAGE", HeaderVarKind::CodePage, 3},
    {129, "$UCSORG", HeaderVarKind::Point3, 10},
    {129, "$UCSXDIR", HeaderVarKind::Point3, 10},
    {129, "$UCSYDIR", HeaderVarKind::Point3, 10},
    {129, nullptr, HeaderVarKind::Skip,
     24 + 4 * 8 + 2},  // the view: target, lens, twist, clips, mode
    {129, "$DIMTOFL", HeaderVarKind::Char, 70},
    {129, "$DIMBLK1", HeaderVarKind::Text, 33},
    {129, "$DIMBLK2", HeaderVarKind::Text, 33},
    {129, "$DIMSAH", HeaderVarKind::Char, 70},
    {129, "$DIMTIX", HeaderVarKind::Char, 70},
    {129, "$DIMSOXD", HeaderVarKind::Char, 70},
    {129, "$DIMTVP", HeaderVarKind::Real, 40},
    {129, nullptr, HeaderVarKind::Skip, 33},
    {129, "$HANDLING", HeaderVarKind::Short, 70},
    {129, "$HANDSEED", HeaderVarKind::HandleBE, 5},
    {129, "$SURFU", HeaderVarKind::Short, 70},
    {129, "$SURFV", HeaderVarKind::Short, 70},
    {129, "$SURFTYPE", HeaderVarKind::Short, 70},
    {129, "$SURFTAB1", HeaderVarKind::Short, 70},
    {129, "$SURFTAB2", HeaderVarKind::Short, 70},
    {129, nullptr, HeaderVarKind::Descriptor, tableCode(TableKind::Vport)},
    {129, "$FLATLAND", HeaderVarKind::Short, 70},
    {129, "$SPLINETYPE", HeaderVarKind::Short, 70},
    {129, "$UCSICON", HeaderVarKind::Short, 70},
    {129, "$UCSNAME", HeaderVarKind::UcsIndex, 2},
    {158, nullptr, HeaderVarKind::Descriptor, tableCode(TableKind::Appid)},
    {158, "$WORLDVIEW", HeaderVarKind::Short, 70},
    {160, nullptr, HeaderVarKind::Skip, 4},
    {160, nullptr, HeaderVarKind::Descriptor, tableCode(TableKind::DimStyle)},
    {160, "$DIMSTYLE", HeaderVarKind::DimStyleIndex, 2},
    {160, nullptr, HeaderVarKind::Skip, 3},
    {160, "$DIMCLRD", HeaderVarKind::Short, 70},
    {160, "$DIMCLRE", HeaderVarKind::Short, 70},
    {160, "$DIMCLRT", HeaderVarKind::Short, 70},
    {160, "$SHADEDGE", HeaderVarKind::Short, 70},
    {160, "$SHADEDIF", HeaderVarKind::Short, 70},
    {160, nullptr, HeaderVarKind::Skip, 2},
    {160, "$UNITMODE", HeaderVarKind::Short, 70},
    {160, nullptr, HeaderVarKind::Skip, 4 * 8 + 4 * 32},  // unit conversion data
    {160, "$DIMTFAC", HeaderVarKind::Real, 40},
    {160, "$PUCSORG", HeaderVarKind::Point3, 10},
    {160, "$PUCSXDIR", HeaderVarKind::Point3, 10},
    {160, "$PUCSYDIR", HeaderVarKind::Point3, 10},
    {160, "$PUCSNAME", HeaderVarKind::UcsIndex, 2},
    {160, "$TILEMODE", HeaderVarKind::Short, 70},
    {160, "$PLIMCHECK", HeaderVarKind::Short, 70},
    {160, nullptr, HeaderVarKind::Skip, 2},
    {160, "$PEXTMIN", HeaderVarKind::Point3, 10},
    {160, "$PEXTMAX", HeaderVarKind::Point3, 10},
    {160, "$PLIMMIN", HeaderVarKind::Point2, 10},
    {160, "$PLIMMAX", HeaderVarKind::Point2, 10},
    {160, "$PINSBASE", HeaderVarKind::Point3, 10},
    {160, nullptr, HeaderVarKind::Descriptor, tableCode(TableKind::Vx)},
    {160, "$MAXACTVP", HeaderVarKind::Short, 70},
    {160, "$DIMGAP", HeaderVarKind::Real, 40},
    {160, "$PELEVATION", HeaderVarKind::Real, 40},
    {204, "$VISRETAIN", HeaderVarKind::Short, 70},
};

constexpr std::size_t kHeaderVarsStart = 0x5E;

}  // namespace dwg::preR13
