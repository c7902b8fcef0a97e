#pragma once

// Drawing layers as host levels, for one import run.
//
// The table is seeded with the host's levels in use on the first import_layer of a run,
// so that a layer whose name the host already knows lands on that level. Later, each
// entity's layer name is looked up here to find its host level.

struct levelTableStruct {
  char* name;  // owned, NUL-terminated
  int level;   // host level number
};

extern levelTableStruct* levelTable;
extern int levelTableCount;
extern int levelTableCapacity;

// One drawing layer. aci is accepted and not used.
void import_layer(const char* name, unsigned aci, unsigned on, unsigned frozen);

// The host's current level becomes the level named name.
void set_current_level(const char* name);

// Host level of a layer name; 255 when the table has no such name.
short layer_to_level(const char* name);

// Host line style (1 solid, 2 dashed, 3 centre/dotted, 4 phantom, 5 zigzag) of a linetype name.
short linetype_to_line_style(const char* name);

// Whether the host database holds an entity on the level.
bool level_has_entities(int level);

// Frees every name, then the array; the table is empty afterwards.
void free_level_table();
