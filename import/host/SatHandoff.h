#pragma once

// The host side of solids and surfaces: the SAT file the import writes for each modeler
// body, the host's read of it, and the new host entities blanked and placed through the
// block-insert transforms that were active for the drawing entity.

#include <cstddef>

struct db_list_ent_type;

constexpr std::size_t kSatPathSize = 260;

// The host's temporary directory followed by "Temp.SAT", in a buffer of kSatPathSize
// bytes. Returns 0 (and an empty path) when the whole path does not fit: the body is then
// skipped rather than written somewhere else.
int temp_sat_path(char* out);
// Has the host read the SAT file into new entities in entBuffer's colour and level, then
// blanks them when entBuffer is blanked and places them when block references are open.
void import_sat_file(const char* path);
// The entities stored after oldEnd (from the first entity when it is null).
void blank_sat_entities(db_list_ent_type* oldEnd);
void place_sat_entities(db_list_ent_type* oldEnd);
void clear_sat_flags(db_list_ent_type* oldEnd);
