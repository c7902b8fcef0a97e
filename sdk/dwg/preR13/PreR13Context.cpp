/*
 * Decides what becomes of damage and resolves the table indexes that entities store. Without an
 * audit object the first damage throws; with one it is logged and the caller carries on with the
 * substitute it described. The quiet flag silences both routes. A lookup that finds nothing gives
 * null or an empty name, leaving the fallback to the caller.
 */
#include "sdk/dwg/preR13/PreR13Context.h"

#include <cstdio>

#include "sdk/rx/OdError.h"
#include "sdk/services/OdDbAuditInfo.h"

namespace dwg::preR13 {

std::string hexOffset(std::size_t offset) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%zX", offset);
  return buf;
}

void Reading::damage(const std::string& where, const std::string& what, const std::string& done) {
  if (quiet) return;
  if (!audit_)
    throw OdError(eBadFileData, OdString("damaged DWG file (" + magicOf(layout.release) +
                                         "): " + where + ": " + what));
  audit_->printError(OdString(where), OdString(what), OdString("readable data"), OdString(done));
}

void Reading::quietFix(const std::string& where, const std::string& what, const std::string& done) {
  if (quiet) return;
  if (audit_)
    audit_->printError(OdString(where), OdString(what), OdString("readable data"), OdString(done));
}

const TableEntry* Reading::entry(TableKind t, int index) const {
  const auto& list = entries[static_cast<std::size_t>(t)];
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  const TableEntry& e = list[static_cast<std::size_t>(index)];
  return e.usable ? &e : nullptr;
}

std::string Reading::nameOf(TableKind t, int index) const {
  const TableEntry* e = entry(t, index);
  return e ? e->name : std::string();
}

}  // namespace dwg::preR13
