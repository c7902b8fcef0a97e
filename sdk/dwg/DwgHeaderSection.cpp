// The header variables section: one table describes every variable in file
// order with its code, the releases that store it and the default a writer
// gives it; the reader walks it to read, the writer to write.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/DwgSectionFrame.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/dwg/objects/DwgValues.h"
#include "sdk/dwg/write/DwgWriteBytes.h"
#include "sdk/rx/OdCodePage.h"

namespace dwg {

namespace {

enum class Code : std::uint8_t {
  B,
  BS,
  BL,
  BLL,
  BD,
  RC,
  T,
  H,                // handle stream (2007+), inline before
  HandSeed,         // a handle that stays in the data stream
  PlotStyleHandle,  // H present only when $CEPSNTYPE is 3
  CMC,
  Time,  // TIMEBLL, stored as a Julian day number
  P2RD,
  P3BD,
};

using V = DwgVersion;

struct VarDesc {
  const char* name;  // DXF name, or an upper-case name for a value without one
  Code code;
  V from;
  V to;
  // What the writer stores when the variables it is given lack this one.
  double defaultValue = 0.0;
  const char16_t* defaultText = u"";
  // Written (as its default) but never read: some writers leave it out, and the
  // reader has no way to tell its bits from the end padding.
  bool writeOnly = false;
};

constexpr V kFirst = V::R13;
constexpr V kLast = V::R2018;

// The variables in file order.
constexpr VarDesc kHeaderVars[] = {
    {"$REQUIREDVERSIONS", Code::BLL, V::R2013, kLast},
    {"UNIT_RATIO_1", Code::BD, kFirst, kLast, 412148564080.0},
    {"UNIT_RATIO_2", Code::BD, kFirst, kLast, 1.0},
    {"UNIT_RATIO_3", Code::BD, kFirst, kLast, 1.0},
    {"UNIT_RATIO_4", Code::BD, kFirst, kLast, 1.0},
    {"UNIT_NAME_1", Code::T, kFirst, kLast, 0.0, u"m"},
    {"UNIT_NAME_2", Code::T, kFirst, kLast},
    {"UNIT_NAME_3", Code::T, kFirst, kLast},
    {"UNIT_NAME_4", Code::T, kFirst, kLast},
    {"UNKNOWN_BL_1", Code::BL, kFirst, kLast, 24},
    {"UNKNOWN_BL_2", Code::BL, kFirst, kLast},
    {"UNKNOWN_BS_1", Code::BS, kFirst, V::R14},
    {"VX_CURRENT", Code::H, kFirst, V::R2000},  // current viewport entity header
    {"$DIMASO", Code::B, kFirst, kLast},
    {"$DIMSHO", Code::B, kFirst, kLast},
    {"$DIMSAV", Code::B, kFirst, V::R14},
    {"$PLINEGEN", Code::B, kFirst, kLast},
    {"$ORTHOMODE", Code::B, kFirst, kLast},
    {"$REGENMODE", Code::B, kFirst, kLast, 1},
    {"$FILLMODE", Code::B, kFirst, kLast, 1},
    {"$QTEXTMODE", Code::B, kFirst, kLast},
    {"$PSLTSCALE", Code::B, kFirst, kLast, 1},
    {"$LIMCHECK", Code::B, kFirst, kLast},
    {"$BLIPMODE", Code::B, kFirst, V::R14},
    {"UNKNOWN_B_1", Code::B, V::R2004, kLast},
    {"$USRTIMER", Code::B, kFirst, kLast},
    {"$SKPOLY", Code::B, kFirst, kLast},
    {"$ANGDIR", Code::B, kFirst, kLast},
    {"$SPLFRAME", Code::B, kFirst, kLast, 0},
    {"$ATTREQ", Code::B, kFirst, V::R14},
    {"$ATTDIA", Code::B, kFirst, V::R14},
    {"$MIRRTEXT", Code::B, kFirst, kLast},
    {"$WORLDVIEW", Code::B, kFirst, kLast},
    {"WIREFRAME", Code::B, kFirst, V::R14},
    {"$TILEMODE", Code::B, kFirst, kLast, 1},
    {"$PLIMCHECK", Code::B, kFirst, kLast},
    {"$VISRETAIN", Code::B, kFirst, kLast, 1},
    {"$DELOBJ", Code::B, kFirst, V::R14},
    {"$DISPSILH", Code::B, kFirst, kLast, 0},
    {"$PELLIPSE", Code::B, kFirst, kLast},
    {"$PROXYGRAPHICS", Code::BS, kFirst, kLast, 1},
    {"$DRAGMODE", Code::BS, kFirst, V::R14},
    {"$TREEDEPTH", Code::BS, kFirst, kLast, 3020},
    {"$LUNITS", Code::BS, kFirst, kLast, 2},
    {"$LUPREC", Code::BS, kFirst, kLast, 4},
    {"$AUNITS", Code::BS, kFirst, kLast},
    {"$AUPREC", Code::BS, kFirst, kLast, 0},
    {"$OSMODE", Code::BS, kFirst, V::R14},
    {"$ATTMODE", Code::BS, kFirst, kLast, 1},
    {"$COORDS", Code::BS, kFirst, V::R14},
    {"$PDMODE", Code::BS, kFirst, kLast},
    {"$PICKSTYLE", Code::BS, kFirst, V::R14},
    {"UNKNOWN_BL_3", Code::BL, V::R2004, kLast},
    {"UNKNOWN_BL_4", Code::BL, V::R2004, kLast},
    {"UNKNOWN_BL_5", Code::BL, V::R2004, kLast},
    {"$USERI1", Code::BS, kFirst, kLast},
    {"$USERI2", Code::BS, kFirst, kLast},
    {"$USERI3", Code::BS, kFirst, kLast},
    {"$USERI4", Code::BS, kFirst, kLast},
    {"$USERI5", Code::BS, kFirst, kLast},
    {"$SPLINESEGS", Code::BS, kFirst, kLast, 8},
    {"$SURFU", Code::BS, kFirst, kLast, 6},
    {"$SURFV", Code::BS, kFirst, kLast, 6},
    {"$SURFTYPE", Code::BS, kFirst, kLast, 6},
    {"$SURFTAB1", Code::BS, kFirst, kLast, 6},
    {"$SURFTAB2", Code::BS, kFirst, kLast, 6},
    {"$SPLINETYPE", Code::BS, kFirst, kLast, 6},
    {"$SHADEDGE", Code::BS, kFirst, kLast, 3},
    {"$SHADEDIF", Code::BS, kFirst, kLast, 70},
    {"$UNITMODE", Code::BS, kFirst, kLast},
    {"$MAXACTVP", Code::BS, kFirst, kLast, 64},
    {"$ISOLINES", Code::BS, kFirst, kLast, 4},
    {"$CMLJUST", Code::BS, kFirst, kLast},
    {"$TEXTQLTY", Code::BS, kFirst, kLast, 50},
    {"$LTSCALE", Code::BD, kFirst, kLast, 1.0},
    {"$TEXTSIZE", Code::BD, kFirst, kLast, 0.2},
    {"$TRACEWID", Code::BD, kFirst, kLast},
    {"$SKETCHINC", Code::BD, kFirst, kLast},
    {"$FILLETRAD", Code::BD, kFirst, kLast},
    {"$THICKNESS", Code::BD, kFirst, kLast},
    {"$ANGBASE", Code::BD, kFirst, kLast},
    {"$PDSIZE", Code::BD, kFirst, kLast},
    {"$PLINEWID", Code::BD, kFirst, kLast},
    {"$USERR1", Code::BD, kFirst, kLast},
    {"$USERR2", Code::BD, kFirst, kLast},
    {"$USERR3", Code::BD, kFirst, kLast},
    {"$USERR4", Code::BD, kFirst, kLast},
    {"$USERR5", Code::BD, kFirst, kLast},
    {"$CHAMFERA", Code::BD, kFirst, kLast},
    {"$CHAMFERB", Code::BD, kFirst, kLast},
    {"$CHAMFERC", Code::BD, kFirst, kLast},
    {"$CHAMFERD", Code::BD, kFirst, kLast},
    {"$FACETRES", Code::BD, kFirst, kLast, 0.5},
    {"$CMLSCALE", Code::BD, kFirst, kLast, 1.0},
    {"$CELTSCALE", Code::BD, kFirst, kLast, 1.0},
    {"$MENU", Code::T, kFirst, kLast},
    {"$TDUCREATE", Code::Time, kFirst, kLast},
    {"$TDUUPDATE", Code::Time, kFirst, kLast},
    {"UNKNOWN_BL_6", Code::BL, V::R2004, kLast},
    {"UNKNOWN_BL_7", Code::BL, V::R2004, kLast},
    {"UNKNOWN_BL_8", Code::BL, V::R2004, kLast},
    {"$TDINDWG", Code::Time, kFirst, kLast},
    {"$TDUSRTIMER", Code::Time, kFirst, kLast},
    {"$CECOLOR", Code::CMC, kFirst, kLast, 256},
    {"$HANDSEED", Code::HandSeed, kFirst, kLast},
    {"$CLAYER", Code::H, kFirst, kLast},
    {"$TEXTSTYLE", Code::H, kFirst, kLast},
    {"$CELTYPE", Code::H, kFirst, kLast},
    {"$CMATERIAL", Code::H, V::R2007, kLast},
    {"$DIMSTYLE", Code::H, kFirst, kLast},
    {"$CMLSTYLE", Code::H, kFirst, kLast},
    {"$PSVPSCALE", Code::BD, V::R2000, kLast, 0.0},
    {"$PINSBASE", Code::P3BD, kFirst, kLast},
    {"$PEXTMIN", Code::P3BD, kFirst, kLast},
    {"$PEXTMAX", Code::P3BD, kFirst, kLast},
    {"$PLIMMIN", Code::P2RD, kFirst, kLast},
    {"$PLIMMAX", Code::P2RD, kFirst, kLast},
    {"$PELEVATION", Code::BD, kFirst, kLast},
    {"$PUCSORG", Code::P3BD, kFirst, kLast},
    {"$PUCSXDIR", Code::P3BD, kFirst, kLast},
    {"$PUCSYDIR", Code::P3BD, kFirst, kLast},
    {"$PUCSNAME", Code::H, kFirst, kLast},
    {"$PUCSORTHOREF", Code::H, V::R2000, kLast},
    {"$PUCSORTHOVIEW", Code::BS, V::R2000, kLast},
    {"$PUCSBASE", Code::H, V::R2000, kLast},
    {"$PUCSORGTOP", Code::P3BD, V::R2000, kLast},
    {"$PUCSORGBOTTOM", Code::P3BD, V::R2000, kLast},
    {"$PUCSORGLEFT", Code::P3BD, V::R2000, kLast},
    {"$PUCSORGRIGHT", Code::P3BD, V::R2000, kLast},
    {"$PUCSORGFRONT", Code::P3BD, V::R2000, kLast},
    {"$PUCSORGBACK", Code::P3BD, V::R2000, kLast},
    {"$INSBASE", Code::P3BD, kFirst, kLast},
    {"$EXTMIN", Code::P3BD, kFirst, kLast},
    {"$EXTMAX", Code::P3BD, kFirst, kLast},
    {"$LIMMIN", Code::P2RD, kFirst, kLast},
    {"$LIMMAX", Code::P2RD, kFirst, kLast},
    {"$ELEVATION", Code::BD, kFirst, kLast},
    {"$UCSORG", Code::P3BD, kFirst, kLast},
    {"$UCSXDIR", Code::P3BD, kFirst, kLast},
    {"$UCSYDIR", Code::P3BD, kFirst, kLast},
    {"$UCSNAME", Code::H, kFirst, kLast},
    {"$UCSORTHOREF", Code::H, V::R2000, kLast},
    {"$UCSORTHOVIEW", Code::BS, V::R2000, kLast},
    {"$UCSBASE", Code::H, V::R2000, kLast},
    {"$UCSORGTOP", Code::P3BD, V::R2000, kLast},
    {"$UCSORGBOTTOM", Code::P3BD, V::R2000, kLast},
    {"$UCSORGLEFT", Code::P3BD, V::R2000, kLast},
    {"$UCSORGRIGHT", Code::P3BD, V::R2000, kLast},
    {"$UCSORGFRONT", Code::P3BD, V::R2000, kLast},
    {"$UCSORGBACK", Code::P3BD, V::R2000, kLast},
    {"$DIMPOST", Code::T, V::R2000, kLast},
    {"$DIMAPOST", Code::T, V::R2000, kLast},
    {"$DIMTOL", Code::B, kFirst, V::R14},
    {"$DIMLIM", Code::B, kFirst, V::R14},
    {"$DIMTIH", Code::B, kFirst, V::R14},
    {"$DIMTOH", Code::B, kFirst, V::R14},
    {"$DIMSE1", Code::B, kFirst, V::R14},
    {"$DIMSE2", Code::B, kFirst, V::R14},
    {"$DIMALT", Code::B, kFirst, V::R14},
    {"$DIMTOFL", Code::B, kFirst, V::R14},
    {"$DIMSAH", Code::B, kFirst, V::R14},
    {"$DIMTIX", Code::B, kFirst, V::R14},
    {"$DIMSOXD", Code::B, kFirst, V::R14},
    {"$DIMALTD", Code::RC, kFirst, V::R14, 2},
    {"$DIMZIN", Code::RC, kFirst, V::R14},
    {"$DIMSD1", Code::B, kFirst, V::R14},
    {"$DIMSD2", Code::B, kFirst, V::R14},
    {"$DIMTOLJ", Code::RC, kFirst, V::R14, 1},
    {"$DIMJUST", Code::RC, kFirst, V::R14},
    {"$DIMFIT", Code::RC, kFirst, V::R14},
    {"$DIMUPT", Code::B, kFirst, V::R14},
    {"$DIMTZIN", Code::RC, kFirst, V::R14},
    {"$DIMALTZ", Code::RC, kFirst, V::R14},
    {"$DIMALTTZ", Code::RC, kFirst, V::R14},
    {"$DIMTAD", Code::RC, kFirst, V::R14},
    {"$DIMUNIT", Code::BS, kFirst, V::R14},
    {"$DIMAUNIT", Code::BS, kFirst, V::R14},
    {"$DIMDEC", Code::BS, kFirst, V::R14, 4},
    {"$DIMTDEC", Code::BS, kFirst, V::R14, 4},
    {"$DIMALTU", Code::BS, kFirst, V::R14, 2},
    {"$DIMALTTD", Code::BS, kFirst, V::R14, 2},
    {"$DIMTXSTY", Code::H, kFirst, V::R14},
    {"$DIMSCALE", Code::BD, kFirst, kLast, 1.0},
    {"$DIMASZ", Code::BD, kFirst, kLast, 0.18},
    {"$DIMEXO", Code::BD, kFirst, kLast, 0.0625},
    {"$DIMDLI", Code::BD, kFirst, kLast, 0.38},
    {"$DIMEXE", Code::BD, kFirst, kLast, 0.18},
    {"$DIMRND", Code::BD, kFirst, kLast},
    {"$DIMDLE", Code::BD, kFirst, kLast},
    {"$DIMTP", Code::BD, kFirst, kLast},
    {"$DIMTM", Code::BD, kFirst, kLast},
    {"$DIMFXL", Code::BD, V::R2007, kLast},
    {"$DIMJOGANG", Code::BD, V::R2007, kLast},
    {"$DIMTFILL", Code::BS, V::R2007, kLast},
    {"$DIMTFILLCLR", Code::CMC, V::R2007, kLast},
    {"$DIMTOL", Code::B, V::R2000, kLast},
    {"$DIMLIM", Code::B, V::R2000, kLast},
    {"$DIMTIH", Code::B, V::R2000, kLast},
    {"$DIMTOH", Code::B, V::R2000, kLast},
    {"$DIMSE1", Code::B, V::R2000, kLast},
    {"$DIMSE2", Code::B, V::R2000, kLast},
    {"$DIMTAD", Code::BS, V::R2000, kLast},
    {"$DIMZIN", Code::BS, V::R2000, kLast},
    {"$DIMAZIN", Code::BS, V::R2000, kLast},
    {"$DIMARCSYM", Code::BS, V::R2007, kLast},
    {"$DIMTXT", Code::BD, kFirst, kLast, 0.18},
    {"$DIMCEN", Code::BD, kFirst, kLast, 0.09},
    {"$DIMTSZ", Code::BD, kFirst, kLast},
    {"$DIMALTF", Code::BD, kFirst, kLast, 25.4},
    {"$DIMLFAC", Code::BD, kFirst, kLast, 1.0},
    {"$DIMTVP", Code::BD, kFirst, kLast},
    {"$DIMTFAC", Code::BD, kFirst, kLast, 1.0},
    {"$DIMGAP", Code::BD, kFirst, kLast, 0.09},
    {"$DIMPOST", Code::T, kFirst, V::R14},
    {"$DIMAPOST", Code::T, kFirst, V::R14},
    {"$DIMBLK", Code::T, kFirst, V::R14},
    {"$DIMBLK1", Code::T, kFirst, V::R14},
    {"$DIMBLK2", Code::T, kFirst, V::R14},
    {"$DIMALTRND", Code::BD, V::R2000, kLast},
    {"$DIMALT", Code::B, V::R2000, kLast},
    {"$DIMALTD", Code::BS, V::R2000, kLast, 2},
    {"$DIMTOFL", Code::B, V::R2000, kLast},
    {"$DIMSAH", Code::B, V::R2000, kLast},
    {"$DIMTIX", Code::B, V::R2000, kLast},
    {"$DIMSOXD", Code::B, V::R2000, kLast},
    {"$DIMCLRD", Code::CMC, kFirst, kLast},
    {"$DIMCLRE", Code::CMC, kFirst, kLast},
    {"$DIMCLRT", Code::CMC, kFirst, kLast},
    {"$DIMADEC", Code::BS, V::R2000, kLast},
    {"$DIMDEC", Code::BS, V::R2000, kLast, 4},
    {"$DIMTDEC", Code::BS, V::R2000, kLast, 4},
    {"$DIMALTU", Code::BS, V::R2000, kLast, 2},
    {"$DIMALTTD", Code::BS, V::R2000, kLast, 2},
    {"$DIMAUNIT", Code::BS, V::R2000, kLast},
    {"$DIMFRAC", Code::BS, V::R2000, kLast},
    {"$DIMLUNIT", Code::BS, V::R2000, kLast, 2},
    {"$DIMDSEP", Code::BS, V::R2000, kLast, 46},
    {"$DIMTMOVE", Code::BS, V::R2000, kLast},
    {"$DIMJUST", Code::BS, V::R2000, kLast},
    {"$DIMSD1", Code::B, V::R2000, kLast},
    {"$DIMSD2", Code::B, V::R2000, kLast},
    {"$DIMTOLJ", Code::BS, V::R2000, kLast, 1},
    {"$DIMTZIN", Code::BS, V::R2000, kLast},
    {"$DIMALTZ", Code::BS, V::R2000, kLast},
    {"$DIMALTTZ", Code::BS, V::R2000, kLast},
    {"$DIMUPT", Code::B, V::R2000, kLast},
    {"$DIMATFIT", Code::BS, V::R2000, kLast, 3},
    {"$DIMFXLON", Code::B, V::R2007, kLast},
    {"$DIMTXTDIRECTION", Code::B, V::R2010, kLast},
    {"$DIMALTMZF", Code::BD, V::R2010, kLast},
    {"$DIMALTMZS", Code::T, V::R2010, kLast},
    {"$DIMMZF", Code::BD, V::R2010, kLast},
    {"$DIMMZS", Code::T, V::R2010, kLast},
    {"$DIMTXSTY", Code::H, V::R2000, kLast},
    {"$DIMLDRBLK", Code::H, V::R2000, kLast},
    {"$DIMBLK", Code::H, V::R2000, kLast},
    {"$DIMBLK1", Code::H, V::R2000, kLast},
    {"$DIMBLK2", Code::H, V::R2000, kLast},
    {"$DIMLTYPE", Code::H, V::R2007, kLast},
    {"$DIMLTEX1", Code::H, V::R2007, kLast},
    {"$DIMLTEX2", Code::H, V::R2007, kLast},
    {"$DIMLWD", Code::BS, V::R2000, kLast, -2},
    {"$DIMLWE", Code::BS, V::R2000, kLast, -2},
    {"BLOCK_CONTROL", Code::H, kFirst, kLast},
    {"LAYER_CONTROL", Code::H, kFirst, kLast},
    {"STYLE_CONTROL", Code::H, kFirst, kLast},
    {"LTYPE_CONTROL", Code::H, kFirst, kLast},
    {"VIEW_CONTROL", Code::H, kFirst, kLast},
    {"UCS_CONTROL", Code::H, kFirst, kLast},
    {"VPORT_CONTROL", Code::H, kFirst, kLast},
    {"APPID_CONTROL", Code::H, kFirst, kLast},
    {"DIMSTYLE_CONTROL", Code::H, kFirst, kLast},
    {"VX_CONTROL", Code::H, kFirst, V::R2000},
    {"DICTIONARY_ACAD_GROUP", Code::H, kFirst, kLast},
    {"DICTIONARY_ACAD_MLINESTYLE", Code::H, kFirst, kLast},
    {"DICTIONARY_NAMED_OBJECTS", Code::H, kFirst, kLast},
    {"$TSTACKALIGN", Code::BS, V::R2000, kLast, 1},
    {"$TSTACKSIZE", Code::BS, V::R2000, kLast, 70},
    {"$HYPERLINKBASE", Code::T, V::R2000, kLast},
    {"$STYLESHEET", Code::T, V::R2000, kLast},
    {"DICTIONARY_LAYOUTS", Code::H, V::R2000, kLast},
    {"DICTIONARY_PLOTSETTINGS", Code::H, V::R2000, kLast},
    {"DICTIONARY_PLOTSTYLES", Code::H, V::R2000, kLast},
    {"DICTIONARY_MATERIALS", Code::H, V::R2004, kLast},
    {"DICTIONARY_COLORS", Code::H, V::R2004, kLast},
    {"DICTIONARY_VISUALSTYLE", Code::H, V::R2007, kLast},
    {"UNKNOWN_H_1", Code::H, V::R2013, kLast},
    {"FLAGS", Code::BL, V::R2000, kLast},
    {"$INSUNITS", Code::BS, V::R2000, kLast},
    {"$CEPSNTYPE", Code::BS, V::R2000, kLast},
    {"$CPSNID", Code::PlotStyleHandle, V::R2000, kLast},
    {"$FINGERPRINTGUID", Code::T, V::R2000, kLast},
    {"$VERSIONGUID", Code::T, V::R2000, kLast},
    {"$SORTENTS", Code::RC, V::R2004, kLast, 127},
    {"$INDEXCTL", Code::RC, V::R2004, kLast, 0},
    {"$HIDETEXT", Code::RC, V::R2004, kLast},
    {"$XCLIPFRAME", Code::RC, V::R2004, kLast},
    {"$DIMASSOC", Code::RC, V::R2004, kLast, 2},
    {"$HALOGAP", Code::RC, V::R2004, kLast, 0},
    {"$OBSCOLOR", Code::BS, V::R2004, kLast, 257},
    {"$INTERSECTIONCOLOR", Code::BS, V::R2004, kLast, 257},
    {"$OBSLTYPE", Code::RC, V::R2004, kLast},
    {"$INTERSECTIONDISPLAY", Code::RC, V::R2004, kLast},
    {"$PROJECTNAME", Code::T, V::R2004, kLast},
    {"BLOCK_RECORD_PAPER_SPACE", Code::H, kFirst, kLast},
    {"BLOCK_RECORD_MODEL_SPACE", Code::H, kFirst, kLast},
    {"LTYPE_BYLAYER", Code::H, kFirst, kLast},
    {"LTYPE_BYBLOCK", Code::H, kFirst, kLast},
    {"LTYPE_CONTINUOUS", Code::H, kFirst, kLast},
    {"$CAMERADISPLAY", Code::B, V::R2007, kLast},
    {"UNKNOWN_BL_9", Code::BL, V::R2007, kLast},
    {"UNKNOWN_BL_10", Code::BL, V::R2007, kLast},
    {"UNKNOWN_BD_1", Code::BD, V::R2007, kLast},
    {"$STEPSPERSEC", Code::BD, V::R2007, kLast, 2},
    {"$STEPSIZE", Code::BD, V::R2007, kLast, 6},
    {"$3DDWFPREC", Code::BD, V::R2007, kLast, 2},
    {"$LENSLENGTH", Code::BD, V::R2007, kLast, 50},
    {"$CAMERAHEIGHT", Code::BD, V::R2007, kLast},
    {"$SOLIDHIST", Code::RC, V::R2007, kLast},
    {"$SHOWHIST", Code::RC, V::R2007, kLast},
    {"$PSOLWIDTH", Code::BD, V::R2007, kLast, 0.25},
    {"$PSOLHEIGHT", Code::BD, V::R2007, kLast, 4},
    {"$LOFTANG1", Code::BD, V::R2007, kLast, 1.5707963267948966},
    {"$LOFTANG2", Code::BD, V::R2007, kLast, 1.5707963267948966},
    {"$LOFTMAG1", Code::BD, V::R2007, kLast},
    {"$LOFTMAG2", Code::BD, V::R2007, kLast},
    {"$LOFTPARAM", Code::BS, V::R2007, kLast, 7},
    {"$LOFTNORMALS", Code::RC, V::R2007, kLast, 1},
    {"$LATITUDE", Code::BD, V::R2007, kLast, 37.795},
    {"$LONGITUDE", Code::BD, V::R2007, kLast, -122.394},
    {"$NORTHDIRECTION", Code::BD, V::R2007, kLast},
    {"$TIMEZONE", Code::BL, V::R2007, kLast, -8000},
    {"$LIGHTGLYPHDISPLAY", Code::RC, V::R2007, kLast},
    {"$TILEMODELIGHTSYNCH", Code::RC, V::R2007, kLast},
    {"$DWFFRAME", Code::RC, V::R2007, kLast},
    {"$DGNFRAME", Code::RC, V::R2007, kLast},
    {"$REALWORLDSCALE", Code::B, V::R2007, kLast},
    {"$INTERFERECOLOR", Code::CMC, V::R2007, kLast, 1},
    {"$INTERFEREOBJVS", Code::H, V::R2007, kLast},
    {"$INTERFEREVPVS", Code::H, V::R2007, kLast},
    {"$DRAGVS", Code::H, V::R2007, kLast},
    {"$CSHADOW", Code::RC, V::R2007, kLast},
    {"$SHADOWPLANELOCATION", Code::BD, V::R2007, kLast},
    {"TRAILER_1", Code::BS, V::R14, V::R2004, 0.0, u"", true},
    {"TRAILER_2", Code::BS, V::R14, V::R2004, 0.0, u"", true},
    {"TRAILER_3", Code::BS, V::R14, V::R2004, 0.0, u"", true},
    {"TRAILER_4", Code::BS, V::R14, V::R2004, 0.0, u"", true},
};

// The variables the FLAGS word packs, in the order the reader gives them
// after it. A one-bit part is an on/off value (`inverted` when the bit is set
// for off); $CELWEIGHT is the 5-bit lineweight code.
struct FlagPart {
  const char* name;
  std::int64_t mask;
  int shift;
  bool inverted;
  std::int64_t whenMissing;  // what packing assumes when the variable is absent
};

constexpr FlagPart kFlagParts[] = {
    {"$CELWEIGHT", 0x1F, 0, false, -1},  {"$ENDCAPS", 0x60, 5, false, 0},
    {"$JOINSTYLE", 0x180, 7, false, 0},  {"$LWDISPLAY", 0x200, 9, true, 0},
    {"$XEDIT", 0x400, 10, true, 1},      {"$EXTNAMES", 0x800, 11, false, 1},
    {"$PSTYLEMODE", 0x2000, 13, false, 1}, {"$OLESTARTUP", 0x4000, 14, false, 0},
};

constexpr bool isOneBit(const FlagPart& p) { return (p.mask & (p.mask - 1)) == 0; }
constexpr bool isLineweight(const FlagPart& p) { return p.mask == 0x1F; }

std::int64_t unpackFlag(const FlagPart& p, std::int64_t flags) {
  const std::int64_t raw = (flags & p.mask) >> p.shift;
  if (isLineweight(p)) return dwgLineweightOfCode(static_cast<int>(raw));
  if (isOneBit(p)) return (raw != 0) != p.inverted ? 1 : 0;
  return raw;
}

std::int64_t packFlag(const FlagPart& p, std::int64_t value) {
  std::int64_t raw = value;
  if (isLineweight(p))
    raw = dwgLineweightCodeOf(static_cast<int>(value));
  else if (isOneBit(p))
    raw = (value != 0) != p.inverted ? 1 : 0;
  return (raw << p.shift) & p.mask;
}

void addInt(DwgHeaderVars& h, const char* name, std::int64_t v) {
  DwgHeaderValue hv;
  hv.name = name;
  hv.kind = DwgHeaderValue::Kind::Int;
  hv.intValue = v;
  h.values.push_back(std::move(hv));
}

}  // namespace

void dwgExpandHeaderFlags(DwgHeaderVars& h, std::int64_t flags) {
  for (const FlagPart& p : kFlagParts) addInt(h, p.name, unpackFlag(p, flags));
}

std::int64_t dwgHeaderFlagsOf(const DwgHeaderVars& vars) {
  if (const DwgHeaderValue* raw = vars.find("FLAGS")) return raw->intValue;
  std::int64_t flags = 0;
  for (const FlagPart& p : kFlagParts) {
    const DwgHeaderValue* v = vars.find(p.name);
    flags |= packFlag(p, v ? v->intValue : p.whenMissing);
  }
  return flags;
}

void forEachDwgHeaderFlagPart(const std::function<void(std::string_view)>& fn) {
  for (const FlagPart& p : kFlagParts) fn(p.name);
}

namespace {

DwgHeaderValue::Kind kindOf(Code code) {
  switch (code) {
    case Code::BD:
    case Code::Time:
      return DwgHeaderValue::Kind::Double;
    case Code::T:
      return DwgHeaderValue::Kind::Text;
    case Code::H:
    case Code::HandSeed:
    case Code::PlotStyleHandle:
      return DwgHeaderValue::Kind::Handle;
    case Code::CMC:
      return DwgHeaderValue::Kind::Color;
    case Code::P2RD:
      return DwgHeaderValue::Kind::Point2d;
    case Code::P3BD:
      return DwgHeaderValue::Kind::Point3d;
    default:
      return DwgHeaderValue::Kind::Int;
  }
}

bool storedIn(const VarDesc& d, DwgVersion version) { return version >= d.from && version <= d.to; }

// Table controls are referenced as their hard owner, the rest as hard pointers.
std::uint8_t handleCodeOf(std::string_view name) { return name.ends_with("_CONTROL") ? 3 : 5; }

// Files one value either way: the reader fills `v`, the writer stores it.
template <class Filer>
void fileValue(Filer& f, Code code, std::string_view name, DwgHeaderValue& v) {
  switch (code) {
    case Code::B:
      f.b(v.intValue);
      break;
    case Code::BS:
      f.bs(v.intValue);
      break;
    case Code::BL:
      f.bl(v.intValue);
      break;
    case Code::BLL:
      f.bll(v.intValue);
      break;
    case Code::RC:
      f.rc(v.intValue);
      break;
    case Code::BD:
      f.bd(v.x);
      break;
    case Code::T:
      f.t(v.text, v.storedLength);
      break;
    case Code::H:
    case Code::PlotStyleHandle:
      f.handle(handleCodeOf(name), v.handle, v.storedCode);
      break;
    case Code::HandSeed:
      f.inlineHandle(v.handle);
      break;
    case Code::CMC:
      f.cmc(v.color);
      v.intValue = v.color.index;
      break;
    case Code::Time:
      f.time(v.x);
      break;
    case Code::P2RD:
      f.rd2(v.x, v.y);
      break;
    case Code::P3BD:
      f.bd3(v.x, v.y, v.z);
      break;
  }
}

// The section's layout for one release, walked by both directions: `value`
// gives the variable to file (the reader's is empty), `filed` receives it.
// The plot style handle is stored only when $CEPSNTYPE says "by handle" (3).
template <class Filer, class Value, class Filed>
void fileHeaderLayout(Filer& f, DwgVersion version, Value&& value, Filed&& filed) {
  std::int64_t plotStyleType = 0;
  for (const VarDesc& d : kHeaderVars) {
    if (!storedIn(d, version) || (d.writeOnly && f.skipsWriteOnly())) continue;
    if (d.code == Code::PlotStyleHandle && plotStyleType != 3) continue;
    DwgHeaderValue v = value(d);
    fileValue(f, d.code, d.name, v);
    if (v.name == "$CEPSNTYPE") plotStyleType = v.intValue;
    filed(std::move(v));
  }
}

struct HeaderReader {
  DwgBitReader& data;
  DwgBitReader& handles;

  bool skipsWriteOnly() const { return true; }

  void b(std::int64_t& v) { v = data.readB(); }
  void bs(std::int64_t& v) { v = data.readBS(); }
  void bl(std::int64_t& v) { v = data.readBL(); }
  void bll(std::int64_t& v) { v = static_cast<std::int64_t>(data.readBLL()); }
  void rc(std::int64_t& v) { v = data.readRC(); }
  void bd(double& v) { v = data.readBD(); }
  void t(std::u16string& v, std::uint16_t& storedLength) {
    DwgBitReader& source =
        data.version() >= DwgVersion::R2007 && data.stringStream() ? *data.stringStream() : data;
    const std::uint64_t at = source.position();
    storedLength = static_cast<std::uint16_t>(source.readBS());
    source.setPosition(at);
    v = data.readT();
  }
  void handle(std::uint8_t, std::uint64_t& v, std::int8_t& storedCode) {
    const DwgHandleRef ref = handles.readH();
    v = ref.resolve(0);
    storedCode = static_cast<std::int8_t>(ref.code);
  }
  void inlineHandle(std::uint64_t& v) { v = data.readH().value; }
  void cmc(DwgColor& v) { v = data.readCMC(); }
  void time(double& v) {
    std::int32_t day = 0, ms = 0;
    data.readTimeBLL(day, ms);
    v = day + ms / 86400000.0;
  }
  void rd2(double& x, double& y) {
    DwgPoint2d p = data.read2RD();
    x = p.x;
    y = p.y;
  }
  void bd3(double& x, double& y, double& z) {
    DwgPoint3d p = data.read3BD();
    x = p.x;
    y = p.y;
    z = p.z;
  }
};

struct HeaderWriter {
  DwgBitWriter& data;
  DwgBitWriter& handles;
  bool keptTail = false;

  // The kept tail holds what the file had in their place.
  bool skipsWriteOnly() const { return keptTail; }

  void b(std::int64_t& v) { data.writeB(v != 0); }
  void bs(std::int64_t& v) { data.writeBS(static_cast<std::int16_t>(v)); }
  void bl(std::int64_t& v) { data.writeBL(static_cast<std::int32_t>(v)); }
  void bll(std::int64_t& v) { data.writeBLL(static_cast<std::uint64_t>(v)); }
  void rc(std::int64_t& v) { data.writeRC(static_cast<std::uint8_t>(v)); }
  void bd(double& v) { data.writeBD(v); }
  void t(std::u16string& v, std::uint16_t storedLength) {
    const std::size_t units = data.version() >= DwgVersion::R2007
                                  ? v.size()
                                  : dwgEncodeText(v, data.codePage()).size();
    if (storedLength == units + 1)
      data.writeT(v + u'\0');
    else
      data.writeT(v);
  }
  void handle(std::uint8_t code, std::uint64_t& v, std::int8_t storedCode) {
    // An absolute code as stored; a relative one needs an object to count from.
    const bool absolute = storedCode >= 2 && storedCode <= 5;
    handles.writeHandle(absolute ? static_cast<std::uint8_t>(storedCode) : code, v);
  }
  void inlineHandle(std::uint64_t& v) { data.writeHandle(0, v); }
  void cmc(DwgColor& v) { data.writeCMC(v); }
  void time(double& v) {
    std::int32_t day = 0, ms = 0;
    dwgSplitJulian(v, day, ms);
    data.writeTimeBLL(day, ms);
  }
  void rd2(double& x, double& y) { data.write2RD(DwgPoint2d{x, y}); }
  void bd3(double& x, double& y, double& z) { data.write3BD(DwgPoint3d{x, y, z}); }
};

// The value the writer files for `d`: the one `vars` holds, in the kind the
// file stores, or the variable's default.
DwgHeaderValue valueToWrite(const VarDesc& d, const DwgHeaderVars& vars, std::uint64_t handseed) {
  const DwgHeaderValue* v = d.writeOnly ? nullptr : vars.find(d.name);
  DwgHeaderValue w;
  w.name = d.name;
  w.kind = kindOf(d.code);
  const bool isDouble = v && v->kind == DwgHeaderValue::Kind::Double;
  if (w.name == "FLAGS")
    w.intValue = dwgHeaderFlagsOf(vars);
  else if (!v)
    w.intValue = std::llround(d.defaultValue);
  else
    w.intValue = isDouble ? std::llround(v->x) : v->intValue;
  switch (w.kind) {
    case DwgHeaderValue::Kind::Double:
      w.x = !v ? d.defaultValue : isDouble ? v->x : double(v->intValue);
      break;
    case DwgHeaderValue::Kind::Point2d:
    case DwgHeaderValue::Kind::Point3d:
      if (v) {
        w.x = v->x;
        w.y = v->y;
        w.z = v->z;
      }
      break;
    case DwgHeaderValue::Kind::Text:
      w.text = v ? v->text : std::u16string(d.defaultText);
      w.storedLength = v ? v->storedLength : 0;
      break;
    case DwgHeaderValue::Kind::Handle:
      if (v && v->kind == DwgHeaderValue::Kind::Handle) {
        w.handle = v->handle;
        w.storedCode = v->storedCode;
      }
      if (d.code == Code::HandSeed && handseed) w.handle = handseed;
      break;
    case DwgHeaderValue::Kind::Color:
      if (v && v->kind == DwgHeaderValue::Kind::Color)
        w.color = v->color;
      else
        w.color.index = static_cast<std::int16_t>(w.intValue);
      break;
    case DwgHeaderValue::Kind::Int:
      break;
  }
  return w;
}

// At most a few hundred bits follow the last named variable; more is a
// damaged section, whose tail is not worth keeping.
constexpr std::uint64_t kMostTailBits = 4096;

void keepTail(DwgBitReader& in, DwgHeaderVars::KeptBits& tail) {
  const std::uint64_t left = in.remainingBits();
  if (!in.ok() || left > kMostTailBits) return;
  tail.bits = static_cast<std::uint32_t>(left);
  for (std::uint64_t done = 0; done < left; done += 8)
    tail.bytes.push_back(static_cast<std::uint8_t>(
        in.readBits(static_cast<unsigned>(std::min<std::uint64_t>(8, left - done)))));
}

void writeTail(DwgBitWriter& out, const DwgHeaderVars::KeptBits& tail) {
  for (std::uint32_t done = 0, i = 0; done < tail.bits && i < tail.bytes.size(); done += 8, ++i)
    out.writeBits(tail.bytes[i], std::min<std::uint32_t>(8, tail.bits - done));
}

}  // namespace

void forEachDwgHeaderVar(DwgVersion version,
                         const std::function<void(std::string_view, DwgHeaderValue::Kind)>& fn) {
  for (const VarDesc& d : kHeaderVars)
    if (storedIn(d, version) && !d.writeOnly) fn(d.name, kindOf(d.code));
}

bool readDwgHeaderSection(const std::uint8_t* bytes, std::size_t size, DwgProblems& problems) {
  DwgFile& file = problems.file();
  DwgSectionFrame frame =
      readDwgSectionFrame(bytes, size, sentinel::kHeaderBegin, sentinel::kHeaderEnd, file);
  if (!frame.valid) {
    problems.report("header variables", "section size does not fit");
    return false;
  }
  if (!frame.sentinelOk && !problems.report("header variables", "begin sentinel missing", true))
    return false;
  if (!frame.crcOk && !problems.report("header variables", "CRC mismatch", true)) return false;

  const bool split = file.version >= DwgVersion::R2007;
  // From 2007 the streams' bit count leads the data.
  file.headerData.assign(bytes + frame.dataStart - (split ? 4 : 0), bytes + frame.dataEnd);
  DwgBitReader& data = frame.data;
  DwgBitReader& handles = split ? frame.handles : frame.data;
  if (split) data.setStringStream(&frame.strings);

  DwgHeaderVars& out = file.header;
  out.values.clear();
  out.values.reserve(sizeof(kHeaderVars) / sizeof(kHeaderVars[0]) + 8);
  HeaderReader reader{data, handles};
  fileHeaderLayout(
      reader, file.version,
      [](const VarDesc& d) {
        DwgHeaderValue v;
        v.name = d.name;
        v.kind = kindOf(d.code);
        return v;
      },
      [&](DwgHeaderValue&& v) {
        if (v.name == "$HANDSEED") file.handseed = v.handle;
        const bool isFlags = v.name == "FLAGS";
        const std::int64_t flags = v.intValue;
        out.values.push_back(std::move(v));
        if (isFlags) dwgExpandHeaderFlags(out, flags);
      });
  keepTail(data, out.dataTail);
  if (split) keepTail(handles, out.handleTail);
  if (const char* cpName = odCodePageName(odCodePageFromDwgNumber(file.codePage));
      cpName && *cpName) {
    DwgHeaderValue cp;
    cp.name = "$DWGCODEPAGE";
    cp.kind = DwgHeaderValue::Kind::Text;
    for (const char* c = cpName; *c; ++c) cp.text.push_back(static_cast<char16_t>(*c));
    out.values.push_back(std::move(cp));
  }

  if (!data.ok() || !handles.ok() || (split && !frame.strings.ok())) {
    if (!problems.report("header variables", "data shorter than the variable list", true))
      return false;
  }
  return true;
}

void writeDwgHeaderVars(const DwgHeaderVars& vars, std::uint64_t handseed, DwgBitWriter& data,
                        DwgBitWriter& handles) {
  HeaderWriter writer{data, handles, vars.dataTail.bits > 0};
  fileHeaderLayout(
      writer, data.version(),
      [&](const VarDesc& d) { return valueToWrite(d, vars, handseed); },
      [](DwgHeaderValue&&) {});
  writeTail(data, vars.dataTail);
  if (&handles != &data) writeTail(handles, vars.handleTail);
}

}  // namespace dwg
