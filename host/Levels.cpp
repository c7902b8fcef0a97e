/*
 * Keeps the levels in one map from number to name and visibility, shared by the free functions and
 * by LevelData, which holds no data itself. The map's order makes listings ascending and lets a
 * name search return the lowest matching number. Queries use find or count, so asking about a
 * level does not create it, while the setters create it through operator[].
 */
#include "host/Levels.h"

#include <cstring>
#include <map>
#include <string>

#include "host/Globals.h"

LevelData level_list;

namespace {

struct Level {
  std::string name;
  bool visible = true;
};

// Built on first use, so it exists even when another static initializer calls in early.
std::map<int, Level>& levels() {
  static std::map<int, Level> table;
  return table;
}

bool in_range(int level) { return level >= 1 && level <= LEVEL_MAX; }

std::string bounded(const char* name) {
  if (!name) return {};
  return std::string(name, strnlen(name, LEVEL_NAME_MAX));
}

[[maybe_unused]] const bool levelsReady = (levels_reset(), true);

} // namespace

const char* LevelData::getName(int level) const {
  auto it = levels().find(level);
  return it == levels().end() ? "" : it->second.name.c_str();
}

char LevelData::isVisible(int level) const {
  auto it = levels().find(level);
  return it != levels().end() && it->second.visible ? 1 : 0;
}

void LevelData::setLevel(int level, char visible, char used) {
  (void)used;
  if (!in_range(level)) return;
  levels()[level].visible = visible != 0;
}

int LevelData::getLevelCount() const { return int(levels().size()); }

int LevelData::getLevelNum(int index) const {
  if (index < 0 || index >= int(levels().size())) return 0;
  auto it = levels().begin();
  std::advance(it, index);
  return it->first;
}

bool LevelData::exists(int level) const { return levels().count(level) != 0; }

void get_active_levels(int* n, int* list) {
  if (!n) return;
  if (!list) {
    *n = int(levels().size());
    return;
  }
  // *n comes in as the list's capacity: with levels 1, 5 and 9 and *n = 2, the list gets 1 and 5.
  int cap = *n, k = 0;
  for (const auto& [num, lev] : levels()) {
    if (k >= cap) break;
    list[k++] = num;
  }
  *n = k;
}

int get_level_number_from_name(const char* name) {
  if (!name || !*name) return 0; // an unnamed level is not found by name
  // Cut as stored names are, so a 100-byte name still matches the level it was given to.
  std::string key = bounded(name);
  for (const auto& [num, lev] : levels())
    if (lev.name == key) return num;
  return 0;
}

char set_levname(int level, const char* name) {
  if (!in_range(level)) return 0;
  levels()[level].name = bounded(name);
  return 1;
}

int level_create(const char* name, char visible) {
  for (int n = 1; n <= LEVEL_MAX; ++n) {
    // With levels 1, 2 and 4 in use, 3 is taken.
    if (levels().count(n)) continue;
    Level& l = levels()[n];
    l.name = bounded(name);
    l.visible = visible != 0;
    return n;
  }
  return 0;
}

void levels_reset() {
  levels().clear();
  levels()[1] = Level{};
  main_level = 1;
}
