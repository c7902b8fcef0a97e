// Field order of the styles of detail and section views. Both open with the
// model-documentation view style part (class version, description, and from
// 2018 the display name and flags), then their own part, in which DXF numbers
// each group of properties with a 71 marker (0 to 4) that the DWG record does
// not store. The DWG record keeps some values in another order than DXF
// lists them: the recipe reads those into locals and files them where DXF
// has them, and writing takes them in DXF order before writing them in DWG
// order.

#include "sdk/dwg/objects/DwgRecipes.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace dwg {
namespace {

using V = DwgVersion;

template <class F>
void marker(F& f, int n) {
  f.putInt(71, n);
}

// Reading, the groups filed since `from` move to `at` (dwgFiledSoFar gives
// both). Writing takes values in DXF order and has nothing to move.
template <class F>
void fileAt(F& f, std::size_t at, std::size_t from) {
  if constexpr (!F::kWriting) {
    auto& fields = f.record().fields;
    if (at <= from && from <= fields.size())
      std::rotate(fields.begin() + static_cast<std::ptrdiff_t>(at),
                  fields.begin() + static_cast<std::ptrdiff_t>(from), fields.end());
  }
}

// A colour of the style. DXF carries these colours from 2004; before, the
// record still stores them (a colour is then its index alone), and they are
// kept by name. A record built from a file that has none (DXF before 2004)
// writes them ByLayer.
template <class F>
void colour(F& f) {
  if (f.since(V::R2004)) {
    if constexpr (F::kWriting) {
      if (!f.has(62) && !f.record().forms) {
        DwgColor byLayer;
        byLayer.index = 256;
        byLayer.hasRgb = true;
        byLayer.rgb = 0xC0000000u;
        f.data().writeCMC(byLayer);
        return;
      }
    }
    f.cmc(62);
    return;
  }
  if constexpr (F::kWriting) {
    if (f.has(62)) {  // read from a later release
      f.cmc(62);
      return;
    }
    if (f.keptCount("colour") == 0) {
      int byLayer = 256;
      f.bs(&byLayer);
      return;
    }
  }
  f.bs("colour");
}

template <class F>
void modelDocViewStyle(F& f) {
  f.putText(100, u"AcDbModelDocViewStyle");
  f.bs(70);
  f.t(3);
  f.b(290);
  if (f.since(V::R2018)) {
    f.t(300);
    f.bl(90);
  }
}

// Both view styles open alike: the base, their subclass, its version, the
// flags and the identifier's text style, colour and height.
template <class F>
void viewStyleOpening(F& f, const char16_t* subclass) {
  modelDocViewStyle(f);
  f.putText(100, subclass);
  f.bs(70);
  marker(f, 0);
  f.bl(90);  // flags
  marker(f, 1);
  f.h(340, 5);  // identifier text style
  colour(f);
  f.bd(40);  // identifier height
}

// The view label's part (marker 3), stored alike in both styles.
template <class F>
void viewLabel(F& f) {
  marker(f, 3);
  f.h(340, 5);  // view label text style
  colour(f);
  f.bd(40);
  f.bl(90);
  f.bd(40);
  f.bl(90);
  f.t(300);
}

template <class F>
void detailViewStyle(F& f) {
  viewStyleOpening(f, u"AcDbDetailViewStyle");
  // The identifier's excluded characters, offset and placement come before
  // the arrow's colour and size; DXF lists the arrow first.
  std::u16string excluded = f.takeText(300);
  double arrowSize = f.takeReal(40);
  double offset = f.takeReal(40);
  int placement = static_cast<int>(f.takeInt(280));
  f.t(&excluded);
  f.bd(&offset);
  f.rc(&placement);
  f.h(340, 5);  // arrow block
  colour(f);
  f.bd(&arrowSize);
  f.putReal(40, arrowSize);
  f.putText(300, excluded);
  f.putReal(40, offset);
  f.putInt(280, placement);
  marker(f, 2);
  f.h(340, 5);  // boundary linetype
  f.bl(90);
  colour(f);
  viewLabel(f);
  marker(f, 4);
  f.h(340, 5);  // connection linetype
  f.bl(90);
  colour(f);
  f.h(340, 5);  // border linetype
  f.bl(90);
  colour(f);
  f.rc(280);  // show arrows
}

template <class F>
void sectionViewStyle(F& f) {
  viewStyleOpening(f, u"AcDbSectionViewStyle");
  f.h(340, 5);  // arrow start block
  f.h(340, 5);  // arrow end block
  colour(f);
  f.bd(40);  // arrow size
  f.t(300);  // identifier excluded characters
  f.bd(40);  // identifier offset
  // The identifier's position, the arrow's extension and the bend line's
  // overshoot are stored at the end of the record; DXF lists them here.
  std::size_t identifierPlace = dwgFiledSoFar(f);
  int identifierPosition = static_cast<int>(f.takeInt(90));
  double arrowExtension = f.takeReal(40);
  int arrowPosition = static_cast<int>(f.takeInt(90));
  marker(f, 2);
  f.h(340, 5);  // plane linetype
  f.bl(90);
  colour(f);
  f.h(340, 5);  // bend linetype
  f.bl(90);
  colour(f);
  f.bd(40);  // bend line length
  std::size_t overshootPlace = dwgFiledSoFar(f);
  double overshoot = f.takeReal(40);
  f.bd(40);  // end line length
  viewLabel(f);
  marker(f, 4);
  colour(f);  // hatch
  colour(f);  // hatch background
  f.t(300);
  f.bd(40);
  f.bl(90);
  f.b(290);
  f.b(290);
  std::size_t end = dwgFiledSoFar(f);
  f.bl(&identifierPosition);
  f.bd(&arrowExtension);
  f.bl(&arrowPosition);
  f.bd(&overshoot);
  f.putInt(90, identifierPosition);
  f.putReal(40, arrowExtension);
  f.putInt(90, arrowPosition);
  fileAt(f, identifierPlace, end);
  f.putReal(40, overshoot);
  fileAt(f, overshootPlace + 3, end + 3);
  // Hatch angles.
  std::int32_t n = static_cast<std::int32_t>(f.countOf(40));
  f.bl(&n);
  f.putInt(90, n);
  std::size_t angles = f.count(n, 2);
  for (std::size_t i = 0; i < angles && f.ok(); ++i) f.bd(40);
}

constexpr DwgNamedRecipe kViewStyleRecipes[] = {
    DWG_TWO_WAY_RECIPE("ACDBDETAILVIEWSTYLE", detailViewStyle),
    DWG_TWO_WAY_RECIPE("ACDBSECTIONVIEWSTYLE", sectionViewStyle),
};

}  // namespace

const DwgNamedRecipe* dwgViewStyleRecipeList(std::size_t& count) {
  count = std::size(kViewStyleRecipes);
  return kViewStyleRecipes;
}

}  // namespace dwg
