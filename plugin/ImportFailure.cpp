/*
 * Keeps the first reason an import failed, later ones being ignored, and words the message box
 * that shows it.
 */
#include "plugin/ImportFailure.h"

#include <string>

#include "host/Session.h"
#include "plugin/ErrorTrace.h"
#include "sdk/rx/OdError.h"
#include "win/MessageBox.h"

void ImportFailure::noteError(const OdError& error) {
  if (noted()) return;
  m_reason = error.description();
  // An empty reason would make noted() report that nothing had failed, and a later error could
  // take its place.
  if (m_reason.isEmpty()) m_reason = OdString("unknown error");
}

void ImportFailure::noteNoDatabase() {
  if (!noted()) m_reason = OdString("the file holds no drawing");
}

void ReportUnreadableDrawing(const char* path, const OdString& reason) {
  std::string text = "The drawing ";
  text += path ? path : "";
  text += " cannot be imported:\n";
  text += reason.toAnsi();
  TraceLine(text.c_str());
  AfxUtils::AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR, nullptr, 0, nullptr, 0);
}
