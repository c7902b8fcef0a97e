/*
 * Carries the header values of a read file over to the database in two stages. The loop over the
 * variables resolves handles and arrow block names to object ids, then uses the typed setter where
 * the header description has one and a list of DXF groups under the variable's name where it has
 * not. After it come the values the file keeps outside that list or that need further work: local
 * times, measurement, handle seed, code page, and the ids of tables, dictionaries and spaces.
 */
#include "sdk/dwg/DwgHeaderApply.h"

#include <string>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbHeaderDescription.h"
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

}  // namespace

// The header description decides first; the kind gives a code only for names it does not list.
int dwgHeaderDxfCode(const DwgHeaderValue& v) {
  if (const OdDbHeaderVarSpec* spec = oddbHeaderVarSpec(OdString(v.name))) return spec->dxfCode;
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
  for (const DwgHeaderValue& v : file.header.values) {
    // Names without '$' are controls, dictionaries and records, some of which are looked up by
    // name at the end. The handle seed and code page are set from their own fields of the file.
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
      // The setter of a symbol name variable takes this id and not the text.
      id = dwgHeaderBlockNamed(db, v.text);
    }
    const OdDbHeaderVarSpec* spec = oddbHeaderVarSpec(OdString(v.name));
    if (spec && spec->set) {
      // The try covers one variable, so a value out of range does not stop those after it.
      try {
        dwgHeaderValueToDatabase(*spec, v, id, db);
      } catch (const OdDbFieldOutOfRange& bad) {
        // The database's own default stands for a value its type cannot hold.
        if (audit)
          audit->printError(OdString(v.name),
                            OdString(("value " + std::to_string(bad.value())).c_str()),
                            "a value in range", "default");
      }
      continue;
    }
    // No setter exists for this variable, so it is stored by name as DXF groups.
    OdDbTypedValueArray values;
    OdDbTypedValue tv;
    tv.code = dwgHeaderDxfCode(v);
    switch (v.kind) {
      case Kind::Int:
        // DXF codes 290 to 299 are booleans: a stored 1 becomes true under code 290, but stays the
        // integer 1 under code 70.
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
      // The index group is pushed first, so element 0 exists and takes this variable's own code; a
      // 420 group behind it keeps its code.
      values[0].code = tv.code;
    } else {
      values.push_back(tv);
    }
    db.setHeaderVar(OdString(v.name), values);
  }

  // The file keeps universal times; the local ones follow from them.
  if (const DwgHeaderValue* created = file.header.find("$TDUCREATE")) {
    // Done after the loop, so that the time derived here replaces one that a $TDCREATE entry may
    // have set.
    OdDbDate d = toDate(*created);
    d.universalToLocal();
    db.setTDCREATE(d);
  }
  if (const DwgHeaderValue* updated = file.header.find("$TDUUPDATE")) {
    OdDbDate d = toDate(*updated);
    d.universalToLocal();
    db.setTDUPDATE(d);
  }
  // 0 is a real value (imperial), so only the negative mark for an absent section is left out.
  if (file.measurement >= 0) db.setMEASUREMENT(static_cast<OdInt16>(file.measurement));
  if (file.handseed != 0) db.setHandseed(OdDbHandle(file.handseed));
  OdCodePageId cp = odCodePageFromDwgNumber(file.codePage);
  if (cp != CP_UNDEFINED) db.setDWGCODEPAGE(cp);
  db.setOriginalFileMaintenanceVersion(file.maintenanceVersion);

  // Tables, dictionaries and spaces the decoder did not set already.
  auto idOf = [&](std::string_view name) {
    // A variable that is absent, holds no handle or names no object ends as a null id, so callers
    // need only test isNull().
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
    // A table id that is already set wins over the header's.
    if (db.getTableId(t.kind).isNull()) {
      OdDbObjectId id = idOf(t.control);
      if (!id.isNull()) db.setTableId(t.kind, id);
    }
  }
  if (db.getNamedObjectsDictionaryId().isNull()) {
    OdDbObjectId id = idOf(hv::kDictionaryNamedObjects);
    if (!id.isNull()) db.setNamedObjectsDictionaryId(id);
  }
  // Unlike the tables, the two spaces are replaced whenever the header's handle resolves, even if
  // the database already has them.
  OdDbObjectId model = idOf(hv::kModelSpaceBlock);
  if (!model.isNull()) db.setModelSpaceId(model);
  OdDbObjectId paper = idOf(hv::kPaperSpaceBlock);
  if (!paper.isNull()) db.setPaperSpaceId(paper);
}

}  // namespace dwg
