// Symbol tables, their records and iterators.
#include <algorithm>

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"
#include "sdk/db/OdDbLayerTable.h"
#include "sdk/db/OdDbLinetypeTable.h"
#include "sdk/db/OdDbRegAppTable.h"
#include "sdk/db/OdDbTextEntities.h"
#include "sdk/db/OdDbTextStyleTable.h"
#include "sdk/db/OdDbViewTables.h"

// The third argument is the DXF name. The tables share TABLE, while each concrete record has its
// own, such as LAYER or LTYPE; the two abstract record bases have an empty one.
QV_RX_DEFINE_MEMBERS(OdDbSymbolTable, OdDbObject, "TABLE", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbSymbolTableRecord, OdDbObject, "", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbLayerTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbSymbolTableRecord, "LAYER", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbLinetypeTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord, "LTYPE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbTextStyleTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord, "STYLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDimStyleTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord, "DIMSTYLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbBlockTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbSymbolTableRecord, "BLOCK_RECORD", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbBlockBegin, OdDbEntity, "BLOCK", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbBlockEnd, OdDbEntity, "ENDBLK", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRegAppTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbRegAppTableRecord, OdDbSymbolTableRecord, "APPID", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbAbstractViewTableRecord, OdDbSymbolTableRecord, "", kAbstract)
QV_RX_DEFINE_MEMBERS(OdDbViewTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbViewTableRecord, OdDbAbstractViewTableRecord, "VIEW", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbViewportTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbAbstractViewTableRecord, "VPORT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbUCSTable, OdDbSymbolTable, "TABLE", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbUCSTableRecord, OdDbSymbolTableRecord, "UCS", kConcrete)

bool oddbIsValidSymbolName(const OdString& name, bool allowLeadingAsterisk) {
  if (name.isEmpty() || name.getLength() > 255) return false;
  // Relies on the empty test above: without it there would be no first or last character to read.
  if (name[0] == ' ' || name[name.getLength() - 1] == ' ') return false;
  static const OdString kBad("<>/\\\":;?*|,=`");
  for (int i = 0; i < name.getLength(); ++i) {
    OdChar c = name[i];
    // Control characters are refused too, though they are not in the list above.
    if (c < 0x20) return false;
    // Must come before the list test, because the list holds the asterisk as well. With the flag
    // set "*U12" passes, but "U*12" fails since its asterisk is at index 2.
    if (c == '*' && i == 0 && allowLeadingAsterisk) continue;
    if (kBad.find(c) >= 0) return false;
  }
  return true;
}

// --- iterator ----------------------------------------------------------------

OdRxClass* OdDbSymbolTableIterator::desc() {
  static OdRxClass* s_desc = nullptr;
  // Once the descriptor is set, later calls return it without registering the class again.
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdDbSymbolTableIterator", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdDbSymbolTableIterator::isA() const { return desc(); }

OdSmartPtr<OdDbSymbolTableIterator> OdDbSymbolTableIterator::createObject(const OdDbObjectIdArray& snapshot,
                                                                          bool atBeginning, bool skipDeleted) {
  OdSmartPtr<OdDbSymbolTableIterator> it(new OdDbSymbolTableIterator);
  // The ids have to be in the cursor before start() can place it at either end of them.
  it->m_cursor.take(snapshot);
  it->start(atBeginning, skipDeleted);
  return it;
}

bool OdDbSymbolTableIterator::done() const { return m_cursor.done(); }
void OdDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) { m_cursor.start(atBeginning, skipDeleted); }
void OdDbSymbolTableIterator::step(bool forward, bool skipDeleted) { m_cursor.step(forward, skipDeleted); }
OdDbObjectId OdDbSymbolTableIterator::getRecordId() const { return m_cursor.current(); }
bool OdDbSymbolTableIterator::seek(const OdDbObjectId& id) { return m_cursor.seek(id); }

OdDbSymbolTableRecordPtr OdDbSymbolTableIterator::getRecord(OdDb::OpenMode mode, bool openErased) const {
  // Past the end there is no current record, so this throws eInvalidIndex; callers test done()
  // first.
  if (done()) throw OdError(eInvalidIndex);
  OdDbObjectPtr obj = getRecordId().safeOpenObject(mode, openErased);
  return OdDbSymbolTableRecordPtr(obj.get());
}

// --- tables ------------------------------------------------------------------

OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErasedRecord) const {
  // One name can have several entries: add() lets the name of an erased record be used again, and
  // loaded records are linked without a duplicate check. A live record wins over an erased one,
  // wherever it stands in the range.
  auto range = m_byName.equal_range(name);
  OdDbObjectId erased;
  for (auto it = range.first; it != range.second; ++it) {
    if (!it->second.isErased()) return it->second;
    // Remembers the first erased match in case no live one follows; it is handed out only when the
    // caller asked for erased records.
    if (erased.isNull()) erased = it->second;
  }
  return getErasedRecord ? erased : OdDbObjectId();
}

OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode,
                                                bool getErasedRecord) const {
  // The flag is needed twice, first to find an erased record and then to open it.
  OdDbObjectId id = getAt(name, getErasedRecord);
  return OdDbSymbolTableRecordPtr(id.openObject(mode, getErasedRecord).get());
}

// Unlike has(name), this also answers true for an erased record, because the set holds ids
// whatever their state.
bool OdDbSymbolTable::has(const OdDbObjectId& id) const { return m_members.count(id) != 0; }

// All the checks come before addOdDbObject(), so a refused record leaves both the database and the
// table as they were.
OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* record) {
  if (!record) throw OdError(eInvalidInput);
  if (!isDBRO()) throw OdError(eNotInDatabase);
  if (record->isDBRO()) throw OdError(eAlreadyInDatabase);
  OdRxClass* kind = recordClass();
  // A derived table narrows recordClass() to its own kind of record; a null class switches this
  // test off.
  if (kind && !record->isKindOf(kind)) throw OdError_NotThatKindOfClass(record->isA(), kind);
  bool isBlock = record->isKindOf(OdDbBlockTableRecord::desc());
  if (!oddbIsValidSymbolName(record->getName(), isBlock))
    throw OdError(eInvalidSymbolTableName, OdString("Invalid record name \"") + record->getName() + "\"");
  // Looks for live records only, so a name held just by an erased record counts as free.
  if (!getAt(record->getName()).isNull())
    throw OdError(eDuplicateRecordName, OdString("Duplicate record name ") + record->getName());
  // The table becomes the owner, which is how setName() finds its way back here. The id must exist
  // before the record is linked, since linking opens the record by id to read its name.
  OdDbObjectId id = database()->addOdDbObject(record, objectId());
  appendLoadedRecord(id);
  return id;
}

void OdDbSymbolTable::appendLoadedRecord(const OdDbObjectId& id) {
  // insert() reports whether the id was new, so linking the same id twice leaves one entry in the
  // list and one in the name index.
  if (id.isNull() || !m_members.insert(id).second) return;
  m_records.append(id);
  // Opened even when erased, so that getAt() can find it by name on request. An id that does not
  // open as a record keeps its place in the file order but gets no name entry.
  OdSmartPtr<OdDbSymbolTableRecord> rec = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true).get());
  if (!rec.isNull()) m_byName.emplace(rec->getName(), id);
}

OdDbSymbolTableIteratorPtr OdDbSymbolTable::newIterator(bool atBeginning, bool skipDeleted) const {
  return OdDbSymbolTableIterator::createObject(m_records, atBeginning, skipDeleted);
}

// Touches the name index alone; the record keeps its place in m_records. A map key cannot be
// changed in place, so the entry is taken out and put in again under the new name.
void OdDbSymbolTable::recordRenamed(const OdDbObjectId& id, const OdString& oldName, const OdString& newName) {
  auto range = m_byName.equal_range(oldName);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == id) {
      m_byName.erase(it);
      // The erased iterator is no longer valid, so the loop must end here and not step on.
      break;
    }
  m_byName.emplace(newName, id);
}

// The widest answer, which lets add() accept any symbol table record.
OdRxClass* OdDbSymbolTable::recordClass() const { return OdDbSymbolTableRecord::desc(); }

void OdDbSymbolTableRecord::setName(const OdString& name) {
  // The old name is copied before it is overwritten, because the table needs it to find the index
  // entry. A record outside a database just stores its name, and add() indexes it later.
  OdString old = m_name;
  m_name = name;
  if (old == name || !isDBRO()) return;
  OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(ownerId().openObject().get());
  // A record whose table has not linked it yet is skipped: appendLoadedRecord() will index it
  // under the name it has by then, and an entry made here would be a second one.
  if (!table.isNull() && table->has(objectId())) table->recordRenamed(objectId(), old, name);
}

// --- layers ------------------------------------------------------------------

void OdDbLayerTableRecord::setTrueColorValue(OdInt32 rgb) {
  // A negative value means no true colour and leaves the present one alone. Otherwise red is in
  // bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 gives 255, 128, 0.
  if (rgb < 0) return;
  m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
}

OdInt16 OdDbLayerTableRecord::dxfColorValue() const {
  OdInt16 index = m_color.colorIndex();
  // Indices outside 1 to 255, such as 0 for ByBlock and 256 for ByLayer, are written as 7. That
  // also keeps the sign free to say that the layer is off: colour 3 on a layer that is off gives
  // -3.
  if (index < 1 || index > 255) index = 7;
  return m_off ? static_cast<OdInt16>(-index) : index;
}

void OdDbLayerTableRecord::setDxfColorValue(OdInt16 value) {
  m_off = value < 0;
  // Widened to int before negating, as -32768 has no positive counterpart in 16 bits; it becomes
  // 32768 and then 7. A value of -3 gives index 3 with the layer off.
  int index = value < 0 ? -static_cast<int>(value) : value;
  if (index < 1 || index > 255) index = 7;  // a layer has a real colour
  if (m_color.isByColor()) {
    // Keep the true colour; the index is its nearest ACI.
    OdUInt32 rgb = m_color.rgb();
    // The index goes in first and the saved RGB after it, so that the true colour is what the
    // layer ends up with.
    m_color.setColorIndex(static_cast<OdInt16>(index));
    m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
  } else {
    m_color.setColorIndex(static_cast<OdInt16>(index));
  }
}

// --- linetypes ----------------------------------------------------------------

void OdDbLinetypeTableRecord::setNumDashes(int count) {
  // A negative count gives no dashes and one above kMaxDashes is cut to it. Dashes that remain
  // keep their values; shrinking drops those at the end.
  m_dashes.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxDashes)));
}
// Here and in the accessors below, an index for which dash() gives null reads as zero or empty,
// and setting it does nothing. The count therefore has to be set before the dashes are filled in.
double OdDbLinetypeTableRecord::dashLengthAt(int i) const { return dash(i) ? dash(i)->length : 0.0; }
void OdDbLinetypeTableRecord::setDashLengthAt(int i, double length) {
  if (Dash* d = dash(i)) d->length = length;
}
OdDbObjectId OdDbLinetypeTableRecord::shapeStyleAt(int i) const { return dash(i) ? dash(i)->shapeStyle : OdDbObjectId(); }
void OdDbLinetypeTableRecord::setShapeStyleAt(int i, const OdDbObjectId& id) {
  if (Dash* d = dash(i)) d->shapeStyle = id;
}
OdUInt16 OdDbLinetypeTableRecord::shapeNumberAt(int i) const { return dash(i) ? dash(i)->shapeNumber : 0; }
void OdDbLinetypeTableRecord::setShapeNumberAt(int i, OdUInt16 n) {
  if (Dash* d = dash(i)) d->shapeNumber = n;
}
OdGeVector2d OdDbLinetypeTableRecord::shapeOffsetAt(int i) const { return dash(i) ? dash(i)->offset : OdGeVector2d(); }
void OdDbLinetypeTableRecord::setShapeOffsetAt(int i, const OdGeVector2d& v) {
  if (Dash* d = dash(i)) d->offset = v;
}
double OdDbLinetypeTableRecord::shapeScaleAt(int i) const { return dash(i) ? dash(i)->scale : 0.0; }
void OdDbLinetypeTableRecord::setShapeScaleAt(int i, double s) {
  if (Dash* d = dash(i)) d->scale = s;
}
double OdDbLinetypeTableRecord::shapeRotationAt(int i) const { return dash(i) ? dash(i)->rotation : 0.0; }
void OdDbLinetypeTableRecord::setShapeRotationAt(int i, double r) {
  if (Dash* d = dash(i)) d->rotation = r;
}
bool OdDbLinetypeTableRecord::shapeIsUcsOrientedAt(int i) const { return dash(i) && (dash(i)->flags & 1) != 0; }
void OdDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int i, bool on) {
  // Changes bit 1 and keeps the other flag bits; setDashFlagsAt() replaces them all, this one
  // included.
  if (Dash* d = dash(i)) d->flags = static_cast<OdInt16>(on ? (d->flags | 1) : (d->flags & ~1));
}
OdString OdDbLinetypeTableRecord::textAt(int i) const { return dash(i) ? dash(i)->text : OdString(); }
void OdDbLinetypeTableRecord::setTextAt(int i, const OdString& text) {
  if (Dash* d = dash(i)) d->text = text;
}
OdInt16 OdDbLinetypeTableRecord::dashFlagsAt(int i) const { return dash(i) ? dash(i)->flags : 0; }
void OdDbLinetypeTableRecord::setDashFlagsAt(int i, OdInt16 flags) {
  if (Dash* d = dash(i)) d->flags = flags;
}

// --- text styles ---------------------------------------------------------------

void OdDbTextStyleTableRecord::font(OdString& typeface, bool& bold, bool& italic, int& charset,
                                    int& pitchAndFamily) const {
  typeface = m_typeface;
  bold = m_bold;
  italic = m_italic;
  charset = m_charset;
  pitchAndFamily = m_pitchAndFamily;
}

void OdDbTextStyleTableRecord::setFont(const OdString& typeface, bool bold, bool italic, int charset,
                                       int pitchAndFamily) {
  m_typeface = typeface;
  m_bold = bold;
  m_italic = italic;
  m_charset = charset;
  m_pitchAndFamily = pitchAndFamily;
}

OdInt32 OdDbTextStyleTableRecord::fontFlags() const {
  // Packs the font into one number: pitch and family in the low byte, charset in the next, then
  // the italic and bold bits. Bold with charset 0xEE and pitch 0x22 gives 0x200EE22. Charset and
  // pitch are cut to 8 bits here, though setFont() stores them whole.
  return (m_bold ? 0x2000000 : 0) | (m_italic ? 0x1000000 : 0) | ((m_charset & 0xFF) << 8) | (m_pitchAndFamily & 0xFF);
}

void OdDbTextStyleTableRecord::setFontFlags(OdInt32 flags) {
  // The reverse of fontFlags(). The typeface is not part of the number and stays as it was, and
  // bits outside the four fields are dropped.
  m_bold = (flags & 0x2000000) != 0;
  m_italic = (flags & 0x1000000) != 0;
  m_charset = (flags >> 8) & 0xFF;
  m_pitchAndFamily = flags & 0xFF;
}

// --- dimension styles -------------------------------------------------------------

void OdDbDimStyleTableRecord::setDefaults(OdDb::MeasurementValue measurement) {
  // The same list of dimension variables is run with either set of defaults; any value other than
  // kMetric takes the English one.
  if (measurement == OdDb::kMetric) {
    QV_DIMVARS(QV_DIMVAR_METRIC, QV_DIMVAR_NONE)
  } else {
    QV_DIMVARS(QV_DIMVAR_ENGLISH, QV_DIMVAR_NONE)
  }
}

// --- blocks -----------------------------------------------------------------------

const OdString& OdDbBlockTableRecord::modelSpaceStr() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The leading asterisk is one that oddbIsValidSymbolName() accepts for blocks.
  static const OdString s("*Model_Space");
  return s;
}
const OdString& OdDbBlockTableRecord::paperSpaceStr() {
  static const OdString s("*Paper_Space");
  return s;
}

bool OdDbBlockTableRecord::hasAttributeDefinitions() const {
  // Bit 2 of the block flags says that there are attribute definitions and saves opening the
  // entities. When it is clear the entities decide, so a block whose flag was not set still gets
  // the right answer.
  if (flags() & 2) return true;
  for (const OdDbObjectId& id : m_entities) {
    OdDbObjectPtr obj = id.openObject();
    if (!obj.isNull() && obj->isKindOf(OdDbAttributeDefinition::desc())) return true;
  }
  return false;
}

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity) {
  if (!entity) throw OdError(eInvalidInput);
  if (!isDBRO()) throw OdError(eNotInDatabase, "The block record is not in a database");
  OdDbObjectId id = entity->objectId();
  // A new entity is added to the database with this block as its owner. One that already has an id
  // must be from the same database and just changes its owner.
  if (id.isNull()) {
    id = database()->addOdDbObject(entity, objectId());
  } else {
    if (id.database() != database()) throw OdError(eWrongObjectType, "The entity belongs to another database");
    entity->setOwnerId(objectId());
  }
  // Comes last, so an entity refused above does not get into the list.
  appendEntityId(id);
  return id;
}

void OdDbBlockTableRecord::appendEntityId(const OdDbObjectId& id) {
  if (!id.isNull()) m_entities.append(id);
}

// The unnamed third argument has no effect.
OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased, bool) const {
  return OdDbObjectIterator::createObject(m_entities, atBeginning, skipErased);
}
