/*
 * Carries the HEADER section into the database in three steps that must run in order. read splits
 * the groups into variables and picks out the release, maintenance number, code page and handle
 * seed for the reader itself. apply sets the remaining variables, through a typed setter where
 * there is one and the generic store otherwise, and puts those that name a table record into
 * pending_. resolveNames turns these names into object ids, so it needs the symbol tables to be
 * loaded by then.
 */
#include "sdk/dxf/DxfHeader.h"
#include <algorithm>
#include <cmath>
#include <string>

#include "sdk/db/OdDbHeaderDescription.h"
#include "sdk/db/OdDbSymbolTable.h"

namespace dxf {

namespace {

// Spaces and tabs are dropped as well, so a padded "$acadver " still matches "$ACADVER".
std::string upper(std::string_view s) {
  std::string u;
  for (char c : s)
    if (c != ' ' && c != '\t') u.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return u;
}

// A missing value reads as 0.0, and an integer group is accepted where a real belongs.
double realOf(const std::vector<Group>& v, std::size_t i = 0) {
  if (i >= v.size()) return 0.0;
  return v[i].kind == ValueKind::Double ? v[i].real : static_cast<double>(v[i].integer);
}

std::int64_t intOf(const std::vector<Group>& v) {
  if (v.empty()) return 0;
  if (v[0].kind != ValueKind::Double) return v[0].integer;
  // A real where an integer belongs: one beyond any integer is clamped, not cast.
  const double r = v[0].real;
  // NaN has to be caught first, as clamp would pass it through to the cast. The limit 9.2e18 lies
  // just below 2^63, about 9.223e18, so the cast stays in range.
  if (std::isnan(r)) return 0;
  return static_cast<std::int64_t>(std::clamp(r, -9.2e18, 9.2e18));
}

// Finds a coordinate by its code, not its position, so the order of the groups does not matter; a
// point with only 10 and 20 gets 0 for z.
double coordinate(const std::vector<Group>& v, int code) {
  for (const Group& g : v)
    if (g.code == code) return g.kind == ValueKind::Double ? g.real : static_cast<double>(g.integer);
  return 0.0;
}

// A variable's groups as the value its description's setter takes.
OdDbFieldValue fieldValueOf(const OdDbHeaderVarSpec& spec, const std::vector<Group>& v,
                            ReadContext& ctx) {
  switch (spec.kind) {
    case OdDbFieldKind::kPoint3d:
      return OdGePoint3d(coordinate(v, 10), coordinate(v, 20), coordinate(v, 30));
    case OdDbFieldKind::kPoint2d:
      return OdGePoint2d(coordinate(v, 10), coordinate(v, 20));
    case OdDbFieldKind::kDouble:
    case OdDbFieldKind::kAngle:
      return realOf(v);
    case OdDbFieldKind::kString:
      return v.empty() ? OdString() : ctx.text(v[0].text);
    default:
      // Kinds without a case above are passed as integers. Symbol names do not come this way,
      // because apply sets them aside first.
      return OdInt64(intOf(v));
  }
}

// The variables with accessors of their own; the others go to the generic store.
const OdDbHeaderVarSpec* typedVariable(const std::string& name) {
  const OdDbHeaderVarSpec* spec = oddbHeaderVarSpec(OdString(name.c_str()));
  // A description without a setter counts as none, which sends the variable to the generic store.
  return spec && spec->set ? spec : nullptr;
}

}  // namespace

void HeaderValues::read(const Record& section, ReadContext& ctx) {
  const auto& gs = section.groups;
  Variable* current = nullptr;
  for (std::size_t i = 0; i < gs.size(); ++i) {
    const Group& g = gs[i];
    if (g.code == 9) {
      vars_.push_back({upper(g.text), {}, g.where});
      // push_back may move the vector's elements, so the pointer is taken afresh after each one
      // and is not used past this loop.
      current = &vars_.back();
      continue;
    }
    if (!current) continue;  // the "2 HEADER" group, or strays before the first name
    current->values.push_back(g);
  }
  // Runs in file order, so when one of these variables is repeated the last usable value wins.
  for (const Variable& v : vars_) {
    if (v.name == "$ACADVER" && !v.values.empty()) {
      std::string text(v.values[0].text);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      OdDb::DwgVersion ver = OdDb::versionFromAcadVer(text.c_str());
      if (ver != OdDb::kDHL_Unknown) {
        version = ver;
      } else if (text.rfind("AC10", 0) == 0 || text.rfind("AC1.", 0) == 0 || text.rfind("AC2.", 0) == 0) {
        version = OdDb::vAC09;  // releases before R12 read as R12
      } else {
        ctx.problem(v.where, "unknown release \"" + text.substr(0, 20) + "\"", "AC1009");
      }
    } else if (v.name == "$ACADMAINTVER") {
      maintenanceVersion = static_cast<int>(intOf(v.values));
    } else if (v.name == "$DWGCODEPAGE" && !v.values.empty()) {
      std::string name(v.values[0].text);
      OdCodePageId cp = odCodePageFromName(upper(name).c_str());
      // An unknown name leaves codePage at its previous value; an unreadable handle seed below is
      // treated likewise.
      if (cp != CP_UNDEFINED) codePage = cp;
    } else if (v.name == "$HANDSEED" && !v.values.empty()) {
      OdDbHandle h;
      std::string_view t = v.values[0].text;
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      if (OdDbHandle::parse(t.data(), t.size(), h)) handseed = h.value();
    }
  }
}

void HeaderValues::apply(OdDbDatabase& db, ReadContext& ctx) {
  for (const Variable& v : vars_) {
    // These four were already taken by read and describe the file itself, so they are not stored
    // as variables.
    if (v.name == "$ACADVER" || v.name == "$ACADMAINTVER" || v.name == "$DWGCODEPAGE" ||
        v.name == "$HANDSEED")
      continue;
    if (const OdDbHeaderVarSpec* spec = typedVariable(v.name)) {
      if (spec->kind != OdDbFieldKind::kSymbolName) {
        // The try covers a single variable, so a value its setter rejects is reported with that
        // variable's name and place in the file.
        try {
          spec->set(&db, fieldValueOf(*spec, v.values, ctx));
        } catch (const OdDbFieldOutOfRange& bad) {
          ctx.repair(v.where,
                     v.name + " holds " + std::to_string(bad.value()) + ", outside its range",
                     "default");
        }
      } else if (!v.values.empty()) {
        std::string raw(v.values[0].text);
        while (!raw.empty() && raw.back() == ' ') raw.pop_back();
        // The name is kept as raw file text, the form findRecord is given later. A blank one is
        // dropped, and the variable is then not set here.
        if (!raw.empty()) pending_.push_back({v.name, spec->table, raw, v.where});
      }
      continue;
    }
    // Every group is kept with its code, so a point becomes three values under 10, 20 and 30, and
    // a variable without groups an empty array.
    OdDbTypedValueArray values;
    for (std::size_t i = 0; i < v.values.size(); ++i) {
      const Group& g = v.values[i];
      OdDbTypedValue tv;
      tv.code = g.code;
      switch (g.kind) {
        case ValueKind::Double: tv.value = g.real; break;
        case ValueKind::Bool: tv.value = g.integer != 0; break;
        case ValueKind::String: tv.value = ctx.text(g.text); break;
        case ValueKind::Binary: {
          std::vector<std::uint8_t> bytes;
          g.appendBytes(bytes);
          OdBinaryData data;
          for (auto b : bytes) data.append(b);
          tv.value = data;
          break;
        }
        // The integer kinds of all widths are stored as 64-bit values.
        default: tv.value = static_cast<OdInt64>(g.integer); break;
      }
      values.append(tv);
    }
    db.setHeaderVar(OdString(v.name.c_str()), values);
  }
}

void HeaderValues::resolveNames(OdDbDatabase& db, ReadContext& ctx) {
  for (const PendingName& p : pending_) {
    const OdDbHeaderVarSpec* spec = typedVariable(p.variable);
    if (!spec) continue;
    // The lookup is limited to the table given by the variable's description, so a layer name
    // cannot pick up a text style of the same name.
    OdDbObjectId id = ctx.findRecord(p.table, p.rawName);
    if (id.isNull()) {
      // Only a recovering read reports it; the current layer and styles are set to their
      // standard records afterwards when they stay unset.
      if (ctx.recovering()) ctx.problem(p.where, p.variable + " names a missing record \"" + p.rawName.substr(0, 60) + "\"", "standard");
      continue;
    }
    // The same setter as in apply, but given an object id in place of a plain value.
    spec->set(&db, id);
  }
}

}  // namespace dxf
