// Dimension styles: a full set of dimension variables per record.
#pragma once
#include "sdk/db/OdDbDimVars.h"
#include "sdk/db/OdDbSymbolTable.h"

class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);
  OdDbDimStyleTableRecord() = default;

  QV_DIMVARS(QV_DIMVAR_MEMBER, QV_DIMVAR_NONE)
  QV_DIMVAR_DERIVED_ACCESSORS

 public:
  // Resets every variable to the defaults of English or metric drawings.
  void setDefaults(OdDb::MeasurementValue measurement);

  // The arrow blocks by name, as R12 to R14 files give them (DIMBLK, DIMBLK1,
  // DIMBLK2: which 0 to 2): the name of the block record the style refers to,
  // "" for the closed filled arrow. Readers set the names before the blocks
  // are known; oddbArrowBlocksFromNames then makes them references.
  OdString arrowBlockName(int which) const;
  void setArrowBlockName(int which, const OdString& name);
  bool hasArrowBlockNames() const;

 private:
  OdString m_arrowNames[3];
};
using OdDbDimStyleTableRecordPtr = OdSmartPtr<OdDbDimStyleTableRecord>;

class OdDbDimStyleTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbDimStyleTable);
  OdDbDimStyleTable() = default;
  OdRxClass* recordClass() const override { return OdDbDimStyleTableRecord::desc(); }
};
using OdDbDimStyleTablePtr = OdSmartPtr<OdDbDimStyleTable>;

class OdDbDatabase;
// Gives every dimension style whose arrow blocks came by name the block records
// of those names; a name the drawing has no block for gets an empty block of
// that name, so that the style keeps its arrow. Readers call it once the blocks
// are read.
void oddbArrowBlocksFromNames(OdDbDatabase* db);
