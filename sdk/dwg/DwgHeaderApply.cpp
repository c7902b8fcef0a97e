#include "sdk/dwg/DwgHeaderApply.h"

#include <cctype>
#include <functional>
#include <string>
#include <unordered_map>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgHeaderConversions.h"
#include "sdk/services/OdDbAuditInfo.h"

namespace dwg {

namespace {

using Kind = DwgHeaderValue::Kind;

OdDbDate toDate(const DwgHeaderValue& v) {
  OdDbDate d;
  d.setJulianFraction(v.x);
  return d;
}

double toDouble(const DwgHeaderValue& v) {
  return v.kind == Kind::Double ? v.x : double(v.intValue);
}

// Conversions of a header value into the type of a database variable.
void assign(double& out, const DwgHeaderValue& v, const OdDbObjectId&) { out = toDouble(v); }
void assign(OdInt16& out, const DwgHeaderValue& v, const OdDbObjectId&) {
  out = static_cast<OdInt16>(v.intValue);
}
void assign(bool& out, const DwgHeaderValue& v, const OdDbObjectId&) { out = v.intValue != 0; }
void assign(OdString& out, const DwgHeaderValue& v, const OdDbObjectId&) { out = OdString(v.text); }
void assign(OdCmColor& out, const DwgHeaderValue& v, const OdDbObjectId&) {
  out = dwgHeaderColorToDatabase(v.color);
}
void assign(OdDbObjectId& out, const DwgHeaderValue&, const OdDbObjectId& id) { out = id; }
void assign(OdDb::LineWeight& out, const DwgHeaderValue& v, const OdDbObjectId&) {
  out = static_cast<OdDb::LineWeight>(v.intValue);
}
void assign(OdGePoint3d& out, const DwgHeaderValue& v, const OdDbObjectId&) {
  out = OdGePoint3d(v.x, v.y, v.z);
}
void assign(OdGePoint2d& out, const DwgHeaderValue& v, const OdDbObjectId&) {
  out = OdGePoint2d(v.x, v.y);
}
void assign(OdDbDate& out, const DwgHeaderValue& v, const OdDbObjectId&) { out = toDate(v); }

std::string upperName(const char* getter) {
  std::string s = "$";
  for (const char* c = getter; *c; ++c)
    s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
  return s;
}

// One setter per typed variable, keyed by the DXF name; both lists of the
// database drive it.
struct Setters {
  using Fn = std::function<void(OdDbDatabase&, const DwgHeaderValue&, const OdDbObjectId&)>;
  std::unordered_map<std::string, Fn> byName;

  Setters() {
#define QV_DWG_SET_HDR(NAME, T, code, def)                                                    \
  byName["$" #NAME] = [](OdDbDatabase& db, const DwgHeaderValue& v, const OdDbObjectId& id) { \
    qvhdr::T value{};                                                                         \
    assign(value, v, id);                                                                     \
    db.set##NAME(value);                                                                      \
  };
    QV_HEADERVARS(QV_DWG_SET_HDR)
#undef QV_DWG_SET_HDR
#define QV_DWG_SET_DIM(get, Set, T, sc, hc, eng, met)                     \
  byName[upperName(#get)] = [](OdDbDatabase& db, const DwgHeaderValue& v, \
                               const OdDbObjectId& id) {                  \
    qvdim::T value{};                                                     \
    assign(value, v, id);                                                 \
    db.set##Set(value);                                                   \
  };
    QV_DIMVARS(QV_DWG_SET_DIM, QV_DWG_SET_DIM)
#undef QV_DWG_SET_DIM
  }
};

const Setters& setters() {
  static const Setters s;
  return s;
}

struct CodeOverride {
  const char* name;
  int code;
};

// DXF group codes that differ from the default of the value's kind.
constexpr CodeOverride kCodeOverrides[] = {
    {"$LWDISPLAY", 290},     {"$XEDIT", 290},
    {"$EXTNAMES", 290},      {"$PSTYLEMODE", 290},
    // DWG (2004 on) keeps the clipping frame's third state, "shown, not plotted"
    // (2), which DXF gives as an integer from 2010 and as an on/off flag before.
    {"$OLESTARTUP", 290},    {"$XCLIPFRAME", 280},
    {"$CAMERADISPLAY", 290}, {"$REALWORLDSCALE", 290},
    {"$DIMFXLON", 290},      {"$DIMTXTDIRECTION", 290},
    {"$ENDCAPS", 280},       {"$JOINSTYLE", 280},
    {"$CELWEIGHT", 370},     {"$CEPSNTYPE", 380},
    {"$TIMEZONE", 70},       {"$REQUIREDVERSIONS", 160},
    {"$HANDSEED", 5},        {"$FINGERPRINTGUID", 2},
    {"$VERSIONGUID", 2},     {"$DWGCODEPAGE", 3},
    {"$CLAYER", 8},          {"$TEXTSTYLE", 7},
    {"$CELTYPE", 6},         {"$CMATERIAL", 347},
    {"$DIMTXSTY", 7},        {"$DIMLDRBLK", 1},
    {"$DIMBLK", 1},          {"$DIMBLK1", 1},
    {"$DIMBLK2", 1},         {"$DIMLTYPE", 6},
    {"$DIMLTEX1", 6},        {"$DIMLTEX2", 6},
    {"$CPSNID", 390},        {"$INTERFEREOBJVS", 345},
    {"$INTERFEREVPVS", 346}, {"$DRAGVS", 349},
    {"$DIMAPOST", 1},        {"$DIMPOST", 1},
};

}  // namespace

int dwgHeaderDxfCode(const DwgHeaderValue& v) {
  for (const CodeOverride& o : kCodeOverrides)
    if (v.name == o.name) return o.code;
  switch (v.kind) {
    case Kind::Int:
      return 70;
    case Kind::Double:
      return 40;
    case Kind::Point2d:
    case Kind::Point3d:
      return 10;
    case Kind::Text:
      return 1;
    case Kind::Handle:
      return 2;  // names of table records (UCS, styles)
    case Kind::Color:
      return 62;
  }
  return 70;
}

void applyDwgHeader(const DwgFile& file, OdDbDatabase& db, OdDbAuditInfo* audit) {
  const Setters& set = setters();
  for (const DwgHeaderValue& v : file.header.values) {
    if (v.name.empty() || v.name[0] != '$' || v.name == "$HANDSEED" || v.name == "$DWGCODEPAGE")
      continue;
    OdDbObjectId id;
    if (v.kind == Kind::Handle && v.handle != 0) {
      id = db.getOdDbObjectId(OdDbHandle(v.handle), false);
      if (!id.isValid() && audit) {
        // A header reference to nothing: the database's own defaults stand.
        audit->printError(OdString(v.name), OdString("handle ") + OdDbHandle(v.handle).ascii(),
                          "an object of the drawing", "default");
        continue;
      }
    }
    // R13/R14 name the arrow blocks; later releases refer to them by handle.
    if (v.kind == Kind::Text && !v.text.empty() &&
        (v.name == "$DIMBLK" || v.name == "$DIMBLK1" || v.name == "$DIMBLK2")) {
      id = dwgHeaderBlockNamed(db, v.text);
    }
    auto it = set.byName.find(v.name);
    if (it != set.byName.end()) {
      it->second(db, v, id);
      continue;
    }
    OdDbTypedValueArray values;
    OdDbTypedValue tv;
    tv.code = dwgHeaderDxfCode(v);
    switch (v.kind) {
      case Kind::Int:
        if (tv.code >= 290 && tv.code < 300)
          tv.value = v.intValue != 0;
        else
          tv.value = OdInt64(v.intValue);
        break;
      case Kind::Double:
        tv.value = v.x;
        break;
      case Kind::Point2d:
        tv.value = OdGePoint2d(v.x, v.y);
        break;
      case Kind::Point3d:
        tv.value = OdGePoint3d(v.x, v.y, v.z);
        break;
      case Kind::Text:
        tv.value = OdString(v.text);
        break;
      case Kind::Handle:
        tv.value = id;
        break;
      case Kind::Color:
        break;
    }
    if (v.kind == Kind::Color) {
      dwgHeaderColorToGroups(v.color, values);
      values[0].code = tv.code;
    } else {
      values.push_back(tv);
    }
    db.setHeaderVar(OdString(v.name), values);
  }

  // The file keeps universal times; the local ones follow from them.
  if (const DwgHeaderValue* created = file.header.find("$TDUCREATE")) {
    OdDbDate d = toDate(*created);
    d.universalToLocal();
    db.setTDCREATE(d);
  }
  if (const DwgHeaderValue* updated = file.header.find("$TDUUPDATE")) {
    OdDbDate d = toDate(*updated);
    d.universalToLocal();
    db.setTDUPDATE(d);
  }
  if (file.measurement >= 0) db.setMEASUREMENT(static_cast<OdInt16>(file.measurement));
  if (file.handseed != 0) db.setHandseed(OdDbHandle(file.handseed));
  OdCodePageId cp = odCodePageFromDwgNumber(file.codePage);
  if (cp != CP_UNDEFINED) db.setDWGCODEPAGE(cp);
  db.setOriginalFileMaintenanceVersion(file.maintenanceVersion);

  // Tables, dictionaries and spaces the decoder did not set already.
  auto idOf = [&](std::string_view name) {
    std::uint64_t h = file.header.handle(name);
    OdDbObjectId id = h ? db.getOdDbObjectId(OdDbHandle(h), false) : OdDbObjectId();
    return id.isValid() ? id : OdDbObjectId();
  };
  struct TableRow {
    OdDb::TableKind kind;
    std::string_view control;
  } tables[] = {
      {OdDb::kBlockTable, hv::kBlockControl},       {OdDb::kLayerTable, hv::kLayerControl},
      {OdDb::kTextStyleTable, hv::kStyleControl},   {OdDb::kLinetypeTable, hv::kLinetypeControl},
      {OdDb::kViewTable, hv::kViewControl},         {OdDb::kUCSTable, hv::kUcsControl},
      {OdDb::kViewportTable, hv::kVportControl},    {OdDb::kRegAppTable, hv::kAppidControl},
      {OdDb::kDimStyleTable, hv::kDimstyleControl},
  };
  for (const TableRow& t : tables) {
    if (db.getTableId(t.kind).isNull()) {
      OdDbObjectId id = idOf(t.control);
      if (!id.isNull()) db.setTableId(t.kind, id);
    }
  }
  if (db.getNamedObjectsDictionaryId().isNull()) {
    OdDbObjectId id = idOf(hv::kDictionaryNamedObjects);
    if (!id.isNull()) db.setNamedObjectsDictionaryId(id);
  }
  OdDbObjectId model = idOf(hv::kModelSpaceBlock);
  if (!model.isNull()) db.setModelSpaceId(model);
  OdDbObjectId paper = idOf(hv::kPaperSpaceBlock);
  if (!paper.isNull()) db.setPaperSpaceId(paper);
}

}  // namespace dwg
