// Field order of live sections' objects: the manager that lists a drawing's
// section planes, and the settings a section plane generates its sections
// with (per section type, per kind of geometry: colour, layer, linetype,
// hatch).

#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>

namespace dwg {
namespace {

// The text groups DXF opens and closes each part with: filed when reading,
// passed over when writing (their codes recur for values).
template <class F>
void marker(F& f, int code, const char16_t* text) {
  if constexpr (F::kWriting)
    f.takeText(code);
  else
    f.putText(code, text);
}

template <class F>
void sectionManager(F& f) {
  f.putText(100, u"AcDbSectionManager");
  f.b(70); // needs a full update
  // Counts of handles are bounded by the handles left.
  const std::int32_t sections = f.bl(90);
  for (std::int32_t i = 0; i < sections && f.handlesLeft(); ++i)
    f.h(330, 4);
}

// How one kind of geometry (foreground, background, cut, curves) is drawn in
// the sections of one type.
template <class F>
void geometrySettings(F& f) {
  marker(f, 2, u"SectionGeometrySettings");
  f.bl(90); // section type
  f.bl(91); // kind of geometry
  f.bl(92); // flags
  f.cmc(62);
  f.t(8); // layer
  f.t(6); // linetype
  f.bd(40); // linetype scale
  f.t(1); // plot style
  f.bl(370); // lineweight
  f.bs(70); // face transparency
  f.bs(71); // edge transparency
  f.bs(72); // hatch pattern type
  f.t(2); // hatch pattern
  f.bd(41); // hatch angle
  f.bd(42); // hatch scale
  f.bd(43); // hatch spacing
  marker(f, 3, u"SectionGeometrySettingsEnd");
}

template <class F>
void typeSettings(F& f) {
  marker(f, 1, u"SectionTypeSettings");
  f.bl(90); // section type
  f.bl(91); // generation options
  const std::int32_t sources = f.bl(92);
  for (std::int32_t i = 0; i < sources && f.handlesLeft(); ++i)
    f.h(330, 4);
  f.h(331, 4); // the block sections go to
  f.t(1); // the file sections go to
  const std::size_t kinds = f.count(f.bl(93), 8 * 2);
  for (std::size_t i = 0; i < kinds && f.ok(); ++i)
    geometrySettings(f);
  marker(f, 3, u"SectionTypeSettingsEnd");
}

template <class F>
void sectionSettings(F& f) {
  f.putText(100, u"AcDbSectionSettings");
  f.bl(90); // the current section type
  const std::size_t types = f.count(f.bl(91), 8 * 4);
  for (std::size_t i = 0; i < types && f.ok(); ++i)
    typeSettings(f);
}

constexpr DwgNamedRecipe kSectionRecipes[] = {
    DWG_TWO_WAY_RECIPE("SECTION_MANAGER", sectionManager),
    DWG_TWO_WAY_RECIPE("SECTION_SETTINGS", sectionSettings),
};

} // namespace

const DwgNamedRecipe* dwgSectionRecipeList(std::size_t& count) {
  count = std::size(kSectionRecipes);
  return kSectionRecipes;
}

} // namespace dwg
