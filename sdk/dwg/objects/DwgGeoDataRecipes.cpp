// Field order of a drawing's geographic location (class version 2, as files
// from 2010 hold it): the host block, the design and reference points, the
// units and scales, the north and up directions, the coordinate system and
// the tags that describe it, then the mesh that maps design to geographic
// points. Texts are inline before 2007 and in the string stream after, in
// DXF order either way.
//
// Version 1 (files of 2009) has another layout, and the mesh's points and
// faces are not pinned down by any drawing at hand: such objects are left
// to the proxy road rather than guessed.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>

namespace dwg {
namespace {

template <class F>
void geoData(F& f) {
  f.putText(100, u"AcDbGeoData");
  std::int32_t version = F::kWriting ? static_cast<std::int32_t>(f.takeInt(90)) : 0;
  f.bl(&version);
  f.putInt(90, version);
  if (version != 2) {
    dwgUnknownLayout(f, "a geographic location of another class version than 2");
    return;
  }
  f.h(330, 4); // host block
  f.bs(70); // coordinate type
  f.bd3(10); // design point
  f.bd3(11); // reference point
  f.bd(40); // horizontal unit scale
  f.bl(91); // horizontal units
  f.bd(41); // vertical unit scale
  f.bl(92); // vertical units
  f.bd3(210); // up direction
  f.rd2(12); // north direction
  f.bl(95); // scale estimation
  f.bd(141); // user scale factor
  f.b(294); // sea level correction
  f.bd(142); // sea level elevation
  f.bd(143); // coordinate projection radius
  f.t(301); // coordinate system definition
  f.t(302); // geo RSS tag
  f.t(305); // observation from
  f.t(306); // observation to
  f.t(307); // observation coverage
  std::int32_t points = F::kWriting ? static_cast<std::int32_t>(f.takeInt(93)) : 0;
  f.bl(&points);
  f.putInt(93, points);
  std::int32_t faces = 0;
  if (points == 0) {
    faces = F::kWriting ? static_cast<std::int32_t>(f.takeInt(96)) : 0;
    f.bl(&faces);
    f.putInt(96, faces);
  }
  if (points != 0 || faces != 0)
    dwgUnknownLayout(f, "a geographic location with a mesh");
}

constexpr DwgNamedRecipe kGeoDataRecipes[] = {
    DWG_TWO_WAY_RECIPE("GEODATA", geoData),
};

} // namespace

const DwgNamedRecipe* dwgGeoDataRecipeList(std::size_t& count) {
  count = std::size(kGeoDataRecipes);
  return kGeoDataRecipes;
}

} // namespace dwg
