// Progress of long operations (reading a drawing). The services hand out meters that report to
// whatever sink the host program installed; without one, progress goes nowhere.
#pragma once

#include "sdk/rx/OdString.h"

class OdDbHostAppProgressMeter {
 public:
  virtual ~OdDbHostAppProgressMeter() = default;
  virtual void start(const OdString& displayString = OdString::kEmpty) = 0;
  virtual void stop() = 0;
  // One step of the limit.
  virtual void meterProgress() = 0;
  virtual void setLimit(int max) = 0;
};

// What a host program implements to show progress.
class OdProgressSink {
 public:
  virtual ~OdProgressSink() = default;
  virtual void progressStarted(const OdString& what) = 0;
  // done of limit steps (limit > 0).
  virtual void progressMoved(int done, int limit) = 0;
  virtual void progressStopped() = 0;
};
