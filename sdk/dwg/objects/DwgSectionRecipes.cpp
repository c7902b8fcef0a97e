// Field order of live sections: the section plane, the manager that lists a
// drawing's section planes, and the settings a section plane generates its
// sections with (per section type, per kind of geometry: colour, layer,
// linetype, hatch).

#include "sdk/dwg/objects/DwgRecipes.h"

#include <iterator>
#include <string_view>
#include <vector>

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

// A count of the items that follow. Writing, it is the number of items the
// record holds (`items`), whatever its count group says; reading, the count
// stored (the caller bounds it).
template <class F>
std::int32_t itemCount(F& f, int code, std::size_t items) {
  std::int32_t n = static_cast<std::int32_t>(items);
  if constexpr (F::kWriting)
    f.takeInt(code);
  f.bl(&n);
  f.putInt(code, n);
  return n;
}

// Writing: where the parts a marker text opens begin among the groups
// [from, to), and `to` after them.
std::vector<std::size_t> partsOf(const DwgRecord& r, std::size_t from, std::size_t to, int code,
                                 std::u16string_view text) {
  std::vector<std::size_t> at;
  for (std::size_t i = from; i < to && i < r.fields.size(); ++i)
    if (r.fields[i].code == code && r.fields[i].kind == DwgGroup::Kind::Text && r.fields[i].utf16() == text)
      at.push_back(i);
  at.push_back(to);
  return at;
}

template <class F>
void sectionManager(F& f) {
  f.putText(100, u"AcDbSectionManager");
  f.b(70); // needs a full update
  // Counts of handles are bounded by the handles left.
  const std::int32_t sections = itemCount(f, 90, f.countOf(330));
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

// Writing takes the groups [from, to) of the record for one type.
template <class F>
void typeSettings(F& f, std::size_t from, std::size_t to) {
  marker(f, 1, u"SectionTypeSettings");
  f.bl(90); // section type
  f.bl(91); // generation options
  const std::int32_t sources = itemCount(f, 92, f.countOf(330));
  for (std::int32_t i = 0; i < sources && f.handlesLeft(); ++i)
    f.h(330, 4);
  f.h(331, 4); // the block sections go to
  f.t(1); // the file sections go to
  std::size_t kinds = 0;
  if constexpr (F::kWriting)
    kinds = partsOf(f.record(), from, to, 2, u"SectionGeometrySettings").size() - 1;
  kinds = f.count(itemCount(f, 93, kinds), 8 * 2);
  for (std::size_t i = 0; i < kinds && f.ok(); ++i)
    geometrySettings(f);
  marker(f, 3, u"SectionTypeSettingsEnd");
}

template <class F>
void sectionSettings(F& f) {
  f.putText(100, u"AcDbSectionSettings");
  f.bl(90); // the current section type
  std::vector<std::size_t> parts{0};
  if constexpr (F::kWriting)
    parts = partsOf(f.record(), 0, f.record().fields.size(), 1, u"SectionTypeSettings");
  const std::size_t types = f.count(itemCount(f, 91, parts.size() - 1), 8 * 4);
  for (std::size_t i = 0; i < types && f.ok(); ++i) {
    std::size_t from = 0, to = 0;
    if constexpr (F::kWriting) {
      from = parts[i];
      to = parts[i + 1];
      f.setWindow(from, to);
    }
    typeSettings(f, from, to);
  }
  if constexpr (F::kWriting)
    f.clearWindow();
}

// A section plane: its state, name and height, the colour it is shown in,
// its vertices and those of its back line, and its settings (owned).
template <class F>
void sectionObject(F& f) {
  f.putText(100, u"AcDbSection");
  f.bl(90); // state
  f.bl(91); // flags
  f.t(1); // name
  f.bd3(10); // vertical direction
  f.bd(40); // top height
  f.bd(41); // bottom height
  f.bs(70); // indicator transparency
  f.cmc(62); // indicator colour
  for (int code : {11, 12}) {
    const std::size_t n = f.count(itemCount(f, code == 11 ? 92 : 93, f.countOf(code)), 3 * 2);
    for (std::size_t i = 0; i < n && f.ok(); ++i)
      f.bd3(code);
  }
  f.h(360, 3); // the settings
}

constexpr DwgNamedRecipe kSectionRecipes[] = {
    DWG_TWO_WAY_RECIPE("SECTIONOBJECT", sectionObject),
    DWG_TWO_WAY_RECIPE("SECTION_MANAGER", sectionManager),
    DWG_TWO_WAY_RECIPE("SECTION_SETTINGS", sectionSettings),
};

} // namespace

const DwgNamedRecipe* dwgSectionRecipeList(std::size_t& count) {
  count = std::size(kSectionRecipes);
  return kSectionRecipes;
}

} // namespace dwg
