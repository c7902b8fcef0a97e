// Block references (INSERT), multiple inserts and tables.
#pragma once
#include "sdk/db/OdDbEntity.h"
#include "sdk/db/OdDbObjectIterator.h"
#include "sdk/ge/OdGeScale3d.h"

class OdDbAttribute;

class OdDbBlockReference : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbBlockReference);
  OdDbBlockReference() = default;

  OdDbObjectId blockTableRecord() const { return m_blockId; }
  void setBlockTableRecord(const OdDbObjectId& id) { m_blockId = id; }
  OdGePoint3d position() const { return m_position; }
  void setPosition(const OdGePoint3d& p) { m_position = p; }
  OdGeScale3d scaleFactors() const { return m_scale; }
  void setScaleFactors(const OdGeScale3d& s) { m_scale = s; }
  double rotation() const { return m_rotation; }
  void setRotation(double a) { m_rotation = a; }
  OdGeVector3d normal() const { return m_normal; }
  void setNormal(const OdGeVector3d& n) { m_normal = n; }
  // Block space to world: origin shift, scale, rotation about the normal, OCS.
  OdGeMatrix3d blockTransform() const;

  // Attributes in file order (an iterator over a snapshot, see OdDbObjectIterator.h).
  OdDbObjectIteratorPtr attributeIterator() const;
  // Appends an attribute (added to the database when new) and answers its id.
  OdDbObjectId appendAttribute(OdDbAttribute* attribute);
  void appendAttributeId(const OdDbObjectId& id);
  const OdDbObjectIdArray& attributeIds() const { return m_attributes; }
  OdDbObjectId seqendId() const { return m_seqend; }
  void setSeqendId(const OdDbObjectId& id) { m_seqend = id; }

  OdResult getGeomExtents(OdGeExtents3d& extents) const override;

 private:
  OdDbObjectId m_blockId;
  OdGePoint3d m_position;
  OdGeScale3d m_scale;
  double m_rotation = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdDbObjectIdArray m_attributes;
  OdDbObjectId m_seqend;
};
using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;

// An insert repeated in rows and columns (an INSERT with counts above 1).
class OdDbMInsertBlock : public OdDbBlockReference {
  QV_RX_DECLARE_MEMBERS(OdDbMInsertBlock);
  OdDbMInsertBlock() = default;

  OdUInt16 columns() const { return m_columns; }
  void setColumns(OdUInt16 n) { m_columns = n; }
  OdUInt16 rows() const { return m_rows; }
  void setRows(OdUInt16 n) { m_rows = n; }
  double columnSpacing() const { return m_columnSpacing; }
  void setColumnSpacing(double d) { m_columnSpacing = d; }
  double rowSpacing() const { return m_rowSpacing; }
  void setRowSpacing(double d) { m_rowSpacing = d; }

 private:
  OdUInt16 m_columns = 1;
  OdUInt16 m_rows = 1;
  double m_columnSpacing = 0.0;
  double m_rowSpacing = 0.0;
};
using OdDbMInsertBlockPtr = OdSmartPtr<OdDbMInsertBlock>;

// A table (ACAD_TABLE): a block reference to its anonymous block of drawn
// cells, with the grid and the cell texts.
class OdDbTable : public OdDbBlockReference {
  QV_RX_DECLARE_MEMBERS(OdDbTable);
  OdDbTable() = default;

  OdDbObjectId tableStyle() const { return m_style; }
  void setTableStyle(const OdDbObjectId& id) { m_style = id; }
  OdGeVector3d direction() const { return m_direction; }
  void setDirection(const OdGeVector3d& v) { m_direction = v; }
  OdUInt32 numRows() const { return m_rowHeights.size(); }
  OdUInt32 numColumns() const { return m_columnWidths.size(); }
  // Sizes the grid; existing heights, widths and texts inside it are kept.
  // Counts are capped (100000 rows or columns, a million cells) to keep
  // damaged files harmless.
  void setSize(OdUInt32 rows, OdUInt32 columns);
  double rowHeight(OdUInt32 row) const;
  void setRowHeight(OdUInt32 row, double h);
  double columnWidth(OdUInt32 column) const;
  void setColumnWidth(OdUInt32 column, double w);
  OdString textString(OdUInt32 row, OdUInt32 column) const;
  void setTextString(OdUInt32 row, OdUInt32 column, const OdString& text);
  // Table flags of group 90 and version of group 280.
  OdInt32 tableFlags() const { return m_flags; }
  void setTableFlags(OdInt32 f) { m_flags = f; }
  OdInt16 tableVersion() const { return m_version; }
  void setTableVersion(OdInt16 v) { m_version = v; }

  // The table's picture: a reference to its anonymous block, placed where the table is
  // (the block holds the cell borders and texts); without the block its proxy graphics,
  // else its grid lines and cell texts drawn from its own data.
  OdResult explode(OdRxObjectPtrArray& entitySet) const override;

 private:
  OdDbObjectId m_style;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
  OdGeDoubleArray m_rowHeights;
  OdGeDoubleArray m_columnWidths;
  OdArray<OdString> m_cells;  // row-major
  OdInt32 m_flags = 0;
  OdInt16 m_version = 0;
};
using OdDbTablePtr = OdSmartPtr<OdDbTable>;
