// Registered applications (the names extended data is filed under).
#pragma once
#include "sdk/db/OdDbSymbolTable.h"

// Adds no fields of its own, so an entry holds just what OdDbSymbolTableRecord gives it.
class OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
  QV_RX_DECLARE_MEMBERS(OdDbRegAppTableRecord);
  OdDbRegAppTableRecord() = default;
};
using OdDbRegAppTableRecordPtr = OdSmartPtr<OdDbRegAppTableRecord>;

class OdDbRegAppTable : public OdDbSymbolTable {
  QV_RX_DECLARE_MEMBERS(OdDbRegAppTable);
  OdDbRegAppTable() = default;
  // Ties the table to its record type through that type's runtime class.
  OdRxClass* recordClass() const override { return OdDbRegAppTableRecord::desc(); }
};
using OdDbRegAppTablePtr = OdSmartPtr<OdDbRegAppTable>;
