/*
 * Places a block's contents in the drawing, keeps the list of the reference's attributes and
 * stores the cell grid of tables. blockTransform combines the block's origin with the reference's
 * own position, scale, rotation and normal, and getGeomExtents applies it to the box of each
 * entity it counts. A table is itself a block reference and adds row heights, column widths and
 * texts, which setSize must create before the other setters have any effect.
 */
#include "sdk/db/OdDbBlockReference.h"

#include <algorithm>

#include "sdk/db/OdDbBlockTable.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbTextEntities.h"

// Plain and multiple inserts share the name INSERT, so the name alone does not identify the class.
QV_RX_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity, "INSERT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference, "INSERT", kConcrete)
QV_RX_DEFINE_MEMBERS(OdDbTable, OdDbBlockReference, "ACAD_TABLE", kConcrete)

OdGeMatrix3d OdDbBlockReference::blockTransform() const {
  OdGePoint3d base;
  OdSmartPtr<OdDbBlockTableRecord> block = OdDbBlockTableRecord::cast(m_blockId.openObject().get());
  if (!block.isNull()) base = block->origin();
  // The insertion point is in the object coordinates of the normal.
  OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
  // Read from right to left. With origin (1,0,0), scale 2, rotation 90 degrees, position (10,0,0)
  // and a Z normal, the block point (3,0,0) goes to (2,0,0), (4,0,0), (0,4,0) and then (10,4,0).
  return toWorld * OdGeMatrix3d::translation(m_position.asVector()) *
         OdGeMatrix3d::rotation(m_rotation, OdGeVector3d::kZAxis) *
         OdGeMatrix3d::scaling(m_scale) * OdGeMatrix3d::translation(-base.asVector());
}

OdDbObjectIteratorPtr OdDbBlockReference::attributeIterator() const {
  return OdDbObjectIterator::createObject(m_attributes);
}

OdDbObjectId OdDbBlockReference::appendAttribute(OdDbAttribute* attribute) {
  if (!attribute) throw OdError(eInvalidInput);
  OdDbObjectId id = attribute->objectId();
  if (id.isNull()) {
    // The new attribute needs this reference's database and id as its owner, so the reference must
    // be stored first.
    if (!isDBRO()) throw OdError(eNotInDatabase, "Add the block reference to a block before its attributes");
    id = database()->addOdDbObject(attribute, objectId());
  } else {
    attribute->setOwnerId(objectId());
  }
  appendAttributeId(id);
  return id;
}

void OdDbBlockReference::appendAttributeId(const OdDbObjectId& id) {
  if (!id.isNull()) m_attributes.append(id);
}

OdResult OdDbBlockReference::getGeomExtents(OdGeExtents3d& extents) const {
  OdSmartPtr<OdDbBlockTableRecord> block = OdDbBlockTableRecord::cast(m_blockId.openObject().get());
  if (block.isNull()) return eInvalidExtents;
  OdGeMatrix3d xform = blockTransform();
  OdGeExtents3d e;
  for (const OdDbObjectId& id : block->entityIds()) {
    OdSmartPtr<OdDbEntity> ent = OdDbEntity::cast(id.openObject().get());
    if (ent.isNull() || ent.get() == this) continue;
    // Nested references are followed one level only, to keep cycles harmless.
    if (ent->isKindOf(OdDbBlockReference::desc())) continue;
    OdGeExtents3d sub;
    // An entity without a box is passed over and does not spoil the result for the others.
    if (ent->getGeomExtents(sub) != eOk) continue;
    e.addExt(sub.transformBy(xform));
  }
  if (!e.isValidExtents()) return eInvalidExtents;
  extents = e;
  return eOk;
}

namespace {
constexpr OdUInt32 kMaxTableSize = 100000;
constexpr OdUInt32 kMaxTableCells = 1000000;
}

void OdDbTable::setSize(OdUInt32 rows, OdUInt32 columns) {
  rows = std::min(rows, kMaxTableSize);
  columns = std::min(columns, kMaxTableSize);
  OdArray<OdString> cells;
  // Keep what fits; guard the product against absurd grids.
  if (static_cast<unsigned long long>(rows) * columns > kMaxTableCells) columns = kMaxTableCells / std::max(rows, 1u);
  // Cells lie row by row, so a new column count moves them: going from 2 to 3 columns, cell (1,0)
  // moves from index 2 to 3. Hence the copy into a fresh array, made while numRows and numColumns
  // still give the old size.
  cells.resize(rows * columns);
  for (OdUInt32 r = 0; r < std::min(rows, numRows()); ++r)
    for (OdUInt32 c = 0; c < std::min(columns, numColumns()); ++c)
      cells[r * columns + c] = m_cells[r * numColumns() + c];
  m_rowHeights.resize(rows, 0.0);
  m_columnWidths.resize(columns, 0.0);
  m_cells = cells;
}

// Outside the grid the getters return 0 or an empty text, and the setters do nothing.
double OdDbTable::rowHeight(OdUInt32 row) const { return row < numRows() ? m_rowHeights[row] : 0.0; }
void OdDbTable::setRowHeight(OdUInt32 row, double h) {
  if (row < numRows()) m_rowHeights[row] = h;
}
double OdDbTable::columnWidth(OdUInt32 column) const { return column < numColumns() ? m_columnWidths[column] : 0.0; }
void OdDbTable::setColumnWidth(OdUInt32 column, double w) {
  if (column < numColumns()) m_columnWidths[column] = w;
}
OdString OdDbTable::textString(OdUInt32 row, OdUInt32 column) const {
  if (row >= numRows() || column >= numColumns()) return OdString();
  return m_cells[row * numColumns() + column];
}
void OdDbTable::setTextString(OdUInt32 row, OdUInt32 column, const OdString& text) {
  if (row < numRows() && column < numColumns()) m_cells[row * numColumns() + column] = text;
}
