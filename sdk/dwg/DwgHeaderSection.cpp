// The header variables section: one table describes every variable in file
// order with its code and the releases that store it; the reader walks it.

#include <string>

#include "sdk/dwg/DwgSectionFrame.h"
#include "sdk/dwg/DwgSections.h"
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
  const char* name;  // null: read and dropped
  Code code;
  V from;
  V to;
};

constexpr V kFirst = V::R13;
constexpr V kLast = V::R2018;

// The variables in file order.
constexpr VarDesc kHeaderVars[] = {
    {"$REQUIREDVERSIONS", Code::BLL, V::R2013, kLast},
    {nullptr, Code::BD, kFirst, kLast},
    {nullptr, Code::BD, kFirst, kLast},
    {nullptr, Code::BD, kFirst, kLast},
    {nullptr, Code::BD, kFirst, kLast},
    {nullptr, Code::T, kFirst, kLast},
    {nullptr, Code::T, kFirst, kLast},
    {nullptr, Code::T, kFirst, kLast},
    {nullptr, Code::T, kFirst, kLast},
    {nullptr, Code::BL, kFirst, kLast},
    {nullptr, Code::BL, kFirst, kLast},
    {nullptr, Code::BS, kFirst, V::R14},
    {nullptr, Code::H, kFirst, V::R2000},  // current viewport entity header
    {"$DIMASO", Code::B, kFirst, kLast},
    {"$DIMSHO", Code::B, kFirst, kLast},
    {"$DIMSAV", Code::B, kFirst, V::R14},
    {"$PLINEGEN", Code::B, kFirst, kLast},
    {"$ORTHOMODE", Code::B, kFirst, kLast},
    {"$REGENMODE", Code::B, kFirst, kLast},
    {"$FILLMODE", Code::B, kFirst, kLast},
    {"$QTEXTMODE", Code::B, kFirst, kLast},
    {"$PSLTSCALE", Code::B, kFirst, kLast},
    {"$LIMCHECK", Code::B, kFirst, kLast},
    {"$BLIPMODE", Code::B, kFirst, V::R14},
    {nullptr, Code::B, V::R2004, kLast},
    {"$USRTIMER", Code::B, kFirst, kLast},
    {"$SKPOLY", Code::B, kFirst, kLast},
    {"$ANGDIR", Code::B, kFirst, kLast},
    {"$SPLFRAME", Code::B, kFirst, kLast},
    {"$ATTREQ", Code::B, kFirst, V::R14},
    {"$ATTDIA", Code::B, kFirst, V::R14},
    {"$MIRRTEXT", Code::B, kFirst, kLast},
    {"$WORLDVIEW", Code::B, kFirst, kLast},
    {nullptr, Code::B, kFirst, V::R14},  // wireframe
    {"$TILEMODE", Code::B, kFirst, kLast},
    {"$PLIMCHECK", Code::B, kFirst, kLast},
    {"$VISRETAIN", Code::B, kFirst, kLast},
    {"$DELOBJ", Code::B, kFirst, V::R14},
    {"$DISPSILH", Code::B, kFirst, kLast},
    {"$PELLIPSE", Code::B, kFirst, kLast},
    {"$PROXYGRAPHICS", Code::BS, kFirst, kLast},
    {"$DRAGMODE", Code::BS, kFirst, V::R14},
    {"$TREEDEPTH", Code::BS, kFirst, kLast},
    {"$LUNITS", Code::BS, kFirst, kLast},
    {"$LUPREC", Code::BS, kFirst, kLast},
    {"$AUNITS", Code::BS, kFirst, kLast},
    {"$AUPREC", Code::BS, kFirst, kLast},
    {"$OSMODE", Code::BS, kFirst, V::R14},
    {"$ATTMODE", Code::BS, kFirst, kLast},
    {"$COORDS", Code::BS, kFirst, V::R14},
    {"$PDMODE", Code::BS, kFirst, kLast},
    {"$PICKSTYLE", Code::BS, kFirst, V::R14},
    {nullptr, Code::BL, V::R2004, kLast},
    {nullptr, Code::BL, V::R2004, kLast},
    {nullptr, Code::BL, V::R2004, kLast},
    {"$USERI1", Code::BS, kFirst, kLast},
    {"$USERI2", Code::BS, kFirst, kLast},
    {"$USERI3", Code::BS, kFirst, kLast},
    {"$USERI4", Code::BS, kFirst, kLast},
    {"$USERI5", Code::BS, kFirst, kLast},
    {"$SPLINESEGS", Code::BS, kFirst, kLast},
    {"$SURFU", Code::BS, kFirst, kLast},
    {"$SURFV", Code::BS, kFirst, kLast},
    {"$SURFTYPE", Code::BS, kFirst, kLast},
    {"$SURFTAB1", Code::BS, kFirst, kLast},
    {"$SURFTAB2", Code::BS, kFirst, kLast},
    {"$SPLINETYPE", Code::BS, kFirst, kLast},
    {"$SHADEDGE", Code::BS, kFirst, kLast},
    {"$SHADEDIF", Code::BS, kFirst, kLast},
    {"$UNITMODE", Code::BS, kFirst, kLast},
    {"$MAXACTVP", Code::BS, kFirst, kLast},
    {"$ISOLINES", Code::BS, kFirst, kLast},
    {"$CMLJUST", Code::BS, kFirst, kLast},
    {"$TEXTQLTY", Code::BS, kFirst, kLast},
    {"$LTSCALE", Code::BD, kFirst, kLast},
    {"$TEXTSIZE", Code::BD, kFirst, kLast},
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
    {"$FACETRES", Code::BD, kFirst, kLast},
    {"$CMLSCALE", Code::BD, kFirst, kLast},
    {"$CELTSCALE", Code::BD, kFirst, kLast},
    {"$MENU", Code::T, kFirst, kLast},
    {"$TDUCREATE", Code::Time, kFirst, kLast},
    {"$TDUUPDATE", Code::Time, kFirst, kLast},
    {nullptr, Code::BL, V::R2004, kLast},
    {nullptr, Code::BL, V::R2004, kLast},
    {nullptr, Code::BL, V::R2004, kLast},
    {"$TDINDWG", Code::Time, kFirst, kLast},
    {"$TDUSRTIMER", Code::Time, kFirst, kLast},
    {"$CECOLOR", Code::CMC, kFirst, kLast},
    {"$HANDSEED", Code::HandSeed, kFirst, kLast},
    {"$CLAYER", Code::H, kFirst, kLast},
    {"$TEXTSTYLE", Code::H, kFirst, kLast},
    {"$CELTYPE", Code::H, kFirst, kLast},
    {"$CMATERIAL", Code::H, V::R2007, kLast},
    {"$DIMSTYLE", Code::H, kFirst, kLast},
    {"$CMLSTYLE", Code::H, kFirst, kLast},
    {"$PSVPSCALE", Code::BD, V::R2000, kLast},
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
    {"$DIMALTD", Code::RC, kFirst, V::R14},
    {"$DIMZIN", Code::RC, kFirst, V::R14},
    {"$DIMSD1", Code::B, kFirst, V::R14},
    {"$DIMSD2", Code::B, kFirst, V::R14},
    {"$DIMTOLJ", Code::RC, kFirst, V::R14},
    {"$DIMJUST", Code::RC, kFirst, V::R14},
    {"$DIMFIT", Code::RC, kFirst, V::R14},
    {"$DIMUPT", Code::B, kFirst, V::R14},
    {"$DIMTZIN", Code::RC, kFirst, V::R14},
    {"$DIMALTZ", Code::RC, kFirst, V::R14},
    {"$DIMALTTZ", Code::RC, kFirst, V::R14},
    {"$DIMTAD", Code::RC, kFirst, V::R14},
    {"$DIMUNIT", Code::BS, kFirst, V::R14},
    {"$DIMAUNIT", Code::BS, kFirst, V::R14},
    {"$DIMDEC", Code::BS, kFirst, V::R14},
    {"$DIMTDEC", Code::BS, kFirst, V::R14},
    {"$DIMALTU", Code::BS, kFirst, V::R14},
    {"$DIMALTTD", Code::BS, kFirst, V::R14},
    {"$DIMTXSTY", Code::H, kFirst, V::R14},
    {"$DIMSCALE", Code::BD, kFirst, kLast},
    {"$DIMASZ", Code::BD, kFirst, kLast},
    {"$DIMEXO", Code::BD, kFirst, kLast},
    {"$DIMDLI", Code::BD, kFirst, kLast},
    {"$DIMEXE", Code::BD, kFirst, kLast},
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
    {"$DIMTXT", Code::BD, kFirst, kLast},
    {"$DIMCEN", Code::BD, kFirst, kLast},
    {"$DIMTSZ", Code::BD, kFirst, kLast},
    {"$DIMALTF", Code::BD, kFirst, kLast},
    {"$DIMLFAC", Code::BD, kFirst, kLast},
    {"$DIMTVP", Code::BD, kFirst, kLast},
    {"$DIMTFAC", Code::BD, kFirst, kLast},
    {"$DIMGAP", Code::BD, kFirst, kLast},
    {"$DIMPOST", Code::T, kFirst, V::R14},
    {"$DIMAPOST", Code::T, kFirst, V::R14},
    {"$DIMBLK", Code::T, kFirst, V::R14},
    {"$DIMBLK1", Code::T, kFirst, V::R14},
    {"$DIMBLK2", Code::T, kFirst, V::R14},
    {"$DIMALTRND", Code::BD, V::R2000, kLast},
    {"$DIMALT", Code::B, V::R2000, kLast},
    {"$DIMALTD", Code::BS, V::R2000, kLast},
    {"$DIMTOFL", Code::B, V::R2000, kLast},
    {"$DIMSAH", Code::B, V::R2000, kLast},
    {"$DIMTIX", Code::B, V::R2000, kLast},
    {"$DIMSOXD", Code::B, V::R2000, kLast},
    {"$DIMCLRD", Code::CMC, kFirst, kLast},
    {"$DIMCLRE", Code::CMC, kFirst, kLast},
    {"$DIMCLRT", Code::CMC, kFirst, kLast},
    {"$DIMADEC", Code::BS, V::R2000, kLast},
    {"$DIMDEC", Code::BS, V::R2000, kLast},
    {"$DIMTDEC", Code::BS, V::R2000, kLast},
    {"$DIMALTU", Code::BS, V::R2000, kLast},
    {"$DIMALTTD", Code::BS, V::R2000, kLast},
    {"$DIMAUNIT", Code::BS, V::R2000, kLast},
    {"$DIMFRAC", Code::BS, V::R2000, kLast},
    {"$DIMLUNIT", Code::BS, V::R2000, kLast},
    {"$DIMDSEP", Code::BS, V::R2000, kLast},
    {"$DIMTMOVE", Code::BS, V::R2000, kLast},
    {"$DIMJUST", Code::BS, V::R2000, kLast},
    {"$DIMSD1", Code::B, V::R2000, kLast},
    {"$DIMSD2", Code::B, V::R2000, kLast},
    {"$DIMTOLJ", Code::BS, V::R2000, kLast},
    {"$DIMTZIN", Code::BS, V::R2000, kLast},
    {"$DIMALTZ", Code::BS, V::R2000, kLast},
    {"$DIMALTTZ", Code::BS, V::R2000, kLast},
    {"$DIMUPT", Code::B, V::R2000, kLast},
    {"$DIMATFIT", Code::BS, V::R2000, kLast},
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
    {"$DIMLWD", Code::BS, V::R2000, kLast},
    {"$DIMLWE", Code::BS, V::R2000, kLast},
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
    {"$TSTACKALIGN", Code::BS, V::R2000, kLast},
    {"$TSTACKSIZE", Code::BS, V::R2000, kLast},
    {"$HYPERLINKBASE", Code::T, V::R2000, kLast},
    {"$STYLESHEET", Code::T, V::R2000, kLast},
    {"DICTIONARY_LAYOUTS", Code::H, V::R2000, kLast},
    {"DICTIONARY_PLOTSETTINGS", Code::H, V::R2000, kLast},
    {"DICTIONARY_PLOTSTYLES", Code::H, V::R2000, kLast},
    {"DICTIONARY_MATERIALS", Code::H, V::R2004, kLast},
    {"DICTIONARY_COLORS", Code::H, V::R2004, kLast},
    {"DICTIONARY_VISUALSTYLE", Code::H, V::R2007, kLast},
    {nullptr, Code::H, V::R2013, kLast},
    {"FLAGS", Code::BL, V::R2000, kLast},
    {"$INSUNITS", Code::BS, V::R2000, kLast},
    {"$CEPSNTYPE", Code::BS, V::R2000, kLast},
    {"$CPSNID", Code::PlotStyleHandle, V::R2000, kLast},
    {"$FINGERPRINTGUID", Code::T, V::R2000, kLast},
    {"$VERSIONGUID", Code::T, V::R2000, kLast},
    {"$SORTENTS", Code::RC, V::R2004, kLast},
    {"$INDEXCTL", Code::RC, V::R2004, kLast},
    {"$HIDETEXT", Code::RC, V::R2004, kLast},
    {"$XCLIPFRAME", Code::RC, V::R2004, kLast},
    {"$DIMASSOC", Code::RC, V::R2004, kLast},
    {"$HALOGAP", Code::RC, V::R2004, kLast},
    {"$OBSCOLOR", Code::BS, V::R2004, kLast},
    {"$INTERSECTIONCOLOR", Code::BS, V::R2004, kLast},
    {"$OBSLTYPE", Code::RC, V::R2004, kLast},
    {"$INTERSECTIONDISPLAY", Code::RC, V::R2004, kLast},
    {"$PROJECTNAME", Code::T, V::R2004, kLast},
    {"BLOCK_RECORD_PAPER_SPACE", Code::H, kFirst, kLast},
    {"BLOCK_RECORD_MODEL_SPACE", Code::H, kFirst, kLast},
    {"LTYPE_BYLAYER", Code::H, kFirst, kLast},
    {"LTYPE_BYBLOCK", Code::H, kFirst, kLast},
    {"LTYPE_CONTINUOUS", Code::H, kFirst, kLast},
    {"$CAMERADISPLAY", Code::B, V::R2007, kLast},
    {nullptr, Code::BL, V::R2007, kLast},
    {nullptr, Code::BL, V::R2007, kLast},
    {nullptr, Code::BD, V::R2007, kLast},
    {"$STEPSPERSEC", Code::BD, V::R2007, kLast},
    {"$STEPSIZE", Code::BD, V::R2007, kLast},
    {"$3DDWFPREC", Code::BD, V::R2007, kLast},
    {"$LENSLENGTH", Code::BD, V::R2007, kLast},
    {"$CAMERAHEIGHT", Code::BD, V::R2007, kLast},
    {"$SOLIDHIST", Code::RC, V::R2007, kLast},
    {"$SHOWHIST", Code::RC, V::R2007, kLast},
    {"$PSOLWIDTH", Code::BD, V::R2007, kLast},
    {"$PSOLHEIGHT", Code::BD, V::R2007, kLast},
    {"$LOFTANG1", Code::BD, V::R2007, kLast},
    {"$LOFTANG2", Code::BD, V::R2007, kLast},
    {"$LOFTMAG1", Code::BD, V::R2007, kLast},
    {"$LOFTMAG2", Code::BD, V::R2007, kLast},
    {"$LOFTPARAM", Code::BS, V::R2007, kLast},
    {"$LOFTNORMALS", Code::RC, V::R2007, kLast},
    {"$LATITUDE", Code::BD, V::R2007, kLast},
    {"$LONGITUDE", Code::BD, V::R2007, kLast},
    {"$NORTHDIRECTION", Code::BD, V::R2007, kLast},
    {"$TIMEZONE", Code::BL, V::R2007, kLast},
    {"$LIGHTGLYPHDISPLAY", Code::RC, V::R2007, kLast},
    {"$TILEMODELIGHTSYNCH", Code::RC, V::R2007, kLast},
    {"$DWFFRAME", Code::RC, V::R2007, kLast},
    {"$DGNFRAME", Code::RC, V::R2007, kLast},
    {"$REALWORLDSCALE", Code::B, V::R2007, kLast},
    {"$INTERFERECOLOR", Code::CMC, V::R2007, kLast},
    {"$INTERFEREOBJVS", Code::H, V::R2007, kLast},
    {"$INTERFEREVPVS", Code::H, V::R2007, kLast},
    {"$DRAGVS", Code::H, V::R2007, kLast},
    {"$CSHADOW", Code::RC, V::R2007, kLast},
    {"$SHADOWPLANELOCATION", Code::BD, V::R2007, kLast},
};

// Lineweight codes of the FLAGS word and of entities, in hundredths of a mm;
// ByLayer, ByBlock and Default are -1, -2 and -3 as in DXF.
int lineweightFromCode(int code) {
  static constexpr int kWidths[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                    53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (code >= 0 && code < 24) return kWidths[code];
  if (code == 30) return -2;
  if (code == 31) return -3;
  return -1;
}

void addInt(DwgHeaderVars& h, const char* name, std::int64_t v) {
  DwgHeaderValue hv;
  hv.name = name;
  hv.kind = DwgHeaderValue::Kind::Int;
  hv.intValue = v;
  h.values.push_back(std::move(hv));
}

// The FLAGS word packs several DXF variables.
void expandFlags(DwgHeaderVars& h, std::int64_t flags) {
  addInt(h, "$CELWEIGHT", lineweightFromCode(static_cast<int>(flags & 0x1F)));
  addInt(h, "$ENDCAPS", (flags & 0x60) >> 5);
  addInt(h, "$JOINSTYLE", (flags & 0x180) >> 7);
  addInt(h, "$LWDISPLAY", (flags & 0x200) ? 0 : 1);
  addInt(h, "$XEDIT", (flags & 0x400) ? 0 : 1);
  addInt(h, "$EXTNAMES", (flags & 0x800) ? 1 : 0);
  addInt(h, "$PSTYLEMODE", (flags & 0x2000) ? 1 : 0);
  addInt(h, "$OLESTARTUP", (flags & 0x4000) ? 1 : 0);
}

}  // namespace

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
  DwgBitReader& data = frame.data;
  DwgBitReader& handles = split ? frame.handles : frame.data;
  if (split) data.setStringStream(&frame.strings);

  DwgHeaderVars& out = file.header;
  out.values.clear();
  out.values.reserve(sizeof(kHeaderVars) / sizeof(kHeaderVars[0]) + 8);
  std::int64_t plotStyleType = 0;
  for (const VarDesc& d : kHeaderVars) {
    if (file.version < d.from || file.version > d.to) continue;
    DwgHeaderValue v;
    switch (d.code) {
      case Code::B:
        v.intValue = data.readB();
        break;
      case Code::BS:
        v.intValue = data.readBS();
        break;
      case Code::BL:
        v.intValue = data.readBL();
        break;
      case Code::BLL:
        v.intValue = static_cast<std::int64_t>(data.readBLL());
        break;
      case Code::RC:
        v.intValue = data.readRC();
        break;
      case Code::BD:
        v.kind = DwgHeaderValue::Kind::Double;
        v.x = data.readBD();
        break;
      case Code::T:
        v.kind = DwgHeaderValue::Kind::Text;
        v.text = data.readT();
        break;
      case Code::H:
        v.kind = DwgHeaderValue::Kind::Handle;
        v.handle = handles.readHandle(0);
        break;
      case Code::HandSeed:
        v.kind = DwgHeaderValue::Kind::Handle;
        v.handle = data.readH().value;
        break;
      case Code::PlotStyleHandle:
        if (plotStyleType != 3) continue;
        v.kind = DwgHeaderValue::Kind::Handle;
        v.handle = handles.readHandle(0);
        break;
      case Code::CMC:
        v.kind = DwgHeaderValue::Kind::Color;
        v.color = data.readCMC();
        v.intValue = v.color.index;
        break;
      case Code::Time: {
        std::int32_t day = 0, ms = 0;
        data.readTimeBLL(day, ms);
        v.kind = DwgHeaderValue::Kind::Double;
        v.x = day + ms / 86400000.0;
        break;
      }
      case Code::P2RD: {
        DwgPoint2d p = data.read2RD();
        v.kind = DwgHeaderValue::Kind::Point2d;
        v.x = p.x;
        v.y = p.y;
        break;
      }
      case Code::P3BD: {
        DwgPoint3d p = data.read3BD();
        v.kind = DwgHeaderValue::Kind::Point3d;
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        break;
      }
    }
    if (!d.name) continue;
    v.name = d.name;
    if (v.name == "$CEPSNTYPE") plotStyleType = v.intValue;
    if (v.name == "$HANDSEED") file.handseed = v.handle;
    const bool isFlags = v.name == "FLAGS";
    std::int64_t flags = v.intValue;
    out.values.push_back(std::move(v));
    if (isFlags) expandFlags(out, flags);
  }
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

}  // namespace dwg
