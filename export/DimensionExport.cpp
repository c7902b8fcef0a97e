#include "export/EntityWriters.h"

void export_dimension(const ent*, const char*, short, int, bool) {}
