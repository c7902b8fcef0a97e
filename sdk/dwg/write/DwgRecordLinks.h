#pragma once
// The links of a record (DwgRecord::links and, before 2004, the entity chain
// of DwgEntityCommon): what ties an object to others, as the linker of the
// reader takes it apart again. Control entries and their extra records,
// dictionary items, group members, a block record's BLOCK, entities (a
// first/last pair before 2004, the owned list after) and ENDBLK, a complex
// entity's vertices or attributes and SEQEND, a layout's block record.

#include "sdk/dwg/DwgVersion.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class OdDbDatabase;
class OdDbEntity;
class OdDbObject;
class OdDbObjectId;

namespace dwg {

class DwgRecordLinks {
public:
  DwgRecordLinks(OdDbDatabase* db, DwgVersion version) : m_db(db), m_version(version) {}

  void linksOf(const OdDbObject* object, DwgRecord& r);
  // Entities the file leaves out stand in no list or chain (null: none).
  void leaveOut(const std::unordered_set<std::uint64_t>* handles) { m_leftOut = handles; }

private:
  struct Neighbours {
    std::uint64_t prev = 0, next = 0;
  };
  // The entities a block record or complex entity lists, as written: erased
  // ones and the block's own BLOCK / ENDBLK left out.
  std::vector<std::uint64_t> listed(const OdDbObject* owner) const;
  void ownedList(const std::vector<std::uint64_t>& list, DwgLinks& l) const;
  void chain(const OdDbEntity& e, DwgRecord& r);

  OdDbDatabase* m_db;
  DwgVersion m_version;
  // Owner handle -> its entities' neighbours, worked out once per owner.
  std::unordered_map<std::uint64_t, std::unordered_map<std::uint64_t, Neighbours>> m_chains;
  const std::unordered_set<std::uint64_t>* m_leftOut = nullptr;
};

} // namespace dwg
