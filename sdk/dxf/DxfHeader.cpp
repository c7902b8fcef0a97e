#include "sdk/dxf/DxfHeader.h"
#include <algorithm>
#include <cmath>

#include <functional>
#include <unordered_map>

#include "sdk/db/OdDbSymbolTable.h"

namespace dxf {

namespace {

std::string upper(std::string_view s) {
  std::string u;
  for (char c : s)
    if (c != ' ' && c != '\t') u.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  return u;
}

double realOf(const std::vector<Group>& v, std::size_t i = 0) {
  if (i >= v.size()) return 0.0;
  return v[i].kind == ValueKind::Double ? v[i].real() : static_cast<double>(v[i].i);
}

std::int64_t intOf(const std::vector<Group>& v) {
  if (v.empty()) return 0;
  if (v[0].kind != ValueKind::Double) return v[0].i;
  // A real where an integer belongs: one beyond any integer is clamped, not cast.
  const double r = v[0].real();
  if (std::isnan(r)) return 0;
  return static_cast<std::int64_t>(std::clamp(r, -9.2e18, 9.2e18));
}

double coordinate(const std::vector<Group>& v, int code) {
  for (const Group& g : v)
    if (g.code == code) return g.kind == ValueKind::Double ? g.real() : static_cast<double>(g.i);
  return 0.0;
}

// Converters from a variable's groups to the value types of the database's variable lists.
template <class T>
struct Convert;
template <>
struct Convert<double> {
  static double from(const std::vector<Group>& v, ReadContext&) { return realOf(v); }
};
template <>
struct Convert<OdInt16> {
  static OdInt16 from(const std::vector<Group>& v, ReadContext&) { return static_cast<OdInt16>(intOf(v)); }
};
template <>
struct Convert<bool> {
  static bool from(const std::vector<Group>& v, ReadContext&) { return intOf(v) != 0; }
};
template <>
struct Convert<OdString> {
  static OdString from(const std::vector<Group>& v, ReadContext& ctx) {
    return v.empty() ? OdString() : ctx.text(v[0].text);
  }
};
template <>
struct Convert<OdCmColor> {
  static OdCmColor from(const std::vector<Group>& v, ReadContext&) {
    OdCmColor c;
    c.setColorIndex(static_cast<OdInt16>(intOf(v)));
    return c;
  }
};
template <>
struct Convert<OdDb::LineWeight> {
  static OdDb::LineWeight from(const std::vector<Group>& v, ReadContext&) {
    return static_cast<OdDb::LineWeight>(intOf(v));
  }
};
template <>
struct Convert<OdGePoint3d> {
  static OdGePoint3d from(const std::vector<Group>& v, ReadContext&) {
    return OdGePoint3d(coordinate(v, 10), coordinate(v, 20), coordinate(v, 30));
  }
};
template <>
struct Convert<OdGePoint2d> {
  static OdGePoint2d from(const std::vector<Group>& v, ReadContext&) {
    return OdGePoint2d(coordinate(v, 10), coordinate(v, 20));
  }
};
template <>
struct Convert<OdDbDate> {
  static OdDbDate from(const std::vector<Group>& v, ReadContext&) {
    OdDbDate d;
    double j = realOf(v);
    if (j > 0 && j < 1e8) d.setJulianFraction(j);
    return d;
  }
};

using Setter = std::function<void(OdDbDatabase&, const std::vector<Group>&, ReadContext&)>;
struct Typed {
  Setter set;                   // null for names of records
  std::function<void(OdDbDatabase&, const OdDbObjectId&)> setId;
  OdDbSymbolTableKind table = OdDbSymbolTableKind::kNone;
};

template <class T>
constexpr bool isId = std::is_same_v<T, OdDbObjectId>;

// The table a record-naming variable names, by the group code it is written with.
OdDbSymbolTableKind tableForCode(int code, const std::string& name) {
  switch (code) {
    case 8: return OdDbSymbolTableKind::kLayer;
    case 6: return OdDbSymbolTableKind::kLinetype;
    case 7: return OdDbSymbolTableKind::kTextStyle;
    case 1: return OdDbSymbolTableKind::kBlock;
    case 2: return name == "$DIMSTYLE" ? OdDbSymbolTableKind::kDimStyle : OdDbSymbolTableKind::kBlock;
    default: return OdDbSymbolTableKind::kNone;
  }
}

template <class T>
Typed makeTyped(void (OdDbDatabase::*setter)(const T&), int code, const char* name) {
  Typed e;
  if constexpr (isId<T>) {
    e.setId = [setter](OdDbDatabase& db, const OdDbObjectId& id) { (db.*setter)(id); };
    e.table = tableForCode(code, name);
  } else {
    e.set = [setter](OdDbDatabase& db, const std::vector<Group>& v, ReadContext& ctx) {
      (db.*setter)(Convert<T>::from(v, ctx));
    };
  }
  return e;
}

const std::unordered_map<std::string, Typed>& typedVariables() {
  static const std::unordered_map<std::string, Typed> table = [] {
    std::unordered_map<std::string, Typed> t;
#define QV_DXF_HEADER_ENTRY(NAME, T, code, def) \
  t.emplace("$" #NAME, makeTyped<qvhdr::T>(&OdDbDatabase::set##NAME, code, "$" #NAME));
    QV_HEADERVARS(QV_DXF_HEADER_ENTRY)
#undef QV_DXF_HEADER_ENTRY
#define QV_DXF_DIMVAR_ENTRY(get, Set, T, sc, hc, eng, met) \
  t.emplace(upper("$" #get), makeTyped<qvdim::T>(&OdDbDatabase::set##Set, hc, ""));
    QV_DIMVARS(QV_DXF_DIMVAR_ENTRY, QV_DXF_DIMVAR_ENTRY)
#undef QV_DXF_DIMVAR_ENTRY
    return t;
  }();
  return table;
}

}  // namespace

void HeaderValues::read(const Record& section, ReadContext& ctx) {
  const auto& gs = section.groups;
  Variable* current = nullptr;
  for (std::size_t i = 0; i < gs.size(); ++i) {
    const Group& g = gs[i];
    if (g.code == 9) {
      vars_.push_back({upper(g.text), {}, g.where});
      current = &vars_.back();
      continue;
    }
    if (!current) continue;  // the "2 HEADER" group, or strays before the first name
    current->values.push_back(g);
  }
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
  const auto& typed = typedVariables();
  for (const Variable& v : vars_) {
    if (v.name == "$ACADVER" || v.name == "$ACADMAINTVER" || v.name == "$DWGCODEPAGE" ||
        v.name == "$HANDSEED")
      continue;
    auto it = typed.find(v.name);
    if (it != typed.end()) {
      if (it->second.set) {
        it->second.set(db, v.values, ctx);
      } else if (!v.values.empty()) {
        std::string raw(v.values[0].text);
        while (!raw.empty() && raw.back() == ' ') raw.pop_back();
        if (!raw.empty()) pending_.push_back({v.name, it->second.table, raw, v.where});
      }
      continue;
    }
    OdDbTypedValueArray values;
    for (std::size_t i = 0; i < v.values.size(); ++i) {
      const Group& g = v.values[i];
      OdDbTypedValue tv;
      tv.code = g.code;
      switch (g.kind) {
        case ValueKind::Double: tv.value = g.real(); break;
        case ValueKind::Bool: tv.value = g.i != 0; break;
        case ValueKind::String: tv.value = ctx.text(g.text); break;
        case ValueKind::Binary: {
          std::vector<std::uint8_t> bytes;
          g.appendBytes(bytes);
          OdBinaryData data;
          for (auto b : bytes) data.append(b);
          tv.value = data;
          break;
        }
        default: tv.value = static_cast<OdInt64>(g.i); break;
      }
      values.append(tv);
    }
    db.setHeaderVar(OdString(v.name.c_str()), values);
  }
}

void HeaderValues::resolveNames(OdDbDatabase& db, ReadContext& ctx) {
  const auto& typed = typedVariables();
  for (const PendingName& p : pending_) {
    auto it = typed.find(p.variable);
    if (it == typed.end() || !it->second.setId) continue;
    OdDbObjectId id = ctx.findRecord(p.table, p.rawName);
    if (id.isNull()) {
      // Only a recovering read reports it; the current layer and styles are set to their
      // standard records afterwards when they stay unset.
      if (ctx.recovering()) ctx.problem(p.where, p.variable + " names a missing record \"" + p.rawName.substr(0, 60) + "\"", "standard");
      continue;
    }
    it->second.setId(db, id);
  }
}

}  // namespace dxf
