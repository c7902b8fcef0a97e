// The record of an audit: whether errors are to be fixed, how many were found and fixed, and a
// line per finding. Readers that recover a damaged drawing report what they met through it.
#pragma once

#include <vector>

#include "sdk/rx/OdString.h"

class OdDbAuditInfo {
 public:
  OdDbAuditInfo() = default;
  virtual ~OdDbAuditInfo() = default;

  bool fixErrors() const { return m_fixErrors; }
  void setFixErrors(bool fix) { m_fixErrors = fix; }

  int numErrors() const { return m_errors; }
  int numFixes() const { return m_fixes; }
  void errorsFound(int count) { m_errors += count; }
  void errorsFixed(int count) { m_fixes += count; }

  // One finding: what was checked, the value met, what was expected, and what was put in its
  // place (empty when nothing was changed). Counts one error, and one fix when a default is given
  // and fixing is on.
  virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                          const OdString& defaultValue);
  // Free text, counted as nothing.
  virtual void printInfo(const OdString& info);

  // Every line written so far, in order.
  const std::vector<OdString>& messages() const { return m_messages; }

 private:
  bool m_fixErrors = false;
  int m_errors = 0;
  int m_fixes = 0;
  std::vector<OdString> m_messages;
};
