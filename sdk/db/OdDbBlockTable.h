// Blocks: the block table and its records, which own entities in file order.
// Model space ("*Model_Space") and paper-space layouts ("*Paper_Space",
// "*Paper_Space0", ...) are block records too.
#pragma once
#include "sdk/db/OdDbEntity.h"
#include "sdk/db/OdDbObjectIterator.h"
#include "sdk/db/OdDbSymbolTable.h"

// The BLOCK and ENDBLK records around a block's entities: they carry their own
// handle and layer in files.
class OdDbBlockBegin : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbBlockBegin);
  OdDbBlockBegin() = default;
};
using OdDbBlockBeginPtr = OdSmartPtr<OdDbBlockBegin>;

class OdDbBlockEnd : public OdDbEntity {
  QV_RX_DECLARE_MEMBERS(OdDbBlockEnd);
  OdDbBlockEnd() = default;
};
using OdDbBlockEndPtr = OdSmartPtr<OdDbBlockEnd>;

class OdDbBlockTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbBlockTableRecord);
  OdDbBlockTableRecord() = default;

  static const OdString& modelSpaceStr();   // "*Model_Space"
  static const OdString& paperSpaceStr();   // "*Paper_Space"

  // Block flags of group 70: 1 anonymous, 2 has attribute definitions,
  // 4 external reference, 8 overlaid reference, 16 dependent, 32 resolved.
  bool isAnonymous() const { return (flags() & 1) != 0; }
  void setIsAnonymous(bool on) { setFlagBit(1, on); }
  bool hasAttributeDefinitions() const;
  bool isFromExternalReference() const { return (flags() & 4) != 0; }
  bool isFromOverlayReference() const { return (flags() & 8) != 0; }
  bool isLayout() const { return !m_layoutId.isNull(); }

  OdGePoint3d origin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p) { m_origin = p; }
  OdString comments() const { return m_comments; }
  void setComments(const OdString& c) { m_comments = c; }
  OdString pathName() const { return m_pathName; }
  void setPathName(const OdString& p) { m_pathName = p; }
  OdDbObjectId getLayoutId() const { return m_layoutId; }
  void setLayoutId(const OdDbObjectId& id) { m_layoutId = id; }
  // DXF group 70 of the BLOCK record (group 70 of the table record is flags()).
  OdInt16 blockInsertUnits() const { return m_insertUnits; }
  void setBlockInsertUnits(OdInt16 u) { m_insertUnits = u; }
  bool explodable() const { return m_explodable; }
  void setExplodable(bool on) { m_explodable = on; }
  bool blockScaling() const { return m_scaleUniformly; }  // true: uniform only
  void setBlockScaling(bool uniform) { m_scaleUniformly = uniform; }
  OdBinaryData previewIcon() const { return m_preview; }
  void setPreviewIcon(const OdBinaryData& data) { m_preview = data; }

  // Appends an entity. A new entity is added to the record's database first;
  // one already in the database (as a reader adds it, with its handle) is only
  // linked. Answers its id. Throws OdError(eNotInDatabase) when the record is
  // not in a database.
  OdDbObjectId appendOdDbEntity(OdDbEntity* entity);
  // Links an entity already in the database by id, without opening it.
  void appendEntityId(const OdDbObjectId& id);
  // The entity ids in file order, erased ones included.
  const OdDbObjectIdArray& entityIds() const { return m_entities; }

  // An iterator over a snapshot of the entities (see OdDbObjectIterator.h):
  // entities appended during the walk are not visited by it. sorted is accepted
  // for the interface; the order is always the file order.
  OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true, bool sorted = false) const;

  OdDbObjectId blockBeginId() const { return m_beginId; }
  void setBlockBeginId(const OdDbObjectId& id) { m_beginId = id; }
  OdDbObjectId blockEndId() const { return m_endId; }
  void setBlockEndId(const OdDbObjectId& id) { m_endId = id; }
  // Block references that insert this block (as the readers record them).
  const OdDbObjectIdArray& getBlockReferenceIds() const { return m_references; }
  void addBlockReferenceId(const OdDbObjectId& id) { m_references.append(id); }

 private:
  OdGePoint3d m_origin;
  OdString m_comments;
  OdString m_pathName;
  OdDbObjectId m_layoutId;
  OdInt16 m_insertUnits = 0;
  bool m_explodable = true;
  bool m_scaleUniformly = false;
  OdBinaryData m_preview;
  OdDbObjectIdArray m_entities;
  OdDbObjectId m_beginId;
  OdDbObjectId m_endId;
  OdDbObjectIdArray m_references;
};
using OdDbBlockTableRecordPtr = OdSmartPtr<OdDbBlockTableRecord>;

class OdDbBlockTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbBlockTable);
  OdDbBlockTable() = default;
  OdRxClass* recordClass() const override { return OdDbBlockTableRecord::desc(); }
};
using OdDbBlockTablePtr = OdSmartPtr<OdDbBlockTable>;
