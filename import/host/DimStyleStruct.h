/*
 * Gives the entries of the dimension-style arrays names and types, so that the code filling the
 * dimension record need not index arrays.
 */
#pragma once

// The dimension variables in the order the host dimension builders read them, taken
// from the three dimension-style arrays.

#include <cstdint>

// Plain data without default values, to be filled by dim_style_from_arrays before use. Fields of
// different sizes are mixed, so the arrays cannot be block-copied into it.
struct dimStyleStruct {
  std::int16_t DIMADEC;
  std::uint8_t DIMALT;
  std::uint8_t DIMALTD;
  double DIMALTF;
  double DIMALTRND;
  std::int16_t DIMALTTD;
  std::uint8_t DIMALTTZ;
  std::int16_t DIMALTU;
  std::uint8_t DIMALTZ;
  double DIMASZ;
  std::int16_t DIMAUNIT;
  // Read as bits by set_dim_fields: 1 suppresses leading and 2 trailing zeros of angles. DIMZIN
  // does the same for the other types with bits 4 and 8.
  std::int16_t DIMAZIN;
  double DIMCEN;
  std::int16_t DIMCLRD;
  std::int16_t DIMCLRE;
  std::int16_t DIMCLRT;
  std::int16_t DIMDEC;
  double DIMDLE;
  double DIMDLI;
  // A character code, compared with ',' to choose the comma as separator.
  std::int16_t DIMDSEP;
  double DIMEXE;
  double DIMEXO;
  std::uint8_t DIMFIT;
  std::int16_t DIMFRAC;
  double DIMGAP;
  std::uint8_t DIMJUST;
  double DIMLFAC;
  std::uint8_t DIMLIM;
  std::int16_t DIMLWD;
  std::int16_t DIMLWE;
  double DIMRND;
  std::uint8_t DIMSAH;
  double DIMSCALE;
  std::uint8_t DIMSD1;
  std::uint8_t DIMSD2;
  std::uint8_t DIMSE1;
  std::uint8_t DIMSE2;
  std::uint8_t DIMSOXD;
  std::uint8_t DIMTAD;
  std::int16_t DIMTDEC;
  double DIMTFAC;
  std::uint8_t DIMTIH;
  std::uint8_t DIMTIX;
  double DIMTM;
  std::int16_t DIMTMOVE;
  std::uint8_t DIMTOFL;
  std::uint8_t DIMTOH;
  std::uint8_t DIMTOL;
  std::uint8_t DIMTOLJ;
  double DIMTP;
  double DIMTSZ;
  double DIMTVP;
  double DIMTXT;
  std::uint8_t DIMTZIN;
  std::int16_t DIMLUNIT;
  std::uint8_t DIMUPT;
  std::uint8_t DIMZIN;
  std::uint8_t spare1;
  std::uint8_t spare2;
  std::int16_t spareShort;
  double measurement;
};

void dim_style_from_arrays(dimStyleStruct* style, const std::uint8_t* bytes,
                           const double* doubles, const short* shorts);
