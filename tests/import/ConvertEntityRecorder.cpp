/*
 * Supplies the ConvertEntity that the walk tests run against: it logs each call first, then
 * throws, stops on escape, counts or stores a point. Options and log last until resetRecorder, so
 * call that before each walk.
 */
#include "tests/import/ConvertEntityRecorder.h"

#include "host/HostApi.h"
#include "import/ConvertEntity.h"
#include "plugin/ImportState.h"
#include "sdk/db/OdDbEntity.h"
#include "sdk/rx/OdError.h"

namespace {
RecorderOptions g_options;
std::vector<RecordedCall> g_calls;
bool g_failed = false;
}  // namespace

void resetRecorder(const RecorderOptions& options) {
  g_options = options;
  g_calls.clear();
  g_failed = false;
}

const std::vector<RecordedCall>& recordedCalls() { return g_calls; }

// Replaces the library's converter: the static library's object with the real one is
// then not linked in.
void ConvertEntity(OdDbEntity* entity, int nested) {
  g_calls.push_back({entity->isA(), entity->objectId(), nested, get_in_paper_space()});
  // The call is already logged, so the size is its 1-based number and the failing call is recorded
  // too.
  if (g_options.failAtCall != 0 && !g_failed &&
      static_cast<int>(g_calls.size()) == g_options.failAtCall) {
    g_failed = true;
    throw OdError(eBadFileData, "walk fails here");
  }
  if (esc_pressed()) return;
  if (get_scan_only()) {
    // A scan counts top-level entities only; nested ones are just recorded.
    if (nested == 0) count_ent_type(1);
    return;
  }
  if (g_options.storeHostPoints) {
    ent e{};
    e.type = ENT_POINT;
    char ok = 0;
    store_ent(&e, nullptr, 1, 1, 1, main_attrib, &ok);
  }
}
