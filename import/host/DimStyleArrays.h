#pragma once

// A dimension style as three plain arrays: 25 bytes, 19 doubles and 17 shorts. The
// import fills them from a drawing's dimension style and hands them to the host
// dimension builder; the export writes a dimension style from arrays of the same layout.

#include <cstdint>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"

constexpr int kDimStyleByteCount = 25;
constexpr int kDimStyleDoubleCount = 19;
constexpr int kDimStyleShortCount = 17;

// Byte entries.
enum DimStyleByte : int {
  DSB_DIMALT = 0,
  DSB_DIMALTD = 1,  // low byte
  DSB_DIMALTTZ = 2,
  DSB_DIMALTZ = 3,
  DSB_DIMFIT = 4,   // the database's DIMFIT, low byte
  DSB_DIMJUST = 5,  // low byte
  DSB_DIMLIM = 6,
  DSB_DIMSAH = 7,
  DSB_DIMSD1 = 8,
  DSB_DIMSD2 = 9,
  DSB_DIMSE1 = 10,
  DSB_DIMSE2 = 11,
  DSB_DIMSOXD = 12,
  DSB_DIMTAD = 13,  // low byte
  DSB_DIMTIH = 14,
  DSB_DIMTIX = 15,
  DSB_DIMTOFL = 16,
  DSB_DIMTOH = 17,
  DSB_DIMTOL = 18,
  DSB_DIMTOLJ = 19,
  DSB_DIMTZIN = 20,
  DSB_DIMUPT = 21,
  DSB_DIMZIN = 22,
  DSB_SPARE1 = 23,  // always 0
  DSB_SPARE2 = 24,  // always 0
};

// Double entries; lengths are in host units (times unitScale).
enum DimStyleDouble : int {
  DSD_DIMALTF = 0,
  DSD_DIMALTRND = 1,
  DSD_DIMASZ = 2,
  DSD_DIMCEN = 3,
  DSD_DIMDLE = 4,
  DSD_DIMDLI = 5,
  DSD_DIMEXE = 6,
  DSD_DIMEXO = 7,
  DSD_DIMGAP = 8,
  DSD_DIMLFAC = 9,  // the import puts the dimension's own DIMLFAC here when it has one
  DSD_DIMRND = 10,
  DSD_DIMSCALE = 11,
  DSD_DIMTFAC = 12,
  DSD_DIMTM = 13,
  DSD_DIMTP = 14,
  DSD_DIMTSZ = 15,
  DSD_DIMTVP = 16,
  DSD_DIMTXT = 17,
  DSD_MEASUREMENT = 18,  // the dimension's measurement, not a style value
};

// Short entries.
enum DimStyleShort : int {
  DSS_DIMADEC = 0,
  DSS_DIMALTTD = 1,
  DSS_DIMALTU = 2,
  DSS_DIMAUNIT = 3,
  DSS_DIMAZIN = 4,
  DSS_DIMCLRD = 5,  // the database's, as a colour index
  DSS_DIMCLRE = 6,  // the database's, as a colour index
  DSS_DIMCLRT = 7,  // the database's, as a colour index
  DSS_DIMDEC = 8,
  DSS_DIMDSEP = 9,  // the separator character's code
  DSS_DIMFRAC = 10,
  DSS_DIMLWD = 11,
  DSS_DIMLWE = 12,
  DSS_DIMTDEC = 13,
  DSS_DIMTMOVE = 14,
  DSS_DIMLUNIT = 15,
  DSS_SPARE = 16,  // always -1
};

// Fills bytes 0-24, doubles 0-17 and shorts 0-16 from the style (DIMFIT and the three
// colours from the database). An SDK error is logged and ends the filling; the entries
// not reached keep what they held.
void DimStyleToArrays(OdDbDatabase* database, const OdDbDimStyleTableRecord* style,
                      std::uint8_t* bytes, double* doubles, short* shorts);
