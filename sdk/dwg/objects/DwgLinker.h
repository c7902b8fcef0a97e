#pragma once
// Works out from the decoded records who owns what, in drawing order: the
// entities of every block record, the vertices / attributes and SEQEND of every
// polyline and insert. Chains are followed where the release stores them and
// guarded against loops and dangling links; what a broken chain misses is
// found again through the entities' own owner links and reported as fixed.

#include "sdk/db/OdDbObjectId.h"
#include "sdk/dwg/objects/DwgRecord.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace dwg {

struct DwgLinkIssue {
  std::uint64_t handle = 0;
  std::string what;
};

struct DwgOwnership {
  // Block record handle -> its entities (BLOCK and ENDBLK excluded) in order.
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> blockEntities;
  // Polyline / insert handle -> its vertices or attributes in order.
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> subEntities;
  // Entity handle -> the handle of its owner (block record, polyline, insert).
  std::unordered_map<std::uint64_t, std::uint64_t> ownerOf;
  std::vector<DwgLinkIssue> issues; // links that were broken and worked around
};

// What linking needs of a decoded record. It is kept for every object until the
// drawing is linked; the whole record goes as soon as its object is made.
struct DwgLinkRecord {
  std::uint64_t handle = 0;
  int type = 0;
  bool isEntity = false;
  int entityMode = 2; // as DwgEntityCommon::entityMode
  std::uint64_t owner = 0;
  std::uint64_t nextEntity = 0; // R13-R2000 chain
  std::string dxfName, recipeName;
  DwgLinks links;
  std::vector<DwgGroup> eed;
  std::u16string blockName; // BLOCK entities: the whole block name (group 2), if stored
  OdDbObjectId id;          // the object made from the record (null for records without one)

  // What the record is to linking, told once from its names.
  enum class Role : std::uint8_t { Other, BlockControl, BlockRecord, Dictionary, Group, Layout, Mline };
  Role role = Role::Other;
  bool blockFrame = false;      // BLOCK, ENDBLK, SEQEND
  bool insertsBlock = false;    // read as INSERT, MINSERT or ACAD_TABLE
  bool ownsSubEntities = false; // polylines (vertices) and inserts (attributes)

  explicit DwgLinkRecord(DwgRecord&& r);
};

using DwgRecordMap = std::unordered_map<std::uint64_t, DwgLinkRecord*>;

// `order` is the map order (ascending handles) of every decoded record.
// `modelSpace` / `paperSpace` are the block records that entity modes 2 and 1
// refer to.
DwgOwnership linkDwgEntities(const DwgRecordMap& records, const std::vector<DwgLinkRecord*>& order,
                             std::uint64_t modelSpace, std::uint64_t paperSpace, bool chainedLists);

} // namespace dwg
