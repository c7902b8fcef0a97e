// The host's SAT exporter, a sibling plug-in that other plug-ins load by name: it writes one
// host solid or surface body as a SAT file.
#include "host/SatBodies.h"

// tagID: the body number; version: the SAT version in hundreds (7 is 7.0) or as written
// (700). Colour and level are accepted as the callers pass them. Returns 1 when the file was
// written.
extern "C" __attribute__((visibility("default"))) int convertOneSolidToSAT(int* tagID, int* eColor,
                                                                           int* eLevel,
                                                                           int* version,
                                                                           const char* satPath) {
  (void)eColor;
  (void)eLevel;
  if (!tagID || !satPath || *tagID <= 0) return 0;
  int v = version && *version > 0 ? *version : 7;
  if (v < 100) v *= 100;
  return host_write_body_sat(*tagID, satPath, v) ? 1 : 0;
}
