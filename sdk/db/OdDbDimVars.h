// The dimension variables, listed once: dimension style records and the
// database header both keep a full set, generated from this list.
//
// X(getter, Setter suffix, type, DIMSTYLE group code, header group code,
//   English default, metric default)
// The variables of R13 and R14 that later releases split in two (DIMFIT into
// DIMATFIT and DIMTMOVE, DIMUNIT into DIMLUNIT and DIMFRAC) come through Y:
// they are worked out of the newer ones, which alone are stored, and setting
// one sets those (QV_DIMVAR_DERIVED_ACCESSORS).
// Types: D double, I OdInt16, B bool, S OdString, C OdCmColor, H object id,
// L lineweight. H variables name a record: in the header DXF writes the name
// (group 1 for blocks, 6 for linetypes, 7 for the text style).
#pragma once
#include "sdk/db/OdCmColor.h"
#include "sdk/db/OdDbObjectId.h"
#include "sdk/db/OdDbTypes.h"

namespace qvdim {
using D = double;
using I = OdInt16;
using B = bool;
using S = OdString;
using C = OdCmColor;
using H = OdDbObjectId;
using L = OdDb::LineWeight;
inline OdCmColor byBlock() { return OdCmColor(OdCmEntityColor::kByBlock); }

// DIMFIT (0-5): 0 to 3 are the arrow fits of DIMATFIT with the dimension line
// moving with its text; 4 moves the text away on a leader (best fit), 5 moves
// it freely and keeps the arrows inside first (text first).
inline OdInt16 dimfitOf(OdInt16 atfit, OdInt16 tmove) {
  if (tmove == 1) return 4;
  if (tmove == 2) return 5;
  return atfit >= 0 && atfit <= 3 ? atfit : 3;
}
// A value outside 0-5 changes nothing.
inline void splitDimfit(OdInt16 dimfit, OdInt16& atfit, OdInt16& tmove) {
  if (dimfit >= 0 && dimfit <= 3) {
    atfit = dimfit;
    tmove = 0;
  } else if (dimfit == 4 || dimfit == 5) {
    atfit = dimfit == 4 ? 3 : 2;
    tmove = dimfit == 4 ? 1 : 2;
  }
}

// DIMUNIT (1-8): scientific, decimal, engineering, architectural and
// fractional stacked, architectural and fractional unstacked, Windows desktop;
// DIMLUNIT has the five formats (1-5) and Windows desktop (6), DIMFRAC 2 tells
// fractions not stacked.
inline OdInt16 dimunitOf(OdInt16 lunit, OdInt16 frac) {
  switch (lunit) {
    case 1: case 2: case 3: return lunit;
    case 4: return frac == 2 ? 6 : 4;
    case 5: return frac == 2 ? 7 : 5;
    case 6: return 8;
    default: return 2;
  }
}
// A value outside 1-8 changes nothing; a stacked format keeps the way of
// stacking DIMFRAC gives, or horizontal.
inline void splitDimunit(OdInt16 dimunit, OdInt16& lunit, OdInt16& frac) {
  switch (dimunit) {
    case 1: case 2: case 3: lunit = dimunit; break;
    case 4: case 5:
      lunit = dimunit;
      if (frac == 2) frac = 0;
      break;
    case 6: case 7:
      lunit = static_cast<OdInt16>(dimunit - 2);
      frac = 2;
      break;
    case 8: lunit = 6; break;
    default: break;
  }
}
}  // namespace qvdim

#define QV_DIMVARS(X, Y)                                                         \
  X(dimpost, Dimpost, S, 3, 1, OdString(), OdString())                           \
  X(dimapost, Dimapost, S, 4, 1, OdString(), OdString())                         \
  X(dimscale, Dimscale, D, 40, 40, 1.0, 1.0)                                     \
  X(dimasz, Dimasz, D, 41, 40, 0.18, 2.5)                                        \
  X(dimexo, Dimexo, D, 42, 40, 0.0625, 0.625)                                    \
  X(dimdli, Dimdli, D, 43, 40, 0.38, 3.75)                                       \
  X(dimexe, Dimexe, D, 44, 40, 0.18, 1.25)                                       \
  X(dimrnd, Dimrnd, D, 45, 40, 0.0, 0.0)                                         \
  X(dimdle, Dimdle, D, 46, 40, 0.0, 0.0)                                         \
  X(dimtp, Dimtp, D, 47, 40, 0.0, 0.0)                                           \
  X(dimtm, Dimtm, D, 48, 40, 0.0, 0.0)                                           \
  X(dimfxl, Dimfxl, D, 49, 40, 1.0, 1.0)                                         \
  X(dimtxt, Dimtxt, D, 140, 40, 0.18, 2.5)                                       \
  X(dimcen, Dimcen, D, 141, 40, 0.09, 2.5)                                       \
  X(dimtsz, Dimtsz, D, 142, 40, 0.0, 0.0)                                        \
  X(dimaltf, Dimaltf, D, 143, 40, 25.4, 0.03937007874)                           \
  X(dimlfac, Dimlfac, D, 144, 40, 1.0, 1.0)                                      \
  X(dimtvp, Dimtvp, D, 145, 40, 0.0, 0.0)                                        \
  X(dimtfac, Dimtfac, D, 146, 40, 1.0, 1.0)                                      \
  X(dimgap, Dimgap, D, 147, 40, 0.09, 0.625)                                     \
  X(dimaltrnd, Dimaltrnd, D, 148, 40, 0.0, 0.0)                                  \
  X(dimtol, Dimtol, B, 71, 70, false, false)                                     \
  X(dimlim, Dimlim, B, 72, 70, false, false)                                     \
  X(dimtih, Dimtih, B, 73, 70, true, false)                                      \
  X(dimtoh, Dimtoh, B, 74, 70, true, false)                                      \
  X(dimse1, Dimse1, B, 75, 70, false, false)                                     \
  X(dimse2, Dimse2, B, 76, 70, false, false)                                     \
  X(dimtad, Dimtad, I, 77, 70, 0, 1)                                             \
  X(dimzin, Dimzin, I, 78, 70, 0, 8)                                             \
  X(dimazin, Dimazin, I, 79, 70, 0, 0)                                           \
  X(dimalt, Dimalt, B, 170, 70, false, false)                                    \
  X(dimaltd, Dimaltd, I, 171, 70, 2, 3)                                          \
  X(dimtofl, Dimtofl, B, 172, 70, false, true)                                   \
  X(dimsah, Dimsah, B, 173, 70, false, false)                                    \
  X(dimtix, Dimtix, B, 174, 70, false, false)                                    \
  X(dimsoxd, Dimsoxd, B, 175, 70, false, false)                                  \
  X(dimclrd, Dimclrd, C, 176, 70, qvdim::byBlock(), qvdim::byBlock())            \
  X(dimclre, Dimclre, C, 177, 70, qvdim::byBlock(), qvdim::byBlock())            \
  X(dimclrt, Dimclrt, C, 178, 70, qvdim::byBlock(), qvdim::byBlock())            \
  X(dimadec, Dimadec, I, 179, 70, 0, 0)                                          \
  Y(dimunit, Dimunit, I, 270, 70, 2, 2)                                          \
  X(dimdec, Dimdec, I, 271, 70, 4, 2)                                            \
  X(dimtdec, Dimtdec, I, 272, 70, 4, 2)                                          \
  X(dimaltu, Dimaltu, I, 273, 70, 2, 2)                                          \
  X(dimalttd, Dimalttd, I, 274, 70, 2, 3)                                        \
  X(dimaunit, Dimaunit, I, 275, 70, 0, 0)                                        \
  X(dimfrac, Dimfrac, I, 276, 70, 0, 0)                                          \
  X(dimlunit, Dimlunit, I, 277, 70, 2, 2)                                        \
  X(dimdsep, Dimdsep, I, 278, 70, '.', ',')                                      \
  X(dimtmove, Dimtmove, I, 279, 70, 0, 0)                                        \
  X(dimjust, Dimjust, I, 280, 70, 0, 0)                                          \
  X(dimsd1, Dimsd1, B, 281, 70, false, false)                                    \
  X(dimsd2, Dimsd2, B, 282, 70, false, false)                                    \
  X(dimtolj, Dimtolj, I, 283, 70, 1, 0)                                          \
  X(dimtzin, Dimtzin, I, 284, 70, 0, 8)                                          \
  X(dimaltz, Dimaltz, I, 285, 70, 0, 0)                                          \
  X(dimalttz, Dimalttz, I, 286, 70, 0, 0)                                        \
  Y(dimfit, Dimfit, I, 287, 70, 3, 3)                                            \
  X(dimupt, Dimupt, B, 288, 70, false, false)                                    \
  X(dimatfit, Dimatfit, I, 289, 70, 3, 3)                                        \
  X(dimfxlon, Dimfxlon, B, 290, 290, false, false)                               \
  X(dimtxsty, Dimtxsty, H, 340, 7, OdDbObjectId(), OdDbObjectId())               \
  X(dimldrblk, Dimldrblk, H, 341, 1, OdDbObjectId(), OdDbObjectId())             \
  X(dimblk, Dimblk, H, 342, 1, OdDbObjectId(), OdDbObjectId())                   \
  X(dimblk1, Dimblk1, H, 343, 1, OdDbObjectId(), OdDbObjectId())                 \
  X(dimblk2, Dimblk2, H, 344, 1, OdDbObjectId(), OdDbObjectId())                 \
  X(dimltype, Dimltype, H, 345, 6, OdDbObjectId(), OdDbObjectId())               \
  X(dimltex1, Dimltex1, H, 346, 6, OdDbObjectId(), OdDbObjectId())               \
  X(dimltex2, Dimltex2, H, 347, 6, OdDbObjectId(), OdDbObjectId())               \
  X(dimlwd, Dimlwd, L, 371, 70, OdDb::kLnWtByBlock, OdDb::kLnWtByBlock)          \
  X(dimlwe, Dimlwe, L, 372, 70, OdDb::kLnWtByBlock, OdDb::kLnWtByBlock)

// Members, getters and setters of the whole set, inside a class body.
#define QV_DIMVAR_MEMBER(get, Set, T, sc, hc, eng, met) \
 public:                                                \
  qvdim::T get() const { return m_##get; }              \
  void set##Set(const qvdim::T& v) { m_##get = v; }     \
                                                        \
 private:                                               \
  qvdim::T m_##get = eng;

// The variables worked out of others (Y of QV_DIMVARS), inside a class body
// that has the whole set: each of two newer ones.
#define QV_DIMVAR_OF_TWO(get, Set, of, split, first, First, second, Second) \
  OdInt16 get() const { return qvdim::of(first(), second()); }              \
  void set##Set(const OdInt16& v) {                                         \
    OdInt16 a = first(), b = second();                                      \
    qvdim::split(v, a, b);                                                  \
    set##First(a);                                                          \
    set##Second(b);                                                         \
  }
#define QV_DIMVAR_DERIVED_ACCESSORS                                                              \
 public:                                                                                         \
  QV_DIMVAR_OF_TWO(dimfit, Dimfit, dimfitOf, splitDimfit, dimatfit, Dimatfit, dimtmove, Dimtmove) \
  QV_DIMVAR_OF_TWO(dimunit, Dimunit, dimunitOf, splitDimunit, dimlunit, Dimlunit, dimfrac, Dimfrac)

// For Y where a list has nothing for the derived variables.
#define QV_DIMVAR_NONE(get, Set, T, sc, hc, eng, met)

#define QV_DIMVAR_METRIC(get, Set, T, sc, hc, eng, met) m_##get = met;
#define QV_DIMVAR_ENGLISH(get, Set, T, sc, hc, eng, met) m_##get = eng;
