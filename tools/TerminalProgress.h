// A progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <cstdio>

#include "sdk/services/OdProgressMeter.h"

class TerminalProgress : public OdProgressSink {
 public:
  explicit TerminalProgress(std::FILE* out = stderr);
  void progressStarted(const OdString& what) override;
  void progressMoved(int done, int limit) override;
  void progressStopped() override;
  bool active() const { return m_tty; }

 private:
  std::FILE* m_out;
  bool m_tty;
  bool m_drawn = false;
  int m_lastPercent = -1;
};
