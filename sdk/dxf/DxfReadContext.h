// State shared by the parts of one DXF read: the database being filled, the file's release and
// code page, the audit of a recovering read, and references that wait for their targets.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sdk/db/OdDbClassDescription.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/dxf/DxfTokenizer.h"
#include "sdk/services/OdDbAuditInfo.h"

namespace dxf {

class ReadContext {
 public:
  ReadContext(OdDbDatabase* db, OdDbAuditInfo* audit) : db_(db), audit_(audit) {}

  OdDbDatabase* db() const { return db_; }
  OdDbAuditInfo* audit() const { return audit_; }
  bool recovering() const { return audit_ != nullptr; }
  OdDb::DwgVersion version = OdDb::vAC15;
  OdCodePageId codePage = CP_ANSI_1252;
  const Tokenizer* tokenizer = nullptr;  // for positions in messages

  OdString text(std::string_view raw);
  // Null for an empty, "0" or malformed handle.
  OdDbObjectId idForHandle(std::string_view hex);

  // A damaged spot. A plain read throws OdError(eBadFileData) with the position and the text;
  // a recovering read counts it in the audit (fixed when a replacement is named) and goes on.
  void problem(std::size_t where, const std::string& what, const std::string& replacement = {});
  // Something a plain read mends quietly (as CAD programs do: a missing record, a missing
  // sequence end) and a recovering read counts in the audit.
  void repair(std::size_t where, const std::string& what, const std::string& replacement);
  std::string position(std::size_t where) const;

  // Symbol records by name, as the file names them (ASCII letters without regard to case).
  void rememberRecord(OdDbSymbolTableKind kind, std::string_view rawName, const OdDbObjectId& id);
  void rememberRecordName(OdDbSymbolTableKind kind, const OdString& name, const OdDbObjectId& id);
  OdDbObjectId findRecord(OdDbSymbolTableKind kind, std::string_view rawName) const;

  // The field description of a class (or its nearest described base) and its prepared form for
  // reading (see DxfInFiler), remembered for the read.
  struct ClassInfo {
    const OdDbClassSpec* spec = nullptr;
    const void* plan = nullptr;
  };
  ClassInfo& classInfo(const OdRxClass* cls);
  // Whether the class is the one the description is of (not an application class below it).
  bool isDescribedExactly(const OdRxClass* cls, const OdDbClassSpec* spec);

  // A name whose record is not known yet: set on the object when all is read.
  struct NameFixup {
    OdDbObjectId object;
    const OdDbFieldSpec* field;
    std::string rawName;
    std::size_t where;
    bool implied = false;  // the standard record a CAD program assumes when the group is left out
  };
  std::vector<NameFixup> nameFixups;

 private:
  static std::string key(std::string_view rawName);
  OdDbDatabase* db_;
  OdDbAuditInfo* audit_;
  // Looked up by string_view without making a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, OdDbObjectId, NameHash, std::equal_to<>> records_[10];
  std::u16string scratch_;
  std::unordered_map<const OdRxClass*, bool> exact_;
  std::unordered_map<const OdRxClass*, ClassInfo> infos_;
  const OdRxClass* lastInfoClass_ = nullptr;
  ClassInfo* lastInfo_ = nullptr;
  std::string lastHandleText_;
  OdDbObjectId lastHandleId_;

};

}  // namespace dxf
