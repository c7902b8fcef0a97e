/*
 * Turns a database into the bytes of a DWG file. Object ids are sorted by handle, objects the
 * release has no form for are set aside, and each remaining one becomes a record through
 * DwgRecordBuilder and then bytes through dwgEncodeObject. When encoding turns up more objects to
 * drop, the whole pass runs again without them; leftOutHandles and the missing report carry over
 * between passes. Only a pass with no new failures goes on to writeDwgContainer, and the left-out
 * objects are then reported.
 */
#include "sdk/dwg/write/DwgDatabaseWriter.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbHostAppServices.h"
#include "sdk/db/OdDbObject.h"
#include "sdk/rx/OdCodePage.h"
#include "sdk/rx/OdError.h"
#include "sdk/dwg/write/DwgFileStructure.h"
#include "sdk/dwg/write/DwgHeaderFromDatabase.h"
#include "sdk/dwg/write/DwgObjectEncoder.h"
#include "sdk/dwg/write/DwgRecordBuilder.h"
#include "sdk/dwg/write/DwgTableStyleRoundTrip.h"
#include "sdk/dwg/write/DwgWriteContent.h"

namespace dwg {
namespace {

// Reported for a record whose encoding fails with eBadFileData.
constexpr const char* kInconsistentRecord = "its record claims more than it holds (a damaged object)";

// A release without a case maps to Unknown, which dwgLeftOutOf answers with an empty report and
// writeDwgDatabase with an exception.
DwgVersion releaseOf(OdDb::DwgVersion version) {
  switch (version) {
    case OdDb::vAC13: return DwgVersion::R13;
    case OdDb::vAC14: return DwgVersion::R14;
    case OdDb::vAC15: return DwgVersion::R2000;
    case OdDb::vAC18: return DwgVersion::R2004;
    case OdDb::vAC21: return DwgVersion::R2007;
    default: return DwgVersion::Unknown;
  }
}

// The code page the file names: the drawing's, the system's for "ANSI", 1252 when unset.
int codePageOf(const OdDbDatabase* db) {
  OdCodePageId cp = db->getDWGCODEPAGE();
  // Resolved before the undefined test, so a system page that is itself undefined also ends as
  // 1252.
  if (cp == CP_ANSI) cp = odAnsiCodePage();
  return cp == CP_UNDEFINED ? int(CP_ANSI_1252) : int(cp);
}

// Tallies the live objects that dwgNoFormReason refuses, by report name. Handles are appended in
// the order of ids, so callers pass ids sorted by handle to keep DwgLeftOut::handles in order.
DwgLeftOut leftOutOf(const std::vector<OdDbObjectId>& ids, DwgVersion release) {
  DwgLeftOut missing;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull() || object->isErased()) continue;
    if (const char* why = dwgNoFormReason(object.get(), release)) {
      DwgLeftOutClass& c = missing.classes[dwgReportNameOf(object.get())];
      ++c.count;
      // One reason is kept per class: the last object counted sets it.
      c.reason = why;
      ++missing.objects;
      missing.handles.push_back(id.getHandle().value());
    }
  }
  return missing;
}

}  // namespace

DwgLeftOut dwgLeftOutOf(OdDbDatabase* db, OdDb::DwgVersion version) {
  const DwgVersion release = releaseOf(version);
  if (!db || release == DwgVersion::Unknown) return DwgLeftOut();
  std::vector<OdDbObjectId> ids = db->allObjectIds();
  std::sort(ids.begin(), ids.end(),
            [](const OdDbObjectId& a, const OdDbObjectId& b) { return a.getHandle().value() < b.getHandle().value(); });
  return leftOutOf(ids, release);
}

std::vector<std::uint8_t> writeDwgDatabase(OdDbDatabase* db, OdDb::DwgVersion version, DwgLeftOut* leftOut) {
  // Checked before the database is touched, so a refused release adds no entities to it.
  const DwgVersion release = releaseOf(version);
  if (release == DwgVersion::Unknown)
    throw OdError(eNotImplementedYet, "DWG writing not available for this release");
  // A drawing made in code lacks the BLOCK, ENDBLK and SEQEND entities every file holds.
  dwgAddFileStructure(db);
  dwgKeepTableStyleCellStyles(db, release);

  // Collected after dwgAddFileStructure, so the entities it added get records as well.
  std::vector<OdDbObjectId> ids = db->allObjectIds();
  std::sort(ids.begin(), ids.end(),
            [](const OdDbObjectId& a, const OdDbObjectId& b) { return a.getHandle().value() < b.getHandle().value(); });
  // What the file cannot hold is known first, so that no record links to it.
  DwgLeftOut missing = leftOutOf(ids, release);
  std::unordered_set<std::uint64_t> leftOutHandles(missing.handles.begin(), missing.handles.end());

  DwgWriteContent content;
  // Classes, header and records are rebuilt in each pass because links and classes depend on what
  // is left out. The loop ends because a repeated pass has at least one more handle in
  // leftOutHandles, and those ids are skipped. With 100 objects of which 2 fail, the first pass
  // encodes 98 and the second tries only those 98.
  for (;;) {
    content = DwgWriteContent();
    content.version = release;
    content.codePage = codePageOf(db);
    content.measurement = static_cast<int>(db->getMEASUREMENT());
    content.classes = dwgClassesFor(db, release, &leftOutHandles);
    content.header = dwgHeaderVarsFromDatabase(db, release);
    content.handseed = dwgHandseedOf(db);

    DwgRecordBuilder builder(db, release, content.classes);
    builder.leaveOut(leftOutHandles);
    // A record that cannot be written consistently (a damaged object whose
    // counts claim more than it holds), or whose recipe declines its variant,
    // is left out too; the file is then laid out again without it, so that
    // nothing links to it.
    std::vector<std::pair<OdDbObjectId, std::string>> damaged;
    for (const OdDbObjectId& id : ids) {
      if (leftOutHandles.count(id.getHandle().value())) continue;
      OdDbObjectPtr object = id.openObject();
      if (object.isNull() || object->isErased()) continue;
      DwgRecord record = builder.recordOf(object.get());
      if (record.type == 0) throw OdError(eInvalidInput, "no DWG type for " + dwgReportNameOf(object.get()));
      // Only the encoding is guarded; an error from recordOf ends the write. DwgVariantDeclined is
      // itself an OdError with code eNotImplementedYet, so its handler must come first or the next
      // one would rethrow it.
      try {
        content.objects.push_back({record.handle, dwgEncodeObject(record, release, content.codePage)});
      } catch (const DwgVariantDeclined& e) {
        damaged.emplace_back(id, "the DWG recipe does not write " + e.variant());
      } catch (const OdError& e) {
        // Other codes, such as eInvalidInput for a value that does not fit its field, abort the
        // whole file instead of dropping one object.
        if (e.code() != eBadFileData) throw;
        damaged.emplace_back(id, kInconsistentRecord);
      }
    }
    if (damaged.empty()) break;
    for (const auto& [id, why] : damaged) {
      OdDbObjectPtr object = id.openObject();
      DwgLeftOutClass& c = missing.classes[dwgReportNameOf(object.get())];
      ++c.count;
      c.reason = why;
      ++missing.objects;
      missing.handles.push_back(id.getHandle().value());
      leftOutHandles.insert(id.getHandle().value());
    }
    // The failed handles were appended behind the sorted ones, so handle order has to be restored.
    std::sort(missing.handles.begin(), missing.handles.end());
  }
  std::vector<std::uint8_t> bytes = writeDwgContainer(content);
  if (missing.objects) {
    std::string note = "DWG file written without " + std::to_string(missing.objects) +
                       (missing.objects == 1 ? " object" : " objects") + " it has no form for:";
    // The map yields names in sorted order, giving for example "... for: BAR 1, FOO 2," from which
    // pop_back drops the last comma.
    for (const auto& [name, c] : missing.classes) note += " " + name + " " + std::to_string(c.count) + ",";
    note.pop_back();
    db->appServices()->warning(OdString(note.c_str()));
  }
  // Moved out last, since the warning above still reads the report.
  if (leftOut) *leftOut = std::move(missing);
  return bytes;
}

}  // namespace dwg
