/*
 * Copies a drawing's dimension style into three flat arrays, indexed by the constants that
 * dim_style_from_arrays later uses to unpack them. The arrays are filled one after the other:
 * bytes, doubles, then shorts. Sizes such as the text height are converted to host units on the
 * way, while pure ratios such as DIMLFAC are copied unchanged.
 */
#include "import/host/DimStyleArrays.h"

#include "import/UnitScale.h"
#include "plugin/ErrorTrace.h"
#include "sdk/rx/OdError.h"

void DimStyleToArrays(OdDbDatabase* database, const OdDbDimStyleTableRecord* style,
                      std::uint8_t* bytes, double* doubles, short* shorts) {
  // Nothing is returned or logged here, so a caller that has to notice a skipped fill must preset
  // the arrays.
  if (!database || !style || !bytes || !doubles || !shorts) return;
  // Goes through int and keeps the low byte: true becomes 1, 256 becomes 0 and -1 becomes 255.
  auto u8 = [](auto v) { return static_cast<std::uint8_t>(static_cast<int>(v) & 0xFF); };
  auto i16 = [](auto v) { return static_cast<short>(v); };
  // Each value is written as soon as it is read, so an exception leaves a mix: one thrown among
  // the doubles leaves new bytes, some new doubles and no new shorts. It is logged and not passed
  // on to the caller.
  try {
    bytes[DSB_DIMALT] = u8(style->dimalt());
    bytes[DSB_DIMALTD] = u8(style->dimaltd());
    bytes[DSB_DIMALTTZ] = u8(style->dimalttz());
    bytes[DSB_DIMALTZ] = u8(style->dimaltz());
    bytes[DSB_DIMFIT] = u8(database->dimfit());
    bytes[DSB_DIMJUST] = u8(style->dimjust());
    bytes[DSB_DIMLIM] = u8(style->dimlim());
    bytes[DSB_DIMSAH] = u8(style->dimsah());
    bytes[DSB_DIMSD1] = u8(style->dimsd1());
    bytes[DSB_DIMSD2] = u8(style->dimsd2());
    bytes[DSB_DIMSE1] = u8(style->dimse1());
    bytes[DSB_DIMSE2] = u8(style->dimse2());
    bytes[DSB_DIMSOXD] = u8(style->dimsoxd());
    bytes[DSB_DIMTAD] = u8(style->dimtad());
    bytes[DSB_DIMTIH] = u8(style->dimtih());
    bytes[DSB_DIMTIX] = u8(style->dimtix());
    bytes[DSB_DIMTOFL] = u8(style->dimtofl());
    bytes[DSB_DIMTOH] = u8(style->dimtoh());
    bytes[DSB_DIMTOL] = u8(style->dimtol());
    bytes[DSB_DIMTOLJ] = u8(style->dimtolj());
    bytes[DSB_DIMTZIN] = u8(style->dimtzin());
    bytes[DSB_DIMUPT] = u8(style->dimupt());
    bytes[DSB_DIMZIN] = u8(style->dimzin());
    bytes[DSB_SPARE1] = 0;
    bytes[DSB_SPARE2] = 0;

    doubles[DSD_DIMALTF] = style->dimaltf();
    doubles[DSD_DIMALTRND] = style->dimaltrnd();
    // With a unitScale of 25.4, an arrow size of 0.18 becomes 4.572.
    doubles[DSD_DIMASZ] = style->dimasz() * unitScale;
    doubles[DSD_DIMCEN] = style->dimcen();
    doubles[DSD_DIMDLE] = style->dimdle() * unitScale;
    doubles[DSD_DIMDLI] = style->dimdli() * unitScale;
    doubles[DSD_DIMEXE] = style->dimexe() * unitScale;
    doubles[DSD_DIMEXO] = style->dimexo() * unitScale;
    doubles[DSD_DIMGAP] = style->dimgap() * unitScale;
    doubles[DSD_DIMLFAC] = style->dimlfac();
    doubles[DSD_DIMRND] = style->dimrnd();
    doubles[DSD_DIMSCALE] = style->dimscale();
    doubles[DSD_DIMTFAC] = style->dimtfac();
    doubles[DSD_DIMTM] = style->dimtm();
    doubles[DSD_DIMTP] = style->dimtp();
    doubles[DSD_DIMTSZ] = style->dimtsz() * unitScale;
    doubles[DSD_DIMTVP] = style->dimtvp();
    // This is the last double filled here. DSD_MEASUREMENT is left to the caller, who has to set
    // it before the arrays are unpacked.
    doubles[DSD_DIMTXT] = style->dimtxt() * unitScale;

    shorts[DSS_DIMADEC] = i16(style->dimadec());
    shorts[DSS_DIMALTTD] = i16(style->dimalttd());
    shorts[DSS_DIMALTU] = i16(style->dimaltu());
    shorts[DSS_DIMAUNIT] = i16(style->dimaunit());
    shorts[DSS_DIMAZIN] = i16(style->dimazin());
    // Only the index of the colour is kept, as the array has room for a short and not for a colour
    // object.
    shorts[DSS_DIMCLRD] = i16(database->dimclrd().colorIndex());
    shorts[DSS_DIMCLRE] = i16(database->dimclre().colorIndex());
    shorts[DSS_DIMCLRT] = i16(database->dimclrt().colorIndex());
    shorts[DSS_DIMDEC] = i16(style->dimdec());
    shorts[DSS_DIMDSEP] = i16(style->dimdsep());
    shorts[DSS_DIMFRAC] = i16(style->dimfrac());
    shorts[DSS_DIMLWD] = i16(style->dimlwd());
    shorts[DSS_DIMLWE] = i16(style->dimlwe());
    shorts[DSS_DIMTDEC] = i16(style->dimtdec());
    shorts[DSS_DIMTMOVE] = i16(style->dimtmove());
    shorts[DSS_DIMLUNIT] = i16(style->dimlunit());
    shorts[DSS_SPARE] = -1;
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}
