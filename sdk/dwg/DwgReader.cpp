#include "sdk/dwg/DwgReader.h"

#include <string>

#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbDimStyleTable.h"
#include "sdk/dwg/DwgContainer.h"
#include "sdk/dwg/DwgHeaderApply.h"
#include "sdk/dwg/objects/DwgObjectDecoder.h"
#include "sdk/dwg/preR13/PreR13Reader.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/OdDbAuditInfo.h"

namespace dwg {

namespace {

OdDb::DwgVersion databaseVersion(DwgVersion v) {
  return OdDb::versionFromAcadVer(std::string(dwgMagicOf(v)).c_str());
}

OdResult errorCodeFor(const std::string& error) {
  if (error.find("encrypted") != std::string::npos) return eDecryptionError;
  return eBadFileData;
}

// Problems of the container go to the audit: each one an error, fixed when the
// reader worked around it.
void reportProblems(const DwgFile& file, OdDbAuditInfo& audit) {
  for (const DwgProblem& p : file.problems) {
    audit.printError(OdString(p.where), OdString(p.what), OdString(), p.fixed ? "recovered" : "");
  }
}

}  // namespace

void readDwgDatabase(const std::vector<std::uint8_t>& bytes, OdDbDatabase& db,
                     OdDbAuditInfo* recoverAudit) {
  readDwgDatabase(bytes.data(), bytes.size(), db, recoverAudit);
}

void readDwgDatabase(const std::uint8_t* data, std::size_t size, OdDbDatabase& db,
                     OdDbAuditInfo* recoverAudit) {
  if (preR13::isPreR13Dwg(data, size)) {
    preR13::readPreR13Database(data, size, db, recoverAudit);
    return;
  }
  if (looksLikeDwg(data, size) &&
      dwgVersionFromMagic(std::string_view(reinterpret_cast<const char*>(data), 6)) ==
          DwgVersion::Unknown) {
    const std::string reason =
        unsupportedDwgReason(std::string_view(reinterpret_cast<const char*>(data), 6));
    throw OdError(reason.rfind("damaged", 0) == 0 ? eBadFileData : eUnsupportedVersion,
                  OdString(reason));
  }
  DwgFile file;
  // The caller's bytes outlive this read: R13-2000 objects are read in place.
  file.objectsInPlace = true;
  DwgContainerResult r =
      readDwgContainer(data, size, recoverAudit ? DwgReadMode::Recover : DwgReadMode::Strict, file);
  if (recoverAudit) reportProblems(file, *recoverAudit);
  if (!r.ok) {
    if (r.error.rfind("not a DWG", 0) == 0) throw OdError(eUnknownFileFormat, OdString(r.error));
    throw OdError(errorCodeFor(r.error), OdString("damaged DWG file: " + r.error));
  }
  // A recovery that finds not one object has no drawing to give: an empty database would
  // pass for an empty drawing read successfully.
  if (file.objectMap.empty())
    throw OdError(eBadFileData, OdString("damaged DWG file: no object of the drawing was found"));
  db.setOriginalFileVersion(databaseVersion(file.version));
  decodeDwgObjects(file, db, recoverAudit);
  oddbArrowBlocksFromNames(&db);
  applyDwgHeader(file, db, recoverAudit);
  // What a usable drawing needs and the file lacks (layouts of R13/R14 files, a
  // standard style), as the DXF reader adds it; a 2000 or later file holds all of
  // these itself, so there a recovery counts them.
  int added = db.addMissingStandardObjects();
  if (recoverAudit && added > 0 && file.version >= DwgVersion::R2000) {
    recoverAudit->errorsFound(added);
    recoverAudit->errorsFixed(added);
    recoverAudit->printInfo(OdString::formatted(L"%d missing standard objects added", added));
  }
}

void readDwgDatabase(OdStreamBuf* stream, OdDbDatabase& db, OdDbAuditInfo* recoverAudit) {
  std::vector<std::uint8_t> bytes = readDwgStreamBytes(stream);
  readDwgDatabase(bytes, db, recoverAudit);
}

}  // namespace dwg
