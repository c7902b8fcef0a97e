// Exports whose work is not built yet: each runs the call frame and gives its default.
// An export moves out of this file when its real body is written.
#include "plugin/CallFrame.h"
#include "plugin/Exports.h"

char DoExport(CString&) {
  CallFrame frame;
  return 1;
}
