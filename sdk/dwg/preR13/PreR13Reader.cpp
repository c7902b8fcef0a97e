/*
 * Turns a drawing into an in-memory DXF image and lets the DXF reader build the database from it.
 * AC1.40 fills the four section streams in one call; the other releases go through layout, tables,
 * header variables, blocks and entities in that order, sharing r.layout and the tables. The
 * streams are then joined in DXF section order, whatever order they were filled in.
 */
#include "sdk/dwg/preR13/PreR13Reader.h"

#include "sdk/db/OdDbDatabase.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/preR13/PreR13Context.h"
#include "sdk/dwg/preR13/PreR13Entities.h"
#include "sdk/dwg/preR13/PreR13Header.h"
#include "sdk/dwg/preR13/PreR13Release14.h"
#include "sdk/dwg/preR13/PreR13Sentinels.h"
#include "sdk/dwg/preR13/PreR13Tables.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/services/OdDbAuditInfo.h"

namespace dwg::preR13 {

namespace {

// AC1009 ends with a copy of the layout; a mismatch means the header or the copy is damaged.
void checkCheckBlock(Reading& r) {
  const FileLayout& l = r.layout;
  std::size_t at = std::size_t(l.extrasStart) + l.extrasSize + 16;  // past the extras end sentinel
  if (!sentinelAt(r, at, Sentinel::CheckBlock)) {
    r.damage("check block", "missing at " + hexOffset(at), "layout taken from the header");
    return;
  }
  Bytes b(r.data + at + 16, r.size - at - 16);
  b.skip(4);
  // A braced list is evaluated left to right, so the four reads take the words in file order.
  std::uint32_t words[4] = {b.rl(), b.rl(), b.rl(), b.rl()};
  std::uint16_t stored = 0;
  // The CRC stands right behind the 136 bytes it covers, counted from the end of the sentinel.
  b.seek(136);
  stored = b.rsu();
  if (b.failed() || stored != dwgCrc16(kDwgCrc16Seed, r.data + at + 16, 136)) {
    r.damage("check block", "CRC mismatch", "layout taken from the header");
    return;
  }
  if (words[0] != l.entitiesStart || words[1] != l.entitiesEnd || words[2] != l.blocksStart ||
      words[3] != l.extrasStart)
    r.damage("check block", "section addresses differ from the header's",
             "header's addresses used");
}

}  // namespace

bool isPreR13Dwg(const std::uint8_t* data, std::size_t size) {
  return releaseOfMagic(data, size) != Release::Unknown;
}

void readPreR13Database(const std::uint8_t* data, std::size_t size, OdDbDatabase& db,
                        OdDbAuditInfo* recoverAudit) {
  Reading r(data, size, recoverAudit);
  r.layout.release = releaseOfMagic(data, size);
  if (r.layout.release == Release::Unknown)
    throw OdError(eUnknownFileFormat, "not a DWG file of a release before R13");
  r.header = DxfGroupStream(true);
  if (r.layout.release == Release::AC1_40) {
    readRelease14(r);
  } else {
    // This throws even with an audit record, because without a layout there is nothing to keep.
    if (!readFileLayout(r))
      throw OdError(eBadFileData, OdString("damaged DWG file (" + magicOf(r.layout.release) +
                                           "): no drawing found in it"));
    if (r.since(Release::AC1009)) checkCheckBlock(r);
    readTables(r);
    writeHeaderVariables(r);
    readBlocksSection(r);
    readEntitiesSection(r);
  }
  // r.header is moved from here and must not be used afterwards.
  DxfGroupStream image = std::move(r.header);
  image.append(r.tables);
  image.append(r.blocks);
  image.append(r.entities);
  image.text(0, "EOF");

  // The drawing's records go through the DXF reader, which makes the objects from their
  // groups as it does for the DXF file of the same drawing.
  dxf::ReadRequest request;
  // The request holds a bare pointer, so image has to stay alive and unchanged until readDxfInto
  // returns.
  request.data = image.bytes().data();
  request.size = image.bytes().size();
  request.services = db.appServices();
  request.audit = recoverAudit;
  try {
    dxf::readDxfInto(request, db);
  } catch (const OdError& e) {
    // Keeps the error code and puts the DWG release in front of the text, which would otherwise
    // speak of DXF alone.
    throw OdError(e.code(),
                  OdString("DWG file (" + magicOf(r.layout.release) + "): ") + e.description());
  }
}

}  // namespace dwg::preR13
