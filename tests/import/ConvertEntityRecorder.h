#pragma once

#include <vector>

#include "sdk/db/OdDbObjectId.h"

class OdRxClass;

// The converter of the walk tests: it records every entity that reaches it and can
// store a host point for each, count it in a scan, and make the walk fail once.
struct RecordedCall {
  const OdRxClass* cls;
  OdDbObjectId id;
  int nested;
  int inPaperSpace;
};

struct RecorderOptions {
  bool storeHostPoints = false;
  int failAtCall = 0;  // 1-based; the first time only; 0: never
};

void resetRecorder(const RecorderOptions& options = {});
const std::vector<RecordedCall>& recordedCalls();
