// Solid and surface bodies of the host: each host solid or surface keeps its
// modeler body (SAT text) under the body number in its record. The host reads
// SAT files into such entities (DoFileOpen) and writes a body back out as a
// SAT file (for its SAT exporter).
#pragma once

#include <string>

#include "host/Entity.h"
#include "sdk/modeler/SatBody.h"

// Reads a SAT file and appends one entity per body at the end of the entity
// list, in main_color on main_level: a closed body a solid, an open sheet a
// surface, each with the box of its body. Bodies are taken in the host's units
// from the file's millimetres per unit. The flag arguments are accepted as
// the host's callers pass them (1, 0, 2, 1, null). Returns 1 when the file was
// read (also when it held no body), 0 when it could not be read or parsed.
int DoFileOpen(const char* path, int merge, int prompt, int fileKind, int silent, void* reserved);

// The body of a host solid or surface (its solidBody or surfaceBody number).
bool host_body_text(long body, std::string& satText, std::size_t& bodyRecord);
bool host_body_geometry(long body, sat::BodyGeometry& out);
// Moves the body (composing the map after what it has) and answers its new
// geometry; false for an unknown body.
bool host_transform_body(long body, const sat::Affine& map, sat::BodyGeometry* out = nullptr);
// Writes the body as a SAT file of version 700 (version 0: as stored).
bool host_write_body_sat(long body, const char* path, int version = 700);
// A new body from SAT text: its number, or 0 when the text holds no such body.
long host_store_body(const std::string& satText, std::size_t bodyRecord);
void host_delete_body(long body);
