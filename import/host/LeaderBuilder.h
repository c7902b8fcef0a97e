#pragma once

// A drawing leader as one host leader entity: the first segment and arrow settings go to
// the host's leader maker, the whole vertex list (at most 100) to a memory-table item.

// vertices in block coordinates; arrow non-zero for an arrowhead at the first vertex.
void import_leader(const double (*vertices)[3], int count, const double normal[3], int arrow,
                   double arrowSize);
// Vertices already transformed. True when a host leader was stored.
bool build_leader(const double (*vertices)[3], int count, short view, char arrow, double arrowSize);
