#include "import/host/LevelTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostApi.h"

levelTableStruct* levelTable = nullptr;
int levelTableCount = 0;
int levelTableCapacity = 0;

namespace {

constexpr int kGrowBy = 100;
constexpr size_t kLayerCompareChars = 80;

char* copyName(const char* name) {
  const size_t n = std::strlen(name);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy) std::memcpy(copy, name, n + 1);
  return copy;
}

void appendEntry(const char* name, int level) {
  levelTable[levelTableCount].name = copyName(name);
  levelTable[levelTableCount].level = level;
  ++levelTableCount;
}

bool tableHoldsLevel(int level) {
  for (int i = 0; i < levelTableCount; ++i)
    if (levelTable[i].level == level) return true;
  return false;
}

// A host level is free for a new layer when no table entry holds it, it has no name of
// its own and nothing is stored on it.
bool levelIsFree(int level) {
  if (tableHoldsLevel(level)) return false;
  const char* name = level_list.getName(level);
  if (name && name[0] != '\0' && std::strcmp(name, " ") != 0) return false;
  return !level_has_entities(level);
}

// The table's position is the natural number for a new layer; when that level is in use
// under another name (a gap in the host's levels, a skipped unnamed level), the next free
// level is taken instead, so that every recorded layer owns a level named after it.
int numberForNewLayer(int position) {
  for (int level = position; level <= LEVEL_MAX; ++level)
    if (levelIsFree(level)) return level;
  return position;
}

// First call of a run: the host's active levels, so that known names keep their numbers.
bool seedTable() {
  int n = 0;
  get_active_levels(&n, nullptr);
  if (n < 0) n = 0;
  levelTableCapacity += n;
  levelTable = static_cast<levelTableStruct*>(
      std::calloc(static_cast<size_t>(levelTableCapacity), sizeof(levelTableStruct)));
  if (!levelTable) {
    levelTableCapacity = 0;
    return false;
  }
  std::vector<int> active(static_cast<size_t>(n) + 1, 0);
  int fetched = n;
  if (n > 0) get_active_levels(&fetched, active.data());
  if (fetched > n) fetched = n;
  for (int i = 0; i < fetched; ++i) {
    const int level = active[static_cast<size_t>(i)];
    const char* hostName = level_list.getName(level);
    if (!hostName || hostName[0] == '\0') continue;
    if (std::strcmp(hostName, " ") == 0 && !level_has_entities(level)) continue;
    appendEntry(hostName, level);
  }
  return true;
}

}  // namespace

void import_layer(const char* name, unsigned /*aci*/, unsigned on, unsigned frozen) {
  // A layer without a name (a damaged record) makes no level: the host's level list has
  // no way to show or pick an unnamed one, and its entities go to the unknown level.
  if (!name || name[0] == '\0') return;
  if (levelTableCount == levelTableCapacity) {
    if (!levelTable) {
      levelTableCapacity += kGrowBy;
      if (!seedTable()) return;
      if (get_level_number_from_name(name) >= 1) return;  // the seeded entry stands for it
    } else {
      const int grown = levelTableCapacity + kGrowBy;
      auto* bigger = static_cast<levelTableStruct*>(
          std::realloc(levelTable, static_cast<size_t>(grown) * sizeof(levelTableStruct)));
      if (!bigger) return;  // not recorded: its entities go to the unknown level later
      levelTable = bigger;
      levelTableCapacity = grown;
    }
  }

  appendEntry(name, 0);
  levelTableStruct& entry = levelTable[levelTableCount - 1];
  const int known = get_level_number_from_name(name);
  if (known > 0) {
    entry.level = known;
    return;
  }
  entry.level = -1;  // keep the new entry out of the free-level search
  entry.level = numberForNewLayer(levelTableCount);
  const char visible = (on != 0 && frozen == 0) ? 1 : 0;
  level_list.setLevel(entry.level, visible, 1);
  set_levname(entry.level, name);
}

void set_current_level(const char* name) {
  if (!name) return;
  main_level = get_level_number_from_name(name);
}

short layer_to_level(const char* name) {
  if (!name) return 255;
  for (int i = 0; i < levelTableCount; ++i) {
    const char* entryName = levelTable[i].name;
    if (entryName && std::strncmp(entryName, name, kLayerCompareChars) == 0)
      return static_cast<short>(levelTable[i].level);
  }
  return 255;
}

short linetype_to_line_style(const char* name) {
  std::string upper = name ? name : "";
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  auto has = [&upper](const char* part) { return upper.find(part) != std::string::npos; };

  if (has("HIDDEN") || has("DASH")) return 2;
  if (has("CENTER") || has("DOT")) return 3;
  if (has("PHANTOM")) return 4;
  if (has("ZIG")) return 5;
  if (has("ACAD_I")) {
    if (has("ACAD_ISO02W100") || has("ACAD_ISO03W100") || has("ACAD_ISO08W100") ||
        has("ACAD_ISO09W100"))
      return 2;
    if (has("ACAD_ISO07W100")) return 4;
    return 3;
  }
  return 1;
}

bool level_has_entities(int level) {
  db_list_ent_type* cursor = db_start;
  db_list_ent_type* eptr = nullptr;
  ent e;
  char ok = 1;
  for (;;) {
    get_raw_ent(0, &cursor, &eptr, &e, 1, 0x1F1FFF, &ok);
    if (!ok) return false;
    if (e.level != level) continue;
    if (e.type == ENT_SOLID) {
      if ((e.geom.solid.solidFlags & 4) == 0) return true;
    } else if (e.type == 0x800) {
      std::uint32_t first = 0;
      std::memcpy(&first, &e.geom, sizeof first);
      if (first == 0) return true;
    } else {
      return true;
    }
  }
}

void free_level_table() {
  if (levelTable) {
    for (int i = 0; i < levelTableCount; ++i) std::free(levelTable[i].name);
    std::free(levelTable);
  }
  levelTable = nullptr;
  levelTableCount = 0;
  levelTableCapacity = 0;
}
