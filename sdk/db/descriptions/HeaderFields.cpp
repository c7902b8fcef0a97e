// Field descriptions: the header variables the database keeps with accessors of
// its own, and the group codes of some it keeps only in its generic store.
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbHeaderDescription.h"

#include <cctype>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace {

// Value conversions per type letter of the variable lists.
namespace conv {
template <class T>
OdDbFieldValue out(const T& v) {
  return qvfield::wrap(v);
}
inline OdDbFieldValue out(const OdCmColor& c) { return OdDbFieldValue(OdInt64(c.colorIndex())); }
inline OdDbFieldValue out(const OdDbDate& d) { return OdDbFieldValue(d.julianFraction()); }

template <class T>
T in(const OdDbFieldValue& v) {
  return qvfield::unwrap<T>(v);
}
template <>
inline OdCmColor in<OdCmColor>(const OdDbFieldValue& v) {
  OdCmColor c;
  c.setColorIndex(static_cast<OdInt16>(odFieldAsInt(v, 256)));
  return c;
}
// A day number no calendar reaches (0 or less, or past 1e8) is damage: the
// date stays unset.
template <>
inline OdDbDate in<OdDbDate>(const OdDbFieldValue& v) {
  OdDbDate d;
  const double julian = odFieldAsDouble(v);
  if (julian > 0 && julian < 1e8) d.setJulianFraction(julian);
  return d;
}
}  // namespace conv

constexpr OdDbFieldKind kindOf(char t, int code) {
  switch (t) {
    case 'D': return code == 50 ? OdDbFieldKind::kAngle : OdDbFieldKind::kDouble;
    case 'I': return OdDbFieldKind::kInt16;
    case 'B': return code >= 290 && code < 300 ? OdDbFieldKind::kBool : OdDbFieldKind::kInt16;
    case 'S': return OdDbFieldKind::kString;
    case 'C': return OdDbFieldKind::kInt16;
    case 'H': return OdDbFieldKind::kSymbolName;
    case 'L': return OdDbFieldKind::kInt16;
    case 'P': return OdDbFieldKind::kPoint3d;
    case 'Q': return OdDbFieldKind::kPoint2d;
    case 'T': return OdDbFieldKind::kDouble;
    default: return OdDbFieldKind::kDouble;
  }
}

constexpr OdDbSymbolTableKind tableOf(char t, int code) {
  if (t != 'H') return OdDbSymbolTableKind::kNone;
  switch (code) {
    case 8: return OdDbSymbolTableKind::kLayer;
    case 6: return OdDbSymbolTableKind::kLinetype;
    case 7: return OdDbSymbolTableKind::kTextStyle;
    case 2: return OdDbSymbolTableKind::kDimStyle;
    case 1: return OdDbSymbolTableKind::kBlock;
    default: return OdDbSymbolTableKind::kNone;
  }
}

// Type letters: P3 and P2 become P and Q for kindOf.
#define QV_LETTER_D 'D'
#define QV_LETTER_I 'I'
#define QV_LETTER_B 'B'
#define QV_LETTER_S 'S'
#define QV_LETTER_C 'C'
#define QV_LETTER_H 'H'
#define QV_LETTER_L 'L'
#define QV_LETTER_P3 'P'
#define QV_LETTER_P2 'Q'
#define QV_LETTER_T 'T'

// The whole colour of a colour variable, beside the index that get and set carry.
template <class T, T (OdDbDatabase::*Get)() const, void (OdDbDatabase::*Set)(const T&)>
OdDbHeaderVarSpec withColor(OdDbHeaderVarSpec spec) {
  if constexpr (std::is_same_v<T, OdCmColor>) {
    spec.getColor = [](const OdDbDatabase* db) { return (db->*Get)(); };
    spec.setColor = [](OdDbDatabase* db, const OdCmColor& c) { (db->*Set)(c); };
  }
  return spec;
}

#define QV_HEADER_ROW(NAME, T, code, def)                                                                   \
  v.push_back(withColor<qvhdr::T, &OdDbDatabase::get##NAME, &OdDbDatabase::set##NAME>(                     \
      {"$" #NAME, code, kindOf(QV_LETTER_##T, code),                                                       \
       [](const OdDbDatabase* db) { return conv::out(db->get##NAME()); },                                  \
       [](OdDbDatabase* db, const OdDbFieldValue& x) { db->set##NAME(conv::in<qvhdr::T>(x)); },           \
       tableOf(QV_LETTER_##T, code)}));

#define QV_DIM_HEADER_ROW(get, Set, T, sc, hc, eng, met)                                                  \
  v.push_back(withColor<qvdim::T, &OdDbDatabase::get, &OdDbDatabase::set##Set>(                            \
      {qvdimName(#get), hc, kindOf(QV_LETTER_##T, hc),                                                     \
       [](const OdDbDatabase* db) { return conv::out(db->get()); },                                        \
       [](OdDbDatabase* db, const OdDbFieldValue& x) { db->set##Set(conv::in<qvdim::T>(x)); },            \
       tableOf(QV_LETTER_##T, hc)}));

// Variables the database keeps in its generic store, by the group code DXF
// gives them, where that is not the one their kind of value suggests (70 for
// an integer, 40 a real, 10 a point, 1 a text, 2 a record, 62 a colour).
struct StoredOnly {
  const char* name;
  int dxfCode;
  OdDbFieldKind kind;
};
constexpr StoredOnly kStoredOnly[] = {
    {"$XEDIT", 290, OdDbFieldKind::kBool},
    {"$EXTNAMES", 290, OdDbFieldKind::kBool},
    {"$PSTYLEMODE", 290, OdDbFieldKind::kBool},
    {"$OLESTARTUP", 290, OdDbFieldKind::kBool},
    // DWG (2004 on) keeps the clipping frame's third state, "shown, not plotted"
    // (2), which DXF gives as an integer from 2010 and as an on/off flag before.
    {"$XCLIPFRAME", 280, OdDbFieldKind::kInt8},
    {"$CAMERADISPLAY", 290, OdDbFieldKind::kBool},
    {"$REALWORLDSCALE", 290, OdDbFieldKind::kBool},
    {"$DIMTXTDIRECTION", 290, OdDbFieldKind::kBool},
    {"$ENDCAPS", 280, OdDbFieldKind::kInt8},
    {"$JOINSTYLE", 280, OdDbFieldKind::kInt8},
    {"$CEPSNTYPE", 380, OdDbFieldKind::kInt16},
    {"$TIMEZONE", 70, OdDbFieldKind::kInt16},
    {"$REQUIREDVERSIONS", 160, OdDbFieldKind::kInt64},
    {"$FINGERPRINTGUID", 2, OdDbFieldKind::kString},
    {"$VERSIONGUID", 2, OdDbFieldKind::kString},
    {"$CMATERIAL", 347, OdDbFieldKind::kHardPointer},
    {"$CPSNID", 390, OdDbFieldKind::kHardPointer},
    {"$INTERFEREOBJVS", 345, OdDbFieldKind::kHardPointer},
    {"$INTERFEREVPVS", 346, OdDbFieldKind::kHardPointer},
    {"$DRAGVS", 349, OdDbFieldKind::kHardPointer},
};

// "$DIMASZ" from "dimasz"; the texts live as long as the program.
const char* qvdimName(const char* getter) {
  static std::deque<std::string> names;  // stable addresses
  std::string n = "$";
  for (const char* p = getter; *p; ++p) n += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
  names.push_back(n);
  return names.back().c_str();
}

std::vector<OdDbHeaderVarSpec> makeSpecs() {
  std::vector<OdDbHeaderVarSpec> v;
  v.push_back({"$ACADVER", 1, OdDbFieldKind::kString,
               [](const OdDbDatabase* db) { return OdDbFieldValue(OdString(OdDb::acadVerOf(db->originalFileVersion()))); },
               [](OdDbDatabase* db, const OdDbFieldValue& x) {
                 db->setOriginalFileVersion(OdDb::versionFromAcadVer(odFieldAsString(x).toUtf8().c_str()));
               }});
  v.push_back({"$ACADMAINTVER", 70, OdDbFieldKind::kInt16,
               [](const OdDbDatabase* db) { return OdDbFieldValue(OdInt64(db->originalFileMaintenanceVersion())); },
               [](OdDbDatabase* db, const OdDbFieldValue& x) {
                 db->setOriginalFileMaintenanceVersion(static_cast<int>(odFieldAsInt(x)));
               }});
  v.push_back({"$DWGCODEPAGE", 3, OdDbFieldKind::kString,
               [](const OdDbDatabase* db) { return OdDbFieldValue(OdString(odCodePageName(db->getDWGCODEPAGE()))); },
               [](OdDbDatabase* db, const OdDbFieldValue& x) {
                 OdCodePageId cp = odCodePageFromName(odFieldAsString(x).toUtf8().c_str());
                 if (cp != CP_UNDEFINED) db->setDWGCODEPAGE(cp);
               }});
  v.push_back({"$HANDSEED", 5, OdDbFieldKind::kString,
               [](const OdDbDatabase* db) { return OdDbFieldValue(db->handseed().ascii()); },
               [](OdDbDatabase* db, const OdDbFieldValue& x) { db->setHandseed(OdDbHandle(odFieldAsString(x))); }});
  QV_HEADERVARS(QV_HEADER_ROW)
  QV_DIMVARS(QV_DIM_HEADER_ROW, QV_DIM_HEADER_ROW)
  // The variables that came after R12, with the release they came with.
  static const std::pair<const char*, OdDb::DwgVersion> since[] = {
      {"$CELTYPE", OdDb::vAC13},     {"$CELTSCALE", OdDb::vAC13}, {"$PINSBASE", OdDb::vAC14},
      {"$MEASUREMENT", OdDb::vAC14}, {"$CELWEIGHT", OdDb::vAC15}, {"$LWDISPLAY", OdDb::vAC15},
      {"$INSUNITS", OdDb::vAC15},    {"$TDUCREATE", OdDb::vAC15}, {"$TDUUPDATE", OdDb::vAC15}};
  for (OdDbHeaderVarSpec& spec : v)
    for (const auto& [name, version] : since)
      if (std::string_view(spec.name) == name) spec.releases.since = version;
  for (const StoredOnly& s : kStoredOnly) v.push_back({s.name, s.dxfCode, s.kind, nullptr, nullptr});
  return v;
}

}  // namespace

const std::vector<OdDbHeaderVarSpec>& oddbHeaderVarSpecs() {
  static const std::vector<OdDbHeaderVarSpec> specs = makeSpecs();
  return specs;
}

const OdDbHeaderVarSpec* oddbHeaderVarSpec(const OdString& name) {
  // Looked up for every variable of every file read: by upper-case name.
  static const std::unordered_map<std::string, const OdDbHeaderVarSpec*> byName = [] {
    std::unordered_map<std::string, const OdDbHeaderVarSpec*> m;
    for (const OdDbHeaderVarSpec& s : oddbHeaderVarSpecs()) m.emplace(s.name, &s);
    return m;
  }();
  std::string key = name.toUtf8();
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto it = byName.find(key);
  return it == byName.end() ? nullptr : it->second;
}
