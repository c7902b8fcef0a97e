#include "sdk/services/OdDbAuditInfo.h"

namespace {
// A damaged file can yield a finding per object; keeping every line would let a hostile file
// grow the log without bound, so only the first ones are kept (the counts stay exact).
constexpr std::size_t kMaxMessages = 10000;
}  // namespace

void OdDbAuditInfo::printError(const OdString& name, const OdString& value,
                               const OdString& validation, const OdString& defaultValue) {
  errorsFound(1);
  bool fixed = m_fixErrors && !defaultValue.isEmpty();
  if (fixed) errorsFixed(1);
  if (m_messages.size() < kMaxMessages) {
    OdString line = name + ": " + value;
    if (!validation.isEmpty()) line += OdString(" (") + validation + ")";
    if (fixed) line += OdString("; set to ") + defaultValue;
    m_messages.push_back(line);
  }
}

void OdDbAuditInfo::printInfo(const OdString& info) {
  if (m_messages.size() < kMaxMessages) m_messages.push_back(info);
}
