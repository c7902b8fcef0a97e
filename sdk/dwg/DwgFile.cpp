/*
 * Looks up header variables by name and classes by object type. The typed getters all go through
 * find() and check the stored kind, so a variable of another kind counts as absent and is not
 * converted.
 */
#include "sdk/dwg/DwgFile.h"

namespace dwg {

// The first entry wins when a name occurs twice. The pointer leads into `values` and does not
// survive a change that moves its elements.
const DwgHeaderValue* DwgHeaderVars::find(std::string_view name) const {
  for (const DwgHeaderValue& v : values)
    if (v.name == name) return &v;
  return nullptr;
}

std::int64_t DwgHeaderVars::intValue(std::string_view name, std::int64_t fallback) const {
  const DwgHeaderValue* v = find(name);
  return v && v->kind == DwgHeaderValue::Kind::Int ? v->intValue : fallback;
}

double DwgHeaderVars::doubleValue(std::string_view name, double fallback) const {
  const DwgHeaderValue* v = find(name);
  return v && v->kind == DwgHeaderValue::Kind::Double ? v->x : fallback;
}

DwgPoint3d DwgHeaderVars::point(std::string_view name) const {
  const DwgHeaderValue* v = find(name);
  if (!v || (v->kind != DwgHeaderValue::Kind::Point2d && v->kind != DwgHeaderValue::Kind::Point3d))
    return {};
  return DwgPoint3d{v->x, v->y, v->z};
}

std::u16string DwgHeaderVars::text(std::string_view name) const {
  const DwgHeaderValue* v = find(name);
  return v && v->kind == DwgHeaderValue::Kind::Text ? v->text : std::u16string();
}

std::uint64_t DwgHeaderVars::handle(std::string_view name) const {
  const DwgHeaderValue* v = find(name);
  return v && v->kind == DwgHeaderValue::Kind::Handle ? v->handle : 0;
}

const DwgClassDef* DwgFile::classForType(int type) const {
  // Keeps the subtraction below from going negative before the cast to an unsigned index.
  if (type < 500) return nullptr;
  // Classes are numbered consecutively from 500; fall back to a search when a
  // writer did not keep to that.
  std::size_t index = static_cast<std::size_t>(type - 500);
  // Type 503 tries classes[3] first, and the number must agree before that entry is used.
  if (index < classes.size() && classes[index].number == type) return &classes[index];
  for (const DwgClassDef& c : classes)
    if (c.number == type) return &c;
  return nullptr;
}

}  // namespace dwg
