// The writers the entity loop dispatches to, one per kind of host entity that is more than a
// single creator call.
#pragma once

#include "host/Entity.h"

void export_spline(const ent* e, const char* layer, short color, int lineStyleIndex, double width,
                   bool visible);
void export_nurbs(const ent* e, const char* layer, short color, int lineStyleIndex, double width,
                  bool visible);
void export_note(const ent* e, const char* layer, short color, int lineStyleIndex, double width,
                 bool visible);
void export_leader(const ent* e, const char* layer, short color, int lineStyleIndex, bool visible);
void export_dimension(const ent* e, const char* layer, short color, int lineStyleIndex,
                      bool visible);
// Surfaces and solids, through the host's SAT exporter.
void export_body(const ent* e, const char* layer, short color, int lineStyleIndex, bool visible);
