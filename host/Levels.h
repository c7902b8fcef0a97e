// The host's levels: numbered layers with a name and a visibility.
//
// Level numbers run from 1 to LEVEL_MAX. A level exists once it is created, named or
// set; names are compared exactly (case matters) and kept to LEVEL_NAME_MAX bytes.
#pragma once

constexpr int LEVEL_MAX = 65535;
constexpr int LEVEL_NAME_MAX = 80;

class LevelData {
public:
  // Name of a level; "" for a level that does not exist.
  const char* getName(int level) const;
  // 1 when the level exists and is visible.
  char isVisible(int level) const;
  // Creates the level when needed and sets its visibility; `used` marks it active.
  void setLevel(int level, char visible, char used);
  int getLevelCount() const;
  // Number of the index-th existing level (ascending), or 0.
  int getLevelNum(int index) const;
  bool exists(int level) const;
};

extern LevelData level_list;

// Active levels (those that exist), ascending. With a null list only *n is set; with a
// list, at most *n entries are written and *n becomes the number written.
void get_active_levels(int* n, int* list);
// Number of the level with exactly this name (bounded to LEVEL_NAME_MAX), or 0.
int get_level_number_from_name(const char* name);
// Names a level (creating it visible when needed); longer names are cut to
// LEVEL_NAME_MAX bytes. Returns 1, or 0 for a level number out of range.
char set_levname(int level, const char* name);
// Creates a new visible level on the lowest free number; returns it, or 0 when full.
int level_create(const char* name, char visible);
// Removes every level and makes level 1 (unnamed, visible) the current one.
void levels_reset();
