#pragma once
// Comparing the DXF groups objects keep as read (unhandledDxfGroups): codes,
// values (reals to a tolerance, handles by number whatever form they are
// kept in: hex text, handle or id) and order.

#include "sdk/db/OdDbAll.h"
#include "sdk/dwg/objects/DwgDxfGroups.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace groupcmp {

inline std::uint64_t handleOf(const OdDbTypedValue& g) {
  return static_cast<std::uint64_t>(dwg::dwgGroupsFromDxf(OdDbTypedValueArray{g}, {})[0].i);
}

inline std::string show(const OdDbTypedValue& g) {
  std::ostringstream s;
  s << g.code << " ";
  const OdDbFieldValue& v = g.value;
  if (dwg::dwgDxfValueOf(g.code) == dwg::DwgDxfValue::Handle)
    s << "#" << OdDbHandle(handleOf(g)).ascii().toUtf8();
  else if (const auto* t = std::get_if<OdString>(&v))
    s << '"' << t->toUtf8() << '"';
  else if (const auto* d = std::get_if<double>(&v))
    s << *d;
  else if (const auto* b = std::get_if<bool>(&v))
    s << (*b ? "true" : "false");
  else if (const auto* i = std::get_if<OdInt64>(&v))
    s << *i;
  else if (const auto* bin = std::get_if<OdBinaryData>(&v))
    s << "<" << bin->size() << " bytes>";
  return s.str();
}

// A record DXF names (a text style under 7) that a DWG read keeps by id.
inline bool namedRecord(const OdDbFieldValue& id, const OdDbFieldValue& name) {
  const auto* i = std::get_if<OdDbObjectId>(&id);
  const auto* n = std::get_if<OdString>(&name);
  if (!i || !n)
    return false;
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(i->openObject().get());
  return !rec.isNull() && rec->getName().iCompare(*n) == 0;
}

inline bool sameValue(const OdDbTypedValue& a, const OdDbTypedValue& b, double relative = 1e-9) {
  if (a.code != b.code)
    return false;
  switch (dwg::dwgDxfValueOf(a.code)) {
  case dwg::DwgDxfValue::Real:
  case dwg::DwgDxfValue::Angle: {
    const double x = odFieldAsDouble(a.value), y = odFieldAsDouble(b.value);
    return x == y || std::fabs(x - y) <= relative * std::max({std::fabs(x), std::fabs(y), 1.0});
  }
  case dwg::DwgDxfValue::Int:
  case dwg::DwgDxfValue::Bool:
    return odFieldAsInt(a.value) == odFieldAsInt(b.value);
  case dwg::DwgDxfValue::Handle:
    return handleOf(a) == handleOf(b);
  case dwg::DwgDxfValue::Binary:
    return odFieldAsBinary(a.value) == odFieldAsBinary(b.value);
  case dwg::DwgDxfValue::Text:
    return odFieldAsString(a.value) == odFieldAsString(b.value) || namedRecord(a.value, b.value) ||
           namedRecord(b.value, a.value);
  }
  return false;
}

// Where two lists of groups part, with the next few of each side; empty when
// they agree.
inline std::string firstDifference(const OdDbTypedValueArray& a, const OdDbTypedValueArray& b, const char* aName,
                                   const char* bName, double relative = 1e-9) {
  std::size_t k = 0;
  while (k < a.size() && k < b.size() && sameValue(a[k], b[k], relative))
    ++k;
  if (k == a.size() && k == b.size())
    return {};
  std::ostringstream s;
  s << "group " << k << " of " << a.size() << " (" << aName << ") / " << b.size() << " (" << bName << "):";
  for (std::size_t j = k; j < k + 4 && (j < a.size() || j < b.size()); ++j)
    s << "\n      " << aName << " " << (j < a.size() ? show(a[j]) : "-") << "   " << bName << " "
      << (j < b.size() ? show(b[j]) : "-");
  return s.str();
}

// The first of the values a generic object keeps beyond its groups (dwgOnlyValues) that
// differs, by name, form and value (reals to a tolerance, handles by number through
// `handle`); empty when they are the same.
inline std::string firstDwgOnlyDifference(const OdDbDwgOnlyValues& a, const OdDbDwgOnlyValues& b, const char* aName,
                                          const char* bName, const dwg::DwgHandleMap& handle, double relative = 1e-9) {
  const std::vector<dwg::DwgNamedValue> x = dwg::dwgNamedValuesOf(a, handle), y = dwg::dwgNamedValuesOf(b, {});
  const auto near = [&](double p, double q) {
    return p == q || std::fabs(p - q) <= relative * std::max({std::fabs(p), std::fabs(q), 1.0});
  };
  const auto same = [&](const dwg::DwgNamedValue& p, const dwg::DwgNamedValue& q) {
    return p.name == q.name && p.value.kind == q.value.kind && p.value.i == q.value.i && near(p.value.p.x, q.value.p.x) &&
           near(p.value.p.y, q.value.p.y) && near(p.value.p.z, q.value.p.z) && p.value.text == q.value.text;
  };
  std::size_t k = 0;
  while (k < x.size() && k < y.size() && same(x[k], y[k]))
    ++k;
  if (k == x.size() && k == y.size())
    return {};
  const auto show = [](const std::vector<dwg::DwgNamedValue>& v, std::size_t j) {
    if (j >= v.size())
      return std::string("-");
    std::ostringstream s;
    s << v[j].name << "=" << v[j].value.i << "/" << v[j].value.p.x;
    return s.str();
  };
  std::ostringstream s;
  s << "kept value " << k << " of " << x.size() << " (" << aName << ") / " << y.size() << " (" << bName << "): " << aName
    << " " << show(x, k) << "   " << bName << " " << show(y, k);
  return s.str();
}

} // namespace groupcmp
