/*
 * Gathers the header variables of a database for one release. forEachDwgHeaderVar supplies the
 * names and kinds, and each value comes from the handle seed, the packed flags, objectHandle for
 * names without a dollar sign, or the database's variables through take. Variables without a value
 * are not added, so the list may be shorter than the release's own. The order of the walk matters,
 * because $CPSNID is judged by a value remembered from $CEPSNTYPE.
 */
#include "sdk/dwg/write/DwgHeaderFromDatabase.h"

#include <functional>
#include <string>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbHeaderDescription.h"
#include "sdk/dwg/DwgHeaderConversions.h"
#include "sdk/dwg/DwgSections.h"
#include "sdk/rx/OdError.h"

namespace dwg {

namespace {

using Kind = DwgHeaderValue::Kind;

std::uint64_t handleOf(const OdDbObjectId& id) { return id.isNull() ? 0 : id.getHandle().value(); }

// A variable the database keeps by name, as its groups.
bool fromGroups(DwgVersion version, const OdDbTypedValueArray& groups, DwgHeaderValue& v) {
  // An empty group list counts as no value, and the caller then leaves the variable out.
  if (groups.empty()) return false;
  // Only a colour spreads over several groups; the other kinds are read from the first one alone.
  const OdDbFieldValue& first = groups[0].value;
  switch (v.kind) {
    case Kind::Int:
      v.intValue = odFieldAsInt(first);
      break;
    case Kind::Double:
      v.x = odFieldAsDouble(first);
      break;
    case Kind::Text:
      v.text = odFieldAsString(first).u16();
      break;
    case Kind::Point2d: {
      OdGePoint2d p = odFieldAsPoint2d(first);
      v.x = p.x;
      v.y = p.y;
      break;
    }
    case Kind::Point3d: {
      OdGePoint3d p = odFieldAsPoint3d(first);
      v.x = p.x;
      v.y = p.y;
      v.z = p.z;
      break;
    }
    case Kind::Handle: {
      OdDbObjectId id = odFieldAsObjectId(first);
      // The value may be an id or a bare handle; the handle is used when no id comes out.
      v.handle = id.isNull() ? odFieldAsHandle(first).value() : handleOf(id);
      break;
    }
    case Kind::Color:
      v.color = dwgHeaderColorFromDatabase(dwgHeaderColorFromGroups(groups), version);
      // The index is repeated as the integer value, so code that reads intValue sees it too.
      v.intValue = v.color.index;
      break;
  }
  return true;
}

// The handles without a DXF name.
std::uint64_t objectHandle(OdDbDatabase& db, std::string_view name) {
  struct TableRow {
    std::string_view name;
    OdDb::TableKind kind;
  };
  static constexpr TableRow kTables[] = {
      {hv::kBlockControl, OdDb::kBlockTable},       {hv::kLayerControl, OdDb::kLayerTable},
      {hv::kStyleControl, OdDb::kTextStyleTable},   {hv::kLinetypeControl, OdDb::kLinetypeTable},
      {hv::kViewControl, OdDb::kViewTable},         {hv::kUcsControl, OdDb::kUCSTable},
      {hv::kVportControl, OdDb::kViewportTable},    {hv::kAppidControl, OdDb::kRegAppTable},
      {hv::kDimstyleControl, OdDb::kDimStyleTable},
  };
  // Names are tried against the tables, then the dictionaries, then the single objects below. A
  // name found nowhere yields 0, which the caller takes as no value.
  for (const TableRow& t : kTables)
    if (name == t.name) return handleOf(db.getTableId(t.kind));
  struct DictionaryRow {
    std::string_view name;
    const char* entry;
  };
  static constexpr DictionaryRow kDictionaries[] = {
      {hv::kDictionaryAcadGroup, "ACAD_GROUP"},
      {hv::kDictionaryMlineStyle, "ACAD_MLINESTYLE"},
      {hv::kDictionaryLayouts, "ACAD_LAYOUT"},
      {hv::kDictionaryPlotSettings, "ACAD_PLOTSETTINGS"},
      {hv::kDictionaryPlotStyles, "ACAD_PLOTSTYLENAME"},
      {hv::kDictionaryMaterials, "ACAD_MATERIAL"},
      {hv::kDictionaryColors, "ACAD_COLOR"},
      {hv::kDictionaryVisualStyle, "ACAD_VISUALSTYLE"},
  };
  // The entries live in the named objects dictionary, so without that dictionary the answer is 0
  // and no lookup is made.
  for (const DictionaryRow& d : kDictionaries)
    if (name == d.name)
      return db.getNamedObjectsDictionaryId().isNull()
                 ? 0
                 : handleOf(db.getNamedDictionaryId(OdString(d.entry), false));
  if (name == hv::kDictionaryNamedObjects) return handleOf(db.getNamedObjectsDictionaryId());
  if (name == hv::kModelSpaceBlock) return handleOf(db.getModelSpaceId());
  if (name == hv::kPaperSpaceBlock) return handleOf(db.getPaperSpaceId());
  if (name == hv::kLinetypeByLayer) return handleOf(db.getLinetypeByLayerId());
  if (name == hv::kLinetypeByBlock) return handleOf(db.getLinetypeByBlockId());
  if (name == hv::kLinetypeContinuous) return handleOf(db.getLinetypeContinuousId());
  return 0;
}

}  // namespace

DwgHeaderVars dwgHeaderVarsFromDatabase(OdDbDatabase* db, DwgVersion version) {
  if (!db) throw OdError(eNullPtr);
  // This range reaches past R2007, the newest release writeDwgDatabase accepts, so the function
  // can serve later ones.
  if (version < DwgVersion::R13 || version > DwgVersion::R2018) throw OdError(eInvalidInput);
  DwgHeaderVars out;
  // A variable with accessors through them, else from the generic store.
  auto take = [&](DwgHeaderValue& v) {
    // The accessor of a described variable goes first, and the by-name store is asked only when
    // there is no description or it has no getter. False means that neither had a value.
    if (const OdDbHeaderVarSpec* spec = oddbHeaderVarSpec(OdString(v.name)); spec && spec->get) {
      dwgHeaderValueFromDatabase(*spec, *db, version, v);
      return true;
    }
    const OdDbTypedValueArray* groups = db->getHeaderVar(OdString(v.name));
    return groups && fromGroups(version, *groups, v);
  };
  // Lives outside the callback because it must last from one variable to a later one. Starting at
  // 0, it keeps $CPSNID out unless $CEPSNTYPE has already been seen with the value 3.
  std::int64_t plotStyleType = 0;
  forEachDwgHeaderVar(version, [&](std::string_view name, Kind kind) {
    DwgHeaderValue v;
    v.name = std::string(name);
    v.kind = kind;
    if (name == "$HANDSEED") {
      v.handle = db->handseed().value();
    } else if (name == "FLAGS") {
      // Packed from the variables it stands for; they follow it, as read.
      DwgHeaderVars parts;
      // The parts go into a list of their own, used only to compute the word; a part the database
      // does not have is simply missing from it.
      forEachDwgHeaderFlagPart([&](std::string_view part) {
        DwgHeaderValue p;
        p.name = std::string(part);
        if (take(p)) parts.values.push_back(p);
      });
      v.intValue = dwgHeaderFlagsOf(parts);
      // The word is pushed before its expansion, since dwgExpandHeaderFlags adds the parts to the
      // same list. The return then keeps it from being pushed a second time below.
      out.values.push_back(v);
      dwgExpandHeaderFlags(out, v.intValue);
      return;
    } else if (name.empty() || name[0] != '$') {
      v.handle = objectHandle(*db, name);
      // A name without a dollar sign is kept only as a non-zero handle; other kinds have no source
      // here and are left to the header writer's defaults.
      if (kind != Kind::Handle || v.handle == 0) return;
    } else if (!take(v)) {
      return;
    }
    if (name == "$CEPSNTYPE") plotStyleType = v.intValue;
    // The handle is dropped unless the plot style type is 3, so for types 0, 1 and 2 the variable
    // is absent.
    if (name == "$CPSNID" && plotStyleType != 3) return;
    out.values.push_back(std::move(v));
  });
  // Appended after the walk, and only when the code page has a name. Each char of the name becomes
  // one UTF-16 unit.
  if (const char* cp = odCodePageName(db->getDWGCODEPAGE()); cp && *cp) {
    DwgHeaderValue v;
    v.name = "$DWGCODEPAGE";
    v.kind = Kind::Text;
    for (const char* c = cp; *c; ++c) v.text.push_back(static_cast<char16_t>(*c));
    out.values.push_back(std::move(v));
  }
  return out;
}

}  // namespace dwg
