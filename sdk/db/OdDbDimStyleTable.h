// Dimension styles: a full set of dimension variables per record.
#pragma once
#include "sdk/db/OdDbDimVars.h"
#include "sdk/db/OdDbSymbolTable.h"

class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);
  OdDbDimStyleTableRecord() = default;

  QV_DIMVARS(QV_DIMVAR_MEMBER)

 public:
  // Resets every variable to the defaults of English or metric drawings.
  void setDefaults(OdDb::MeasurementValue measurement);
};
using OdDbDimStyleTableRecordPtr = OdSmartPtr<OdDbDimStyleTableRecord>;

class OdDbDimStyleTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbDimStyleTable);
  OdDbDimStyleTable() = default;
  OdRxClass* recordClass() const override { return OdDbDimStyleTableRecord::desc(); }
};
using OdDbDimStyleTablePtr = OdSmartPtr<OdDbDimStyleTable>;
