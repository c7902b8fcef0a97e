// The HEADER section: variables that set up the read ($ACADVER, $DWGCODEPAGE, $HANDSEED), the
// ones the database keeps in typed form (its header and dimension variable lists), and all
// others kept as the groups the file gave.
#pragma once

#include <string>
#include <vector>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dxf/DxfReadContext.h"
#include "sdk/dxf/DxfRecord.h"

namespace dxf {

class HeaderValues {
 public:
  // Reads the variables of a HEADER section record (the groups after "2 HEADER").
  void read(const Record& section, ReadContext& ctx);
  // Sets what can be set now; names of records wait for resolveNames.
  void apply(OdDbDatabase& db, ReadContext& ctx);
  // Sets the variables that name records (CLAYER, TEXTSTYLE, DIMSTYLE, ...), once the tables are
  // read. A missing record leaves the variable unset (a recovering read notes it).
  void resolveNames(OdDbDatabase& db, ReadContext& ctx);

  OdDb::DwgVersion version = OdDb::vAC09;
  int maintenanceVersion = 0;
  OdCodePageId codePage = CP_ANSI_1252;
  OdUInt64 handseed = 0;

 private:
  struct Variable {
    std::string name;  // upper case, with the "$"
    std::vector<Group> values;
    std::size_t where = 0;
  };
  struct PendingName {
    std::string variable;
    OdDbSymbolTableKind table;
    std::string rawName;
    std::size_t where;
  };
  std::vector<Variable> vars_;
  std::vector<PendingName> pending_;
};

}  // namespace dxf
