// The loop over the host's entities: levels become layers, every selected entity is written
// into model space and once more into the block of each host group that holds it.
#pragma once

#include <string>
#include <vector>

#include "host/Entity.h"

void export_entities();
void get_export_attributes(const ent* e, int* color, char* layer, short* lineStyleIndex,
                           double* width);
void export_entity(const ent* e, const char* layer, int color, short lineStyleIndex, double width,
                   bool visible);
bool get_entity_groups(db_list_ent_type* eptr, std::vector<std::string>& names);
void export_levels();
void collect_used_levels(std::vector<int>& levels);
bool int_array_contains(int value, const std::vector<int>& list);

// Size of the layer name buffer of the loop.
constexpr int kExportLayerNameSize = 1000;
