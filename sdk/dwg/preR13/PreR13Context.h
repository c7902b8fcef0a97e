#pragma once
// What the parts of one pre-R13 read share: the file, its layout, the table entries
// by index (entities name their layer, linetype, style and block by position), the
// DXF image being built, and how damage is handled.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "sdk/dwg/preR13/DxfGroupStream.h"
#include "sdk/dwg/preR13/PreR13Release.h"

class OdDbAuditInfo;

namespace dwg::preR13 {

enum class TableKind : int {
  Block,
  Layer,
  Style,
  Ltype,
  View,
  Ucs,
  Vport,
  Appid,
  DimStyle,
  Vx,
  Count
};
constexpr std::size_t kTableCount = static_cast<std::size_t>(TableKind::Count);

struct TableDescriptor {
  bool present = false;
  std::uint16_t itemSize = 0;
  std::uint16_t count = 0;
  std::uint32_t address = 0;
};

struct TableEntry {
  bool usable = false;  // neither erased nor damaged
  int flags = 0;
  std::string name;
  // BLOCK table: the offset of its BLOCK entity in the blocks section, and the whole
  // name that entity gives, if any.
  std::uint32_t blockAddress = 0;
  std::string blockName;
};

struct FileLayout {
  Release release = Release::Unknown;
  int headerVarCount = 0;
  std::size_t varsEnd = 0;  // just past the header variables
  std::uint32_t entitiesStart = 0, entitiesEnd = 0;
  std::uint32_t blocksStart = 0, blocksSize = 0;
  std::uint32_t extrasStart = 0, extrasSize = 0;
  std::array<TableDescriptor, kTableCount> tables{};
  bool tileMode = true;
  bool handles = false;
};

class Reading {
 public:
  Reading(const std::uint8_t* data, std::size_t size, OdDbAuditInfo* audit)
      : data(data), size(size), audit_(audit) {}

  const std::uint8_t* data;
  std::size_t size;
  FileLayout layout;
  std::array<std::vector<TableEntry>, kTableCount> entries;
  std::unordered_set<std::uint64_t> handlesSeen;

  // The DXF image: header, tables, blocks and entities are built apart and joined.
  DxfGroupStream header, tables, blocks, entities;

  bool since(Release r) const { return layout.release >= r; }
  bool before(Release r) const { return layout.release < r; }
  bool recovering() const { return audit_ != nullptr; }
  // While set, damage is neither reported nor thrown (a look ahead that a later pass reports).
  bool quiet = false;

  // Damage: a plain read stops with OdError(eBadFileData) naming the place; a recovery
  // counts it and goes on with `done` (what was left out or put in its place).
  void damage(const std::string& where, const std::string& what, const std::string& done);
  // Something a plain read passes over quietly (as CAD programs do) and a recovery reports.
  void quietFix(const std::string& where, const std::string& what, const std::string& done);

  // The usable entry at `index` of a table, or null.
  const TableEntry* entry(TableKind t, int index) const;
  // Its name, or empty.
  std::string nameOf(TableKind t, int index) const;

 private:
  OdDbAuditInfo* audit_;
};

std::string hexOffset(std::size_t offset);

}  // namespace dwg::preR13
