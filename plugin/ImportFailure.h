// Telling the user that a drawing could not be opened at all, and why.
#pragma once

#include "sdk/rx/OdString.h"

class OdError;

// The reason of the first failed read of an import: the plain read's error is the most
// telling one; a recovery that fails as well adds nothing new to it.
class ImportFailure {
 public:
  void noteError(const OdError& error);
  void noteNoDatabase();
  bool noted() const { return !m_reason.isEmpty(); }
  const OdString& reason() const { return m_reason; }

 private:
  OdString m_reason;
};

// The host's error box: "The drawing PATH cannot be imported:" and the reason on the next
// line.
void ReportUnreadableDrawing(const char* path, const OdString& reason);
