// Calls made the way the library's exports make them, for the frame tests.
#include <cstdio>
#include <stdexcept>

#include "plugin/CallFrame.h"
#include "win/CString.h"
#include "win/ModuleState.h"

#define PROBE extern "C" __attribute__((visibility("default")))

PROBE int ProbeLoadText(UINT id, char* buffer, int size) {
  CallFrame frame;
  CString text;
  if (!text.LoadString(id)) return -1;
  std::snprintf(buffer, static_cast<size_t>(size), "%s", text.GetString());
  return text.GetLength();
}

PROBE void ProbeThrow() {
  CallFrame frame;
  throw std::runtime_error("failed inside the call");
}

// A call back into the library from within a call: each frame undoes only its own switch.
PROBE HINSTANCE ProbeNestedHandle() {
  CallFrame outer;
  { CallFrame inner; }
  return AfxGetResourceHandle();
}
