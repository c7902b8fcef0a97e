/*
 * Unpacks the three dimension-style arrays into one dimStyleStruct, entry by entry, so that code
 * such as set_dim_fields can read the variables by name. Values are neither scaled nor checked;
 * lengths arrive already in host units.
 */
#include "import/host/DimStyleStruct.h"

#include "import/host/DimStyleArrays.h"

void dim_style_from_arrays(dimStyleStruct* s, const std::uint8_t* b, const double* d,
                           const short* h) {
  // A null argument leaves the struct as it was, so one that was not initialised before the call
  // still holds indeterminate values.
  if (!s || !b || !d || !h) return;
  // The prefix of the constant has to match the array: DSB_ for b, DSD_ for d, DSS_ for h. The
  // compiler does not check this, since all convert to int: DSB_DIMALT and DSD_DIMALTF are both 0.
  s->DIMADEC = h[DSS_DIMADEC];
  s->DIMALT = b[DSB_DIMALT];
  s->DIMALTD = b[DSB_DIMALTD];
  s->DIMALTF = d[DSD_DIMALTF];
  s->DIMALTRND = d[DSD_DIMALTRND];
  s->DIMALTTD = h[DSS_DIMALTTD];
  s->DIMALTTZ = b[DSB_DIMALTTZ];
  s->DIMALTU = h[DSS_DIMALTU];
  s->DIMALTZ = b[DSB_DIMALTZ];
  s->DIMASZ = d[DSD_DIMASZ];
  s->DIMAUNIT = h[DSS_DIMAUNIT];
  s->DIMAZIN = h[DSS_DIMAZIN];
  s->DIMCEN = d[DSD_DIMCEN];
  s->DIMCLRD = h[DSS_DIMCLRD];
  s->DIMCLRE = h[DSS_DIMCLRE];
  s->DIMCLRT = h[DSS_DIMCLRT];
  s->DIMDEC = h[DSS_DIMDEC];
  s->DIMDLE = d[DSD_DIMDLE];
  s->DIMDLI = d[DSD_DIMDLI];
  s->DIMDSEP = h[DSS_DIMDSEP];
  s->DIMEXE = d[DSD_DIMEXE];
  s->DIMEXO = d[DSD_DIMEXO];
  s->DIMFIT = b[DSB_DIMFIT];
  s->DIMFRAC = h[DSS_DIMFRAC];
  s->DIMGAP = d[DSD_DIMGAP];
  s->DIMJUST = b[DSB_DIMJUST];
  s->DIMLFAC = d[DSD_DIMLFAC];
  s->DIMLIM = b[DSB_DIMLIM];
  s->DIMLWD = h[DSS_DIMLWD];
  s->DIMLWE = h[DSS_DIMLWE];
  s->DIMRND = d[DSD_DIMRND];
  s->DIMSAH = b[DSB_DIMSAH];
  s->DIMSCALE = d[DSD_DIMSCALE];
  s->DIMSD1 = b[DSB_DIMSD1];
  s->DIMSD2 = b[DSB_DIMSD2];
  s->DIMSE1 = b[DSB_DIMSE1];
  s->DIMSE2 = b[DSB_DIMSE2];
  s->DIMSOXD = b[DSB_DIMSOXD];
  s->DIMTAD = b[DSB_DIMTAD];
  s->DIMTDEC = h[DSS_DIMTDEC];
  s->DIMTFAC = d[DSD_DIMTFAC];
  s->DIMTIH = b[DSB_DIMTIH];
  s->DIMTIX = b[DSB_DIMTIX];
  s->DIMTM = d[DSD_DIMTM];
  s->DIMTMOVE = h[DSS_DIMTMOVE];
  s->DIMTOFL = b[DSB_DIMTOFL];
  s->DIMTOH = b[DSB_DIMTOH];
  s->DIMTOL = b[DSB_DIMTOL];
  s->DIMTOLJ = b[DSB_DIMTOLJ];
  s->DIMTP = d[DSD_DIMTP];
  s->DIMTSZ = d[DSD_DIMTSZ];
  s->DIMTVP = d[DSD_DIMTVP];
  s->DIMTXT = d[DSD_DIMTXT];
  s->DIMTZIN = b[DSB_DIMTZIN];
  s->DIMLUNIT = h[DSS_DIMLUNIT];
  s->DIMUPT = b[DSB_DIMUPT];
  s->DIMZIN = b[DSB_DIMZIN];
  s->spare1 = b[DSB_SPARE1];
  s->spare2 = b[DSB_SPARE2];
  s->spareShort = h[DSS_SPARE];
  s->measurement = d[DSD_MEASUREMENT];
}
