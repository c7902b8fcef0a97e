#pragma once
// Works out from the decoded records who owns what, in drawing order: the
// entities of every block record, the vertices / attributes and SEQEND of every
// polyline and insert. Chains are followed where the release stores them and
// guarded against loops and dangling links; what a broken chain misses is
// found again through the entities' own owner links and reported as fixed.

#include "sdk/db/OdDbObjectId.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dwg {

struct DwgLinkIssue {
  std::uint64_t handle = 0;
  std::string what;
};

struct DwgLinkRecord;
using DwgLinkList = std::vector<const DwgLinkRecord*>;

struct DwgOwnership {
  // Block record handle -> its entities (BLOCK and ENDBLK excluded) in order.
  std::unordered_map<std::uint64_t, DwgLinkList> blockEntities;
  // Polyline / insert handle -> its vertices or attributes in order.
  std::unordered_map<std::uint64_t, DwgLinkList> subEntities;
  std::vector<DwgLinkIssue> issues; // links that were broken and worked around
};

// What linking needs of a decoded record. It is kept for every object until the
// drawing is linked; the whole record goes as soon as its object is made. Most
// records (plain entities) link through their handle and owner alone: the
// structural handles, extended data and block name are kept apart, and only for
// the records that have any.
struct DwgLinkRecord {
  std::uint64_t handle = 0;
  std::uint64_t owner = 0;
  std::uint64_t nextEntity = 0; // R13-R2000 chain
  OdDbObjectId id;              // the object made from the record (null for records without one)
  // Entities: the owner their object has, as the decoder last gave it (the
  // linker skips setting an owner the object has already).
  mutable OdDbObjectId knownOwner;
  int type = 0;
  std::uint8_t entityMode = 2; // as DwgEntityCommon::entityMode
  bool isEntity = false;

  // What the record is to linking, told once from its names.
  enum class Role : std::uint8_t { Other, BlockControl, BlockRecord, Dictionary, Group, Layout, Mline };
  Role role = Role::Other;
  bool blockFrame = false;      // BLOCK, ENDBLK, SEQEND
  bool insertsBlock = false;    // a block reference (INSERT, MINSERT, ACAD_TABLE)
  bool ownsSubEntities = false; // a class that opens a complex entity (OdDbClassFacts)

  explicit DwgLinkRecord(DwgRecord&& r);

  const DwgLinks& links() const { return m_extra ? m_extra->links : kNoLinks; }
  const std::vector<DwgGroup>& eed() const { return m_extra ? m_extra->eed : kNoGroups; }
  // BLOCK entities: the whole block name (group 2), if stored.
  const std::u16string& blockName() const { return m_extra ? m_extra->blockName : kNoName; }

 private:
  struct Extra {
    DwgLinks links;
    std::vector<DwgGroup> eed;
    std::u16string blockName;
  };
  std::unique_ptr<Extra> m_extra;
  static const DwgLinks kNoLinks;
  static const std::vector<DwgGroup> kNoGroups;
  static const std::u16string kNoName;
};

// The kept records by handle, without a node per record: files number their
// objects closely, so the index is mostly a table by handle; handles spread
// far apart (a damaged or unusual file) are searched by halves in a sorted array.
class DwgRecordIndex {
 public:
  // `records` in map order; of records with one handle the last one counts.
  void build(const std::vector<DwgLinkRecord>& records);
  const DwgLinkRecord* find(std::uint64_t handle) const;
  std::size_t size() const { return m_count; }

 private:
  const DwgLinkRecord* m_records = nullptr;
  std::size_t m_count = 0;                // distinct handles
  std::uint64_t m_first = 0;              // handle of the table's first slot
  std::vector<std::uint32_t> m_byHandle;  // record place + 1, or 0, by handle - m_first
  std::vector<std::uint32_t> m_sorted;    // record places by handle, when there is no table
};

// `order` is the map order (ascending handles) of every decoded record.
// `modelSpace` / `paperSpace` are the block records that entity modes 2 and 1
// refer to.
DwgOwnership linkDwgEntities(const DwgRecordIndex& records, const std::vector<DwgLinkRecord>& order,
                             std::uint64_t modelSpace, std::uint64_t paperSpace, bool chainedLists);

} // namespace dwg
